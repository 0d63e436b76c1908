// Which key does what, by where it arrived: the control window's rules in one table.
#include "app/key_rules.h"

#include <gtest/gtest.h>

namespace tobrin {
namespace {

using A = AkciaKlavesu;
using M = MiestoKlavesu;

struct Pripad {
    const char* popis;
    int kluc;
    const char* text;
    M kde;
    bool viditelna;
    A akcia;
    bool pohltene;
    Qt::KeyboardModifiers mod = Qt::NoModifier;
    bool opakovanie = false;
    bool backspace_skryl = false;
};

const Pripad PRIPADY[] = {
    // Another window edits itself: Backspace in Pomocník never blanks the projector.
    {"Backspace v inom okne", Qt::Key_Backspace, "", M::IneOkno, true, A::Nic, false},
    {"+ v inom okne", Qt::Key_Plus, "+", M::IneOkno, true, A::Nic, false},
    {"Escape v inom okne", Qt::Key_Escape, "", M::IneOkno, false, A::Nic, false},
    // Backspace in the song-number field blanks while projecting, else edits.
    {"Backspace v poli pri projekcii", Qt::Key_Backspace, "", M::PoleCisla, true, A::Skryt, true},
    {"Backspace v poli bez projekcie", Qt::Key_Backspace, "", M::PoleCisla, false, A::Nic, false},
    {"držaný Backspace po skrytí", Qt::Key_Backspace, "", M::PoleCisla, false, A::Pohltit, true, Qt::NoModifier, true,
     true},
    // + and − step the stanzas except in another text field.
    {"+ v poli", Qt::Key_Plus, "+", M::PoleCisla, false, A::DalsiaStrofa, true},
    {"= v okne", Qt::Key_Equal, "=", M::OvladacieOkno, false, A::DalsiaStrofa, true},
    {"− na projekcii", Qt::Key_Minus, "-", M::ProjekcneOkno, true, A::PredoslaStrofa, true},
    {"+ v inom editore", Qt::Key_Plus, "+", M::EditorOvladacieho, true, A::Nic, false},
    // The field and the list.
    {"Tab v poli", Qt::Key_Tab, "\t", M::PoleCisla, false, A::PrepnutFokus, true},
    {"Enter v poli", Qt::Key_Return, "\r", M::PoleCisla, false, A::EnterVPoli, true},
    {"Enter v zozname", Qt::Key_Enter, "\r", M::ZoznamPiesni, false, A::VyberZoZoznamu, true},
    {"šípka dole v zozname len otvorí", Qt::Key_Down, "", M::ZoznamPiesni, true, A::OtvoritZoznam, true},
    {"šípka dole v okne", Qt::Key_Down, "", M::OvladacieOkno, true, A::Nic, false},
    // Arrows step; in the list its cursor still moves.
    {"vpravo v okne", Qt::Key_Right, "", M::OvladacieOkno, true, A::DalsiaStrofa, true},
    {"vľavo v zozname", Qt::Key_Left, "", M::ZoznamPiesni, true, A::PredoslaStrofa, false},
    {"vpravo na projekcii", Qt::Key_Right, "", M::ProjekcneOkno, true, A::Nic, false},
    // Escape and "c" only in the control window.
    {"Escape v poli", Qt::Key_Escape, "", M::PoleCisla, false, A::Escape, true},
    {"Escape na projekcii", Qt::Key_Escape, "", M::ProjekcneOkno, true, A::Nic, false},
    {"c v okne", Qt::Key_C, "c", M::OvladacieOkno, true, A::VymazatObrazovku, true},
    {"c v poli je písmeno", Qt::Key_C, "c", M::PoleCisla, true, A::Nic, false},
    {"c v zozname je písmeno", Qt::Key_C, "c", M::ZoznamPiesni, true, A::Nic, false},
    {"Ctrl+C nie je c", Qt::Key_C, "c", M::OvladacieOkno, true, A::Nic, false, Qt::ControlModifier},
    {"C nie je c", Qt::Key_C, "C", M::OvladacieOkno, true, A::Nic, false, Qt::ShiftModifier},
};

TEST(PravidlaKlaves, StlacenieZavisiOdMiesta) {
    for (const Pripad& p : PRIPADY) {
        const RozhodnutieKlavesu r =
            rozhodni_stlacenie({p.kluc, QString::fromUtf8(p.text), p.mod, p.opakovanie}, p.kde, p.viditelna,
                               p.backspace_skryl);
        EXPECT_EQ(r.akcia, p.akcia) << p.popis;
        EXPECT_EQ(r.pohltene, p.pohltene) << p.popis;
    }
}

TEST(PravidlaKlaves, UvolnenieBackspaceSkryvaVOknachOvladania) {
    const Klaves backspace{Qt::Key_Backspace, {}, Qt::NoModifier, false};
    EXPECT_FALSE(rozhodni_uvolnenie(backspace, M::IneOkno, false).skryt);
    EXPECT_TRUE(rozhodni_uvolnenie(backspace, M::OvladacieOkno, false).skryt);

    // The Backspace that blanked: its release ends the hold and loads nothing.
    const auto koniec = rozhodni_uvolnenie(backspace, M::PoleCisla, true);
    EXPECT_TRUE(koniec.koniec_backspace);
    EXPECT_FALSE(koniec.auto_nacitanie);
    // A repeat while held keeps the hold.
    const Klaves opakovany{Qt::Key_Backspace, {}, Qt::NoModifier, true};
    EXPECT_FALSE(rozhodni_uvolnenie(opakovany, M::PoleCisla, true).koniec_backspace);

    // Typing in the field plans the auto-load; repeats of other keys do not.
    const Klaves cislica{Qt::Key_5, QStringLiteral("5"), Qt::NoModifier, false};
    EXPECT_TRUE(rozhodni_uvolnenie(cislica, M::PoleCisla, false).auto_nacitanie);
    EXPECT_FALSE(rozhodni_uvolnenie({Qt::Key_5, QStringLiteral("5"), Qt::NoModifier, true}, M::PoleCisla, false)
                     .auto_nacitanie);
    EXPECT_FALSE(rozhodni_uvolnenie(cislica, M::OvladacieOkno, false).auto_nacitanie);
}

}  // namespace
}  // namespace tobrin
