/*
 * Checks the two texts built for a date: the header title and the status bar line. The title comes
 * from a structure of time relations that holds a prefix and main text as well as the optional
 * vigil and the optional feast displaced by a Sunday; the tests read these fields directly and
 * also through the finished strings. The status bar joins up to four parts, of which the caller
 * switches the psalm and psalter on by flags and may supply the vigil and note. Expected strings
 * are compared exactly, so spaces, dashes and letter case are part of the contract.
 */
#include "calendar/part_codes.h"
#include "calendar/title_status.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tobrin;
using tobrin::test::D;
using tobrin::test::U;

namespace {

// Gives the part of the header after the dash without the program name and year letter, so the
// table below stays independent of both. The prefix is empty or "časť: ", and leaving it out would
// hide whether a day is shown as a celebration or as a part of a season.
QString za_pomlckou(Datum d) {
    const auto v = zostavit_casove_vztahy_titulku(d);
    return v.predpona + v.hlavny;
}

TEST(Titulok, CelyTextHlavicky) {
    // Without a year letter it is worked out from the date: September 2025 is still C, while 25
    // December 2025 is already A because the new year starts with Advent.
    EXPECT_EQ(zostav_text_hlavicky(std::nullopt, D(2025, 9, 18)),
              U("Tobrin v3.2 | Liturgický rok C – časť: 24. TÝŽDEŇ CEZROČNÉHO OBDOBIA, štvrtok"));
    // A letter passed in wins over the computed one: this date would give A by itself, as the last
    // check of this test shows.
    EXPECT_EQ(zostav_text_hlavicky(U("B"), D(2025, 12, 25)), U("Tobrin v3.2 | Liturgický rok B – NARODENIE PÁNA (Slávnosť)"));
    // Ready-made relations replace the computed ones completely, so nothing of NARODENIE PÁNA is
    // left in the title.
    CasoveVztahyTitulku vlastne;
    vlastne.predpona = U("časť: ");
    vlastne.hlavny = U("X");
    EXPECT_EQ(zostav_text_hlavicky(std::nullopt, D(2025, 12, 25), vlastne), U("Tobrin v3.2 | Liturgický rok A – časť: X"));
}

// Day numbers count the first day as 1: 29 December is 29 - 25 + 1 = 5 in the Christmas octave,
// and 23 April is 4 in the octave that starts on 20 April. Days after Ash Wednesday count from 0
// instead, so 7 March is the 2nd day after 5 March. A Sunday's name can serve its weekdays too:
// Tuesday 6 May still reads TRETIA VEĽKONOČNÁ NEDEĽA.
TEST(Titulok, TextZaPomlckou2025) {
    const struct {
        Datum d;
        const char* text;
    } pripady[] = {
        {D(2025, 11, 30), "1. ADVENTNÁ NEDEĽA"},
        {D(2025, 12, 7), "časť: DRUHÝ ADVENTNÝ TÝŽDEŇ, nedeľa"},
        {D(2025, 5, 29), "NANEBOVSTÚPENIE PÁNA (Slávnosť)"},
        {D(2025, 8, 15), "NANEBOVZATIE PANNY MÁRIE (Slávnosť)"},
        {D(2025, 11, 23), "34. CEZROČNÁ NEDEĽA (KRISTA KRÁĽA) (Slávnosť)"},
        {D(2025, 12, 26), "SV. ŠTEFANA, PRVÉHO MUČENÍKA (Sviatok), piatok"},
        {D(2025, 12, 27), "SV. JÁNA, APOŠTOLA A EVANJELISTU (Sviatok), sobota"},
        {D(2025, 12, 28), "SVÄTEJ RODINY JEŽIŠA, MÁRIE A JOZEFA (Sviatok), nedeľa"},
        {D(2025, 6, 28), "NEPOŠKVRNENÉ SRDCE PANNY MÁRIE (Spomienka), sobota"},
        {D(2025, 12, 25), "NARODENIE PÁNA (Slávnosť)"},
        {D(2025, 12, 29), "5. deň Vianočnej oktávy (pondelok)"},
        {D(2025, 3, 5), "časť: POPOLCOVÁ STREDA, streda"},
        {D(2025, 3, 7), "2. deň po Popolcovej strede (piatok)"},
        {D(2025, 4, 13), "PALMOVÁ (KVETNÁ NEDEĽA)"},
        {D(2025, 4, 14), "časť: VEĽKÝ TÝŽDEŇ (SVÄTÝ TÝŽDEŇ), pondelok"},
        {D(2025, 4, 19), "VEĽKONOČNÁ VIGÍLIA (Slávnosť)"},
        {D(2025, 4, 20), "Veľkonočná nedeľa – 1. deň Veľkonočnej oktávy"},
        {D(2025, 4, 21), "PONDELOK VO VEĽKONOČNEJ OKTÁVE – 2. deň Veľkonočnej oktávy"},
        {D(2025, 4, 23), "4. deň Veľkonočnej oktávy (streda)"},
        {D(2025, 4, 27), "2. VEĽKONOČNÁ NEDEĽA (NEDEĽA BOŽIEHO MILOSRDENSTVA)"},
        {D(2025, 5, 6), "časť: TRETIA VEĽKONOČNÁ NEDEĽA, utorok"},
        {D(2025, 1, 5), "časť: DRUHÁ NEDEĽA PO NARODENÍ PÁNA, nedeľa"},
        {D(2025, 1, 6), "ZJAVENIE PÁNA - TRAJA KRÁLI (Slávnosť)"},
        {D(2026, 1, 2), "časť: VIANOČNÉ OBDOBIE, piatok"},
        {D(2026, 1, 1), "PANNY MÁRIE BOHORODIČKY (Slávnosť)"},
        {D(2025, 7, 5), "SV. CYRILA A METODA (Slávnosť)"},
    };
    for (const auto& p : pripady) EXPECT_EQ(za_pomlckou(p.d), U(p.text)) << format_iso(p.d).toStdString();
}

// The vigil is read from the following day: 23 June names the celebration of the 24th, and follows
// it if that day is taken by another. The displaced feast belongs to the day itself and is set
// only when a Sunday wins over a fixed feast, so 28 September 2025, a Sunday with no such feast,
// has none. On 31 December 9999 the next day would need a five-digit year, and both fields must
// still come back empty.
TEST(Titulok, VigilieAOdsunuteSviatky) {
    const struct {
        Datum d;
        const char* vigilia;      // nullptr: none
        const char* prednost;     // nullptr: none
    } pripady[] = {
        {D(2025, 6, 23), "NARODENIE SV. JÁNA KRSTITEĽA", nullptr},
        {D(2025, 12, 24), "NARODENIE PÁNA", nullptr},
        {D(2025, 12, 7), "NEPOŠKVRNENÉ POČATIE PANNY MÁRIE", nullptr},
        {D(2025, 1, 5), "ZJAVENIE PÁNA - TRAJA KRÁLI", nullptr},
        {D(2025, 5, 28), "NANEBOVSTÚPENIE PÁNA", nullptr},
        {D(2025, 6, 7), "NEDEĽA ZOSLANIA DUCHA SVÄTÉHO (TURÍCE)", nullptr},
        {D(2025, 6, 28), "SV. PETRA A PAVLA, APOŠTOLOV", nullptr},
        {D(2025, 8, 14), "NANEBOVZATIE PANNY MÁRIE", nullptr},
        {D(2025, 10, 31), "VŠETKÝCH SVÄTÝCH", nullptr},
        {D(2025, 4, 19), nullptr, nullptr},                    // Holy Saturday
        {D(2025, 3, 18), nullptr, nullptr},                    // St Joseph has no vigil Mass
        {D(2022, 6, 23), nullptr, nullptr},                    // 24 June 2022 is the Sacred Heart, not St John
        {D(2025, 9, 21), nullptr, "SV. MATÚŠA, APOŠTOLA A EVANJELISTU"},
        {D(2024, 9, 29), nullptr, "SV. MICHALA, GABRIELA A RAFAELA, ARCHANJELI"},
        {D(2025, 9, 28), nullptr, nullptr},
        {D(2025, 9, 14), nullptr, nullptr},                    // the feast wins, the Sunday displaces nothing
        {D(9999, 12, 31), nullptr, nullptr},
    };
    for (const auto& p : pripady) {
        const auto v = zostavit_casove_vztahy_titulku(p.d);
        const std::string kde = format_iso(p.d).toStdString();
        // The value_or turns a missing vigil into an empty text, so the row fails with a message
        // instead of reading an empty optional. The dereference in the other branch runs only when
        // the check has failed and a value is present.
        if (p.vigilia) EXPECT_EQ(v.vigilia.value_or(QString()), U(p.vigilia)) << kde;
        else EXPECT_FALSE(v.vigilia) << kde << " " << v.vigilia->toStdString();
        if (p.prednost) EXPECT_EQ(v.prednost_nedele.value_or(QString()), U(p.prednost)) << kde;
        else EXPECT_FALSE(v.prednost_nedele) << kde;
    }
}

// The text starts with two spaces and its parts are joined by "  |  "; with no part at all it is
// fully empty, without the leading spaces. The psalter week follows the week of the year modulo 4:
// week 12 in June gives IV and week 25 in September gives I. On the last day of 9999 the psalm
// part drops "zajtra", as there is no next day to name.
TEST(StatusBar, Casti) {
    const struct {
        Datum d;
        bool zalm, zaltar;
        const char* text;
    } pripady[] = {
        {D(2025, 6, 23), true, true,
         "  Žalm z 12c1 zajtra NJK / xL?  |  Žaltár v breviári: IV. týždeň  |  Vigília: NARODENIE SV. JÁNA KRSTITEĽA"},
        {D(2025, 9, 23), false, false, ""},
        {D(2025, 9, 23), false, true, "  Žaltár v breviári: I. týždeň"},
        {D(2024, 12, 8), false, false, "  Nepoškvrnené počatie Panny Márie sa presúva na 9.12.2024"},
        {D(2024, 12, 9), false, false, "  Nepoškvrnené počatie Panny Márie sa presúva z 8.12."},
        {D(2022, 12, 31), false, false,
         "  Sviatok Svätej rodiny presunutý na 30.12. (Narodenie Pána pripadlo na nedeľu)"},
        {D(2022, 12, 30), false, false,
         "  Sviatok Svätej rodiny slávený 30.12. (Narodenie Pána pripadlo na nedeľu)"},
        {D(2024, 3, 25), false, false, "  Zvestovanie Pána sa presúva na 8.4.2024"},
        {D(2023, 3, 19), false, false, "  Sv. Jozef, ženích sa presúva na 20.3.2023"},
        {D(2022, 6, 23), false, false, "  Narodenie Jána Krstiteľa sa presúva z 24.6."},
        {D(2025, 9, 21), false, false, "  nedeľa má prednosť pred: SV. MATÚŠA, APOŠTOLA A EVANJELISTU"},
        {D(2025, 11, 30), false, false, "  Sv. Ondrej, apoštol vynechaný (1. adventná nedeľa má prednosť)"},
        {D(9999, 12, 31), true, true, "  Žalm z PDR / xL?  |  Žaltár v breviári: I. týždeň"},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(zostav_text_status_baru(p.d, p.zalm, p.zaltar), U(p.text)) << format_iso(p.d).toStdString();
}

// Sts Peter and Paul move to 28 June when the Sacred Heart takes the 29th (2057, 2068), and an
// Advent Sunday of 8 December keeps its evening: the Immaculate Conception moved to Monday has
// no vigil on it. The Christmas vigil on Sunday 24 December stays.
TEST(StatusBar, PresunuteSlavnostiAVigilieNedele) {
    // Easter is 22 April in both 2057 and 2068, which puts the Sacred Heart 68 days later on 29
    // June. The psalm part names today's and tomorrow's code, and for ordinary weeks it is finer
    // than the computed one: 12C becomes 12c1 in an odd year and 12c2 in an even one. Neighbouring
    // days are listed together so that each "zajtra" can be checked against the next row.
    const struct {
        Datum d;
        const char* kod;
        const char* text;
    } pripady[] = {
        {D(2057, 6, 27), "12C", "  Žalm z 12c1 zajtra 6L / xL?  |  Vigília: SV. PETRA A PAVLA, APOŠTOLOV"},
        {D(2057, 6, 28), "6L", "  Žalm z 6L zajtra 6TS / xL?  |  Sv. Peter a Pavol sa presúva z 29.6."},
        {D(2057, 6, 29), "6TS", "  Žalm z 6TS zajtra 7TS / xL?  |  Sv. Peter a Pavol sa presúva na 28.6.2057"},
        {D(2057, 6, 30), "7TS", "  Žalm z 7TS zajtra 13c1 / xL?"},
        {D(2068, 6, 27), "12C", "  Žalm z 12c2 zajtra 6L / xL?  |  Vigília: SV. PETRA A PAVLA, APOŠTOLOV"},
        {D(2068, 6, 28), "6L", "  Žalm z 6L zajtra 6TS / xL?  |  Sv. Peter a Pavol sa presúva z 29.6."},
        {D(2068, 6, 29), "6TS", "  Žalm z 6TS zajtra 7TS / xL?  |  Sv. Peter a Pavol sa presúva na 28.6.2068"},
        {D(2068, 6, 30), "7TS", "  Žalm z 7TS zajtra 13c2 / xL?"},
        {D(2026, 6, 28), "13C", "  Žalm z 13c2 zajtra 6L / xL?  |  Vigília: SV. PETRA A PAVLA, APOŠTOLOV"},
        {D(2026, 6, 29), "6L", "  Žalm z 6L zajtra 13c2 / xL?"},
        {D(2024, 12, 7), "1AD", "  Žalm z 1AD zajtra 2AD / xL?"},
        {D(2024, 12, 8), "2AD", "  Žalm z 2AD zajtra 12L / xL?  |  Nepoškvrnené počatie Panny Márie sa presúva na 9.12.2024"},
        {D(2024, 12, 9), "12L", "  Žalm z 12L zajtra 2AD / xL?  |  Nepoškvrnené počatie Panny Márie sa presúva z 8.12."},
        {D(2030, 12, 7), "1AD", "  Žalm z 1AD zajtra 2AD / xL?"},
        {D(2030, 12, 8), "2AD", "  Žalm z 2AD zajtra 12L / xL?  |  Nepoškvrnené počatie Panny Márie sa presúva na 9.12.2030"},
        {D(2030, 12, 9), "12L", "  Žalm z 12L zajtra 2AD / xL?  |  Nepoškvrnené počatie Panny Márie sa presúva z 8.12."},
        {D(2025, 12, 7), "2AD", "  Žalm z 2AD zajtra 12L / xL?  |  Vigília: NEPOŠKVRNENÉ POČATIE PANNY MÁRIE"},
        {D(2023, 12, 24), "4AD", "  Žalm z 4AD zajtra 1VI / xL?  |  Vigília: NARODENIE PÁNA"},
    };
    for (const auto& p : pripady) {
        EXPECT_EQ(vypocitaj_kod_liturgickej_casti(p.d), U(p.kod)) << format_iso(p.d).toStdString();
        // The psalter is switched off here, leaving only the psalm, the note and the vigil.
        EXPECT_EQ(zostav_text_status_baru(p.d, true, false), U(p.text)) << format_iso(p.d).toStdString();
    }
    // The yearly date must agree with the rows above, since a different answer here would set the
    // title and the status bar against each other.
    EXPECT_EQ(datum_sv_petra_a_pavla(2057), D(2057, 6, 28));
    EXPECT_EQ(datum_sv_petra_a_pavla(2026), D(2026, 6, 29));
}

// The fourth argument is the vigil and the fifth the note, yet the note is printed first. Without
// them 23 June 2025 would show the vigil of St John, as in Casti, so X proves that the passed text
// replaced it.
TEST(StatusBar, OdovzdanaVigiliaAPoznamkaMajuPrednost) {
    EXPECT_EQ(zostav_text_status_baru(D(2025, 6, 23), false, false, U("X"), U("Y")), U("  Y  |  Vigília: X"));
    // An empty text given by the caller adds nothing and is not replaced.
    EXPECT_EQ(zostav_text_status_baru(D(2025, 6, 23), false, false, U(""), U("")), QString());
}

}  // namespace
