/*
 * Checks how song text becomes a list of stanzas and what is derived from it: position, verse
 * count, label, highlight, font size and choir marks. Every stanza list here carries an empty
 * entry at index 0, so real stanzas start at 1 and their number is the list size minus one. The
 * loading tests write files into a folder and go through nacitaj_piesen, which yields the same
 * kind of list.
 */
#include "song_folder.h"
#include "songs/song_library.h"
#include "songs/stanza_engine.h"
#include "songs/typography.h"

#include <gtest/gtest.h>


namespace tobrin {
namespace {

using test::SongFolder;

// A line holding only spaces or tabs separates stanzas just like an empty one, and a run of such
// lines counts as one break. Whitespace is trimmed at the outer ends of a stanza only: the space
// in "Bez\n medzery" stays.
TEST(Stanzas, SplitAtBlankLines) {
    struct Case {
        QString text;
        QStringList strofy;
    };
    const Case cases[] = {
        {"Prvá\n\nDruhá\n\n\n   \nTretia", {"Prvá", "Druhá", "Tretia"}},
        {"  Riadok 1\nRiadok 2  \n\t\n\nĎalej\n", {"Riadok 1\nRiadok 2", "Ďalej"}},
        {"\n\n  \n\n", {}},
        {"", {}},
        {"Jedna\r\n\r\nDve", {"Jedna", "Dve"}},
        {"Bez\n medzery", {"Bez\n medzery"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rozdel_na_strofy(c.text), c.strofy) << c.text.toStdString();
        const QStringList s0 = strofy_s_nultou(c.text);
        // value(0) also gives an empty string for an empty list, so the size check below is what
        // proves that entry 0 exists.
        EXPECT_EQ(s0.value(0), QString());
        EXPECT_EQ(s0.size(), c.strofy.size() + 1);
    }
}

// The index is held between 0 and the last entry: a step forward from 3 stays at 3, a step back
// from 0 stays at 0.
TEST(Stanzas, PositionMovesWithoutWrapAround) {
    const QStringList s = {"", "a", "b", "c"};
    struct Case {
        int index;
        int direction;
        int expected;
    };
    for (const Case c : {Case{0, 1, 1}, Case{2, 1, 3}, Case{3, 1, 3}, Case{0, -1, 0}, Case{3, -1, 2}}) {
        EXPECT_EQ(posunuty_index(s, c.index, c.direction), c.expected) << c.index << "," << c.direction;
    }
    EXPECT_EQ(posunuty_index(QStringList{""}, 0, 1), 0);  // a file without stanzas
    // The result is 0 even when the list has no entry 0, so it must not be used as a subscript
    // without checking the list.
    EXPECT_EQ(posunuty_index(QStringList{}, 0, 1), 0);

    // The total leaves out entry 0, so four entries give 3. The position is clamped into 0..3, and
    // an empty list gives a total of 0, not -1.
    EXPECT_EQ(ziskaj_aktualnu_a_celkovu(s, 2), std::make_pair(2, 3));
    EXPECT_EQ(ziskaj_aktualnu_a_celkovu(s, 9), std::make_pair(3, 3));
    EXPECT_EQ(ziskaj_aktualnu_a_celkovu(s, -1), std::make_pair(0, 3));
    EXPECT_EQ(ziskaj_aktualnu_a_celkovu(QStringList{}, 0), std::make_pair(0, 0));

    // Reloading the same song keeps the position only while it still exists.
    EXPECT_EQ(index_po_nacitani(true, 3, s), 3);
    // Three entries end at index 2, so the old index 3 is gone; the position goes back to 0 rather
    // than to the nearest stanza.
    EXPECT_EQ(index_po_nacitani(true, 3, QStringList{"", "a", "b"}), 0);
    EXPECT_EQ(index_po_nacitani(false, 2, s), 0);
}

// The first stanza counts as a title only when it is a single line and another stanza follows.
// Each of the three lists breaks or meets one part of that rule.
TEST(Stanzas, VersesAreCountedWithoutTheTitleScreen) {
    // A song file opens with its title line; a blank line after it makes it a screen of its own.
    const QStringList s_titulom = {"", "K Tebe, Pane", "K Tebe, Pane,\nv Teba dúfam", "Ukáž mi\ncesty", "Pamätaj\nna lásku"};
    const QStringList bez_titulu = {"", "K Tebe, Pane,\nv Teba dúfam", "Ukáž mi\ncesty"};
    const QStringList len_riadok = {"", "Aleluja"};  // one line and nothing after it is the song itself
    struct Case {
        const QStringList* strofy;
        int index;
        std::pair<int, int> poradie;
    };
    // With a title, five entries leave three verses: index 4 is verse 3, while entry 0 and the
    // title at index 1 both report verse 0. Without a title the index is the verse number.
    const Case cases[] = {
        {&s_titulom, 0, {0, 3}}, {&s_titulom, 1, {0, 3}}, {&s_titulom, 2, {1, 3}}, {&s_titulom, 4, {3, 3}},
        {&bez_titulu, 0, {0, 2}}, {&bez_titulu, 1, {1, 2}}, {&bez_titulu, 2, {2, 2}},
        {&len_riadok, 1, {1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(poradie_versa(*c.strofy, c.index), c.poradie) << c.strofy->value(1).toStdString() << " @" << c.index;
    EXPECT_TRUE(ma_titulnu_strofu(s_titulom));
    EXPECT_FALSE(ma_titulnu_strofu(bez_titulu));
    EXPECT_FALSE(ma_titulnu_strofu(len_riadok));
    EXPECT_EQ(poradie_versa(QStringList{}, 0), std::make_pair(0, 0));
}

TEST(Stanzas, DisplayNumberAndStateLabel) {
    struct Case {
        const char* cislo;
        const char* nazov;
        const char* expected;
    };
    // Leading zeros go only when the whole number is digits, so "007a" keeps them, and "000" still
    // shows one zero. An empty number falls back to the name. The accented titles need an exact
    // match: "citania2" stays as it is.
    const Case cases[] = {{"007", "007", "7"},       {"007a", "007a", "007a"}, {"015", "x", "15"},
                          {"", "015", "15"},         {"000", "", "0"},         {"1AD", "1AD", "1AD"},
                          {"citania", "citania", "Čítania"}, {"", "vespery", "Vešpery"},
                          {"citania2", "citania2", "citania2"}};
    for (const Case& c : cases) {
        EXPECT_EQ(zobrazovane_cislo(c.cislo, c.nazov), QString::fromUtf8(c.expected)) << c.cislo;
    }
    const QStringList s = {"", "a", "b", "c", "d", "e"};
    EXPECT_EQ(text_nazov_labelu("015", "015", s, 2), QStringLiteral("15 — 2/5"));
    EXPECT_EQ(text_nazov_labelu("015", "015", s, 0), QString());
    // Unlike the display number, the label does not fall back to the name when the number is
    // empty.
    EXPECT_EQ(text_nazov_labelu("", "015", s, 2), QString());
    EXPECT_EQ(text_nazov_labelu("015", "015", QStringList{""}, 0), QString());
}

// Refrains are compared without their marks, so "Refrén·", "·Refrén" and "Refrén_" are three
// occurrences of one text, at indexes 2, 4 and 6.
TEST(Highlight, RefrainFoundAtItsOccurrence) {
    const QString obsah = QStringLiteral("Prvá\n\nRefrén·\n\nDruhá\n\n·Refrén\n\nTretia\n\nRefrén_\n");
    const QStringList s = strofy_s_nultou(obsah);
    ASSERT_EQ(s.size(), 7);
    EXPECT_EQ(poradie_vyskytu(s, 6), 3);
    EXPECT_EQ(poradie_vyskytu(s, 4), 2);

    struct Case {
        int index;
        int zaciatok;  // -1: nothing highlighted
    };
    const int tretie = static_cast<int>(obsah.lastIndexOf(QStringLiteral("Refrén")));
    // Index 2 starts at 6, after the four letters of "Prvá" and two line breaks. Entry 0 and index
    // 7, one past the end, highlight nothing.
    for (const Case c : {Case{6, tretie}, Case{2, 6}, Case{1, 0}, Case{0, -1}, Case{7, -1}}) {
        const auto z = najdi_zvyraznenie(obsah, s, c.index);
        if (c.zaciatok < 0) {
            EXPECT_FALSE(z) << c.index;
        } else {
            ASSERT_TRUE(z) << c.index;
            EXPECT_EQ(z->zaciatok, c.zaciatok) << c.index;
            EXPECT_EQ(z->dlzka, s[c.index].size()) << c.index;  // the stanza as written, marks included
        }
    }
}

TEST(Highlight, EveryStanzaIsFoundAtItsOwnPlace) {
    // Marks inside a stanza, and a stanza whose words stand inside an earlier one.
    const QString obsah = QStringLiteral("Sláva Otcu · i Synovi\n\nAmen_· Aleluja\n\nSláva\n\nOtcu_·\n");
    const QStringList s = strofy_s_nultou(obsah);
    ASSERT_EQ(s.size(), 5);
    for (int i = 1; i < s.size(); ++i) {
        const auto z = najdi_zvyraznenie(obsah, s, i);
        ASSERT_TRUE(z) << i;
        EXPECT_EQ(obsah.mid(z->zaciatok, z->dlzka), s[i]) << i;
    }
    // "Sláva" also opens the first stanza, so the search includes the line breaks around it;
    // adding 2 skips the two in front.
    EXPECT_EQ(najdi_zvyraznenie(obsah, s, 3)->zaciatok, obsah.indexOf(QStringLiteral("\n\nSláva\n")) + 2);
}

TEST(PanelFont, SizeByLinesOrByMeasurement) {
    const auto nikdy = MeracVysky{};
    struct Case {
        const char* text;
        int expected;
    };
    // Only the text differs between these calls, so the sizes follow from the number of lines.
    for (const Case c : {Case{"a", 38}, Case{"a\nb", 32}, Case{"a\nb\nc", 26}, Case{"a\nb\nc\nd", 22},
                         Case{"a\nb\nc\nd\ne", 18}}) {
        EXPECT_EQ(vypocitaj_velkost_pisma_pre_strofu(QString::fromUtf8(c.text), 1, 10, 500, nikdy), c.expected);
    }
    EXPECT_EQ(vypocitaj_velkost_pisma_pre_strofu("x", 0, 500, 500, nikdy), 30);

    // Height grows with the size; the box is 92 % x 85 % of the panel.
    int volania = 0;
    int posledna_sirka = 0;
    // A height of ten times the size makes the expected result easy to work out by hand.
    auto merac = [&](int velkost, int wrap) {
        ++volania;
        posledna_sirka = wrap;
        return velkost * 10;
    };
    // The box is 340 high, 85 % of 400. Size 35 would need 350, so 34 is the largest that fits,
    // and an exact fit is accepted.
    EXPECT_EQ(vypocitaj_velkost_pisma_pre_strofu("x", 1, 1000, 400, merac), 34);  // 340 <= 340
    EXPECT_EQ(posledna_sirka, 920);
    volania = 0;
    // The box is only 25.5 high and size 15 already needs 150. The answer 14 is returned without
    // being measured, otherwise there would be 27 calls.
    EXPECT_EQ(vypocitaj_velkost_pisma_pre_strofu("x", 1, 1000, 30, merac), 14);  // nothing fits
    EXPECT_EQ(volania, 26);                                                      // 40 down to 15
}

TEST(Load, ResolvesReadsAndReportsFailures) {
    SongFolder f;
    f.put("015 - Pieseň.txt", "Prvá\n\nDruhá\n");
    f.put("Večeradlo/016.txt", "V\n");
    // These bytes are neither valid UTF-8 nor assigned characters in Windows-1250, so decoding has
    // to fail.
    f.put("zlý.txt", QByteArray("\x81\x90", 2));
    f.put("Zdravas.txt", "Z\n");

    const auto ok = nacitaj_piesen(f.path(), {}, "015 - Pieseň");
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok.piesen->relativna_cesta, QStringLiteral("015 - Pieseň.txt"));
    EXPECT_EQ(ok.piesen->strofy, (QStringList{"", "Prvá", "Druhá"}));
    EXPECT_TRUE(ok.piesen->cesta.endsWith("/015 - Pieseň.txt"));

    // "16" finds "016.txt": leading zeros do not matter, and the relative path includes the
    // subfolder.
    EXPECT_EQ(nacitaj_piesen(f.path(), "Večeradlo", "16").piesen->relativna_cesta,
              QStringLiteral("Večeradlo/016.txt"));
    EXPECT_EQ(nacitaj_piesen(f.path(), {}, "zlý").stav, VysledokNacitaniaPiesne::Stav::NepodporovaneKodovanie);
    EXPECT_EQ(nacitaj_piesen(f.path(), {}, "nič").stav, VysledokNacitaniaPiesne::Stav::Nenajdene);
    // An empty name matches no file, and a missing root folder gives the same state as a missing
    // song.
    EXPECT_EQ(nacitaj_piesen(f.path(), {}, "").stav, VysledokNacitaniaPiesne::Stav::Nenajdene);
    EXPECT_EQ(nacitaj_piesen(f.path() + "/nie", {}, "015").stav, VysledokNacitaniaPiesne::Stav::Nenajdene);
}

TEST(Load, LargeTextSplits) {
    SongFolder f;
    QByteArray velky;
    const QByteArray strofa = "Príď, Duchu Svätý, naplň srdcia svojich veriacich\na zapáľ v nich oheň\n\n";
    while (velky.size() < 2 * 1024 * 1024) velky += strofa;
    f.put("velky.txt", velky);
    const auto r = nacitaj_piesen(f.path(), {}, "velky");
    ASSERT_TRUE(r.ok());
    // The text is built from whole copies of one stanza, so dividing the byte sizes gives their
    // exact number. The blank line at the end adds no stanza.
    EXPECT_EQ(r.piesen->strofy.size() - 1, velky.size() / strofa.size());
}

TEST(ChoirMarks, AddedOnlyToUnmarkedVespers) {
    const QStringList strofy = {"", "HYMNUS\nPrvý verš", "Antifóna"};
    // Stands in for the real marking: every line gets "[L] " except empty ones and the heading.
    auto oznac = [](const QStringList& riadky) {
        QStringList out;
        for (const QString& r : riadky) out << (r.isEmpty() || r == "HYMNUS" ? r : "[L] " + r);
        return out;
    };
    const auto r = dopln_znaky_chorov_piesne(true, "vespery", "vespery", QString("/x/vespery.txt"), strofy, oznac);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->strofy, (QStringList{"", "HYMNUS\n[L] Prvý verš", "[L] Antifóna"}));
    // The joined text leaves out entry 0 and puts a blank line between stanzas, while the list
    // above keeps the entry.
    EXPECT_EQ(r->text, QStringLiteral("HYMNUS\n[L] Prvý verš\n\n[L] Antifóna"));

    EXPECT_FALSE(dopln_znaky_chorov_piesne(false, "vespery", "vespery", std::nullopt, strofy, oznac));
    EXPECT_FALSE(dopln_znaky_chorov_piesne(true, "015", "015", QString("/x/015.txt"), strofy, oznac));
    EXPECT_FALSE(dopln_znaky_chorov_piesne(true, "vešpery", "", std::nullopt, {"", "Bez nadpisu"}, oznac));
    EXPECT_FALSE(dopln_znaky_chorov_piesne(true, "vespery", "", std::nullopt, {"", "HYMNUS\n[P] už"}, oznac));
    EXPECT_FALSE(dopln_znaky_chorov_piesne(true, "vespery", "", std::nullopt, {""}, oznac));
    // Neither number nor name says vespers here; the file name in the path is enough, with its
    // capital letter, accent and trailing number.
    EXPECT_TRUE(dopln_znaky_chorov_piesne(true, "x", "", QString("/x/Vešpery 2.txt"), strofy, oznac));
}

}  // namespace
}  // namespace tobrin
