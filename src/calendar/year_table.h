#pragma once
// Internal: the per-year memo record shared by the calendar's rules.
#include "calendar/date_rules.h"

#include <memory>
#include <vector>

namespace tobrin::detail {

// Day number since 1970-01-01; the rules compare these instead of dates.
inline int cislo_dna(Datum d) { return static_cast<int>(std::chrono::sys_days(d).time_since_epoch().count()); }
inline Datum z_cisla_dna(int n) { return Datum{std::chrono::sys_days{std::chrono::days{n}}}; }
inline int den_v_tyzdni_cisla(int n) {
    // 1970-01-01 was a Thursday (3); result 0 = Monday … 6 = Sunday.
    const int r = (n + 3) % 7;
    return r < 0 ? r + 7 : r;
}

// Everything the rules ask about one year, computed once and never changed.
struct RokKalendara {
    int rok = 0;
    int velka_noc = 0;          // E
    int advent = 0;             // A
    int advent_predch = 0;      // A of the previous year (no range check)
    int krst = 0;               // K
    int svata_rodina = 0;
    int zvestovanie = 0;
    int jozef = 0;
    int jan = 0;
    int peter_pavol = 0;        // 29 June, or 28 June when a solemnity of the Lord takes the 29th
    int pocatie = 0;
    int vianoce = 0;            // 25 December
    std::shared_ptr<const PohybliveSlavenia> pohyblive;
    std::vector<int> dni_pohyblivych;   // the table's dates as day numbers, same order
};

// Range-checked, memoised, safe from any thread. The reference stays valid for the process.
const RokKalendara& rok_kalendara(int rok);

// Easter and Advent without the range check (the psalter of early 1584 needs Advent 1583).
Datum velkonocna_nedela_bez_kontroly(int rok);
Datum prva_adventna_nedela_bez_kontroly(int rok);

}  // namespace tobrin::detail
