// What the directory and feast viewers show and pick, without a display.
#include "calendar/feasts.h"
#include "calendar/viewers/viewer_rows.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>

using namespace tobrin;
using tobrin::test::D;
using tobrin::test::U;

namespace {

// The selected directory version outlives a single test, so the fixture puts it back to A after
// each one. This also holds when a check or an exception ends the test while B is selected, which
// would otherwise change the rows seen by later tests.
class ViewerDirektoria : public ::testing::Test {
protected:
    void TearDown() override { prepni_verziu_direktoria(QStringLiteral("A")); }
    // Builds a new table from the version selected at the moment of the call. Switch the version
    // first; a table made earlier keeps the rows it was built from.
    static std::vector<RiadokTabulkyDirektoria> tabulka() { return zostav_tabulku_direktoria(*direktorium_data()); }
    // Shown texts of the first column, in order, for a query.
    static QStringList zobrazene(const QString& dotaz) {
        // The search result runs parallel to the table: -1 hides the row, and a value from 0 up
        // keeps it and is the index used for its shade.
        const auto t = tabulka();
        const auto v = vyhladaj_v_direktoriu(t, dotaz);
        QStringList out;
        for (std::size_t i = 0; i < t.size(); ++i)
            if (v[i] >= 0) out << t[i].bunky[0];
        return out;
    }
    // Returns a reference into the caller's vector, so the table must be a named variable that
    // outlives the use. An unknown day name throws, which ends the test as a failure naming the
    // day, for instance after a row is renamed. The two spaces are the indent that day rows carry
    // and headers do not.
    static const RiadokTabulkyDirektoria& riadok(const std::vector<RiadokTabulkyDirektoria>& t, const char* den) {
        for (const auto& r : t)
            if (!r.hlavicka && r.bunky[0] == QStringLiteral("  ") + U(den)) return r;
        throw std::runtime_error(den);
    }
};

TEST_F(ViewerDirektoria, CelaTabulkaMaHlavickyObdobiARiadkyDni) {
    const auto t = tabulka();
    // ASSERT, because the checks below index into the table. Adding or removing a day in the data
    // means changing this number.
    ASSERT_EQ(t.size(), 107u);   // 6 headers + 101 days
    EXPECT_TRUE(t[0].hlavicka);
    EXPECT_EQ(t[0].bunky[0], U("Adventné"));
    // A header fills only the first column.
    for (int i = 1; i < DIREKTORIUM_STLPCE; ++i) EXPECT_TRUE(t[0].bunky[i].isEmpty());
    const auto& prvy = t[1];
    EXPECT_EQ(prvy.bunky, (std::array<QString, 6>{U("  1. adventná nedeľa"), U("4, 1-2"), U("4, 8-10"), U("25"),
                                                  U("8"), U("28")}));
    // An empty query keeps every row; shades run per period.
    const auto v = vyhladaj_v_direktoriu(t, QString());
    // Headers count as kept rows too, so an empty query leaves no -1 at all.
    EXPECT_EQ(std::count(v.begin(), v.end(), -1), 0);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], 1);
    EXPECT_EQ(v[8], 0);   // first day of "Vianočné" (header at 7)
}

TEST_F(ViewerDirektoria, HladanieBezDiakritikyCisloAZiadnaZhoda) {
    // A hit brings its period header along, so one matching day gives two lines. Case and accents
    // are ignored on both sides, which makes "stefan" find "Štefana". With a trailing blank it
    // finds nothing, because in the text an "a" follows the "n".
    EXPECT_EQ(zobrazene(QStringLiteral("stefan")),
              QStringList({U("Vianočné"), U("  Sv. Štefana, prvého mučeníka (26.XII.)")}));
    EXPECT_EQ(zobrazene(U("ŠTEFAN")), zobrazene(QStringLiteral("stefan")));
    // The number is in neither of the two texts shown, so the match comes from another field of
    // the row.
    EXPECT_EQ(zobrazene(QStringLiteral("419")), QStringList({U("Pôstne"), U("  Sv. Jozefa, ženícha (19.III.)")}));
    EXPECT_TRUE(zobrazene(QStringLiteral("xyzxyz")).isEmpty());
    // Rank and note are searched too, though not shown.
    EXPECT_TRUE(zobrazene(QStringLiteral("krista krala")).contains(U("  34. cezročná nedeľa")));
    // The query is not trimmed: a trailing blank must match a blank.
    EXPECT_TRUE(zobrazene(QStringLiteral("stefan ")).isEmpty());
}

