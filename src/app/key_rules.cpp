#include "app/key_rules.h"

namespace tobrin {

namespace {

bool je_plus(int k) {
    return k == Qt::Key_Plus || k == Qt::Key_Equal;
}
bool je_enter(int k) {
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}
// Keys with which a closed combo box would step to a neighbouring entry and choose it.
bool je_krok_zoznamu(int k) {
    return k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown;
}

RozhodnutieKlavesu pohltene(AkciaKlavesu a) {
    return {a, true};
}

}  // namespace

RozhodnutieKlavesu rozhodni_stlacenie(const Klaves& k, MiestoKlavesu kde, bool projekcia_viditelna,
                                      bool backspace_skryl) {
    // The projection keys belong to the control window (and the projection it drives); in
    // every other window, a key edits that window only.
    if (kde == MiestoKlavesu::IneOkno) return {};
    const bool v_poli = kde == MiestoKlavesu::PoleCisla;
    const bool v_zozname = kde == MiestoKlavesu::ZoznamPiesni;

    if (v_poli && k.kluc == Qt::Key_Backspace) {
        // While projecting, Backspace only blanks: the number and the loaded song stay, so
        // Enter shows the same stanza again. Held down, it repeats: those edit nothing.
        if (backspace_skryl && k.opakovanie) return pohltene(AkciaKlavesu::Pohltit);
        if (projekcia_viditelna) return pohltene(AkciaKlavesu::Skryt);
    }
    // + and − step the stanzas everywhere except while typing in another text field.
    if (je_plus(k.kluc) || k.kluc == Qt::Key_Minus) {
        if (kde == MiestoKlavesu::EditorOvladacieho) return {};
        return pohltene(je_plus(k.kluc) ? AkciaKlavesu::DalsiaStrofa : AkciaKlavesu::PredoslaStrofa);
    }

    if (v_poli || v_zozname) {
        if (k.kluc == Qt::Key_Tab || k.kluc == Qt::Key_Backtab) return pohltene(AkciaKlavesu::PrepnutFokus);
        // Choosing blanks the projection, so an arrow only opens the list; Enter or a click
        // inside it chooses.
        if (v_zozname && je_krok_zoznamu(k.kluc)) return pohltene(AkciaKlavesu::OtvoritZoznam);
        if (je_enter(k.kluc)) return pohltene(v_poli ? AkciaKlavesu::EnterVPoli : AkciaKlavesu::VyberZoZoznamu);
    }
    // The rest only in the control window itself, not on the projection.
    if (kde == MiestoKlavesu::ProjekcneOkno) return {};

    switch (k.kluc) {
    case Qt::Key_Right:
        return {AkciaKlavesu::DalsiaStrofa, !v_zozname};  // the song list's cursor still moves
    case Qt::Key_Left:
        return {AkciaKlavesu::PredoslaStrofa, !v_zozname};
    case Qt::Key_Escape:
        return pohltene(AkciaKlavesu::Escape);
    default:
        break;
    }
    const bool ciste_c = k.text == QStringLiteral("c") &&
                         !(k.modifikatory & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // "c" is an ordinary letter in the two fields where the operator types names.
    if (ciste_c && !v_poli && !v_zozname) return pohltene(AkciaKlavesu::VymazatObrazovku);
    return {};
}

RozhodnutieUvolnenia rozhodni_uvolnenie(const Klaves& k, MiestoKlavesu kde, bool backspace_skryl) {
    RozhodnutieUvolnenia r;
    if (kde == MiestoKlavesu::IneOkno) return r;
    const bool backspace = k.kluc == Qt::Key_Backspace;
    if (k.opakovanie && !backspace) return r;
    r.skryt = backspace;
    if (kde != MiestoKlavesu::PoleCisla) return r;
    if (backspace && backspace_skryl) {
        r.koniec_backspace = !k.opakovanie;
        return r;  // the field did not change
    }
    r.auto_nacitanie = true;
    return r;
}

}  // namespace tobrin
