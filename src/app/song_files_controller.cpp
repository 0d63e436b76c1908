/*
 * Turns what the operator types, picks from a menu or sends from another window into one resolved
 * song file and hands it to StanzaController::nacitat_piesne. The input is kept in AppState as
 * filter_var, subor_var and text_pola, and the stanza controller writes the loaded song back to
 * the same state. A song's directory text is set after the load, because loading redraws the
 * description and may clear that label. A failed load leaves the previous song in place, so the
 * paths that project check the result first.
 */
#include "app/song_files_controller.h"

#include "preparation/preparation_plan.h"

#include "app/app_state.h"
#include "app/projection_control.h"
#include "app/stanza_controller.h"
#include "app/control_view.h"
#include "projection/projection_rules.h"
#include "calendar/directory.h"
#include "foundation/guarded.h"
#include "foundation/log.h"
#include "foundation/normalize.h"
#include "songs/song_library.h"
#include "songs/vocabulary.h"

#include <QTimer>

namespace tobrin {

SongFilesController::SongFilesController(AppState& s, ControlView& view, StanzaController& strofy,
                                         ProjectionControl& projekcia, SluzbyOkna sluzby)
    : auto_nacitanie_ms(AUTO_NACITANIE_MS),
      s_(s),
      view_(view),
      strofy_(strofy),
      projekcia_(projekcia),
      sluzby_(std::move(sluzby)) {}

void SongFilesController::nacitaj_piesne_do_zoznamu_z_priecinka() {
    // The tobrin:: prefix picks the free function; the bare name would find this member, which
    // takes no argument.
    s_.zoznam_piesni_data = tobrin::nacitaj_piesne_do_zoznamu_z_priecinka(s_.nastavenia.song_folder);
}

QStringList SongFilesController::ziskaj_zoznam_suborov() {
    const ZoznamSuborov z = tobrin::ziskaj_zoznam_suborov(s_.nastavenia.song_folder);
    // A message from the folder scan does not stop the call: the stems are returned with or
    // without it.
    if (z.hlasenie) sluzby_.dialogy->info(sluzby_.okno(), z.hlasenie->titul, z.hlasenie->text);
    return z.stemy;
}

// State and menu change together, because enter_aktivuj_projekciu later reads the choice from
// s_.subor_var.
void SongFilesController::nastav_subor_menu(const QString& hodnota) {
    s_.subor_var = hodnota;
    view_.nastav_subor_menu(hodnota);
}

void SongFilesController::zobraz_hlavicku_zoznamu() {
    // value(0) gives an empty string when the list is empty, so no size check is needed.
    view_.zobraz_hlavicku(s_.cele_hodnoty_comboboxu.value(0));
}

void SongFilesController::filtrovat_subory(const QString& vybrane_obdobie) {
    // File lookups and the highlight colour read filter_var, so it holds the new filter before
    // anything is reloaded or recoloured.
    s_.filter_var = vybrane_obdobie;
    // The whole song goes: stanzas kept behind emptied panels would come back with "+".
    view_.nastav_pole(QString());
    view_.vycisti_popisy();
    strofy_.vylozit_piesen();
    obnov_zoznam_a_menu(vybrane_obdobie);
    sluzby_.obnov_vzhlad();
}

void SongFilesController::predcitat_zoznam() {
    // While no filter has been chosen, the default from the settings decides which folder is read
    // ahead.
    const QString filter = s_.filter_var.isEmpty() ? s_.nastavenia.default_filter_obdobie : s_.filter_var;
    predcitany_.zacni(priecinok_zoznamu(s_.nastavenia.song_folder, filter));
}

void SongFilesController::obnov_zoznam_a_menu(const QString& vybrane_obdobie) {
    // Declared outside the lambda because the stored lists and both menus below are filled from
    // this one read, which keeps them in step with each other.
    ZdrojFiltra zdroj;
    guarded(QStringLiteral("filtrovat_subory: zdroj filtra"),
            [&] { zdroj = zdroj_filtra(s_.nastavenia.song_folder, vybrane_obdobie, &predcitany_); });
    s_.zoznam_piesni_data = zdroj.piesne;
    s_.cele_hodnoty_comboboxu = zdroj.cele_hodnoty;
    view_.nastav_zoznam(zdroj.cele_hodnoty, zdroj.vzhlad);
    // The callback captures this, so the controller must live as long as the menu can call it.
    view_.nastav_polozky_suborov(zdroj.subor_menu, [this](const QString& p) { nacitat_podla_menu(p); });
    nastav_subor_menu(SUBOR_MENU_PRAZDNE);
}

void SongFilesController::obnov_po_stiahnuti() {
    // New files from a download: the lists follow, while the loaded song and its projection stay.
    ziskaj_zoznam_suborov();
    // Copied before the refresh, because obnov_zoznam_a_menu resets the file menu to
    // SUBOR_MENU_PRAZDNE; the last line puts the shown entry back.
    const QString zobrazeny = s_.subor_var;
    obnov_zoznam_a_menu(s_.filter_var);
    nastav_subor_menu(zobrazeny);
}

void SongFilesController::nacitat_podla_menu(const QString& polozka) {
    nastav_subor_menu(polozka);
    view_.nastav_pole(QString());
    zobraz_hlavicku_zoznamu();
    // Done before the lookup, so the projection ends even when no file is found or the load fails;
    // nacitat_piesne leaves it alone on failure.
    if (s_.is_text_visible) projekcia_.vypni_projekciu();

    if (polozka.isEmpty()) {
        view_.vycisti_popisy();
    } else {
        const auto piesen = najdi_piesen(s_.nastavenia.song_folder, s_.filter_var, polozka, Hladanie::AjPodlaMena);
        // Without a file the menu entry itself serves as the name, so the description and
        // directory text still follow the choice.
        const QString meno = piesen ? piesen->stem : polozka;
        // Season menus list every code, downloaded or not: the operator learns why nothing came.
        if (piesen)
            sluzby_.obnov_status_bar();
        else
            view_.nastav_status_bar(sprava_chybajuci_subor_menu(polozka, s_.filter_var));
        if (piesen)
            guarded(QStringLiteral("nacitat_podla_menu: kritická chyba načítania textu (") + meno + QLatin1Char(')'),
                    [&] { strofy_.nacitat_piesne(*piesen, false); });
        const QString popis = text_popisu(meno);
        // Replaces what ukaz_popis drew during the load: a song without a description shows its
        // name here instead of an empty label.
        view_.nastav_popis(popis.isEmpty() ? meno : popis);
        _aktualizuj_direktorium_pre_subor(meno);
    }
    _obnov_focus_manual_entry_bez_vymazania();
}

void SongFilesController::odlozene_auto_nacitanie(int qt_key) {
    if (ignoruje_auto_nacitanie(qt_key)) return;
    strofy_.zabudni_nahlasenu_chybu();  // new text: a file that fails is named again
    // The text is read when the delay runs out, not now, so the load uses what the field holds by
    // then. The delay is taken from the member on each call, so a changed value applies from the
    // next key.
    _auto_nacitanie_after_id.schedule(auto_nacitanie_ms, [this] { auto_nacitanie_suboru(); });
}

// The typed text and the file menu stay as they are, so the operator can go on correcting the
// number.
void SongFilesController::_vylozit() {
    strofy_.vylozit_piesen();
    view_.vycisti_popisy();
}

void SongFilesController::auto_nacitanie_suboru() {
    const QString text = s_.text_pola;
    const AutoNacitanie a =
        rozhodni_auto_nacitanie(s_.nastavenia.song_folder, s_.filter_var, text, s_.subor_var, s_.nazov_piesne);
    switch (a.akcia) {
    case AutoNacitanie::Akcia::Nic:
        return;
    case AutoNacitanie::Akcia::Vylozit:
        _vylozit();
        return;
    case AutoNacitanie::Akcia::Nacitat:
        // The song now comes from the typed number, so the menu must not go on naming an earlier
        // pick.
        nastav_subor_menu(SUBOR_MENU_PRAZDNE);
        view_.vycisti_popisy();
        zobraz_hlavicku_zoznamu();
        if (s_.is_text_visible) projekcia_.vypni_projekciu();
        strofy_.nacitat_piesne(a.piesen, false);
        aktualizuj_popis(a.piesen.stem);
        _aktualizuj_direktorium_pre_subor(a.piesen.stem);
        return;
    }
}

void SongFilesController::manual_entry_enter() {
    // The typed number is loaded first, so that the field and the loaded song agree.
    if (_auto_nacitanie_after_id.pending()) {
        _auto_nacitanie_after_id.cancel();
        auto_nacitanie_suboru();
    }
    const QString text = s_.text_pola;
    // is_text_visible is read after the pending auto-load has run, because that load may have just
    // turned the projection off and so changes what Enter should do.
    const EnterVPoli e = rozhodni_enter(s_.nastavenia.song_folder, s_.filter_var, text, s_.is_text_visible);
    switch (e.akcia) {
    case EnterVPoli::Akcia::AktivujProjekciu:
        enter_aktivuj_projekciu();
        return;
    case EnterVPoli::Akcia::Nic:
        return;
    case EnterVPoli::Akcia::Nenajdene:
        if (e.hlasenie) sluzby_.dialogy->info(sluzby_.okno(), e.hlasenie->titul, e.hlasenie->text);
        return;
    case EnterVPoli::Akcia::VypniProjekciu:
        projekcia_.vypni_projekciu();
        return;
    case EnterVPoli::Akcia::NacitajAProjektuj: {
        // Stops on a failed load; otherwise zapni_projekciu would project the previous song, which
        // is still in the state.
        if (!strofy_.nacitat_piesne(e.piesen, true)) return;
        strofy_.zapni_projekciu();
        aktualizuj_popis(e.piesen.stem);
        _aktualizuj_direktorium_pre_subor(e.piesen.stem);
        return;
    }
    }
}

void SongFilesController::skus_manualne_nacitanie() {
    const QString text = s_.text_pola.trimmed();
    // Text that normalizes to nothing ends here quietly, before the not-found dialog.
    if (normalize_alnum(text).isEmpty()) return;
    const auto piesen = najdi_piesen(s_.nastavenia.song_folder, s_.filter_var, text);
    if (!piesen) {
        // The message about an unusual file comes first when there is one; the general not-found
        // text is the fallback.
        sluzby_.dialogy->info(sluzby_.okno(), TITUL_NENAJDENE,
                              sprava_neobycajneho_suboru(s_.nastavenia.song_folder, s_.filter_var, text)
                                  .value_or(sprava_nenajdene_manualne(text)));
        return;
    }
    const QString& stem = piesen->stem;
    const QString popis = text_popisu(stem);
    view_.nastav_popis(popis);
    if (popis.isEmpty()) view_.nastav_direktorium(QString());
    strofy_.nacitat_piesne(*piesen, false);
    _aktualizuj_direktorium_pre_subor(stem);
}

void SongFilesController::nacitat_z_okna_pomocok(const QString& kod) {
    zobraz_hlavicku_zoznamu();
    nastav_subor_menu(SUBOR_MENU_PRAZDNE);
    // The field must be filled before the next call, which takes the code from s_.text_pola and
    // not from a parameter.
    view_.nastav_pole(format_cislo_piesne_pre_vstup(kod.trimmed()));
    skus_manualne_nacitanie();
}

void SongFilesController::nacitat_z_pripravy(const QString& kod, const QString& vstup, int strofa) {
    nacitat_z_okna_pomocok(kod);
    // With no entry text and a stanza of 0 or less, the song stays at the index the load chose.
    if (vstup.isEmpty() && strofa <= 0) return;
    // Only the file the code names (not the song loaded before, when nothing was found).
    const auto piesen = najdi_piesen(s_.nastavenia.song_folder, s_.filter_var, kod);
    // An empty aktualny_subor_cesta differs from every path, so an unloaded state also returns
    // here.
    if (!piesen || s_.aktualny_subor_cesta != piesen->cesta) return;
    // `vstup` wins over `strofa`: with both given, the number is ignored. prejdi_na_strofu clamps
    // the index to the loaded stanzas.
    strofy_.prejdi_na_strofu(vstup.isEmpty() ? index_strofy_piesne(s_.aktualne_strofy, strofa)
                                             : index_strofy_so_vstupom(s_.aktualne_strofy, vstup));
}

// Resets the menu and labels only; the loaded song and its projection stay.
void SongFilesController::vymazat_subor_menu() {
    nastav_subor_menu(SUBOR_MENU_PRAZDNE);
    view_.vycisti_popisy();
}

void SongFilesController::_obnov_focus_manual_entry_bez_vymazania() {
    view_.zamerat_pole_bez_vymazania_po_udalosti();
}

void SongFilesController::aktualizuj_popis(const QString& stem) {
    ukaz_popis(view_, stem);
}

void SongFilesController::enter_aktivuj_projekciu() {
    // Works as a switch: with text on screen Enter just turns it off, whatever the field or menu
    // holds.
    if (s_.is_text_visible) {
        projekcia_.vypni_projekciu();
        return;
    }
    const QString napisane = s_.text_pola.trimmed();
    // Typed text wins over the menu. A blank field with "015" in the menu looks up "015"; "16" in
    // the field looks up "16" whatever the menu shows.
    const bool z_menu = napisane.isEmpty() && !s_.subor_var.isEmpty() && s_.subor_var != SUBOR_MENU_PRAZDNE;
    if (napisane.isEmpty() && !z_menu) {
        // Nothing to look up: the loaded song's description is drawn again and the projection
        // stays off.
        aktualizuj_popis(s_.nazov_piesne);
        return;
    }
    const QString hladane = z_menu ? s_.subor_var : napisane;
    const auto piesen = najdi_piesen(s_.nastavenia.song_folder, s_.filter_var, hladane);
    if (!piesen) {
        sluzby_.dialogy->error(sluzby_.okno(), TITUL_NENAJDENE,
                               sprava_neobycajneho_suboru(s_.nastavenia.song_folder, s_.filter_var, hladane)
                                   .value_or(sprava_nenajdene_manualne(hladane)));
        return;
    }

    if (!strofy_.nacitat_piesne(*piesen, true)) return;
    strofy_.zapni_projekciu();
    // After a typed number the old menu entry no longer matches the song. Clearing comes before
    // aktualizuj_popis, which would otherwise lose its text.
    if (!z_menu) {
        nastav_subor_menu(SUBOR_MENU_PRAZDNE);
        view_.vycisti_popisy();
    }
    aktualizuj_popis(piesen->stem);
}

void SongFilesController::vymazat_obrazovku() {
    // The song is unloaded whole: no state label or file text of it is left behind.
    strofy_.vylozit_piesen();
    projekcia_.nastav_pozadie(BACKGROUND_COLOR);
    // Calling an empty std::function throws std::bad_function_call, so the service is tested
    // first.
    if (sluzby_.ulozit_nastavenia) sluzby_.ulozit_nastavenia();
}

void SongFilesController::_aktualizuj_direktorium_pre_subor(const QString& stem) {
    view_.nastav_direktorium(text_direktoria_pre_subor(stem));
}

void SongFilesController::aktualizovat_direktorium_label() {
    if (!s_.nastavenia.zobrazit_direktorium) {
        view_.zobraz_direktorium(false);
        return;
    }
    // Song loads write to this same label, so the season's text stays until the next one. It is
    // set before the label is shown, so an old text does not appear first.
    view_.nastav_direktorium(text_direktorium_labelu_pre_obdobie(s_.nastavenia.liturgical_season));
    view_.zobraz_direktorium(true);
}

}  // namespace tobrin
