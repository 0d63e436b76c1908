/*
 * Carries out what a key means in the control window. A press is judged by rozhodni_stlacenie and
 * run by vykonaj; a release is judged by rozhodni_uvolnenie and handled in na_uvolnenie. The two
 * halves share backspace_len_skryl_, set when a press hides the projection and cleared when the
 * release rules say so, so a press needs its release passed on too. A phone's commands other than
 * a song load are replayed as such a press and release in the number field, and so follow the
 * keyboard's rules.
 */
#include "app/key_actions.h"

#include "app/app_state.h"
#include "app/control_view.h"
#include "app/projection_control.h"
#include "app/song_files_controller.h"
#include "app/stanza_controller.h"
#include "foundation/log.h"
#include "songs/song_library.h"

namespace tobrin {

KeyActions::KeyActions(AppState& s, ControlView& view, ProjectionControl& projekcia, StanzaController& strofy,
                               SongFilesController& piesne, ActionWindows& okna)
    : s_(s), view_(view), projekcia_(projekcia), strofy_(strofy), piesne_(piesne), okna_(okna) {}

bool KeyActions::stlacenie(const Klaves& k, MiestoKlavesu kde) {
    const RozhodnutieKlavesu r = rozhodni_stlacenie(k, kde, s_.is_text_visible, backspace_len_skryl_);
    // vykonaj stands to the left of && so that the action runs even when pohltene is false.
    return vykonaj(r.akcia) && r.pohltene;
}

bool KeyActions::vykonaj(AkciaKlavesu akcia) {
    switch (akcia) {
    case AkciaKlavesu::Nic:
        return false;
    case AkciaKlavesu::Pohltit:
        return true;
    case AkciaKlavesu::Skryt:
        projekcia_.vypni_projekciu();
        // Kept until a release clears it: the rules for later presses and for the release both
        // receive it.
        backspace_len_skryl_ = true;
        return true;
    case AkciaKlavesu::DalsiaStrofa:
        strofy_.posun_strofu(+1);
        return true;
    case AkciaKlavesu::PredoslaStrofa:
        strofy_.posun_strofu(-1);
        return true;
    case AkciaKlavesu::PrepnutFokus:
        okna_.prepni_focus();
        return true;
    case AkciaKlavesu::OtvoritZoznam:
        view_.otvor_zoznam();
        return true;
    case AkciaKlavesu::EnterVPoli:
        piesne_.manual_entry_enter();
        return true;
    case AkciaKlavesu::VyberZoZoznamu:
        okna_.vyber_zo_zoznamu_piesni();
        return true;
    case AkciaKlavesu::Escape:
        // Escape closes a tool window first; the exit confirmation comes up when there was none to
        // close.
        if (!okna_.zatvor_nastroj_pri_escape()) okna_.potvrdit_ukoncenie();
        return true;
    case AkciaKlavesu::VymazatObrazovku:
        piesne_.vymazat_obrazovku();
        return true;
    }
    return false;
}

VysledokAkcie KeyActions::vzdialena_akcia(const SpravaAkcie& a) {
    const auto odmietnute = [](const QString& dovod) { return VysledokAkcie{dovod, {}}; };
    // While a dialog waits for the operator, the keyboard cannot reach the control window
    // either; a phone must not act behind the operator's back (or open a second dialog).
    if (okna_.caka_dialog())
        return odmietnute(
            QStringLiteral("Na počítači je otvorené okno, ktoré čaká na obsluhu. Skúste to po jeho zatvorení."));
    if (s_._closing) return odmietnute(QStringLiteral("Program sa ukončuje."));
    if (a.druh == DruhAkcie::Nacitat) {
        // Looked up before anything is touched, so an unknown number leaves the field and the
        // loaded song as they are.
        const auto piesen = najdi_piesen(s_.nastavenia.song_folder, s_.filter_var, a.text);
        if (!piesen) return odmietnute(QStringLiteral("„%1“ sa v priečinku piesní nenašlo.").arg(a.text));
        view_.nastav_pole(a.text);
        s_.text_pola = a.text;
        // A delayed load still waiting from earlier typing is dropped, since the load runs at once
        // on the next line.
        piesne_.auto_nacitanie_odklad().cancel();
        piesne_.auto_nacitanie_suboru();
        // The file the phone asked for, or the reason is on the operator's screen.
        if (s_.aktualny_subor_cesta != piesen->cesta)
            return odmietnute(QStringLiteral("„%1“ sa nepodarilo načítať.").arg(a.text));
        return {{}, hlasenie_nacitania(strofy_.zobrazovane_cislo(), titul_z_textu(s_.obsah_suboru_povodny, {}))};
    }
    int kluc = Qt::Key_Plus;
    switch (a.druh) {
    case DruhAkcie::Dalsia: kluc = Qt::Key_Plus; break;
    case DruhAkcie::Predosla: kluc = Qt::Key_Minus; break;
    case DruhAkcie::ZobrazitSkryt: kluc = Qt::Key_Return; break;
    case DruhAkcie::Zhasnut:
        kluc = Qt::Key_Backspace;
        if (!s_.is_text_visible) return {};  // already blank: the field's number stays
        break;
    case DruhAkcie::Nacitat: break;
    }
    const Klaves k{kluc, QString(), Qt::NoModifier, false};
    // The result of the press is not used: an empty reply means the key was delivered, not that
    // the projection changed.
    stlacenie(k, MiestoKlavesu::PoleCisla);
    na_uvolnenie(MiestoKlavesu::PoleCisla, k);
    return {};
}

void KeyActions::na_uvolnenie(MiestoKlavesu kde, const Klaves& k) {
    const RozhodnutieUvolnenia r = rozhodni_uvolnenie(k, kde, backspace_len_skryl_);
    if (r.koniec_backspace) backspace_len_skryl_ = false;
    // A failure is logged and the next key still works.
    try {
        // The state is checked as well because the press may already have hidden the projection.
        if (r.skryt && s_.is_text_visible) projekcia_.vypni_projekciu();
    } catch (...) {
        log_exception(QStringLiteral("Shortcuts: skrytie projekcie"));
    }
    // A separate try block, so that a failed hide does not stop the delayed song load.
    try {
        if (r.auto_nacitanie) piesne_.odlozene_auto_nacitanie(k.kluc);
    } catch (...) {
        log_exception(QStringLiteral("odlozene_auto_nacitanie"));
    }
}

}  // namespace tobrin
