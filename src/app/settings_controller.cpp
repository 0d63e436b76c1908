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
        VysledokNacitania r = nacitaj_config(c.CONFIG_FILE_PATH, k);
        if (r.song_folder_fallback_info) nastav_song_folder_fallback_info(r.song_folder_fallback_info);
        treba_ulozit = r.treba_ulozit;
        try {
            aplikuj(r.hodnoty);
        } catch (...) {
            log_exception(QStringLiteral("nacitat_nastavenia: chyba pri aplikovaní hodnôt do GUI"));
        }
        config_ = r.config;
        s_.config = config_ako_variant_map(r.config);
        s_.default_use_fade = default_use_fade(r.config);
    } catch (...) {
        log_exception(QStringLiteral("nacitat_nastavenia: chyba pri aplikovaní hodnôt do GUI"));
    }
    s_._loading_settings = false;
    if (treba_ulozit) ulozit_nastavenia(true);
}

void SettingsController::aplikuj(const Nastavenia& n) {
    s_.font_size = n.font_size;
    s_.bottom_margin = n.bottom_margin;
    s_.reserved_vertical_ratio = n.reserved_vertical_ratio;
    s_.fade_speed = n.fade_speed;
    s_.song_folder_path = n.song_folder;
    s_.pouzit_vlastnu_farbu = n.pouzit_vlastnu_farbu;
    s_.liturgical_season = n.liturgical_season;
    s_.obdobie = n.liturgical_season;
    s_.text_color = n.text_color;
    s_.default_filter_obdobie = n.default_filter_obdobie;
    s_.default_filter = n.default_filter_obdobie;
    s_.liturgical_year = n.liturgical_year;
    guarded(QStringLiteral("nacitat_nastavenia: nepodarilo sa aktualizovať titulok okna"),
            [&] { app_.main_window().aktualizovat_info_liturgickeho_roka(n.liturgical_year); });
    s_.zobrazit_direktorium = n.zobrazit_direktorium;
    guarded(QStringLiteral("nacitat_nastavenia: nepodarilo sa nastaviť verziu direktória"),
            [&] { s_.direktorium_verzia = prepni_verziu_direktoria(n.direktorium_verzia); });
    s_.zobrazovat_live_preview = n.zobrazovat_live_preview;
    s_.zobrazovat_specialne_znaky = n.zobrazovat_specialne_znaky;
    s_.zobrazovat_znaky_chorov = n.zobrazovat_znaky_chorov;
    s_.pouzit_modru_farbu_pri_veceradle = n.pouzit_modru_farbu_pri_veceradle;
    s_.statusbar_tyzden_zaltara = n.statusbar_tyzden_zaltara;
    s_.statusbar_skratka_zalmu = n.statusbar_skratka_zalmu;
    s_.statusbar_jks_piesne = n.statusbar_jks_piesne;
    guarded(QStringLiteral("nacitat_nastavenia: stavový riadok"), [&] { app_.main_window().aktualizovat_status_bar(); });
    s_.diagnostika_povolena = n.diagnostika_povolena;
    nastav_diagnostiku(n.diagnostika_povolena);
    s_.pomocnik_font_size = n.pomocnik_font_size;
    s_.pomocnik_x = n.pomocnik_x;
    s_.pomocnik_y = n.pomocnik_y;
    s_.pomocnik_width = n.pomocnik_width;
    s_.pomocnik_height = n.pomocnik_height;
    s_.pomocnik_last_tab = n.pomocnik_last_tab;
    s_.main_window_x = n.main_window_x;
    s_.main_window_y = n.main_window_y;
    s_.main_window_width = n.main_window_width;
    s_.main_window_height = n.main_window_height;
    s_.settings_window_width = n.settings_window_width;
    s_.settings_window_height = n.settings_window_height;
    s_.direktorium_window_width = n.direktorium_window_width;
    s_.direktorium_window_height = n.direktorium_window_height;
    s_.slavnosti_window_width = n.slavnosti_window_width;
    s_.slavnosti_window_height = n.slavnosti_window_height;
    s_.about_window_width = n.about_window_width;
    s_.about_window_height = n.about_window_height;
    s_.about_last_tab = n.about_last_tab;
    s_.about_font_size = n.about_font_size;
    s_.preferred_monitor_index = n.preferred_monitor_index;

    if (ProjectionWindow* pw = s_.projection_window) {
        pw->font_size = s_.font_size;
        pw->bottom_margin = s_.bottom_margin;
        pw->reserved_vertical_ratio = s_.reserved_vertical_ratio;
        pw->fade_speed = s_.fade_speed;
        pw->zobrazovat_live_preview = s_.zobrazovat_live_preview;
        pw->zobrazovat_specialne_znaky = s_.zobrazovat_specialne_znaky;
        pw->zobrazovat_znaky_chorov = s_.zobrazovat_znaky_chorov;
        pw->preferred_monitor_index = s_.preferred_monitor_index;
    }
}

