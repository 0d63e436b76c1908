/*
 * Keeps the loaded song in AppState and draws it on the projection, the stanza panel and the state
 * label. nacitat_piesne replaces the stanzas, index, name and file text together; stepping changes
 * the index alone. Both then go through zobraz_aktualnu_strofu, which sends to the projection only
 * while is_text_visible is set and then renders the control panel. State therefore has to be
 * written before drawing. Index 0 is the title screen and the verses follow it.
 */
#include "app/stanza_controller.h"

#include "app/app_state.h"
#include "app/projection_control.h"
#include "app/control_view.h"
#include "download/vespers.h"
#include "projection/projection_rules.h"
#include "projection/text_measure.h"
#include "settings/settings_table.h"
#include "songs/stanza_engine.h"
#include "songs/typography.h"

#include <algorithm>

namespace tobrin {

// The branch without a description clears the labels, so a caller that wants a directory text must
// set it after this call.
void ukaz_popis(ControlView& view, const QString& stem) {
    const QString popis = text_popisu(stem);
    if (!popis.isEmpty()) {
        view.nastav_popis(popis);
        return;
    }
    view.vycisti_popisy();
}

StanzaController::StanzaController(AppState& s, ControlView& view, ProjectionControl& projekcia, SluzbyOkna sluzby)
    : s_(s), view_(view), projekcia_(projekcia), sluzby_(std::move(sluzby)) {}

void StanzaController::zapni_projekciu() {
    if (s_.aktualne_strofy.isEmpty()) return;
    // Set before drawing, because zobraz_aktualnu_strofu sends nothing to the projection while the
    // flag is false.
    s_.is_text_visible = true;
    if (s_.nastavenia.zobrazovat_live_preview) view_.zobraz_text_nahladu(true);
    zobraz_aktualnu_strofu();
    projekcia_.set_projection_indicator(true);
}

QString StanzaController::zobrazovane_cislo() const {
    // The prefix selects the free function with two arguments; the bare name would find this
    // member.
    return tobrin::zobrazovane_cislo(s_.aktualne_cislo_piesne, s_.nazov_piesne);
}

StavPodia stav_podia_zo_zobrazenia(const Zobrazenie& z) {
    StavPodia p;
    p.farba_textu = z.farba_textu;
    p.farba_pozadia = z.farba_pozadia;
    // While nothing is projected the page gets just the two colours; the other fields keep their
    // defaults.
    if (!z.viditelne) return p;
    p.prazdne = false;
    p.oznacenie = z.oznacenie;
    // Singers count verses, not the title screen.
    p.aktualna = z.vers;
    p.celkova = z.versov;
    p.strofa = z.text;
    p.dalsia = z.dalsia;
    return p;
}

StavPodia StanzaController::stav_podia() const {
    return stav_podia_zo_zobrazenia(projekcia_.zobrazenie());
}

std::pair<int, int> StanzaController::ziskaj_aktualnu_a_celkovu() const {
    return tobrin::ziskaj_aktualnu_a_celkovu(s_.aktualne_strofy, s_.aktualny_index_strofa);
}

bool StanzaController::nacitat_piesne(const OdkazNaPiesen& piesen, bool zobrazit_na_projekcii,
                                      const QString& nazov_piesne) {
    const QString nazov = nazov_piesne.isEmpty() ? piesen.stem : nazov_piesne;
    // Loading the same name again keeps the place: at stanza 3 of "015", another load of "015"
    // passes 3 to index_po_nacitani, while "016" passes 0. An empty name does not count as the
    // same song, since nazov_piesne is also empty after unloading.
    const bool ta_ista = !nazov.isEmpty() && nazov == s_.nazov_piesne;
    const int zapamatany = ta_ista ? s_.aktualny_index_strofa : 0;

    // The file is read before any state is written, so each early return below leaves the previous
    // song complete.
    const VysledokNacitaniaPiesne v = nacitaj_piesen(piesen);
    if (v.stav == VysledokNacitaniaPiesne::Stav::NepodporovaneKodovanie ||
        v.stav == VysledokNacitaniaPiesne::Stav::ChybaCitania || v.stav == VysledokNacitaniaPiesne::Stav::PrilisVelky) {
        // Garbage must not reach the screen, and the operator must learn why nothing changed.
        if (nahlasena_chyba_ == piesen.cesta) return false;  // the operator knows already
        nahlasena_chyba_ = piesen.cesta;
        const QString dovod =
            v.stav == VysledokNacitaniaPiesne::Stav::NepodporovaneKodovanie
                ? QStringLiteral(" nie je text v kódovaní UTF-8, UTF-16 ani Windows-1250.")
            : v.stav == VysledokNacitaniaPiesne::Stav::PrilisVelky
                ? QStringLiteral(" je príliš veľký (viac ako 8 MB), nie je to text piesne.")
                : QStringLiteral(" sa nedá prečítať.");
        sluzby_.dialogy->error(sluzby_.okno(), QStringLiteral("Tobrin: Chyba"),
                             QStringLiteral("Súbor „") + v.meno_suboru + QStringLiteral("“") + dovod +
                                 QStringLiteral(" Pieseň sa nenačítala."));
        return false;
    }
    if (!v.ok() || !v.piesen) return false;  // the previous song stays; the library logged why
    const NacitanaPiesen& p = *v.piesen;

    s_.aktualny_subor_cesta = p.cesta;
    s_.aktualne_strofy = p.strofy;
    // The new stanzas are passed along with the old index, because the file may have changed since
    // it was last read.
    s_.aktualny_index_strofa = index_po_nacitani(ta_ista, zapamatany, p.strofy);
    s_.aktualne_cislo_piesne = nazov;
    s_.nazov_piesne = nazov;

    ukaz_popis(view_, nazov);
    s_.obsah_suboru_povodny = p.text;
    view_.nastav_obsah(p.text);
    _update_nazov_label();
    // Must precede the drawing call: with false nothing of the new song reaches the projection
    // before it is turned off below.
    s_.is_text_visible = zobrazit_na_projekcii;
    zobraz_aktualnu_strofu();
    if (zobrazit_na_projekcii)
        projekcia_.set_projection_indicator(true);
    else
        projekcia_.vypni_projekciu();
    oznac_aktualnu_strofu_v_obsahu();
    return true;
}

// Description labels, the number field and the file menu are not touched; callers that need them
// emptied do it themselves. The remembered unreadable file also stays, so unloading alone does not
// bring its error dialog back.
void StanzaController::vylozit_piesen() {
    s_.nazov_piesne.clear();
    s_.aktualne_cislo_piesne = QStringLiteral("000");
    s_.aktualny_subor_cesta.reset();
    s_.aktualne_strofy.clear();
    s_.aktualny_index_strofa = 0;
    s_.obsah_suboru_povodny.clear();
    view_.nastav_obsah(QString());
    view_.vycisti_strofu();
    view_.nastav_stav(QString());
    if (s_.is_text_visible) projekcia_.vypni_projekciu();
}

void StanzaController::_dopln_znaky_chorov_do_aktualnych_vespier() {
    // The marks are added first and the aleluja step works on the marked lines, so the order of
    // the two calls matters.
    const auto oznac = [](const QStringList& riadky) {
        return _normalizuj_aleluja_v_tretej_antifone_psalmodie(oznac_chory(riadky, true));
    };
    const std::optional<DoplneneChory> nove =
        dopln_znaky_chorov_piesne(s_.nastavenia.zobrazovat_znaky_chorov, s_.nazov_piesne, s_.aktualne_cislo_piesne,
                            s_.aktualny_subor_cesta, s_.aktualne_strofy, oznac);
    if (!nove) return;
    s_.aktualne_strofy = nove->strofy;
    // A shorter list must not leave the index past its end: index 7 with 6 new stanzas becomes 5.
    s_.aktualny_index_strofa = std::min(s_.aktualny_index_strofa, static_cast<int>(nove->strofy.size()) - 1);
    // The text is replaced along with the stanzas, because the highlight is found by matching the
    // two. The stanza itself is not redrawn here.
    s_.obsah_suboru_povodny = nove->text;
    view_.nastav_obsah(nove->text);
}

void StanzaController::posun_strofu(int direction) {
    if (s_.aktualne_strofy.isEmpty()) return;
    const int novy = posunuty_index(s_.aktualne_strofy, s_.aktualny_index_strofa, direction);
    // An unchanged index means there is nowhere to go in that direction, so both screens are
    // spared a redraw.
    if (novy == s_.aktualny_index_strofa) return;
    s_.aktualny_index_strofa = novy;
    zobraz_aktualnu_strofu();
}

void StanzaController::prejdi_na_strofu(int index) {
    if (s_.aktualne_strofy.isEmpty()) return;
    // Out-of-range requests land on the nearest end: with 5 stanzas, 9 becomes 4 and -1 becomes 0.
    const int novy = std::clamp(index, 0, static_cast<int>(s_.aktualne_strofy.size()) - 1);
    if (novy == s_.aktualny_index_strofa) return;
    s_.aktualny_index_strofa = novy;
    zobraz_aktualnu_strofu();
    // For a stanza that normalizes to nothing the panel render carries no state text, so the label
    // is set from the new index separately.
    _update_nazov_label();
}

void StanzaController::zobraz_aktualnu_strofu() {
    if (s_.aktualne_strofy.isEmpty()) {
        view_.vycisti_strofu();
        if (s_.is_text_visible) projekcia_.vypni_projekciu();  // nothing left to show
        return;
    }
    // The congregation's screen first, then the control window.
    if (s_.is_text_visible) projekcia_.zobraz(projekcia_.zobrazenie());
    oznac_aktualnu_strofu_v_obsahu();
}

// Builds the whole panel in one PanelState and renders it once. Each early return renders too, so
// a missing or blank stanza replaces the old text and highlight with default values.
void StanzaController::oznac_aktualnu_strofu_v_obsahu() {
    PanelState p;
    const int index = s_.aktualny_index_strofa;
    const int n = s_.aktualne_strofy.size() - 1;
    if (s_.aktualne_strofy.isEmpty() || index < 0 || index > n) {
        view_.render(p);
        return;
    }
    const auto stav = [this] {
        return text_nazov_labelu(s_.nazov_piesne, s_.aktualne_cislo_piesne, s_.aktualne_strofy,
                                 s_.aktualny_index_strofa);
    };
    // The title screen takes its text from the projection and uses a fixed font size; it gets no
    // highlight in the file text.
    if (index == 0) {
        p.strofa = projekcia_.zobrazenie().text;
        p.velkost_pisma = STROFA_NULA_FONT;
        p.stav = stav();
        view_.render(p);
        return;
    }
    const QString strofa = s_.aktualne_strofy.value(index);
    if (_normalize(strofa).isEmpty()) {
        view_.render(p);
        return;
    }
    // The search runs over the stored file text with the raw stanzas, before format_typography
    // changes the characters.
    p.zvyraznenie = najdi_zvyraznenie(s_.obsah_suboru_povodny, s_.aktualne_strofy, index);
    p.farba_zvyraznenia = _farba_textu_pre_projekciu(s_.nastavenia.text_color,
                                                     s_.nastavenia.pouzit_modru_farbu_pri_veceradle, s_.filter_var);
    const QString typo = format_typography(strofa);
    // The measuring font is created on the first verse drawn and reused for later ones.
    if (!_strofa_test_font) _strofa_test_font = merajuci_font(STROFA_FONT_INIT);
    const QSize panel = view_.rozmer_panela_strofy();
    p.strofa = typo;
    // Measured on the formatted text, the same string the panel shows. The panel size is read on
    // each draw, so a resized window takes effect with the next redraw.
    p.velkost_pisma = vypocitaj_velkost_pisma_pre_strofu(typo, index, panel.width(), panel.height(), *_strofa_test_font);
    p.stav = stav();
    view_.render(p);
}

void StanzaController::_update_nazov_label() {
    view_.nastav_stav(text_nazov_labelu(s_.nazov_piesne, s_.aktualne_cislo_piesne, s_.aktualne_strofy,
                                        s_.aktualny_index_strofa));
}

}  // namespace tobrin
