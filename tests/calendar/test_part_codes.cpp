/*
 * Checks what the calendar derives from a single date: the code of the day, its displayed name,
 * the abbreviation for today and tomorrow, and the psalter week. Most tests are tables of dates
 * and texts run through one helper, which takes the function under test as a pointer. The dates
 * are chosen where feasts, Sundays and seasons meet, since precedence decides the result there.
 * The last tests cover the ends of the supported range and walk through whole years day by day.
 */
#include "calendar/part_codes.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tobrin;
using tobrin::test::D;
using tobrin::test::U;

namespace {

struct DatumText {
    Datum d;
    const char* text;
};

// Takes functions of exactly this signature, where the date is optional; the tables always pass
// one. A failure prints the date, since the expected text alone would not identify the case.
void over_tabulku(const std::vector<DatumText>& pripady, QString (*fn)(std::optional<Datum>)) {
    for (const auto& p : pripady) EXPECT_EQ(fn(p.d), U(p.text)) << format_iso(p.d).toStdString();
}

TEST(Kody, Rok2025Az2026) {
    // A season's code lasts until the next Sunday or a day with its own code. Thus 12 April 2025
    // is still 5P and Palm Sunday on the 13th starts VT. After Pentecost on 8 June and its Monday,
    // Ordinary Time resumes with 10C on 10 June. 29 June is a Sunday, yet the feast code 6L wins
    // over the weekly one.
    over_tabulku({
        {D(2025, 1, 6), "1L"},   {D(2025, 1, 12), "KKP"}, {D(2025, 1, 13), "1C"},  {D(2025, 1, 19), "2C"},
        {D(2025, 3, 4), "8C"},   {D(2025, 3, 5), "PS"},   {D(2025, 3, 6), "PPS"},  {D(2025, 3, 8), "PPS"},
        {D(2025, 3, 9), "1P"},   {D(2025, 4, 12), "5P"},  {D(2025, 4, 13), "VT"},  {D(2025, 4, 17), "ZST"},
        {D(2025, 4, 18), "VP"},  {D(2025, 4, 19), "VG"},  {D(2025, 4, 20), "1VN"}, {D(2025, 4, 21), "VOKT"},
        {D(2025, 4, 26), "VOKT"}, {D(2025, 4, 27), "2VN"}, {D(2025, 5, 3), "FJ"},  {D(2025, 5, 29), "NP"},
        {D(2025, 6, 7), "7VN"},  {D(2025, 6, 8), "1TS"},  {D(2025, 6, 9), "2TS"},  {D(2025, 6, 10), "10C"},
        {D(2025, 6, 12), "3TS"}, {D(2025, 6, 15), "4TS"}, {D(2025, 6, 19), "5TS"}, {D(2025, 6, 24), "NJK"},
        {D(2025, 6, 27), "6TS"}, {D(2025, 6, 28), "7TS"}, {D(2025, 6, 29), "6L"},  {D(2025, 11, 22), "33C"},
        {D(2025, 11, 23), "34C"}, {D(2025, 11, 29), "34C"}, {D(2025, 11, 30), "1AD"}, {D(2025, 12, 8), "12L"},
        {D(2025, 12, 21), "4AD"}, {D(2025, 12, 24), "4AD"}, {D(2025, 12, 25), "1VI"}, {D(2025, 12, 26), "STEF"},
        {D(2025, 12, 27), "SJE"}, {D(2025, 12, 28), "SR"}, {D(2025, 12, 29), "1VI"}, {D(2025, 12, 31), "PDR"},
        {D(2026, 1, 1), "PMB"},  {D(2026, 1, 2), "2VI"},  {D(2026, 1, 3), "NMJ"},  {D(2026, 1, 4), "2VIN"},
        {D(2026, 1, 5), "2VI"},  {D(2026, 1, 11), "KKP"}, {D(2025, 8, 15), "8L"},  {D(2025, 11, 1), "11L"},
        {D(2025, 2, 2), "2L"},   {D(2025, 3, 19), "3L"},  {D(2025, 3, 25), "ZV"},  {D(2025, 7, 5), "CMV"},
    }, vypocitaj_kod_liturgickej_casti);
}

TEST(Kody, PresunyANedele) {
    // These are collisions. 19 March 2023 is a Sunday of Lent, so it keeps 4P and 3L moves to the
    // 20th. Not every fixed feast yields to a Sunday: 14 September 2025 gives PSK, while 29
    // September 2024 stays 26C. On 3 May 2035 Ascension Day, 39 days after Easter on 25 March,
    // takes the place of FJ.
    over_tabulku({
        {D(2023, 3, 19), "4P"},  {D(2023, 3, 20), "3L"},  {D(2024, 3, 25), "VT"},   {D(2024, 4, 8), "ZV"},
        {D(2024, 12, 8), "2AD"}, {D(2024, 12, 9), "12L"}, {D(2022, 6, 23), "NJK"},  {D(2022, 6, 24), "6TS"},
        {D(2025, 9, 14), "PSK"}, {D(2025, 11, 2), "ZOS"}, {D(2024, 9, 29), "26C"},  {D(2020, 5, 3), "4VN"},
        {D(2022, 12, 25), "1VI"}, {D(2022, 12, 30), "SR"}, {D(2022, 12, 31), "PDR"},
        {D(2008, 3, 15), "3L"},  {D(2008, 3, 19), "VT"},  {D(2016, 3, 25), "VP"},   {D(2016, 4, 4), "ZV"},
        {D(2038, 6, 23), "NJK"}, {D(2038, 6, 24), "5TS"}, {D(2038, 4, 25), "1VN"},  {D(2038, 5, 1), "VOKT"},
        {D(2019, 1, 13), "KKP"}, {D(2019, 1, 6), "1L"},   {D(2017, 6, 24), "NJK"},  {D(2019, 6, 29), "6L"},
        {D(2038, 7, 3), "7L"},   {D(2019, 12, 8), "2AD"}, {D(2019, 12, 9), "12L"},  {D(2026, 5, 3), "5VN"},
        {D(2035, 5, 3), "NP"},   {D(2023, 12, 3), "1AD"}, {D(2023, 12, 24), "4AD"}, {D(2022, 11, 27), "1AD"},
    }, vypocitaj_kod_liturgickej_casti);
}

TEST(Nazvy, AktualnaLiturgickaCast) {
    // 21 and 22 April 2025 share the code VOKT but have different names here, so the name cannot
    // be taken from the code alone.
    over_tabulku({
        {D(2025, 1, 6), "ZJAVENIE PÁNA - TRAJA KRÁLI"},
        {D(2025, 12, 25), "NARODENIE PÁNA"},
        {D(2025, 9, 7), "23. TÝŽDEŇ CEZROČNÉHO OBDOBIA"},
        {D(2025, 4, 27), "2. VEĽKONOČNÁ NEDEĽA (NEDEĽA BOŽIEHO MILOSRDENSTVA)"},
        {D(2025, 3, 19), "SV. JOZEFA, ŽENÍCHA"},
        {D(2025, 8, 15), "NANEBOVZATIE PANNY MÁRIE"},
        {D(2025, 11, 30), "1. ADVENTNÁ NEDEĽA"},
        {D(2025, 3, 5), "POPOLCOVÁ STREDA"},
        {D(2025, 4, 13), "PALMOVÁ (KVETNÁ NEDEĽA)"},
        {D(2025, 11, 23), "34. CEZROČNÁ NEDEĽA (KRISTA KRÁĽA)"},
        {D(2025, 6, 15), "NAJSVÄTEJŠIA TROJICA"},
        {D(2024, 4, 25), "SV. MARKA, EVANJELISTU"},   // own code not in the name table
        {D(2025, 7, 5), "SV. CYRILA A METODA"},
        {D(2025, 4, 22), "VEĽKONOČNÁ OKTÁVA"},
        {D(2025, 4, 21), "PONDELOK VO VEĽKONOČNEJ OKTÁVE"},
        {D(2025, 12, 7), "DRUHÝ ADVENTNÝ TÝŽDEŇ"},
    }, vypocitaj_aktualnu_liturgicku_cast);
    EXPECT_EQ(format_aktualna_liturgicka_cast(D(2025, 12, 25)), U("Aktuálna liturgická časť:\nNARODENIE PÁNA"));
    EXPECT_EQ(nazov_liturgickej_casti_podla_kodu(U("7C")), U("7. TÝŽDEŇ CEZROČNÉHO OBDOBIA"));
    EXPECT_EQ(nazov_liturgickej_casti_podla_kodu(U("VPON")), U("PONDELOK VO VEĽKONOČNEJ OKTÁVE"));
    // An unknown code gives an empty string and no error, so a caller has to test for it.
    EXPECT_EQ(nazov_liturgickej_casti_podla_kodu(U("XYZ")), QString());
    EXPECT_EQ(LITURGICKE_CASTI_PODLA_KODU().size(), 61u);
    EXPECT_FALSE(nazov_pohybliveho_slavenia_pre_datum(D(2025, 3, 19)));   // own-code day
    // A missing name becomes an empty string, which makes the comparison fail normally where
    // reading an empty optional would not.
    EXPECT_EQ(nazov_pohybliveho_slavenia_pre_datum(D(2025, 11, 23)).value_or(QString()),
              U("34. CEZROČNÁ NEDEĽA (KRISTA KRÁĽA)"));
}

TEST(Skratky, DnesAZajtra) {
    // The abbreviation needs both the code and the date. VOKT becomes VPON on Easter Monday and
    // 1VN on the following day, and Ordinary Time weeks get a lower-case letter and the year
    // parity, so 10C in 2025 becomes "10c1".
    const struct {
        Datum d;
        const char* kod;
        const char* skratka;
    } pripady[] = {
        {D(2025, 4, 27), "2VN", "2VN"}, {D(2025, 4, 21), "VOKT", "VPON"}, {D(2025, 4, 22), "VOKT", "1VN"},
        {D(2026, 1, 4), "2VIN", "2VI"}, {D(2026, 2, 21), "PPS", "PS"},    {D(2025, 6, 10), "10C", "10c1"},
        {D(2026, 1, 12), "1C", "1c2"},  {D(2025, 3, 5), "PS", "PS"},      {D(2025, 12, 27), "SJE", "SJE"},
    };
    for (const auto& p : pripady) EXPECT_EQ(format_skratku_liturgickej_casti(U(p.kod), p.d), U(p.skratka));
    EXPECT_EQ(format_skratky_liturgickej_casti(D(2025, 6, 7)), U("7VN zajtra 1TS"));
    // 31 December 9999 has no supported tomorrow, so the second half is left out and no range
    // error escapes.
    EXPECT_EQ(format_skratky_liturgickej_casti(D(9999, 12, 31)), U("PDR"));
    // The parity belongs to the liturgical year. It changes from 1 to 2 on the first Sunday of
    // Advent, not on 1 January.
    EXPECT_EQ(get_parnost_roka(D(2025, 11, 29)), 1);
    EXPECT_EQ(get_parnost_roka(D(2025, 11, 30)), 2);
}

TEST(Zaltar, TyzdenZaltara) {
    // In Ordinary Time the four-week cycle follows the week number: week 10 gives (10 - 1) % 4 + 1
    // = 2, so 10 June 2025 is "II.", and week 13 on 30 June is "I." again.
    over_tabulku({
        {D(2025, 11, 30), "I."},  {D(2025, 12, 24), "IV."}, {D(2025, 12, 25), "IV."}, {D(2025, 12, 28), "I."},
        {D(2026, 1, 11), "III."}, {D(2026, 1, 12), "I."},   {D(2026, 2, 18), "IV."},  {D(2026, 2, 22), "I."},
        {D(2026, 3, 29), "II."},  {D(2026, 4, 4), "I."},    {D(2026, 4, 12), "II."},  {D(2026, 5, 24), "IV."},
        {D(2025, 6, 10), "II."},  {D(2025, 6, 30), "I."},   {D(2025, 6, 23), "IV."},
        // The Ordinary Time week rules also on days with another code.
        {D(2025, 6, 9), "II."},   {D(2025, 6, 29), "I."},   {D(2025, 2, 2), "IV."},   {D(2025, 6, 24), "IV."},
        {D(2025, 6, 19), "III."}, {D(2025, 6, 28), "IV."},
    }, vypocitaj_tyzden_zaltara);
}

TEST(Zaltar, OkrajeRozsahuNezlyhaju) {
    // Before the first Advent of 1584 the week counts from Advent 1583 (27 November 1583).
    EXPECT_EQ(vypocitaj_tyzden_zaltara(D(1584, 1, 1)), U("II."));
    // 8 January 1584 is 42 days after that Advent Sunday, so it opens the seventh week, and (7 -
    // 1) % 4 + 1 gives 3.
    EXPECT_EQ(vypocitaj_tyzden_zaltara(D(1584, 1, 8)), U("III."));
    for (Datum d = D(1584, 1, 1); d <= D(1584, 1, 31); d = posun_dni(d, 1))
        EXPECT_NO_THROW(vypocitaj_tyzden_zaltara(d));
    EXPECT_EQ(vypocitaj_kod_liturgickej_casti(D(9999, 12, 31)), U("PDR"));
    // A date in the year 10000 can be built, but asking for its code must raise the range error.
    EXPECT_THROW(vypocitaj_kod_liturgickej_casti(D(10000, 1, 1)), RozsahKalendaraChyba);
}

TEST(Kody, KazdyDenMaPlatnyKodANazov) {
    // Whole years around the fixed points: every code is known and named.
    for (int rok : {1584, 2008, 2016, 2022, 2024, 2025, 2038, 2285, 9999}) {
        // For 9999 the last step produces 1 January 10000. Moving a date by days must therefore
        // work beyond the supported range, or the loop could not end.
        for (Datum d = D(rok, 1, 1); rok_datumu(d) == rok; d = posun_dni(d, 1)) {
            const QString kod = vypocitaj_kod_liturgickej_casti(d);
            ASSERT_FALSE(kod.isEmpty());
            ASSERT_FALSE(vypocitaj_aktualnu_liturgicku_cast(d).isEmpty()) << format_iso(d).toStdString();
            // Zero means that the code is not an Ordinary Time week, so the limits 1 to 34 are
            // checked only for the other values.
            if (const int w = cislo_cezrocneho_tyzdna(kod)) {
                ASSERT_TRUE(w >= 1 && w <= 34);
            }
        }
    }
}

}  // namespace