Nastavenia SettingsController::_zbieraj_a_normalizuj_nastavenia_z_gui() {
    guarded(QStringLiteral("ulozit_nastavenia: stavový riadok"), [&] { app_.main_window().aktualizovat_status_bar(); });
    nastav_diagnostiku(s_.diagnostika_povolena);

    Nastavenia n;
    n.text_color = s_.text_color;
    n.font_size = s_.font_size;
    n.song_folder = s_.song_folder_path.isEmpty() ? app_.cesty().DEFAULT_SONG_FOLDER : s_.song_folder_path;
    n.base_dir = app_.cesty().BASE_DIR;
    n.liturgical_season = s_.obdobie;
    n.liturgical_year = s_.liturgical_year;
    if (n.liturgical_year.isEmpty())
        guarded(QStringLiteral("ulozit_nastavenia: liturgický rok"), [&] { n.liturgical_year = vypocitaj_liturgicky_rok(); });
    n.default_filter_obdobie = s_.default_filter;
    n.pouzit_vlastnu_farbu = s_.pouzit_vlastnu_farbu;
    n.bottom_margin = s_.bottom_margin;
    n.reserved_vertical_ratio = s_.reserved_vertical_ratio;
    n.zobrazit_direktorium = s_.zobrazit_direktorium;
    n.direktorium_verzia = s_.direktorium_verzia.isEmpty() ? QStringLiteral("A") : s_.direktorium_verzia;
    n.zobrazovat_live_preview = s_.zobrazovat_live_preview;
    n.zobrazovat_specialne_znaky = s_.zobrazovat_specialne_znaky;
    n.zobrazovat_znaky_chorov = s_.zobrazovat_znaky_chorov;
    n.pouzit_modru_farbu_pri_veceradle = s_.pouzit_modru_farbu_pri_veceradle;
    n.statusbar_tyzden_zaltara = s_.statusbar_tyzden_zaltara;
    n.statusbar_skratka_zalmu = s_.statusbar_skratka_zalmu;
    n.statusbar_jks_piesne = s_.statusbar_jks_piesne;
    n.diagnostika_povolena = s_.diagnostika_povolena;
    n.fade_speed = s_.fade_speed;
    n.pomocnik_font_size = s_.pomocnik_font_size;
    n.pomocnik_x = s_.pomocnik_x;
    n.pomocnik_y = s_.pomocnik_y;
    n.pomocnik_width = s_.pomocnik_width;
    n.pomocnik_height = s_.pomocnik_height;
    n.pomocnik_last_tab = s_.pomocnik_last_tab;
    n.main_window_x = s_.main_window_x;
    n.main_window_y = s_.main_window_y;
    n.main_window_width = s_.main_window_width;
    n.main_window_height = s_.main_window_height;
    n.settings_window_width = s_.settings_window_width;
    n.settings_window_height = s_.settings_window_height;
    n.direktorium_window_width = s_.direktorium_window_width;
    n.direktorium_window_height = s_.direktorium_window_height;
    n.slavnosti_window_width = s_.slavnosti_window_width;
    n.slavnosti_window_height = s_.slavnosti_window_height;
    n.about_window_width = s_.about_window_width;
    n.about_window_height = s_.about_window_height;
    n.about_last_tab = s_.about_last_tab;
    n.about_font_size = s_.about_font_size;
    n.preferred_monitor_index = s_.preferred_monitor_index;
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
        pw->fade_speed = s_.fade_speed;
        pw->bottom_margin = s_.bottom_margin;
        pw->reserved_vertical_ratio = s_.reserved_vertical_ratio;
        pw->font_size = s_.font_size;
        pw->zobrazovat_specialne_znaky = s_.zobrazovat_specialne_znaky;
        pw->zobrazovat_znaky_chorov = s_.zobrazovat_znaky_chorov;
        pw->zobrazovat_live_preview = s_.zobrazovat_live_preview;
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