// Shades follow the position among the kept rows and not the place in the full table. Four days
// match, so they get 0, 1, 0, 1 in turn; using the table index could put two equal shades next to
// each other.
TEST_F(ViewerDirektoria, PonechaneRiadkyStriedajuOdtienePodlaPoradiaVoVysledku) {
    const auto t = tabulka();
    const auto v = vyhladaj_v_direktoriu(t, U("adventná"));
    QStringList farby;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (v[i] >= 0 && !t[i].hlavicka) farby << get_tag(t[i].nazov_obdobia, v[i]);
    EXPECT_EQ(farby, QStringList({"#e6ccff", "#d1b3ff", "#e6ccff", "#d1b3ff"}));
}

// Only the parity of the index counts: index 3 in Adventné gives the same second shade as 1 would,
// and 5 in Cezročné likewise. An empty period name falls back to the neutral pair.
TEST_F(ViewerDirektoria, OdtieneObdobi) {
    const struct {
        const char* obdobie;
        int index;
        const char* farba;
    } pripady[] = {
        {"Adventné", 0, "#e6ccff"},   {"Adventné", 3, "#d1b3ff"},   {"Vianočné", 2, "#ffffcc"},
        {"Veľkonočné", 1, "#fff799"}, {"Pôstne", 0, "#f2ccff"},     {"Pôstne", 1, "#e0b3ff"},
        {"Cezročné", 4, "#ccffcc"},   {"Cezročné", 5, "#99ff99"},   {"Sviatky v cezročnom období", 0, "#f0f0f0"},
        {"Sviatky v cezročnom období", 1, "#ffffff"},               {"", 0, "#f0f0f0"},
    };
    for (const auto& p : pripady) EXPECT_EQ(get_tag(U(p.obdobie), p.index), p.farba) << p.obdobie << p.index;
}

// A double click yields the first song number found in the clicked cell, or else in the other
// cells of the row. "4, 1-2" gives 4, "3/18/19" gives 3 and "58 of." gives 58, while a letter
// belonging to the number stays, as in 459b. A cell with words but no number is passed over like
// an empty one, so "Poklona krížu:" leads on to 131.
TEST_F(ViewerDirektoria, KandidatiDvojkliku) {
    const struct {
        const char* verzia;
        const char* den;
        int stlpec;
        std::optional<QString> piesen;
    } pripady[] = {
        {"B", "Sv. Štefana, prvého mučeníka (26.XII.)", 2, QStringLiteral("58")},   // "58 of."
        {"A", "1. adventná nedeľa", 0, QStringLiteral("4")},                         // day-name cell
        {"A", "Veľký piatok", 1, QStringLiteral("131")},                             // "Poklona krížu:"
        {"A", "Veľkonočná vigília", 1, QStringLiteral("484")},                       // "Asperges - 484"
        {"A", "Sviatky svätých žien", 3, QStringLiteral("459b")},                    // empty clicked cell
        {"A", "4. adventná nedeľa", 3, QStringLiteral("3")},                         // "3/18/19"
        {"A", "4. adventná nedeľa", 5, QStringLiteral("30")},
    };
    for (const auto& p : pripady) {
        // Must come before the table is built, since the rows are taken from the version selected
        // at that time.
        prepni_verziu_direktoria(QString::fromLatin1(p.verzia));
        const auto t = tabulka();
        EXPECT_EQ(piesen_z_dvojkliku(riadok(t, p.den), p.stlpec), p.piesen) << p.den << " / " << p.stlpec;
    }
    // A header and a row without any number give nothing.
    const auto t = tabulka();
    EXPECT_EQ(piesen_z_dvojkliku(t[0], 1), std::nullopt);
    // The header above has empty cells; this row has filled cells without a digit, so the search
    // goes through them all and still ends with nothing.
    RiadokTabulkyDirektoria bez_cisel;
    bez_cisel.bunky = {U("  X"), U("Poklona krížu:"), QString(), U("of."), QString(), QString()};
    EXPECT_EQ(piesen_z_dvojkliku(bez_cisel, 1), std::nullopt);
}

