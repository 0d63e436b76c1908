/*
 * Decides whether a fixed-date celebration holds its day against a Sunday or season, and reports
 * celebrations that are left out or moved. Many checks turn the date into a day number and compare
 * it with the milestones RokKalendara holds for that civil year, so a distance from Easter is a
 * plain integer difference. The own-code rows are converted once into a cached vector, indexed by
 * date and then looked up by position. The directory lookup scans its dated rows instead and can
 * apply the precedence test to each candidate.
 */
#include "calendar/precedence.h"

#include "calendar/directory.h"
#include "calendar/directory_index.h"
#include "calendar/own_codes.h"

#include <array>
#include <utility>

namespace tobrin {

using namespace detail;

namespace {

QString text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// The match is exact and case-sensitive, so the precedence test upper-cases its code before
// asking.
bool obsahuje_kod(std::span<const char* const> mnozina, const QString& kod) {
    for (const char* k : mnozina)
        if (kod == QLatin1String(k)) return true;
    return false;
}

const QString& SLAVNOST() { static const QString s = QStringLiteral("Slávnosť"); return s; }
const QString& SVIATOK() { static const QString s = QStringLiteral("Sviatok"); return s; }

// Two spans count: from the first Sunday of Advent up to but not including Christmas, and from
// Easter minus 42 days (first Sunday of Lent) to Easter plus 49 (Pentecost), both ends included.
// Weekday 6 is Sunday because the week counts from Monday as 0.
bool je_privilegovana_nedela_cisla(int n, const RokKalendara& r) {
    if (den_v_tyzdni_cisla(n) != 6) return false;
    return (n >= r.advent && n < r.vianoce) || (n >= r.velka_noc - 42 && n <= r.velka_noc + 49);
}

}  // namespace

namespace detail {

// Built on first use and unchanged afterwards. The date index stores positions into this vector,
// so its order must stay that of the data table.
const std::vector<VlastnyRiadok>& vlastne_riadky() {
    static const std::vector<VlastnyRiadok> riadky = [] {
        std::vector<VlastnyRiadok> v;
        for (const VlastnyKodZaznam& z : DATA_PEVNE_SLAVENIA_S_VLASTNYM_KODOM)
            v.push_back({z.mesiac, z.den, text(z.kod), text(z.nazov), text(z.stupen), z.pravidlo});
        return v;
    }();
    return riadky;
}

// Maps a rule to its day number in the given year; a row without a rule yields 0. The index keeps
// such rows out of its rule list, so the row lookup does not meet that 0.
int datum_pravidla(PravidloDatumu p, const RokKalendara& r) {
    switch (p) {
        case PravidloDatumu::zvestovanie: return r.zvestovanie;
        case PravidloDatumu::jozef: return r.jozef;
        case PravidloDatumu::jan: return r.jan;
        case PravidloDatumu::peter_pavol: return r.peter_pavol;
        case PravidloDatumu::pocatie: return r.pocatie;
        case PravidloDatumu::ziadne: break;
    }
    return 0;
}

namespace {

// The rows looked up several times a day for every day of a listing: the first fixed-date row of
// each calendar date, and the rows with a date rule in table order.
struct IndexVlastnychRiadkov {
    // Addressed as month * 32 + day, which avoids a nested table: 31 December lands in slot 415,
    // the last of the 416. A value of -1 means that no fixed row exists for the date.
    std::array<int, 13 * 32> prvy_na_datum;
    std::vector<std::pair<int, PravidloDatumu>> s_pravidlom;
};

const IndexVlastnychRiadkov& index_vlastnych_riadkov() {
    static const IndexVlastnychRiadkov index = [] {
        IndexVlastnychRiadkov x;
        x.prvy_na_datum.fill(-1);
        const auto& riadky = vlastne_riadky();
        for (std::size_t i = 0; i < riadky.size(); ++i) {
            const VlastnyRiadok& v = riadky[i];
            if (v.pravidlo != PravidloDatumu::ziadne) {
                x.s_pravidlom.emplace_back(static_cast<int>(i), v.pravidlo);
            } else if (v.mesiac >= 1 && v.mesiac <= 12 && v.den >= 1 && v.den <= 31) {
                // Only the first row of a date is recorded; later duplicates leave the slot as it
                // is.
                int& prvy = x.prvy_na_datum[static_cast<std::size_t>(v.mesiac * 32 + v.den)];
                if (prvy < 0) prvy = static_cast<int>(i);
            }
        }
        return x;
    }();
    return index;
}

}  // namespace

// Returns a position in vlastne_riadky(), or -1 when neither a fixed row nor a rule row fits. The
// caller supplies month, day and day number of the same date, together with the calendar of its
// year.
int najdi_vlastny_riadok(int mesiac, int den, int cislo, const RokKalendara& r) {
    const IndexVlastnychRiadkov& x = index_vlastnych_riadkov();
    const int pevny = mesiac >= 1 && mesiac <= 12 && den >= 1 && den <= 31
                          ? x.prvy_na_datum[static_cast<std::size_t>(mesiac * 32 + den)]
                          : -1;
    // A rule row before the first fixed row of the date wins, as in a scan of the table.
    for (const auto& [i, pravidlo] : x.s_pravidlom) {
        // Rule rows are stored in ascending position, so the first one past the fixed row ends the
        // search. With a fixed row at 10, rule rows at 4 and 8 are tried and one at 12 is not.
        if (pevny >= 0 && i > pevny) break;
        if (cislo == datum_pravidla(pravidlo, r)) return i;
    }
    return pevny;
}

}  // namespace detail

bool je_privilegovana_nedela(Datum d) {
    return je_privilegovana_nedela_cisla(cislo_dna(d), rok_kalendara(rok_datumu(d)));
}

// Unlike the Sunday test, this covers all fifteen days around Easter whatever their weekday.
bool je_den_s_prednostou_pred_pevnym_slavenim(Datum d) {
    const int e = rok_kalendara(rok_datumu(d)).velka_noc;
    const int n = cislo_dna(d);
    return n >= e - 7 && n <= e + 7;
}

// The order of the tests is the rule. The weeks on either side of Easter beat everything, even on
// weekdays; any other weekday lets the celebration stand. On a Sunday the special codes come next
// and win even in a privileged season; after that a privileged Sunday beats solemnities and feasts
// alike. On the remaining Sundays a solemnity wins, while a feast needs a listed code or one of
// the name fragments below.
bool pevne_slavenie_ma_prednost_pred_nedelou(Datum d, const QString& kod, const QString& nazov,
                                             const QString& stupen) {
    const RokKalendara& r = rok_kalendara(rok_datumu(d));
    const int n = cislo_dna(d);
    if (n >= r.velka_noc - 7 && n <= r.velka_noc + 7) return false;
    if (den_v_tyzdni_cisla(n) != 6) return true;
    const QString k = kod.toUpper();
    const QString s = stupen.trimmed();
    if (obsahuje_kod(DATA_OSOBITNE_DNI_S_PREDNOSTOU_V_NEDELU, k)) return true;
    if (je_privilegovana_nedela_cisla(n, r)) return false;
    if (s == SLAVNOST()) return true;
    if (s == SVIATOK()) {
        if (obsahuje_kod(DATA_SVIATKY_PANA_S_PREDNOSTOU_V_NEDELU, k)) return true;
        const QString m = nazov.toUpper();
        for (const char* cast : {"PÁNA", "SVÄTÉHO KRÍŽA", "LATERÁNSKEJ BAZILIKY", "POSVIACKY CHRÁMU"})
            if (m.contains(QString::fromUtf8(cast))) return true;
    }
    return false;
}

std::optional<PevneSlavenie> najdi_pevne_slavenie_s_vlastnym_kodom(Datum d) {
    const RokKalendara& r = rok_kalendara(rok_datumu(d));
    const int i = najdi_vlastny_riadok(mesiac_datumu(d), den_datumu(d), cislo_dna(d), r);
    if (i < 0) return std::nullopt;
    const VlastnyRiadok& v = vlastne_riadky()[static_cast<std::size_t>(i)];
    return PevneSlavenie{v.kod, v.nazov, v.stupen};
}

// When precedence is required, a row that fails is skipped rather than ending the search, so a
// later row for the same date can still be returned. Without it the first row of the date is
// taken.
std::optional<PevneSlavenie> najdi_presny_datum_v_direktoriu(Datum d, bool vyzaduj_prednost) {
    const int m = mesiac_datumu(d), den = den_datumu(d);
    for (const DatovanyRiadok& r : datovane_riadky_direktoria()) {
        if (r.den != den || r.mesiac != m) continue;
        if (vyzaduj_prednost && !pevne_slavenie_ma_prednost_pred_nedelou(d, r.kod, r.nazov, r.stupen)) continue;
        return PevneSlavenie{r.kod, r.nazov, r.stupen};
    }
    return std::nullopt;
}

// The name test is case-sensitive and expects the upper-case form. Both the moved date and the
// matching name are needed, so other rows dated 24 or 29 June are unaffected.
bool presunuty_riadok_direktoria(Datum d, const QString& nazov) {
    if (mesiac_datumu(d) != 6) return false;
    const int rok = rok_datumu(d);
    if (den_datumu(d) == 24) return datum_narodenia_jana_krstitela(rok) != d && nazov.contains(QStringLiteral("JÁNA KRSTITEĽA"));
    if (den_datumu(d) == 29) return datum_sv_petra_a_pavla(rok) != d && nazov.contains(QStringLiteral("PETRA A PAVLA"));
    return false;
}

// The celebration falls 69 days after Easter, a Saturday: with Easter on 31 March 2024 that is 8
// June. Other days return false at once. On that day it gives way to St John's solemnity, to 29
// June, or to a solemnity or feast found in either table.
bool je_neposkvrnene_srdce_pm_prekazane(Datum d) {
    const RokKalendara& r = rok_kalendara(rok_datumu(d));
    const int n = cislo_dna(d);
    if (n != r.velka_noc + 49 + 20) return false;
    if (n == r.jan) return true;
    if (mesiac_datumu(d) == 6 && den_datumu(d) == 29) return true;
    const auto vysoky = [](const QString& s) { return s == SLAVNOST() || s == SVIATOK(); };
    // The directory is asked without the precedence test, and the rank is derived from the name
    // instead of being taken from the row.
    if (auto p = najdi_presny_datum_v_direktoriu(d, false); p && vysoky(ziskaj_stupen_liturgickeho_dna(p->nazov)))
        return true;
    if (auto v = najdi_pevne_slavenie_s_vlastnym_kodom(d); v && vysoky(v->stupen)) return true;
    return false;
}

// The first Sunday of Advent falls between 27 November and 3 December, so it meets 30 November
// only in some years, such as 2025.
bool je_sv_ondrej_prekazany(Datum d) {
    return mesiac_datumu(d) == 11 && den_datumu(d) == 30 && d == prva_adventna_nedela(rok_datumu(d));
}

// Besides a privileged Sunday, Ascension Day (Easter plus 39) displaces the feast. That happens
// when Easter is on 25 March, because 39 days later is 3 May.
bool je_sv_filip_jakub_prekazany(Datum d) {
    if (mesiac_datumu(d) != 5 || den_datumu(d) != 3) return false;
    return je_privilegovana_nedela(d) || cislo_dna(d) == rok_kalendara(rok_datumu(d)).velka_noc + 39;
}

bool _je_pevny_sviatok_v_oktave_prekazany(Datum d, int mesiac, int den) {
    return mesiac_datumu(d) == mesiac && den_datumu(d) == den && je_nedela(d);
}

bool je_sv_stefan_prekazany(Datum d) { return _je_pevny_sviatok_v_oktave_prekazany(d, 12, 26); }
bool je_sv_jana_prekazany(Datum d) { return _je_pevny_sviatok_v_oktave_prekazany(d, 12, 27); }
bool je_sv_neviniatka_prekazane(Datum d) { return _je_pevny_sviatok_v_oktave_prekazany(d, 12, 28); }

// With Christmas on a Sunday, the next Sunday is already 1 January, which leaves no Sunday between
// for the Holy Family; 2022 was such a year.
bool je_svata_rodina_presunuta_na_pdr(Datum d) {
    return mesiac_datumu(d) == 12 && den_datumu(d) == 30 && je_nedela(datum(rok_datumu(d), 12, 25));
}

std::optional<QString> popis_vynechaneho_slavenia(std::optional<Datum> dnes) {
    const Datum d = dnes ? *dnes : dnesny_datum();
    _over_gregoriansky_datum(d);
    struct Pravidlo {
        bool (*plati)(Datum);
        const char* text;
    };
    // The rules cover separate dates: the first can fall only between 30 May and 3 July, the
    // others on fixed days in May, November and December. At most one applies, so the order of the
    // table does not affect the result.
    static constexpr Pravidlo PRAVIDLA[] = {
        {je_neposkvrnene_srdce_pm_prekazane, "Nepoškvrnené Srdce Panny Márie vynechané"},
        {je_sv_ondrej_prekazany, "Sv. Ondrej, apoštol vynechaný (1. adventná nedeľa má prednosť)"},
        {je_sv_filip_jakub_prekazany, "Sv. Filip a Jakub vynechaný"},
        {je_sv_stefan_prekazany, "Sv. Štefan, prvý mučeník vynechaný (sviatok Svätej rodiny má prednosť)"},
        {je_sv_jana_prekazany, "Sv. Ján, apoštol a evanjelista vynechaný (sviatok Svätej rodiny má prednosť)"},
        {je_sv_neviniatka_prekazane, "Sv. Neviniatka, mučeníci vynechaní (sviatok Svätej rodiny má prednosť)"},
        {je_svata_rodina_presunuta_na_pdr, "Sviatok Svätej rodiny slávený 30.12. (Narodenie Pána pripadlo na nedeľu)"},
    };
    for (const Pravidlo& p : PRAVIDLA)
        if (p.plati(d)) return QString::fromUtf8(p.text);
    return std::nullopt;
}

// Each entry keeps a function instead of a date because the actual day depends on the year, which
// the caller knows only later. The list is built once and handed out by reference.
const std::vector<PresunutaSlavnost>& PRESUNUTE_SLAVNOSTI() {
    static const std::vector<PresunutaSlavnost> zoznam = [] {
        std::vector<PresunutaSlavnost> v;
        for (const PresunZaznam& z : DATA_PRESUNUTE_SLAVNOSTI) {
            Datum (*fn)(int) = nullptr;
            switch (z.pravidlo) {
                case PravidloDatumu::zvestovanie: fn = datum_zvestovania_pana; break;
                case PravidloDatumu::jozef: fn = datum_sv_jozefa_zenicha; break;
                case PravidloDatumu::jan: fn = datum_narodenia_jana_krstitela; break;
                case PravidloDatumu::peter_pavol: fn = datum_sv_petra_a_pavla; break;
                case PravidloDatumu::pocatie: fn = datum_neposkvrneneho_pocatia; break;
                case PravidloDatumu::ziadne: break;
            }
            v.push_back({text(z.kod), z.mesiac, z.den, fn, text(z.na_sablona), text(z.z_text)});
        }
        return v;
    }();
    return zoznam;
}

}  // namespace tobrin
