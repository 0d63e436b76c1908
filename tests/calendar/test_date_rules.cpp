/*
 * Checks the date rules beneath the calendar: Easter, the first Sunday of Advent, the yearly
 * letter, moved feasts, Sunday helpers, date parsing and the table of movable feasts. Expected
 * dates are written out as literals, so the rules are not compared with themselves. Two kinds of
 * failure are kept apart: a year outside 1584-9999 raises the range error, and a date that is
 * malformed or does not exist raises the type error.
 */
#include "calendar/date_rules.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace tobrin;
using tobrin::test::D;
using tobrin::test::U;

namespace {

struct RokDatum {
    int rok;
    Datum ocakavany;
};

TEST(Velkonocna, ZnameRoky) {
    // The list holds the earliest possible Easter, 22 March in 1818 and 2285, the latest, 25 April
    // in 1943 and 2038, and both ends of the supported range.
    const RokDatum pripady[] = {
        {2024, D(2024, 3, 31)}, {2025, D(2025, 4, 20)}, {2285, D(2285, 3, 22)}, {2038, D(2038, 4, 25)},
        {2000, D(2000, 4, 23)}, {2019, D(2019, 4, 21)}, {2026, D(2026, 4, 5)},  {1584, D(1584, 4, 1)},
        {1818, D(1818, 3, 22)}, {1943, D(1943, 4, 25)}, {9999, D(9999, 3, 28)},
    };
    for (const auto& p : pripady) EXPECT_EQ(velkonocna_nedela(p.rok), p.ocakavany) << p.rok;
}

TEST(Velkonocna, VzdyNedelaMedzi22MarcomA25Aprilom) {
    // Covers all 8416 supported years. The assertions stop at the first bad year, so a broken rule
    // does not print thousands of failures.
    for (int r = GREGORIANSKY_MIN_ROK; r <= GREGORIANSKY_MAX_ROK; ++r) {
        const Datum e = velkonocna_nedela(r);
        ASSERT_TRUE(je_nedela(e)) << r;
        ASSERT_GE(e, D(r, 3, 22)) << r;
        ASSERT_LE(e, D(r, 4, 25)) << r;
    }
}

TEST(Advent, PrvaNedela) {
    // 2022 and 2023 are the two extremes: the fourth Sunday before Christmas falls between 27
    // November and 3 December.
    const RokDatum pripady[] = {{2022, D(2022, 11, 27)}, {2023, D(2023, 12, 3)}, {2025, D(2025, 11, 30)},
                                {2024, D(2024, 12, 1)},  {2026, D(2026, 11, 29)}};
    for (const auto& p : pripady) EXPECT_EQ(prva_adventna_nedela(p.rok), p.ocakavany) << p.rok;
}

TEST(Cyklus, PismenoSaMeniNaPrvuAdventnuNedelu) {
    // The letter changes overnight at Advent and not on 1 January: 29 November 2025 is still C and
    // the next day is A.
    const struct {
        Datum d;
        const char* pismeno;
    } pripady[] = {
        {D(2025, 11, 29), "C"}, {D(2025, 11, 30), "A"}, {D(2023, 12, 2), "A"}, {D(2023, 12, 3), "B"},
        {D(2025, 1, 1), "C"},   {D(2026, 6, 1), "A"},
    };
    for (const auto& p : pripady) EXPECT_EQ(vypocitaj_liturgicky_rok(p.d), U(p.pismeno)) << format_iso(p.d).toStdString();
}

TEST(Presuny, SlavnostiSPohyblivymDatumom) {
    // Each row is a feast that moves or stays. Easter 2024 is 31 March, so 25 March falls in Holy
    // Week and the Annunciation waits until 8 April. In 2008 Saint Joseph moves the other way, to
    // 15 March, the Saturday before Palm Sunday. In 2038 Corpus Christi falls on 24 June, so John
    // the Baptist is kept on 23 June. In 2022 Christmas is a Sunday, which puts the Holy Family on
    // 30 December.
    const struct {
        Datum (*fn)(int);
        int rok;
        Datum ocakavany;
    } pripady[] = {
        {datum_zvestovania_pana, 2024, D(2024, 4, 8)},  {datum_zvestovania_pana, 2016, D(2016, 4, 4)},
        {datum_zvestovania_pana, 2035, D(2035, 4, 2)},  {datum_zvestovania_pana, 2007, D(2007, 3, 26)},
        {datum_zvestovania_pana, 2025, D(2025, 3, 25)}, {datum_sv_jozefa_zenicha, 2008, D(2008, 3, 15)},
        {datum_sv_jozefa_zenicha, 2035, D(2035, 3, 17)}, {datum_sv_jozefa_zenicha, 2023, D(2023, 3, 20)},
        {datum_sv_jozefa_zenicha, 2025, D(2025, 3, 19)}, {datum_narodenia_jana_krstitela, 2022, D(2022, 6, 23)},
        {datum_narodenia_jana_krstitela, 2038, D(2038, 6, 23)}, {datum_narodenia_jana_krstitela, 2025, D(2025, 6, 24)},
        {datum_neposkvrneneho_pocatia, 2019, D(2019, 12, 9)}, {datum_neposkvrneneho_pocatia, 2024, D(2024, 12, 9)},
        {datum_neposkvrneneho_pocatia, 2025, D(2025, 12, 8)}, {datum_svatej_rodiny, 2022, D(2022, 12, 30)},
        {datum_svatej_rodiny, 2023, D(2023, 12, 31)},    {datum_svatej_rodiny, 2025, D(2025, 12, 28)},
        {krst_krista_pana, 2019, D(2019, 1, 13)},         {krst_krista_pana, 2023, D(2023, 1, 8)},
        {krst_krista_pana, 2025, D(2025, 1, 12)},
    };
    for (const auto& p : pripady) EXPECT_EQ(p.fn(p.rok), p.ocakavany) << p.rok;
}

TEST(NedelnePravidla, PoDniANaZaciatkuTyzdna) {
    // 2025-06-08 is a Sunday, 2025-06-14 a Saturday.
    EXPECT_EQ(najblizsia_nedela_po_dni(D(2025, 6, 8)), D(2025, 6, 15));
    // The next Sunday is strictly later, so a Sunday moves on by seven days, while the start of
    // the week leaves a Sunday where it is.
    EXPECT_EQ(najblizsia_nedela_po_dni(D(2025, 6, 14)), D(2025, 6, 15));
    EXPECT_EQ(nedela_zaciatku_tyzdna(D(2025, 6, 8)), D(2025, 6, 8));
    EXPECT_EQ(nedela_zaciatku_tyzdna(D(2025, 6, 14)), D(2025, 6, 8));
    // Weekday numbers start with Monday as 0, although the week above starts on Sunday.
    EXPECT_EQ(den_v_tyzdni(D(2025, 6, 9)), 0);
}

TEST(Rozsah, MimoRokovZlyhaSoSlovenskouSpravou) {
    for (int rok : {1583, 10000, 0, -5}) {
        // A plain try block is used because the message text is checked too. The failure line is
        // reached only when nothing was thrown.
        try {
            velkonocna_nedela(rok);
            ADD_FAILURE() << rok;
        } catch (const RozsahKalendaraChyba& e) {
            EXPECT_EQ(e.sprava(), U("Liturgický kalendár je presne vypočítateľný iba pre gregoriánsky kalendár "
                                    "v rozsahu 1584-9999. Zadaný rok: ") + QString::number(rok));
        }
    }
    EXPECT_THROW(prva_adventna_nedela(1583), RozsahKalendaraChyba);
    EXPECT_THROW(vypocitaj_datum_pohyblivych_slaveni(10000), RozsahKalendaraChyba);
    EXPECT_THROW(vypocitaj_liturgicky_rok(D(1583, 12, 31)), RozsahKalendaraChyba);
    EXPECT_THROW(datum_sv_jozefa_zenicha(1583), RozsahKalendaraChyba);
    EXPECT_NO_THROW(_over_gregoriansky_rok(1584));
    EXPECT_NO_THROW(_over_gregoriansky_rok(9999));
    // This function accepts a year below the range, unlike the one for Saint Joseph above. 8
    // December 1583 is a Thursday, so the date is not moved.
    EXPECT_EQ(datum_neposkvrneneho_pocatia(1583), D(1583, 12, 8));
    // A Datum can hold 30 February, so the check must reject it, and with the type error.
    EXPECT_THROW(_over_gregoriansky_datum(D(2025, 2, 30)), TypDatumuChyba);
}

TEST(Parsovanie, DatumyZPrikazovehoRiadku) {
    EXPECT_EQ(parsuj_datum(QStringLiteral("2025-06-09")), D(2025, 6, 9));
    EXPECT_EQ(parsuj_datum(QStringLiteral("9999-12-31")), D(9999, 12, 31));
    // The format is strict: missing zero padding, surrounding space and trailing text are refused,
    // as are days that do not exist.
    for (const char* zly : {"2025-13-01", "2025-02-29", "2025-6-9", "dnes", "", "2025-06-09x", " 2025-06-09"})
        EXPECT_THROW(parsuj_datum(QString::fromUtf8(zly)), TypDatumuChyba) << zly;
    // These are well-formed dates in unsupported years. The five-digit year must be read as a
    // year, so that the user gets the range message and not a format error.
    for (const char* mimo : {"1583-12-31", "10000-01-01", "0001-01-01"})
        EXPECT_THROW(parsuj_datum(QString::fromUtf8(mimo)), RozsahKalendaraChyba) << mimo;
}

TEST(PohybliveSlavenia, TabulkaJeZdielanaANemenna) {
    const auto a = vypocitaj_datum_pohyblivych_slaveni(2025);
    const auto b = vypocitaj_datum_pohyblivych_slaveni(2025);
    // Equal pointers show that the second call returned the stored table and did not compute a new
    // one.
    EXPECT_EQ(a.get(), b.get());
    // Checked at compile time: a change that let a caller modify the shared table would not build.
    static_assert(std::is_same_v<decltype(a), const std::shared_ptr<const PohybliveSlavenia>>);
    static_assert(std::is_const_v<std::remove_reference_t<decltype(a->polozky())>>);
    ASSERT_EQ(a->size(), 18u);
    EXPECT_EQ(a->polozky().front().first, U("Prvá adventná nedeľa (začína nový liturgický rok)"));
    EXPECT_EQ(a->polozky().back().first, U("Krista Kráľa"));
    const struct {
        Pohyblive kluc;
        const char* nazov;
        Datum d;
    } pripady[] = {
        {Pohyblive::ZvestovaniePana, "Zvestovanie Pána*", D(2025, 3, 25)},
        {Pohyblive::PopolcovaStreda, "Popolcová streda", D(2025, 3, 5)},
        {Pohyblive::VelkonocnyPondelok, "Pondelok vo Veľkonočnej oktáve", D(2025, 4, 21)},
        {Pohyblive::NanebovstupeniePana, "Nanebovstúpenie Pána", D(2025, 5, 29)},
        {Pohyblive::TeloAKrv, "Najsvätejšieho Kristovho Tela a Krvi", D(2025, 6, 19)},
        {Pohyblive::SrdcePannyMarie, "Nepoškvrnené Srdce Panny Márie", D(2025, 6, 28)},
        {Pohyblive::KristusKral, "Krista Kráľa", D(2025, 11, 23)},
    };
    static_assert(POCET_POHYBLIVYCH == 18);
    for (const auto& p : pripady) {
        EXPECT_EQ(a->datum(p.kluc), p.d) << p.nazov;
        // The enum value doubles as the index into the list, so a new feast needs the same place
        // in both. The dates follow from Easter on 20 April 2025: minus 46 days is 5 March, plus
        // 39 is 29 May and plus 60 is 19 June.
        EXPECT_EQ(a->polozky().at(static_cast<std::size_t>(p.kluc)).first, U(p.nazov));
    }
}

}  // namespace
