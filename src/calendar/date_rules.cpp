/*
 * Computes the dates of the liturgical year and keeps them in one record per year. Dates become
 * day numbers, so that shifts and comparisons are integer arithmetic, and are converted back on
 * the way out. Getters such as velkonocna_nedela go through detail::rok_kalendara, which checks
 * the year, builds the record on first use and publishes it in an atomic slot. The helpers ending
 * in bez_kontroly feed that build, so they must not call a getter for the same year: the slot is
 * still empty and the build would recurse without end.
 */
#include "calendar/date_rules.h"

#include "calendar/year_table.h"

#include <QRegularExpression>

#include <array>
#include <cstdio>
#include <atomic>

namespace tobrin {

using detail::cislo_dna;
using detail::z_cisla_dna;

KalendarChyba::KalendarChyba(const QString& sprava)
    : std::invalid_argument(sprava.toStdString()), sprava_(sprava) {}

RozsahKalendaraChyba::RozsahKalendaraChyba(int rok)
    : KalendarChyba(QStringLiteral("Liturgický kalendár je presne vypočítateľný iba pre gregoriánsky "
                                   "kalendár v rozsahu %1-%2. Zadaný rok: %3")
                        .arg(GREGORIANSKY_MIN_ROK)
                        .arg(GREGORIANSKY_MAX_ROK)
                        .arg(rok)),
      rok_(rok) {}

// Accepts impossible combinations: datum(2023, 2, 30) gives a value whose ok() is false, so input
// from outside has to be tested afterwards, as parsuj_datum does.
Datum datum(int rok, int mesiac, int den) {
    return Datum{std::chrono::year{rok}, std::chrono::month{static_cast<unsigned>(mesiac)},
                 std::chrono::day{static_cast<unsigned>(den)}};
}

int den_v_tyzdni(Datum d) { return detail::den_v_tyzdni_cisla(cislo_dna(d)); }

Datum posun_dni(Datum d, int dni) { return z_cisla_dna(cislo_dna(d) + dni); }

int dni_medzi(Datum od, Datum po) { return cislo_dna(po) - cislo_dna(od); }

Datum dnesny_datum() { return z_qdate(QDate::currentDate()); }

QString format_iso(Datum d) {
    // Called for every day of a long listing: digits written straight, without a format parser.
    const int rok = rok_datumu(d), mesiac = mesiac_datumu(d), den = den_datumu(d);
    // The digit arithmetic below fits only four-digit years and two-digit months and days. A Datum
    // built without a check can exceed that, so such values take the slower route.
    if (rok < 0 || rok > 9999 || mesiac > 99 || den > 99) {
        char text[24];
        const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d", rok, mesiac, den);
        return QString::fromLatin1(text, n);
    }
    const char text[10] = {static_cast<char>('0' + rok / 1000),       static_cast<char>('0' + rok / 100 % 10),
                           static_cast<char>('0' + rok / 10 % 10),    static_cast<char>('0' + rok % 10),
                           '-',
                           static_cast<char>('0' + mesiac / 10 % 10), static_cast<char>('0' + mesiac % 10),
                           '-',
                           static_cast<char>('0' + den / 10 % 10),    static_cast<char>('0' + den % 10)};
    // The array has no terminating zero, so the length must be given.
    return QString::fromLatin1(text, 10);
}

QDate na_qdate(Datum d) { return QDate(rok_datumu(d), mesiac_datumu(d), den_datumu(d)); }

Datum z_qdate(const QDate& d) {
    if (!d.isValid()) throw TypDatumuChyba(QStringLiteral("očakávaný dátum, zadané: neplatný QDate"));
    return datum(d.year(), d.month(), d.day());
}

Datum parsuj_datum(const QString& text) {
    static const QRegularExpression vzor(QStringLiteral("^(\\d{1,6})-(\\d{2})-(\\d{2})$"));
    const auto zhoda = vzor.match(text);
    const auto zly = [&] {
        return TypDatumuChyba(QStringLiteral("Neplatný dátum: „%1“ (očakávaný tvar RRRR-MM-DD)").arg(text));
    };
    if (!zhoda.hasMatch()) throw zly();
    const int rok = zhoda.captured(1).toInt();
    const int mesiac = zhoda.captured(2).toInt();
    const int den = zhoda.captured(3).toInt();
    // This coarse test precedes the year check, so 10000-13-01 is reported as malformed and
    // 10000-01-01 as out of range. The year check in turn precedes datum, because six digits can
    // exceed what a chrono year holds.
    if (mesiac < 1 || mesiac > 12 || den < 1 || den > 31) throw zly();
    _over_gregoriansky_rok(rok);
    const Datum d = datum(rok, mesiac, den);
    // Catches days that pass the limit of 31 but are missing from their month, such as 2023-02-29.
    if (!d.ok()) throw zly();
    return d;
}

void _over_gregoriansky_rok(int rok) {
    if (rok < GREGORIANSKY_MIN_ROK || rok > GREGORIANSKY_MAX_ROK) throw RozsahKalendaraChyba(rok);
}

void _over_gregoriansky_datum(Datum d) {
    _over_gregoriansky_rok(rok_datumu(d));
    if (!d.ok())
        throw TypDatumuChyba(QStringLiteral("očakávaný dátum, zadané: %1-%2-%3")
                                 .arg(rok_datumu(d))
                                 .arg(mesiac_datumu(d))
                                 .arg(den_datumu(d)));
}

namespace detail {

// For 2024: a = 10, b = 20, c = 24, d = 5, e = 0, f = 1, g = 6, h = 4, i = 6, k = 0, l = 5, m = 0
// and x = 123. Then 123 / 31 = 3 and 123 % 31 + 1 = 31, which is 31 March.
Datum velkonocna_nedela_bez_kontroly(int rok) {
    // Anonymous Gregorian computus (Meeus/Jones/Butcher); operands are non-negative here.
    const int a = rok % 19, b = rok / 100, c = rok % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    // With h at most 29 and k at most 3, the 32 keeps the operand from going negative, where %
    // would give a negative remainder.
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int x = h + l - 7 * m + 114;
    return datum(rok, x / 31, x % 31 + 1);
}

Datum prva_adventna_nedela_bez_kontroly(int rok) {
    const Datum d3 = datum(rok, 12, 3);
    // Steps back to the Sunday on or before 3 December. In 2024 that day is a Tuesday, weekday 1,
    // so the shift is 2 and the result is 1 December; a Sunday gives shift 0.
    return posun_dni(d3, -((den_v_tyzdni(d3) + 1) % 7));
}

namespace {

int krst_bez_kontroly(int rok) { return cislo_dna(najblizsia_nedela_po_dni(datum(rok, 1, 6))); }

int svata_rodina_bez_kontroly(int rok) {
    const Datum vianoce = datum(rok, 12, 25);
    // When Christmas is a Sunday, the next Sunday would already be 1 January of the following
    // year.
    if (je_nedela(vianoce)) return cislo_dna(datum(rok, 12, 30));
    return cislo_dna(najblizsia_nedela_po_dni(vianoce));
}

int zvestovanie_bez_kontroly(int rok, int e) {
    const int d = cislo_dna(datum(rok, 3, 25));
    // From Palm Sunday to the Sunday after Easter the date moves to the Monday after that week. In
    // 2024 Easter is 31 March, so 25 March becomes 8 April. This test must precede the Sunday
    // rule, which would otherwise move Palm Sunday or Easter Sunday by just one day.
    if (d >= e - 7 && d <= e + 7) return e + 8;
    if (den_v_tyzdni_cisla(d) == 6) return d + 1;
    return d;
}

int jozef_bez_kontroly(int rok, int e) {
    const int d = cislo_dna(datum(rok, 3, 19));
    const int palmova = e - 7;
    // In Holy Week the date moves back to the Saturday before Palm Sunday: in 2008 Easter is 23
    // March, so 19 March becomes 15 March. Outside it, a Sunday moves forward to Monday, as in
    // 2023 to 20 March.
    if (d >= palmova && d < e) return palmova - 1;
    if (den_v_tyzdni_cisla(d) == 6) return d + 1;
    return d;
}

std::shared_ptr<const PohybliveSlavenia> zostav_tabulku(const RokKalendara& r) {
    const int e = r.velka_noc, t = e + 49, a = r.advent;
    // Sized in advance because p writes by enum index, the same index PohybliveSlavenia::datum
    // reads. The order of the calls is therefore free, but each Pohyblive value needs one.
    std::vector<PohybliveSlavenia::Polozka> v(POCET_POHYBLIVYCH);
    const auto p = [&v](Pohyblive k, const char* nazov, int den) {
        v[static_cast<std::size_t>(k)] = {QString::fromUtf8(nazov), z_cisla_dna(den)};
    };
    using P = Pohyblive;
    p(P::PrvaAdventnaNedela, "Prvá adventná nedeľa (začína nový liturgický rok)", a);
    p(P::SvataRodina, "Svätej rodiny Ježiša, Márie a Jozefa", r.svata_rodina);
    p(P::KrstKristaPana, "Krst Krista Pána", r.krst);
    p(P::ZvestovaniePana, "Zvestovanie Pána*", r.zvestovanie);
    p(P::PopolcovaStreda, "Popolcová streda", e - 46);
    p(P::PalmovaNedela, "Palmová (Kvetná nedeľa)", e - 7);
    p(P::VelkonocnaNedela, "Veľkonočná nedeľa", e);
    p(P::VelkonocnyPondelok, "Pondelok vo Veľkonočnej oktáve", e + 1);
    p(P::NedelaMilosrdenstva, "Nedeľa Božieho milosrdenstva", e + 7);
    p(P::NanebovstupeniePana, "Nanebovstúpenie Pána", e + 39);
    p(P::Turice, "Nedeľa zoslania Ducha Svätého (Turíce)", t);
    p(P::MatkaCirkvi, "Panny Márie, Matky Cirkvi", t + 1);
    p(P::KristusKnaz, "Pána Ježiša Krista, najvyššieho a večného kňaza", t + 4);
    p(P::NajsvatejsiaTrojica, "Najsvätejšej Trojice", t + 7);
    p(P::TeloAKrv, "Najsvätejšieho Kristovho Tela a Krvi", t + 11);
    p(P::SrdceJezisovo, "Najsvätejšieho Srdca Ježišovho", t + 19);
    p(P::SrdcePannyMarie, "Nepoškvrnené Srdce Panny Márie", t + 20);
    p(P::KristusKral, "Krista Kráľa", a - 7);
    return std::make_shared<const PohybliveSlavenia>(std::move(v));
}

const RokKalendara* zostav_rok(int rok) {
    auto* r = new RokKalendara;
    r->rok = rok;
    r->velka_noc = cislo_dna(velkonocna_nedela_bez_kontroly(rok));
    r->advent = cislo_dna(prva_adventna_nedela_bez_kontroly(rok));
    // For 1584 this asks for 1583, below the permitted range, so the unchecked function is
    // required.
    r->advent_predch = cislo_dna(prva_adventna_nedela_bez_kontroly(rok - 1));
    r->krst = krst_bez_kontroly(rok);
    r->svata_rodina = svata_rodina_bez_kontroly(rok);
    r->zvestovanie = zvestovanie_bez_kontroly(rok, r->velka_noc);
    r->jozef = jozef_bez_kontroly(rok, r->velka_noc);
    r->vianoce = cislo_dna(datum(rok, 12, 25));
    // Reads Easter, Advent, krst, svata_rodina and zvestovanie from the record, so those must be
    // set before; the lines below need the finished table.
    r->pohyblive = zostav_tabulku(*r);
    for (const auto& polozka : r->pohyblive->polozky()) r->dni_pohyblivych.push_back(cislo_dna(polozka.second));
    // St John and Sts Peter and Paul move back a day when one of the movable solemnities of
    // the Lord takes their date.
    const auto den_pred_pohyblivou = [&](int mesiac, int den) {
        const Datum d = datum(rok, mesiac, den);
        for (const Pohyblive slavnost : POHYBLIVE_SLAVNOSTI_PANA())
            if (r->pohyblive->datum(slavnost) == d) return cislo_dna(posun_dni(d, -1));
        return cislo_dna(d);
    };
    // In 2022 Pentecost is 5 June, so SrdceJezisovo, 19 days later, takes 24 June and this gives
    // 23 June.
    r->jan = den_pred_pohyblivou(6, 24);
    r->peter_pavol = den_pred_pohyblivou(6, 29);
    r->pocatie = cislo_dna(datum_neposkvrneneho_pocatia(rok));
    return r;
}

constexpr int POCET_ROKOV = GREGORIANSKY_MAX_ROK - GREGORIANSKY_MIN_ROK + 1;
// Written once per year, read lock-free; records live for the whole process.
std::array<std::atomic<const RokKalendara*>, POCET_ROKOV> g_roky{};

}  // namespace

const RokKalendara& rok_kalendara(int rok) {
    // Must come before the indexing: a year below the minimum would turn into a huge unsigned
    // index.
    _over_gregoriansky_rok(rok);
    auto& slot = g_roky[static_cast<std::size_t>(rok - GREGORIANSKY_MIN_ROK)];
    const RokKalendara* r = slot.load(std::memory_order_acquire);
    if (r) return *r;
    const RokKalendara* novy = zostav_rok(rok);
    const RokKalendara* ocakavany = nullptr;
    // Two threads may build the same year, but one pointer is stored. Release ordering makes the
    // finished record visible to threads that load the pointer with acquire. On failure the
    // exchange puts the winner's pointer into ocakavany.
    if (slot.compare_exchange_strong(ocakavany, novy, std::memory_order_acq_rel, std::memory_order_acquire))
        return *novy;
    delete novy;  // another thread stored the same value first
    return *ocakavany;
}

}  // namespace detail

QString vypocitaj_liturgicky_rok(std::optional<Datum> dnes) {
    const Datum d = dnes ? *dnes : dnesny_datum();
    const int y = rok_datumu(d);
    // The cycle changes on the first Sunday of Advent, not on 1 January. On 30 November 2024
    // cyklus is 2023, remainder 1, letter B; on 1 December it is 2024, remainder 2, letter C.
    const int cyklus = cislo_dna(d) >= detail::rok_kalendara(y).advent ? y : y - 1;
    static const QString PISMENA[3] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    return PISMENA[cyklus % 3];
}

Datum prva_adventna_nedela(int rok) { return z_cisla_dna(detail::rok_kalendara(rok).advent); }

Datum velkonocna_nedela(int rok) { return z_cisla_dna(detail::rok_kalendara(rok).velka_noc); }

Datum najblizsia_nedela_po_dni(Datum d) {
    // A Sunday gives 0, which is replaced by 7 so that the result is later than d.
    const int k = (6 - den_v_tyzdni(d)) % 7;
    return posun_dni(d, k == 0 ? 7 : k);
}

Datum nedela_zaciatku_tyzdna(Datum d) { return posun_dni(d, -((den_v_tyzdni(d) + 1) % 7)); }

Datum krst_krista_pana(int rok) { return z_cisla_dna(detail::rok_kalendara(rok).krst); }

Datum datum_svatej_rodiny(int rok) { return z_cisla_dna(detail::rok_kalendara(rok).svata_rodina); }

Datum datum_zvestovania_pana(int rok) { return z_cisla_dna(detail::rok_kalendara(rok).zvestovanie); }

Datum datum_sv_jozefa_zenicha(int rok) { return z_cisla_dna(detail::rok_kalendara(rok).jozef); }

Datum datum_narodenia_jana_krstitela(int rok) { return z_cisla_dna(detail::rok_kalendara(rok).jan); }

Datum datum_sv_petra_a_pavla(int rok) { return z_cisla_dna(detail::rok_kalendara(rok).peter_pavol); }

// Computes directly instead of reading the year record, because zostav_rok calls it while that
// record is being built.
Datum datum_neposkvrneneho_pocatia(int rok) {
    const Datum d8 = datum(rok, 12, 8);
    return je_nedela(d8) ? datum(rok, 12, 9) : d8;
}

// zostav_rok checks this list for both 24 and 29 June, so a new entry can also move Sts Peter and
// Paul.
const std::array<Pohyblive, 6>& POHYBLIVE_SLAVNOSTI_PANA() {
    static constexpr std::array<Pohyblive, 6> slavnosti = {Pohyblive::NanebovstupeniePana, Pohyblive::Turice,
                                                           Pohyblive::KristusKnaz,         Pohyblive::NajsvatejsiaTrojica,
                                                           Pohyblive::TeloAKrv,            Pohyblive::SrdceJezisovo};
    return slavnosti;
}

// The returned pointer shares the table held by the year record; repeated calls for a year do not
// build it again.
std::shared_ptr<const PohybliveSlavenia> vypocitaj_datum_pohyblivych_slaveni(int rok) {
    return detail::rok_kalendara(rok).pohyblive;
}

}  // namespace tobrin
