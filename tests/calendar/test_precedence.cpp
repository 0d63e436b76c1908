/*
 * Checks which celebration a day keeps when a fixed date meets a Sunday, an octave or another
 * movable day. One group of cases feeds date, code, name and rank to the precedence rule itself;
 * the next ones look celebrations up by date, where losing precedence or being moved shows as an
 * empty optional. The last group covers the note that tells the reader why something was left out.
 * The cases sit in tables of real calendar dates, so changing a year also changes the weekday and
 * the distance from Easter that the row relies on.
 */
#include "calendar/precedence.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tobrin;
using tobrin::test::D;
using tobrin::test::U;

namespace {

// The date can settle the result before code, name or rank count: a Slávnosť wins on 29 June 2025,
// an ordinary Sunday, but loses on 8 December 2024 in Advent. On an ordinary Sunday a Sviatok
// needs more than its rank. Code "psk" with the meaningless name "x" wins by code, and an empty
// code with "sviatok pána" wins by name, while MATE has neither and loses.
TEST(Prednost, PevneSlavenieVNedelu) {
    const struct {
        Datum d;
        const char *kod, *nazov, *stupen;
        bool ma_prednost;
    } pripady[] = {
        {D(2025, 9, 14), "PSK", "POVÝŠENIE SVÄTÉHO KRÍŽA", "Sviatok", true},
        {D(2023, 8, 6), "PREM", "PREMENENIE PÁNA", "Sviatok", true},
        {D(2025, 11, 9), "VPLB", "VÝROČIE POSVIACKY LATERÁNSKEJ BAZILIKY", "Sviatok", true},
        {D(2025, 11, 2), "ZOS", "SPOMIENKA NA VŠETKÝCH ZOSNULÝCH VERIACICH", "Spomienka", true},
        {D(2025, 2, 2), "2L", "OBETOVANIE PÁNA", "Sviatok", true},            // a feast of the Lord by name
        {D(2024, 9, 29), "MGR", "SV. MICHALA, GABRIELA A RAFAELA, ARCHANJELI", "Sviatok", false},
        {D(2024, 12, 8), "12L", "NEPOŠKVRNENÉ POČATIE PANNY MÁRIE", "Slávnosť", false},  // privileged Sunday
        {D(2025, 6, 29), "6L", "SV. PETRA A PAVLA, APOŠTOLOV", "Slávnosť", true},
        {D(2025, 9, 21), "MATE", "SV. MATÚŠA, APOŠTOLA A EVANJELISTU", "Sviatok", false},
        {D(2025, 9, 22), "X", "VŠEDNÝ DEŇ", "", true},                        // weekday: always
        {D(2025, 4, 21), "ZV", "ZVESTOVANIE PÁNA", "Slávnosť", false},        // Easter octave
        {D(2025, 4, 13), "ZOS", "X", "Spomienka", false},                     // Palm Sunday beats even ZOS
        {D(2026, 3, 1), "ZOS", "X", "Spomienka", true},                       // ZOS beats a Lent Sunday
        {D(2025, 9, 14), "psk", "x", " Sviatok ", true},                      // code and rank normalised
        {D(2025, 9, 28), "", "sviatok pána", "Sviatok", true},                // name upper-cased with accents
    };
    for (const auto& p : pripady)
        EXPECT_EQ(pevne_slavenie_ma_prednost_pred_nedelou(p.d, U(p.kod), U(p.nazov), U(p.stupen)), p.ma_prednost)
            << format_iso(p.d).toStdString() << " " << p.kod;
}

TEST(Prednost, PrivilegovaneNedeleAVelkyTyzden) {
    EXPECT_TRUE(je_privilegovana_nedela(D(2024, 12, 8)));   // Advent
    EXPECT_TRUE(je_privilegovana_nedela(D(2025, 6, 8)));    // Pentecost
    EXPECT_FALSE(je_privilegovana_nedela(D(2025, 6, 15)));
    EXPECT_FALSE(je_privilegovana_nedela(D(2025, 12, 28)));  // Christmas time
    EXPECT_FALSE(je_privilegovana_nedela(D(2024, 12, 9)));   // not a Sunday
    // The range runs from Palm Sunday to the Sunday after Easter, both included. With Easter on 20
    // April 2025 that is 13 to 27 April, and Monday the 28th is the first day outside it.
    EXPECT_TRUE(je_den_s_prednostou_pred_pevnym_slavenim(D(2025, 4, 13)));
    EXPECT_TRUE(je_den_s_prednostou_pred_pevnym_slavenim(D(2025, 4, 27)));
    EXPECT_FALSE(je_den_s_prednostou_pred_pevnym_slavenim(D(2025, 4, 28)));
}

TEST(Vyhladanie, PresnyDatumVDirektoriu) {
    const auto obetovanie = najdi_presny_datum_v_direktoriu(D(2025, 2, 2));
    ASSERT_TRUE(obetovanie);
    EXPECT_EQ(obetovanie->kod, U("2L"));
    EXPECT_EQ(obetovanie->nazov, U("OBETOVANIE PÁNA"));
    const auto kriz = najdi_presny_datum_v_direktoriu(D(2025, 9, 14));
    ASSERT_TRUE(kriz);
    // The directory entry carries 9L, while the precedence table above uses PSK for the same
    // feast, so the two codes cannot be swapped for each other.
    EXPECT_EQ(kriz->kod, U("9L"));
    EXPECT_EQ(kriz->nazov, U("POVÝŠENIE SVÄTÉHO KRÍŽA"));
    // Octave of Easter 2038 reaches 1 May: the memorial gives way ...
    EXPECT_FALSE(najdi_presny_datum_v_direktoriu(D(2038, 5, 1)));
    // ... but is found when precedence is not asked for.
    EXPECT_TRUE(najdi_presny_datum_v_direktoriu(D(2038, 5, 1), false));
    EXPECT_FALSE(najdi_presny_datum_v_direktoriu(D(2024, 12, 8)));   // privileged Sunday
    // A plain Monday gives the same empty result as a displaced feast, so the caller cannot tell
    // the two apart from this value alone.
    EXPECT_FALSE(najdi_presny_datum_v_direktoriu(D(2025, 3, 3)));
}

// A moved celebration is found on its new day and not on its usual one. 8 December 2024 and 19
// March 2023 are Sundays, so 12L and 3L answer on the following Monday. In 2008 Easter was 23
// March and the 19th lay in Holy Week, so 3L goes back to Saturday the 15th. In 2022 the Sacred
// Heart takes 24 June and NJK moves to the 23rd.
TEST(Vyhladanie, VlastnyKodPodlaPravidlaDatumu) {
    const struct {
        Datum d;
        const char* kod;  // nullptr: nothing
    } pripady[] = {
        {D(2024, 12, 9), "12L"}, {D(2024, 12, 8), nullptr}, {D(2023, 3, 20), "3L"}, {D(2023, 3, 19), nullptr},
        {D(2008, 3, 15), "3L"},  {D(2022, 6, 23), "NJK"},   {D(2022, 6, 24), nullptr}, {D(2025, 4, 29), "4L"},
        {D(2025, 12, 31), "PDR"}, {D(2026, 1, 3), "NMJ"},
    };
    for (const auto& p : pripady) {
        const auto r = najdi_pevne_slavenie_s_vlastnym_kodom(p.d);
        if (p.kod) {
            // ASSERT rather than EXPECT, because the next line dereferences the optional.
            ASSERT_TRUE(r) << format_iso(p.d).toStdString();
            EXPECT_EQ(r->kod, U(p.kod));
        } else {
            EXPECT_FALSE(r) << format_iso(p.d).toStdString();
        }
    }
}

// The Immaculate Heart falls 69 days after Easter: 16 April 2017 gives 24 June, 21 April 2019
// gives 29 June and 25 April 2038 gives 3 July, each already held by a fixed celebration. On 3 May
// the cause differs: 2026 is a Sunday, 2035 is the Ascension. The null rows use the same or a
// nearby date in a year without a clash.
TEST(Vynechane, PoznamkyKDatumom) {
    const struct {
        Datum d;
        const char* poznamka;  // nullptr: none
    } pripady[] = {
        {D(2017, 6, 24), "Nepoškvrnené Srdce Panny Márie vynechané"},
        {D(2019, 6, 29), "Nepoškvrnené Srdce Panny Márie vynechané"},
        {D(2038, 7, 3), "Nepoškvrnené Srdce Panny Márie vynechané"},
        {D(2025, 6, 28), nullptr},
        {D(2025, 11, 30), "Sv. Ondrej, apoštol vynechaný (1. adventná nedeľa má prednosť)"},
        {D(2024, 11, 30), nullptr},
        {D(2026, 5, 3), "Sv. Filip a Jakub vynechaný"},
        {D(2035, 5, 3), "Sv. Filip a Jakub vynechaný"},
        {D(2025, 5, 3), nullptr},
        {D(2021, 12, 26), "Sv. Štefan, prvý mučeník vynechaný (sviatok Svätej rodiny má prednosť)"},
        {D(2020, 12, 27), "Sv. Ján, apoštol a evanjelista vynechaný (sviatok Svätej rodiny má prednosť)"},
        {D(2025, 12, 28), "Sv. Neviniatka, mučeníci vynechaní (sviatok Svätej rodiny má prednosť)"},
        {D(2022, 12, 30), "Sviatok Svätej rodiny slávený 30.12. (Narodenie Pána pripadlo na nedeľu)"},
        {D(2025, 12, 30), nullptr},
    };
    for (const auto& p : pripady) {
        const auto r = popis_vynechaneho_slavenia(p.d);
        // The placeholder makes a missing note fail as a readable text difference. In the other
        // branch the message dereferences the optional, which works because GoogleTest evaluates
        // streamed operands only after a failure, when a note does exist.
        if (p.poznamka) EXPECT_EQ(r.value_or(QStringLiteral("<žiadna>")), U(p.poznamka)) << format_iso(p.d).toStdString();
        else EXPECT_FALSE(r) << format_iso(p.d).toStdString() << " " << r->toStdString();
    }
}

}  // namespace