// The clicked cell comes first and the rest follow from left to right without repeating it. Column
// 0 holds the day name and is not a candidate, so clicking it, or passing -1 for no column, gives
// the plain order.
TEST_F(ViewerDirektoria, PoradieKandidatov) {
    const std::array<QString, 6> b = {U("den"), U("a"), U("b"), U("c"), U("d"), U("e")};
    EXPECT_EQ(kandidati_dvojkliku(b, 3), QStringList({"c", "a", "b", "d", "e"}));
    EXPECT_EQ(kandidati_dvojkliku(b, 0), QStringList({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(kandidati_dvojkliku(b, 1), QStringList({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(kandidati_dvojkliku(b, -1), QStringList({"a", "b", "c", "d", "e"}));
}

TEST(ViewerOkno, VelkostPolohaAVerzia) {
    const struct {
        // Width and height are judged separately, with 400 and 300 as the smallest accepted
        // values. 400 x 300 is kept, while 399 x 800 takes the default width of 1000 but keeps its
        // own height.
        int w, h;
        QSize ocakavana;
    } velkosti[] = {
        {-1, -1, {1000, 660}}, {350, 250, {1000, 660}}, {1200, 800, {1200, 800}},
        {400, 300, {400, 300}}, {399, 800, {1000, 800}},
    };
    for (const auto& v : velkosti) EXPECT_EQ(pociatocna_velkost_okna(v.w, v.h, {1000, 660}), v.ocakavana) << v.w;
    // The left edge is screen left + screen width - window width - 20: 1920 - 1000 - 20 = 900, and
    // 1920 + 1280 - 960 - 20 = 2220 on a second screen. QRect::right() would be one pixel short,
    // as it returns left + width - 1. A window wider than the screen would give 1280 - 2000 - 20 =
    // -740 and is held at 0.
    EXPECT_EQ(pozicia_vpravo_hore(QRect(0, 0, 1920, 1080), 1000), QPoint(900, 20));
    EXPECT_EQ(pozicia_vpravo_hore(QRect(1920, 0, 1280, 720), 960), QPoint(2220, 20));
    EXPECT_EQ(pozicia_vpravo_hore(QRect(0, 0, 1280, 720), 2000), QPoint(0, 20));

    // Blanks around the letter and its case are ignored, but the rest must be exactly B. Anything
    // else, including "BB" and an empty text, counts as A.
    for (const char* b : {"B", "b", " B "}) EXPECT_EQ(normalizuj_verziu(QString::fromLatin1(b)), "B");
    for (const char* a : {"A", "", "C", "BB"}) EXPECT_EQ(normalizuj_verziu(QString::fromLatin1(a)), "A");
    EXPECT_EQ(text_tlacidla_verzie(" b"), "Verzia: B");
    EXPECT_EQ(farby_tlacidla_verzie("A").pozadie, "#c8e6c9");
    EXPECT_EQ(farby_tlacidla_verzie("B").stlacene, "#ffb74d");
}

// ---- feast viewer ----------------------------------------------------------------------

QStringList texty(const std::vector<RiadokSlavenia>& r) {
    QStringList out;
    for (const auto& x : r) out << x.text;
    return out;
}

TEST(ViewerSlaveni, ZoznamyAKodySuUplne) {
    EXPECT_EQ(SLAVNOSTI_DATA().size(), 9u);
    EXPECT_EQ(NEPRIKAZANE_DATA().size(), 22u);
    EXPECT_EQ(POHYBLIVE_DATA().size(), 17u);
    const auto pohyblive = vypocitaj_datum_pohyblivych_slaveni(2025);
    // Each listed name needs a code, because a double click in the viewer has nothing else to
    // open. A name reworded in one of the lists without its code entry fails here.
    for (const auto* zoznam : {&SLAVNOSTI_DATA(), &NEPRIKAZANE_DATA(), &POHYBLIVE_DATA()})
        for (const auto& z : *zoznam) EXPECT_TRUE(kod_slavenia_pre_vyber(z.nazov)) << z.nazov.toStdString();
    // Every movable celebration names its row of the year table, the one of the same name.
    for (const auto& z : POHYBLIVE_DATA()) {
        ASSERT_TRUE(z.pohyblive) << z.nazov.toStdString();
        // The entry's enumerator is used as an index into the year table, so both must keep the
        // same order. Comparing names catches an item inserted on one side only, which would
        // silently attach another celebration's date.
        EXPECT_EQ(pohyblive->polozky().at(static_cast<std::size_t>(*z.pohyblive)).first, z.nazov);
    }
    // A celebration may have no season at all; it then disappears under every season filter and
    // shows only in the full list.
    EXPECT_EQ(obdobie_sviatku(U("Sv. Neviniatok, mučeníkov")), std::nullopt);
    EXPECT_EQ(obdobie_sviatku(U("Zvestovanie Pána*")), U("Pôstne"));
}

TEST(ViewerSlaveni, FilterVianocneBezZaznamuBezObdobia) {
    const auto r = zostav_riadky_slaveni(U("Vianočné"), 2025);
    const QStringList t = texty(r);
    ASSERT_GE(t.size(), 7);
    // Each entry makes two rows, the name and then its detail. The number in the header counts the
    // entries left after filtering, 3 here against 9 in the full list.
    EXPECT_EQ(t.mid(0, 7), QStringList({U("Prikázané sviatky na Slovensku (3)"), U("  Panny Márie Bohorodičky"),
                                        U("  ↳ 1. 1."), U("  Zjavenie Pána - Traja králi"), U("  ↳ 6. 1."),
                                        U("  Narodenie Pána"), U("  ↳ 25. 12.")}));
    EXPECT_EQ(t[7], U("Neprikázané sviatky (2)"));
    EXPECT_FALSE(t.join('|').contains(U("Neviniatok")));
    // Name rows take the first shade and detail rows the second, across sections.
    for (const auto& x : r) {
        // The shade depends on the row type, not on its position, so the pairs look alike however
        // many entries a section has.
        if (x.typ == TypRiadkuSlavenia::hlavicka) EXPECT_EQ(x.pozadie, "#000033");
        else EXPECT_EQ(x.pozadie, x.typ == TypRiadkuSlavenia::nazov ? "#ffffcc" : "#fff799") << x.text.toStdString();
    }

    // "Všetko" shows the entry without a season, in neutral shades.
    const auto vsetko = zostav_riadky_slaveni(std::nullopt, 2025);
    // Headers are picked out by their closing count in brackets, and no other row may end that
    // way. No filter at all stands for "Všetko".
    EXPECT_EQ(texty(vsetko).filter(QRegularExpression(QStringLiteral("\\(\\d+\\)$"))),
              QStringList({U("Prikázané sviatky na Slovensku (9)"), U("Neprikázané sviatky (22)"),
                           U("Pohyblivé slávenia (17)")}));
    int najdene = 0;
    for (std::size_t i = 0; i < vsetko.size(); ++i)
        if (vsetko[i].text == U("  Sv. Neviniatok, mučeníkov")) {
            ++najdene;
            EXPECT_EQ(vsetko[i].pozadie, "#f0f0f0");
            EXPECT_EQ(vsetko[i + 1].pozadie, "#ffffff");
        }
    EXPECT_EQ(najdene, 1);
    // Three headers and two rows for each of the 48 entries make 99 rows.
    EXPECT_EQ(vsetko.size(), 3u + 2u * (9u + 22u + 17u));
    // A filter that no section keeps leaves no header.
    EXPECT_TRUE(zostav_riadky_slaveni(U("Nijaké"), 2025).empty());
}

TEST(ViewerSlaveni, DatumyPohyblivychSlaveniTohtoRoka) {
    const auto r = zostav_riadky_slaveni(std::nullopt, 2025);
    // Finds the name row and returns the text of the detail right below it. A detail without
    // "tento rok" is skipped and the search goes on, so a fixed entry with the same name in an
    // earlier section does not hide the movable one. The empty text returned at the end makes the
    // caller's check fail.
    auto detail = [&](const char* nazov) {
        for (std::size_t i = 0; i + 1 < r.size(); ++i)
            if (r[i].text == QStringLiteral("  ") + U(nazov) && r[i + 1].typ == TypRiadkuSlavenia::detail &&
                r[i + 1].text.contains(U("tento rok")))
                return r[i + 1].text;
        return QString();
    };
    // The 2025 dates hang together: Ash Wednesday is 46 days before Easter on 20 April, and Christ
    // the King is one week before the first Sunday of Advent.
    EXPECT_EQ(detail("Prvá adventná nedeľa (začína nový liturgický rok)"),
              U("  ↳ Nasleduje po slávnosti Krista Kráľa.  |  tento rok pripadá na 30.11.2025"));
    EXPECT_TRUE(detail("Popolcová streda").endsWith(U("tento rok pripadá na 5.3.2025")));
    EXPECT_TRUE(detail("Veľkonočná nedeľa").endsWith(U("tento rok pripadá na 20.4.2025")));
    EXPECT_TRUE(detail("Krista Kráľa").endsWith(U("tento rok pripadá na 23.11.2025")));
    // The year changes only the dates in the details, never the number of rows.
    EXPECT_TRUE(zostav_riadky_slaveni(std::nullopt, 2026).size() == r.size());
    // Without a date the description stays as it is, with no separator left behind. Day and month
    // are written without leading zeros.
    EXPECT_EQ(popis_s_datumom_tohto_roka(U("Popis."), std::nullopt), U("Popis."));
    EXPECT_EQ(popis_s_datumom_tohto_roka(U("Popis."), D(2026, 1, 9)), U("Popis.  |  tento rok pripadá na 9.1.2026"));
}

TEST(ViewerSlaveni, DvojklikNaNazovAleboDetailDavaKod) {
    const auto r = zostav_riadky_slaveni(std::nullopt, 2025);
    int i = 0;
    while (i < static_cast<int>(r.size()) && !r[i].text.startsWith(U("  Prvá adventná"))) ++i;
    // Guards both reads below: the name row has to be found and its detail row has to follow it.
    ASSERT_LT(i + 1, static_cast<int>(r.size()));
    EXPECT_EQ(kod_z_dvojkliku(r, i), U("1AD"));
    EXPECT_EQ(kod_z_dvojkliku(r, i + 1), U("1AD"));
    EXPECT_EQ(kod_z_dvojkliku(r, 0), std::nullopt);   // section header
    // Row 0 is the section header and row 1 the first name, so row 2 is that entry's detail and
    // gives the code of the name above it.
    EXPECT_EQ(kod_z_dvojkliku(r, 2), U("PMB"));
    // An index before the first or past the last row gives nothing, so a click outside the rows
    // needs no check by the caller.
    EXPECT_EQ(kod_z_dvojkliku(r, -1), std::nullopt);
    EXPECT_EQ(kod_z_dvojkliku(r, static_cast<int>(r.size())), std::nullopt);
}

TEST(ViewerSlaveni, FarbyPasikov) {
    const struct {
        const char* filter;
        const char* farba;
    } pripady[] = {{"Všetko", "#666666"},  {"Adventné", "#820fef"}, {"Pôstne", "#820fef"},
                   {"Vianočné", "#FFBF00"}, {"Veľkonočné", "#FFBF00"}, {"Cezročné", "#07BA07"}};
    for (const auto& p : pripady) EXPECT_EQ(farba_pasika_filtra(U(p.filter)), p.farba);
    // The table above covers all six filters; a new one changes this count and needs a colour row
    // there as well.
    EXPECT_EQ(FILTRE_SLAVENI().size(), 6);
}

}  // namespace
