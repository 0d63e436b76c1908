// What is shown, worked out from the state alone: settings × position → the one value every
// output draws.
#include "app/app_state.h"
#include "app/display_value.h"

#include <gtest/gtest.h>

namespace tobrin {
namespace {

// Builds a loaded song of four entries, so valid positions run from 0 to 3: the number, the title,
// then two verses. Without a filter argument the filter stays empty and the text colour is the
// configured one.
AppState stav(int index, bool viditelne, bool specialne, bool chory, const QString& filter = QString()) {
    AppState s;
    s.nazov_piesne = QStringLiteral("015");
    s.aktualne_cislo_piesne = QStringLiteral("015");
    // The number, a title line, two verses; marks of every kind.
    s.aktualne_strofy = {QString(), QStringLiteral("Príď, Duchu Svätý"),
                         QStringLiteral("[L] Príď, Duchu,\nnaplň nás. _"), QStringLiteral("[P] Svätý, svätý ·")};
    s.aktualny_index_strofa = index;
    s.is_text_visible = viditelne;
    s.nastavenia.text_color = QStringLiteral("#80ff00");
    s.nastavenia.zobrazovat_specialne_znaky = specialne;
    s.nastavenia.zobrazovat_znaky_chorov = chory;
    // On in every case, yet the table rows keep #80ff00. The colour changes only when the filter
    // names Večeradlo as well.
    s.nastavenia.pouzit_modru_farbu_pri_veceradle = true;
    s.filter_var = filter;
    return s;
}

TEST(Zobrazenie, SettingsAndPositionGiveWhatIsShown) {
    struct Pripad {
        const char* nazov;
        int index;
        bool viditelne, specialne, chory;
        const char* titul;
        const char* text;
        const char* dalsia;
        int vers, versov;
    };
    // The two switches work separately. The special one governs "_" and "·", the choir one "[L]"
    // and "[P]" with the space after them. With special marks off, "nás. _" becomes "nás. ",
    // keeping its trailing space; with them on, the space before "_" becomes a no-break space. The
    // blank row still expects its full text, since hiding changes only the visibility flag.
    const Pripad pripady[] = {
        {"number", 0, true, true, true, "", "15", "Príď, Duchu Svätý", 0, 2},
        {"title screen", 1, true, true, true, "15", "Príď, Duchu Svätý", "[L] Príď, Duchu,\nnaplň nás.\u00A0_", 0, 2},
        {"first verse, marks kept", 2, true, true, true, "15", "[L] Príď, Duchu,\nnaplň nás.\u00A0_",
         "[P] Svätý, svätý ·", 1, 2},
        {"first verse, marks off", 2, true, false, false, "15", "Príď, Duchu,\nnaplň nás. ", "Svätý, svätý ", 1, 2},
        {"choir marks off only", 2, true, true, false, "15", "Príď, Duchu,\nnaplň nás.\u00A0_", "Svätý, svätý ·", 1,
         2},
        {"last verse", 3, true, false, true, "15", "[P] Svätý, svätý ", "", 2, 2},
        {"blank", 2, false, false, false, "15", "Príď, Duchu,\nnaplň nás. ", "Svätý, svätý ", 1, 2},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazov);
        const Zobrazenie z = vypocitaj_zobrazenie(stav(p.index, p.viditelne, p.specialne, p.chory));
        EXPECT_EQ(z.viditelne, p.viditelne);
        // At position 0 the number itself is the text, which is why that row has an empty heading.
        // From position 1 on, the number moves to the heading.
        EXPECT_EQ(z.cislo, p.index == 0);
        EXPECT_EQ(z.oznacenie, QStringLiteral("15"));
        EXPECT_EQ(z.titul, QString::fromUtf8(p.titul));
        EXPECT_EQ(z.text, QString::fromUtf8(p.text));
        EXPECT_EQ(z.dalsia, QString::fromUtf8(p.dalsia));
        EXPECT_EQ(z.index, p.index);
        EXPECT_EQ(z.aktualna, p.index);
        // Three for a list of four entries, because the number at position 0 is not counted. The
        // verse total leaves out the title too, so position 2 is verse 1 of 2.
        EXPECT_EQ(z.celkova, 3);
        EXPECT_EQ(z.vers, p.vers);
        EXPECT_EQ(z.versov, p.versov);
        EXPECT_EQ(z.farba_textu, QStringLiteral("#80ff00"));
        EXPECT_EQ(z.farba_pozadia, QStringLiteral("#1e1e1e"));
    }
}

TEST(Zobrazenie, VeceradloColourAndNothingLoaded) {
    const Zobrazenie vec = vypocitaj_zobrazenie(stav(2, true, true, true, QStringLiteral("Večeradlo")));
    // Checks only that the colour differs from the configured one, so the exact shade may change
    // without breaking this test.
    EXPECT_NE(vec.farba_textu, QStringLiteral("#80ff00"));
    EXPECT_EQ(vec.text, vypocitaj_zobrazenie(stav(2, true, true, true)).text);

    AppState prazdny;
    // Visibility is requested with no song loaded, and the result must still be not visible.
    prazdny.is_text_visible = true;
    const Zobrazenie z = vypocitaj_zobrazenie(prazdny);
    EXPECT_FALSE(z.viditelne);
    EXPECT_TRUE(z.text.isEmpty());
    EXPECT_TRUE(z.titul.isEmpty());
}

}  // namespace
}  // namespace tobrin
