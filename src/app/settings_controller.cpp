#include "app/settings_controller.h"

#include "app/control_app.h"
#include "app/live_preview.h"
#include "app/main_window.h"
#include "app/stanza_controller.h"
#include "calendar/date_rules.h"
#include "calendar/directory.h"
#include "foundation/guarded.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "projection/projection_rules.h"
#include "projection/projection_window.h"

#include <QLabel>

namespace tobrin {

SettingsController::SettingsController(ControlApp& app) : app_(app), s_(app.state()) {}

QString SettingsController::_farba_textu_pre_projekciu(const QString& base_color) const {
    try {
        return tobrin::_farba_textu_pre_projekciu(base_color, s_.pouzit_modru_farbu_pri_veceradle, s_.filter_var);
    } catch (...) {
        log_exception(QStringLiteral("_farba_textu_pre_projekciu: chyba pri vyhodnocovaní filtra Večeradlo"));
        return base_color;
    }
}

void SettingsController::nacitat_nastavenia() {
    s_._loading_settings = true;
    bool treba_ulozit = false;
    try {
        const Cesty& c = app_.cesty();
        KontextConfigu k{c.BASE_DIR, c.DEFAULT_SONG_FOLDER, QString()};
        guarded(QStringLiteral("nacitat_nastavenia: liturgický rok"), [&] { k.liturgical_year = vypocitaj_liturgicky_rok(); });
        VysledokNacitaniaConfigu r = nacitaj_config(c.CONFIG_FILE_PATH, k);
        if (r.song_folder_fallback_info) nastav_song_folder_fallback_info(r.song_folder_fallback_info);
        treba_ulozit = r.treba_ulozit;
        try {
            aplikuj(r.hodnoty);
        } catch (...) {
            log_exception(QStringLiteral("nacitat_nastavenia: chyba pri aplikovaní hodnôt do GUI"));
        }
        if (r.chybajuce_kluce.contains(QStringLiteral("preferred_monitor_index"))) _zvol_predvoleny_monitor();
        config_ = r.config;
        s_.config = config_ako_variant_map(r.config);
        s_.default_use_fade = default_use_fade(r.config);
    } catch (...) {
        log_exception(QStringLiteral("nacitat_nastavenia: chyba pri aplikovaní hodnôt do GUI"));
    }
    s_._loading_settings = false;
    if (treba_ulozit) ulozit_nastavenia(true);
}

namespace {

// Settings kept under the same name in the file and in the state, copied both ways.
template <typename T>
struct Zrkadlo {
    T Nastavenia::*v_subore;
    T AppState::*v_stave;
};

constexpr Zrkadlo<int> CELE_CISLA[] = {
    {&Nastavenia::font_size, &AppState::font_size},
    {&Nastavenia::bottom_margin, &AppState::bottom_margin},
    {&Nastavenia::pomocnik_font_size, &AppState::pomocnik_font_size},
    {&Nastavenia::pomocnik_x, &AppState::pomocnik_x},
    {&Nastavenia::pomocnik_y, &AppState::pomocnik_y},
    {&Nastavenia::pomocnik_width, &AppState::pomocnik_width},
    {&Nastavenia::pomocnik_height, &AppState::pomocnik_height},
    {&Nastavenia::pomocnik_last_tab, &AppState::pomocnik_last_tab},
    {&Nastavenia::main_window_x, &AppState::main_window_x},
    {&Nastavenia::main_window_y, &AppState::main_window_y},
    {&Nastavenia::main_window_width, &AppState::main_window_width},
    {&Nastavenia::main_window_height, &AppState::main_window_height},
    {&Nastavenia::settings_window_width, &AppState::settings_window_width},
    {&Nastavenia::settings_window_height, &AppState::settings_window_height},
    {&Nastavenia::direktorium_window_width, &AppState::direktorium_window_width},
    {&Nastavenia::direktorium_window_height, &AppState::direktorium_window_height},
    {&Nastavenia::slavnosti_window_width, &AppState::slavnosti_window_width},
    {&Nastavenia::slavnosti_window_height, &AppState::slavnosti_window_height},
    {&Nastavenia::about_window_width, &AppState::about_window_width},
    {&Nastavenia::about_window_height, &AppState::about_window_height},
    {&Nastavenia::about_last_tab, &AppState::about_last_tab},
    {&Nastavenia::about_font_size, &AppState::about_font_size},
    {&Nastavenia::preferred_monitor_index, &AppState::preferred_monitor_index},
};

constexpr Zrkadlo<bool> PREPINACE[] = {
    {&Nastavenia::pouzit_vlastnu_farbu, &AppState::pouzit_vlastnu_farbu},
    {&Nastavenia::zobrazit_direktorium, &AppState::zobrazit_direktorium},
    {&Nastavenia::zobrazovat_live_preview, &AppState::zobrazovat_live_preview},
    {&Nastavenia::zobrazovat_specialne_znaky, &AppState::zobrazovat_specialne_znaky},
    {&Nastavenia::zobrazovat_znaky_chorov, &AppState::zobrazovat_znaky_chorov},
    {&Nastavenia::pouzit_modru_farbu_pri_veceradle, &AppState::pouzit_modru_farbu_pri_veceradle},
    {&Nastavenia::statusbar_tyzden_zaltara, &AppState::statusbar_tyzden_zaltara},
    {&Nastavenia::statusbar_skratka_zalmu, &AppState::statusbar_skratka_zalmu},
    {&Nastavenia::statusbar_jks_piesne, &AppState::statusbar_jks_piesne},
    {&Nastavenia::diagnostika_povolena, &AppState::diagnostika_povolena},
};

constexpr Zrkadlo<QString> TEXTY[] = {
    {&Nastavenia::text_color, &AppState::text_color},
    {&Nastavenia::fade_speed, &AppState::fade_speed},
    {&Nastavenia::liturgical_year, &AppState::liturgical_year},
};

template <typename T, std::size_t N>
void do_stavu(const Zrkadlo<T> (&tabulka)[N], const Nastavenia& n, AppState& s) {
    for (const auto& z : tabulka) s.*z.v_stave = n.*z.v_subore;
}

template <typename T, std::size_t N>
void do_suboru(const Zrkadlo<T> (&tabulka)[N], const AppState& s, Nastavenia& n) {
    for (const auto& z : tabulka) n.*z.v_subore = s.*z.v_stave;
}

// The projection's copies of the settings that shape what it shows.
void nastav_projekciu(ProjectionWindow& pw, const AppState& s) {
    pw.font_size = s.font_size;
    pw.bottom_margin = s.bottom_margin;
    pw.reserved_vertical_ratio = s.reserved_vertical_ratio;
    pw.fade_speed = s.fade_speed;
    pw.zobrazovat_live_preview = s.zobrazovat_live_preview;
    pw.zobrazovat_specialne_znaky = s.zobrazovat_specialne_znaky;
    pw.zobrazovat_znaky_chorov = s.zobrazovat_znaky_chorov;
}

}  // namespace

void SettingsController::aplikuj(const Nastavenia& n) {
    do_stavu(CELE_CISLA, n, s_);
    do_stavu(PREPINACE, n, s_);
    do_stavu(TEXTY, n, s_);
    s_.reserved_vertical_ratio = n.reserved_vertical_ratio;
    s_.song_folder_path = n.song_folder;
    s_.liturgical_season = n.liturgical_season;
    s_.obdobie = n.liturgical_season;
    s_.default_filter_obdobie = n.default_filter_obdobie;
    s_.default_filter = n.default_filter_obdobie;
    guarded(QStringLiteral("nacitat_nastavenia: nepodarilo sa aktualizovať titulok okna"),
            [&] { app_.main_window().aktualizovat_info_liturgickeho_roka(n.liturgical_year); });
    guarded(QStringLiteral("nacitat_nastavenia: nepodarilo sa nastaviť verziu direktória"),
            [&] { s_.direktorium_verzia = prepni_verziu_direktoria(n.direktorium_verzia); });
    guarded(QStringLiteral("nacitat_nastavenia: stavový riadok"), [&] { app_.main_window().aktualizovat_status_bar(); });
    nastav_diagnostiku(n.diagnostika_povolena);

    if (ProjectionWindow* pw = s_.projection_window) {
        nastav_projekciu(*pw, s_);
        pw->preferred_monitor_index = s_.preferred_monitor_index;
    }
}

void SettingsController::_zvol_predvoleny_monitor() {
    guarded(QStringLiteral("nacitat_nastavenia: výber predvoleného monitora"), [&] {
        const auto monitory = ProjectionWindow::monitory_platformy();
        if (!monitory) return;
        if (const auto index = vyber_monitor(*monitory, -1)) s_.preferred_monitor_index = static_cast<int>(*index);
    });
}

Nastavenia SettingsController::_zbieraj_a_normalizuj_nastavenia_z_gui() {
    guarded(QStringLiteral("ulozit_nastavenia: stavový riadok"), [&] { app_.main_window().aktualizovat_status_bar(); });
    nastav_diagnostiku(s_.diagnostika_povolena);

    Nastavenia n;
    do_suboru(CELE_CISLA, s_, n);
    do_suboru(PREPINACE, s_, n);
    do_suboru(TEXTY, s_, n);
    n.reserved_vertical_ratio = s_.reserved_vertical_ratio;
    n.song_folder = s_.song_folder_path.isEmpty() ? app_.cesty().DEFAULT_SONG_FOLDER : s_.song_folder_path;
    n.base_dir = app_.cesty().BASE_DIR;
    n.liturgical_season = s_.obdobie;
    n.default_filter_obdobie = s_.default_filter;
    n.direktorium_verzia = s_.direktorium_verzia.isEmpty() ? QStringLiteral("A") : s_.direktorium_verzia;
    if (n.liturgical_year.isEmpty())
        guarded(QStringLiteral("ulozit_nastavenia: liturgický rok"), [&] { n.liturgical_year = vypocitaj_liturgicky_rok(); });
    return n;
}

void SettingsController::_synchronizuj_zivy_nahlad_a_projekciu(bool aktualizovat_label) {
    const QString farba = _farba_textu_pre_projekciu(s_.text_color);
    guarded(QStringLiteral("ulozit_nastavenia: Chyba pri aktualizácii live_preview_label farby"), [&] {
        QLabel* label = s_.live_preview_label;
        if (!label) return;
        nastav_farbu_nahladu(label, farba);
        if (s_.is_text_visible && !label->text().isEmpty()) app_.update_live_preview(label->text());
    });
    guarded(QStringLiteral("ulozit_nastavenia: Chyba pri synchronizácii projekcie"), [&] {
        ProjectionWindow* pw = s_.projection_window;
        if (!pw) return;
        nastav_projekciu(*pw, s_);
        pw->target_text_color = farba;
        if (!pw->raw_text_content.isEmpty()) pw->update_text(pw->raw_text_content);
        app_.aktualizovat_vzhlad();
    });
    if (aktualizovat_label && s_.aktualne_strofy.size() > 0) {
        guarded(QStringLiteral("ulozit_nastavenia: Chyba pri prekreslení aktuálnej strofy"), [&] {
            app_.strofy()._dopln_znaky_chorov_do_aktualnych_vespier();
            app_.strofy().zobraz_aktualnu_strofu();
        });
    }
}

void SettingsController::ulozit_nastavenia(bool aktualizovat_label) {
    if (s_._loading_settings) return;
    const Nastavenia n = _zbieraj_a_normalizuj_nastavenia_z_gui();
    _synchronizuj_zivy_nahlad_a_projekciu(aktualizovat_label);
    _zapis_config_na_disk(_zostav_config_dict(n));
}

void SettingsController::_zapis_config_na_disk(const ordered_json& new_config) {
    const VysledokZapisu z = tobrin::_zapis_config_na_disk(app_.cesty().CONFIG_FILE_PATH, new_config);
    switch (z.stav) {
    case StavZapisu::Ulozene:
        config_ = new_config;
        s_.config = config_ako_variant_map(new_config);
        return;
    case StavZapisu::PristupZamietnuty:
        if (app_.dialogy().otazka(s_.master, QString::fromUtf8(TITULOK_PRISTUP_ZAMIETNUTY),
                                  QString::fromUtf8(OTAZKA_PRISTUP_ZAMIETNUTY)))
            uloz_alternativne_s_dialogom(z.obsah);
        return;
    case StavZapisu::Chyba:
        uloz_alternativne_s_dialogom(z.obsah);
        return;
    }
}

void SettingsController::uloz_alternativne_s_dialogom(const QByteArray& obsah) {
    guarded(QStringLiteral("uloz_alternativne: zlyhalo"), [&] {
        if (!app_.dialogy().ulozit_ako) return;
        const QString cesta = app_.dialogy().ulozit_ako(s_.master, QString::fromUtf8(TITULOK_ULOZIT_AKO),
                                                        QString::fromUtf8(FILTER_ULOZIT_AKO),
                                                        QString::fromUtf8(NAVRHOVANY_NAZOV));
        if (!cesta.isEmpty()) uloz_alternativne(cesta, obsah);
    });
}

}  // namespace tobrin
