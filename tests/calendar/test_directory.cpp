/*
 * Checks the song directory: seasons with rows for days, where a row has a rank, a note, a vigil
 * flag and five song entries. The entries exist in versions A and B, and the active version is
 * shared state that decides what the lookups return. Further tests cover the way from a day name
 * to its rank, from an entry to a song number and from a calendar code to a row. The fixture
 * returns to version A after each test, because several tests end on another one or would do so
 * when stopped early.
 */
#include "calendar/directory.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using namespace tobrin;
using tobrin::test::U;

namespace {

// Searches the active version, so the same day name gives other songs after a switch. An unknown
// name gives an empty optional.
std::optional<RiadokDirektoria> riadok(const char* den) { return riadok_direktoria_podla_dna(U(den)); }

// Builds the five entries in their stored order. An empty string stands for a place without a
// song.
PiesneDna P(const char* a, const char* b, const char* c, const char* d, const char* e) {
    return {U(a), U(b), U(c), U(d), U(e)};
}

class Direktorium : public ::testing::Test {
protected:
    void TearDown() override { prepni_verziu_direktoria(QStringLiteral("A")); }
};

TEST_F(Direktorium, ObdobiaAPoctyRiadkov) {
    EXPECT_EQ(nazvy_obdobi_direktoria(),
              QStringList({U("Adventné"), U("Vianočné"), U("Pôstne"), U("Veľkonočné"), U("Cezročné"),
                           U("Sviatky v cezročnom období")}));
    const auto d = direktorium_data();
    // Rows per season in the order of the names above. Together they make the 101 checked at the
    // end.
    const std::size_t pocty[] = {6, 12, 11, 12, 40, 20};
    QSet<QString> mena;
    std::size_t spolu = 0, s_datumom = 0;
    for (std::size_t i = 0; i < d->size(); ++i) {
        EXPECT_EQ((*d)[i].riadky.size(), pocty[i]) << (*d)[i].nazov.toStdString();
        for (const auto& r : (*d)[i].riadky) {
            mena.insert(r.den);
            ++spolu;
            // Counts names that carry a fixed date, such as "(25.XII.)": one or two digits, a dot
            // and a Roman month.
            if (r.den.contains(QRegularExpression(QStringLiteral("\\(\\d{1,2}\\.[IVX]+\\.\\)")))) ++s_datumom;
            // A vigil flag exists only on solemnities.
            if (r.vlastna_omsa_vigilie) {
                EXPECT_EQ(r.stupen, U("Slávnosť")) << r.den.toStdString();
            }
        }
    }
    EXPECT_EQ(spolu, 101u);
    // Uniqueness matters because a row can be looked up by the day name alone, without its season.
    EXPECT_EQ(mena.size(), 101);   // day names are unique
    EXPECT_EQ(s_datumom, 17u);
}

TEST_F(Direktorium, CitovaneCislaVerzieA) {
    // Entries are kept as printed, with verse ranges, alternatives and words among the numbers, so
    // they are compared as text and not as parsed numbers.
    const struct {
        const char* den;
        PiesneDna piesne;
    } pripady[] = {
        {"1. adventná nedeľa", P("4, 1-2", "4, 8-10", "25", "8", "28")},
        {"4. adventná nedeľa", P("21, 1-2", "21, 5-6", "3/18/19", "20, 1-2", "30")},
        {"Votívne omše o Panne Márii (roráty)", P("22, 1-2", "2, 3-4", "3", "8", "2 / 30, 1-2")},
        {"Veľký piatok", P("Poklona krížu:", "131, 129, 146", "152, 135, 133", "160", "")},
        {"Veľkonočná vigília", P("Asperges - 484", "202", "201, 199", "200", "192, 526, 317, 312")},
        {"Sviatky svätých žien", P("459b", "459b", "", "", "459b, 6-7")},
    };
    for (const auto& p : pripady) {
        const auto r = riadok(p.den);
        ASSERT_TRUE(r) << p.den;
        EXPECT_EQ(r->piesne, p.piesne) << p.den;
    }
}

TEST_F(Direktorium, PrepnutieNaBAspatObnoviVsetko) {
    // This data is held across both switches and compared later, so switching must not change the
    // numbers in data already handed out.
    const auto a = direktorium_data();
    // The return value is the version that became active, which need not be the one requested.
    EXPECT_EQ(prepni_verziu_direktoria(QStringLiteral("B")), U("B"));
    EXPECT_EQ(zisti_aktivnu_verziu_direktoria(), U("B"));
    const auto b = direktorium_data();
    const struct {
        const char* den;
        PiesneDna piesne;
    } pripady_b[] = {
        {"1. adventná nedeľa", P("4, 1", "4, 8-9", "25", "28, 1-2", "")},
        {"Narodenie Pána (25.XII.)", P("58", "40", "96, 44", "", "88")},
        {"Sv. Štefana, prvého mučeníka (26.XII.)", P("58, 1-2", "58 of.", "66", "", "")},
        {"Sv. Jozefa, ženícha (19.III.)", P("419, 1", "419, 2-3", "295", "", "420b")},
    };
    for (const auto& p : pripady_b) EXPECT_EQ(riadok(p.den)->piesne, p.piesne) << p.den;

    // The four rows without a version B entry keep their A numbers; every other row has B numbers.
    const QStringList bez_b = {U("Votívne omše o Panne Márii (roráty)"), U("Posledný deň roka"),
                               U("Najsvätejšie meno Ježiš"), U("Sv. Jozefa, robotníka (1.V.)")};
    int s_b = 0;
    for (std::size_t i = 0; i < a->size(); ++i) {
        for (std::size_t j = 0; j < (*a)[i].riadky.size(); ++j) {
            // The same indices must address the same day in both versions. A switch may change
            // songs but not the order, the names, the ranks, the notes or the vigil flags.
            const auto& ra = (*a)[i].riadky[j];
            const auto& rb = (*b)[i].riadky[j];
            EXPECT_EQ(ra.den, rb.den);
            EXPECT_EQ(ra.stupen, rb.stupen);
            EXPECT_EQ(ra.poznamka, rb.poznamka);
            EXPECT_EQ(ra.vlastna_omsa_vigilie, rb.vlastna_omsa_vigilie);
            // The lookup takes the season and the day, and gives no value for the four listed
            // days.
            const auto vb = piesne_verzie_b((*a)[i].nazov, ra.den);
            EXPECT_EQ(vb.has_value(), !bez_b.contains(ra.den)) << ra.den.toStdString();
            if (vb) {
                ++s_b;
                EXPECT_EQ(rb.piesne, *vb);
            } else {
                // Without a B entry the row falls back to its A numbers, so it is not left empty.
                EXPECT_EQ(rb.piesne, ra.piesne);
            }
        }
    }
    // 101 rows less the 4 without a B entry.
    EXPECT_EQ(s_b, 97);

    EXPECT_EQ(prepni_verziu_direktoria(QStringLiteral("A")), U("A"));
    const auto a2 = direktorium_data();
    for (std::size_t i = 0; i < a->size(); ++i)
        for (std::size_t j = 0; j < (*a)[i].riadky.size(); ++j) {
            // After switching back, the new data must match both the data held from the start and
            // the direct lookup of version A, so no B number stays behind.
            EXPECT_EQ((*a2)[i].riadky[j].piesne, (*a)[i].riadky[j].piesne);
            EXPECT_EQ(*piesne_verzie_a((*a)[i].nazov, (*a)[i].riadky[j].den), (*a)[i].riadky[j].piesne);
        }
}

TEST_F(Direktorium, NormalizaciaPoziadavkyNaVerziu) {
    // The request is trimmed and its case ignored, and whatever is not exactly B then gives A. The
    // case "C" comes right after "B", so it also shows that an unknown request falls back to A and
    // does not keep the current version.
    const struct {
        const char* poziadavka;
        const char* verzia;
    } pripady[] = {{"b", "B"}, {" B ", "B"}, {"B", "B"}, {"C", "A"}, {"", "A"}, {"a", "A"}, {"BB", "A"}};
    for (const auto& p : pripady) EXPECT_EQ(prepni_verziu_direktoria(U(p.poziadavka)), U(p.verzia)) << p.poziadavka;
}

TEST_F(Direktorium, StupenAVigiliaPodlaMena) {
    // Matching ignores case and extra spaces, as the last case shows with its date in lower case.
    // Ordinary weeks and names without a rank give an empty string.
    const struct {
        const char* nazov;
        const char* stupen;
    } stupne[] = {
        {"NARODENIE SV. JÁNA KRSTITEĽA", "Slávnosť"},
        {"PALMOVÁ (KVETNÁ NEDEĽA)", "Nedeľa"},
        {"ZVESTOVANIE PÁNA", "Slávnosť"},
        {"NEDEĽA ZOSLANIA DUCHA SVÄTÉHO (TURÍCE)", "Slávnosť"},
        {"34. CEZROČNÁ NEDEĽA (KRISTA KRÁĽA)", "Slávnosť"},
        {"25. TÝŽDEŇ CEZROČNÉHO OBDOBIA", ""},
        {"ZJAVENIE PÁNA", ""},
        {"", ""},
        {"  obetovanie   pána (2.ii.) ", "Sviatok"},
    };
    for (const auto& p : stupne) EXPECT_EQ(ziskaj_stupen_liturgickeho_dna(U(p.nazov)), U(p.stupen)) << p.nazov;

    for (const char* ano : {"NARODENIE SV. JÁNA KRSTITEĽA", "NEPOŠKVRNENÉ POČATIE PANNY MÁRIE", "NANEBOVSTÚPENIE PÁNA"})
        EXPECT_TRUE(ma_vlastnu_omsu_vigilie(U(ano))) << ano;
    // Being a solemnity is not enough for a vigil Mass of its own: Saint Joseph must give false
    // here.
    for (const char* nie : {"SV. JOZEFA, ŽENÍCHA", "PANNY MÁRIE BOHORODIČKY",
                            "SV. CYRILA A METODA, SLOVANSKÝCH VIEROZVESTOV", ""})
        EXPECT_FALSE(ma_vlastnu_omsu_vigilie(U(nie))) << nie;
}

TEST_F(Direktorium, CisloPiesneZTextu) {
    // The result is the first number in the text, with its letter if it has one: "3/18/19" gives 3
    // and "459b, 6-7" gives 459b. Four digits are not cut down to three, so "1234" gives nothing.
    // In "58 of." the space keeps the word out of the number.
    const struct {
        const char* text;
        const char* cislo;
    } pripady[] = {
        {"244, 1", "244"}, {"3/18/19", "3"}, {"Asperges - 484", "484"}, {"459b, 6-7", "459b"},
        {"Poklona krížu:", ""}, {"1234", ""}, {"", ""}, {"58 of.", "58"}, {"2 / 30, 1-2", "2"},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(vyber_prvu_piesen_z_direktorioveho_textu(U(p.text)), U(p.cislo)) << p.text;

    // Pure digits lose surrounding spaces and leading zeros, though "000" keeps one zero. Text
    // with a letter keeps its zeros, and a missing value gives an empty string.
    EXPECT_EQ(format_cislo_piesne_pre_vstup(U(" 007 ")), U("7"));
    EXPECT_EQ(format_cislo_piesne_pre_vstup(U("000")), U("0"));
    EXPECT_EQ(format_cislo_piesne_pre_vstup(U("001a")), U("001a"));
    EXPECT_EQ(format_cislo_piesne_pre_vstup(std::nullopt), QString());
    EXPECT_EQ(format_cislo_piesne_pre_vstup(U("00000000000000000000042")), U("42"));
}

TEST_F(Direktorium, MapaKodovNaRiadky) {
    // The codes come from the calendar and need not have a row. Easter Monday is reached by VPON,
    // while the general octave code VOKT has none. An empty name in the table marks a code without
    // a row.
    const struct {
        const char* kod;
        const char* den;
    } pripady[] = {
        {"1AD", "1. adventná nedeľa"}, {"5P", "5. pôstna nedeľa"}, {"7VN", "7. veľkonočná nedeľa"},
        {"34C", "34. cezročná nedeľa"}, {"SJE", "Sviatky apoštolov"}, {"10L", "Sviatky mučeníkov"},
        {"VPON", "Pondelok vo Veľkonočnej oktáve"}, {"ZV", "Zvestovanie Pána*"}, {"MGR", "O sv. anjeloch"},
        {"12L", "Nepoškvrnené počatie Panny Márie (8.XII.)"}, {"1C", ""}, {"PREM", ""}, {"2VIN", ""},
        {"VOKT", ""}, {"ZP", ""}, {"25C1", ""},
    };
    for (const auto& p : pripady) {
        EXPECT_EQ(den_direktoria_pre_kod(U(p.kod)), U(p.den)) << p.kod;
        const auto r = riadok_direktoria_pre_kod(U(p.kod));
        // Ties the two lookups together: a row must exist exactly when the code has a day name.
        EXPECT_EQ(r.has_value(), *p.den != '\0') << p.kod;
    }
}

}  // namespace
