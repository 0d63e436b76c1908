/*
 * Moves settings between the config file, the state in AppState and the outputs. s_.nastavenia is
 * the working copy, while config_ holds the JSON last loaded or successfully written. Loading
 * applies the values under the _loading_settings flag, during which ulozit_nastavenia returns at
 * once. Saving takes a normalized copy, refreshes the preview and the projection, then writes; a
 * write that does not succeed can end in a save-as dialog for the same content.
 */
#include "app/settings_controller.h"

#include "app/app_state.h"
#include "app/live_preview.h"
#include "app/projection_control.h"
#include "app/stanza_controller.h"
#include "app/control_view.h"
#include "calendar/date_rules.h"
#include "calendar/directory.h"
#include "foundation/guarded.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "projection/projection_rules.h"


namespace tobrin {

// cesty, like the state, the view and the other controllers, is kept by reference and must outlive
// this object; the callbacks and services are moved in and owned here.
SettingsController::SettingsController(AppState& s, const Cesty& cesty, ControlView& view, LivePreview& nahlad,
                                       StanzaController& strofy, ProjectionControl& projekcia,
                                       std::function<ProjectionOutput*()> okno, ZdrojMonitorov monitory,
                                       SluzbyOkna sluzby)
    : s_(s),
      cesty_(cesty),
      view_(view),
      nahlad_(nahlad),
      strofy_(strofy),
      projekcia_(projekcia),
      okno_(std::move(okno)),
      monitory_(std::move(monitory)),
      sluzby_(std::move(sluzby)) {}

QString SettingsController::_farba_textu_pre_projekciu(const QString& base_color) const {
    // The qualified name reaches the free function; unqualified, it would find this member
    // instead. The result also depends on filter_var, so the same base colour can give another
    // projected colour once the filter changes.
    return tobrin::_farba_textu_pre_projekciu(base_color, s_.nastavenia.pouzit_modru_farbu_pri_veceradle,
                                              s_.filter_var);
}

void SettingsController::nacitat_nastavenia() {
    // Applying values can call out to the window's services; a save triggered from there would
    // write half-applied settings, so it is ignored until the flag drops.
    s_._loading_settings = true;
    bool treba_ulozit = false;
    try {
        const Cesty& c = cesty_;
        KontextConfigu k{c.BASE_DIR, c.DEFAULT_SONG_FOLDER, QString()};
        guarded(QStringLiteral("nacitat_nastavenia: liturgický rok"), [&] { k.liturgical_year = vypocitaj_liturgicky_rok(); });
        VysledokNacitaniaConfigu r = nacitaj_config(c.CONFIG_FILE_PATH, k);
        if (r.song_folder_fallback_info) nastav_song_folder_fallback_info(r.song_folder_fallback_info);
        treba_ulozit = r.treba_ulozit;
        guarded(QStringLiteral("nacitat_nastavenia: chyba pri aplikovaní hodnôt do GUI"), [&] { aplikuj(r.hodnoty); });
        // Runs after aplikuj, which replaces the whole s_.nastavenia and would overwrite an index
        // chosen earlier.
        if (r.chybajuce_kluce.contains(QStringLiteral("preferred_monitor_index"))) _zvol_predvoleny_monitor();
        config_ = r.config;
        s_.default_use_fade = default_use_fade(r.config);
    } catch (...) {
        log_exception(QStringLiteral("nacitat_nastavenia: chyba pri aplikovaní hodnôt do GUI"));
    }
    s_._loading_settings = false;
    // Waits until the flag is down, or the save would return without writing. A failure after
    // treba_ulozit was set still gets here.
    if (treba_ulozit) ulozit_nastavenia(true);
}

MoznostiProjekcie SettingsController::moznosti_projekcie() const {
    const Nastavenia& n = s_.nastavenia;
    MoznostiProjekcie m;
    m.font_size = n.font_size;
    m.fade_speed = n.fade_speed;
    // Fading is switched by its own field in the state; fade_speed comes from the settings.
    m.fade_enabled = s_.default_use_fade;
    m.target_text_color = _farba_textu_pre_projekciu(n.text_color);
    m.bottom_margin = n.bottom_margin;
    m.reserved_vertical_ratio = n.reserved_vertical_ratio;
    m.preferred_monitor_index = n.preferred_monitor_index;
    m.zobrazovat_specialne_znaky = n.zobrazovat_specialne_znaky;
    m.zobrazovat_znaky_chorov = n.zobrazovat_znaky_chorov;
    m.zobrazovat_live_preview = n.zobrazovat_live_preview;
    return m;
}

void SettingsController::aplikuj(const Nastavenia& n) {
    // Goes first, because moznosti_projekcie() below reads the state and not n, and the directory
    // version actually returned by the switch is stored over this copy.
    s_.nastavenia = n;
    guarded(QStringLiteral("nacitat_nastavenia: nepodarilo sa aktualizovať titulok okna"),
            [&] { if (sluzby_.obnov_titulok) sluzby_.obnov_titulok(n.liturgical_year); });
    guarded(QStringLiteral("nacitat_nastavenia: nepodarilo sa nastaviť verziu direktória"),
            [&] { s_.nastavenia.direktorium_verzia = prepni_verziu_direktoria(n.direktorium_verzia); });
    guarded(QStringLiteral("nacitat_nastavenia: stavový riadok"), [&] { if (sluzby_.obnov_status_bar) sluzby_.obnov_status_bar(); });
    nastav_diagnostiku(n.diagnostika_povolena);
    if (ProjectionOutput* pw = okno_()) pw->nastav_moznosti(moznosti_projekcie());
}

void SettingsController::_zvol_predvoleny_monitor() {
    guarded(QStringLiteral("nacitat_nastavenia: výber predvoleného monitora"), [&] {
        // Without a monitor source or a list from it, the preferred index stays as loaded.
        const auto monitory = monitory_ ? monitory_() : std::nullopt;
        if (!monitory) return;
        if (const auto index = vyber_monitor(*monitory, -1))
            s_.nastavenia.preferred_monitor_index = static_cast<int>(*index);
    });
}

Nastavenia SettingsController::_zbieraj_a_normalizuj_nastavenia_z_gui() {
    guarded(QStringLiteral("ulozit_nastavenia: stavový riadok"), [&] { if (sluzby_.obnov_status_bar) sluzby_.obnov_status_bar(); });
    nastav_diagnostiku(s_.nastavenia.diagnostika_povolena);

    // Defaults are filled in on a copy, so they reach the file but not s_.nastavenia: an empty
    // directory version is written as "A" and stays empty in the state. base_dir is replaced on
    // every save, and the year stays empty if its calculation fails.
    Nastavenia n = s_.nastavenia;
    if (n.song_folder.isEmpty()) n.song_folder = cesty_.DEFAULT_SONG_FOLDER;
    n.base_dir = cesty_.BASE_DIR;
    if (n.direktorium_verzia.isEmpty()) n.direktorium_verzia = QStringLiteral("A");
    if (n.liturgical_year.isEmpty())
        guarded(QStringLiteral("ulozit_nastavenia: liturgický rok"), [&] { n.liturgical_year = vypocitaj_liturgicky_rok(); });
    return n;
}

void SettingsController::_synchronizuj_zivy_nahlad_a_projekciu(bool aktualizovat_label) {
    const QString farba = _farba_textu_pre_projekciu(s_.nastavenia.text_color);
    ControlView& view = view_;
    view.nastav_farbu_nahladu(farba);
    guarded(QStringLiteral("ulozit_nastavenia: Chyba pri synchronizácii projekcie"), [&] {
        ProjectionOutput* pw = okno_();
        // New options take effect only with the next text or placement, so they are set before
        // prefitovat() hands the text over.
        if (pw) pw->nastav_moznosti(moznosti_projekcie());
        // The projector and the preview are handed what is shown under the new settings.
        projekcia_.prefitovat();
        if (pw && sluzby_.obnov_vzhlad) sluzby_.obnov_vzhlad();
    });
    if (aktualizovat_label && s_.aktualne_strofy.size() > 0) {
        guarded(QStringLiteral("ulozit_nastavenia: Chyba pri prekreslení aktuálnej strofy"), [&] {
            // Comes before the redraw, so that the stanza is drawn from what this step leaves
            // behind. With no stanzas loaded, both are skipped.
            strofy_._dopln_znaky_chorov_do_aktualnych_vespier();
            strofy_.zobraz_aktualnu_strofu();
        });
    }
}

void SettingsController::ulozit_nastavenia(bool aktualizovat_label) {
    if (s_._loading_settings) return;
    // Taken before the outputs are refreshed, so the file gets the settings as they stood here,
    // whatever the redraw does to the state. Writing comes last, so a dialog after a failed write
    // opens with the projection already up to date.
    const Nastavenia n = _zbieraj_a_normalizuj_nastavenia_z_gui();
    _synchronizuj_zivy_nahlad_a_projekciu(aktualizovat_label);
    _zapis_config_na_disk(_zostav_config_dict(n));
}

void SettingsController::_zapis_config_na_disk(const ordered_json& new_config) {
    const VysledokZapisu z = tobrin::_zapis_config_na_disk(cesty_.CONFIG_FILE_PATH, new_config);
    switch (z.stav) {
    case StavZapisu::Ulozene:
        // Only a write to the regular path updates config_. After a denied or failed one it keeps
        // the previous content, even if the operator then saves elsewhere.
        config_ = new_config;
        return;
    case StavZapisu::PristupZamietnuty:
        if (sluzby_.dialogy->otazka(sluzby_.okno(), QString::fromUtf8(TITULOK_PRISTUP_ZAMIETNUTY),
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
        if (!sluzby_.dialogy->ulozit_ako) return;
        const QString cesta = sluzby_.dialogy->ulozit_ako(sluzby_.okno(), QString::fromUtf8(TITULOK_ULOZIT_AKO),
                                                        QString::fromUtf8(FILTER_ULOZIT_AKO),
                                                        QString::fromUtf8(NAVRHOVANY_NAZOV));
        // An empty path means no file was chosen, and nothing is written; the settings in memory
        // stay in force.
        if (!cesta.isEmpty()) uloz_alternativne(cesta, obsah);
    });
}

}  // namespace tobrin
