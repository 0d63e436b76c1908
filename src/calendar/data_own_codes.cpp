// Fixed-date celebrations with a part code of their own, the Sunday-rule code sets and the
// solemnities whose date can move.
#include "calendar/data_tables.h"

namespace tobrin::detail {
namespace {

using P = PravidloDatumu;

// Order matters: the first matching row wins.
constexpr VlastnyKodZaznam PEVNE_SLAVENIA_S_VLASTNYM_KODOM[] = {
    {3, 19, "3L", "SV. JOZEFA, ŽENÍCHA", "Slávnosť", P::jozef},
    {4, 25, "4L", "SV. MARKA, EVANJELISTU", "Sviatok", P::ziadne},
    {4, 29, "4L", "SV. KATARÍNY SIENSKEJ, PANNY A UČITEĽKY CIRKVI, PATRÓNKY EURÓPY", "Sviatok", P::ziadne},
    {5, 3, "FJ", "SV. FILIPA A JAKUBA, APOŠTOLOV", "Sviatok", P::ziadne},
    {6, 24, "NJK", "NARODENIE SV. JÁNA KRSTITEĽA", "Slávnosť", P::jan},
    {6, 29, "6L", "SV. PETRA A PAVLA, APOŠTOLOV", "Slávnosť", P::peter_pavol},
    {7, 2, "NAVPM", "NÁVŠTEVA PREBLAHOSLAVENEJ PANNY MÁRIE", "Sviatok", P::ziadne},
    {7, 5, "CMV", "SV. CYRILA A METODA, SLOVANSKÝCH VIEROZVESTOV", "Slávnosť", P::ziadne},
    {7, 11, "BEN", "SV. BENEDIKTA, OPÁTA, PATRÓNA EURÓPY", "Sviatok", P::ziadne},
    {7, 23, "BRI", "SV. BRIGITY, REHOĽNÍČKY, PATRÓNKY EURÓPY", "Sviatok", P::ziadne},
    {8, 6, "PREM", "PREMENENIE PÁNA", "Sviatok", P::ziadne},
    {8, 10, "VAV", "SV. VAVRINCA, DIAKONA A MUČENÍKA", "Sviatok", P::ziadne},
    {8, 24, "BAR", "SV. BARTOLOMEJA, APOŠTOLA", "Sviatok", P::ziadne},
    {7, 3, "7L", "SV. TOMÁŠA, APOŠTOLA", "Sviatok", P::ziadne},
    {7, 22, "7L", "SV. MÁRIE MAGDALÉNY", "Sviatok", P::ziadne},
    {7, 25, "7L", "SV. JAKUBA, APOŠTOLA", "Sviatok", P::ziadne},
    {9, 8, "NPMAR", "NARODENIE PANNY MÁRIE", "Sviatok", P::ziadne},
    {9, 14, "PSK", "POVÝŠENIE SVÄTÉHO KRÍŽA", "Sviatok", P::ziadne},
    {9, 21, "MATE", "SV. MATÚŠA, APOŠTOLA A EVANJELISTU", "Sviatok", P::ziadne},
    {9, 29, "MGR", "SV. MICHALA, GABRIELA A RAFAELA, ARCHANJELI", "Sviatok", P::ziadne},
    {10, 18, "10L", "SV. LUKÁŠA, EVANJELISTU", "Sviatok", P::ziadne},
    {10, 28, "10L", "SV. ŠIMONA A JÚDU, APOŠTOLOV", "Sviatok", P::ziadne},
    {11, 2, "ZOS", "SPOMIENKA NA VŠETKÝCH ZOSNULÝCH VERIACICH", "Spomienka", P::ziadne},
    {11, 9, "VPLB", "VÝROČIE POSVIACKY LATERÁNSKEJ BAZILIKY", "Sviatok", P::ziadne},
    {11, 30, "OND", "SV. ONDREJA, APOŠTOLA", "Sviatok", P::ziadne},
    {12, 8, "12L", "NEPOŠKVRNENÉ POČATIE PANNY MÁRIE", "Slávnosť", P::pocatie},
    {12, 26, "STEF", "SV. ŠTEFANA, PRVÉHO MUČENÍKA", "Sviatok", P::ziadne},
    {12, 27, "SJE", "SV. JÁNA, APOŠTOLA A EVANJELISTU", "Sviatok", P::ziadne},
    {12, 28, "NEV", "SV. NEVINIATOK, MUČENÍKOV", "Sviatok", P::ziadne},
    {12, 31, "PDR", "POSLEDNÝ DEŇ ROKA", "", P::ziadne},
    {1, 1, "PMB", "PANNY MÁRIE BOHORODIČKY", "Slávnosť", P::ziadne},
    {1, 3, "NMJ", "NAJSVÄTEJŠIE MENO JEŽIŠ", "Spomienka", P::ziadne},
};

// Feasts treated as feasts of the Lord: they outrank an ordinary Sunday.
constexpr const char* SVIATKY_PANA_S_PREDNOSTOU_V_NEDELU[] = {"PSK", "PREM", "VPLB"};
// Days that replace any Sunday outside Holy Week and the Easter octave.
constexpr const char* OSOBITNE_DNI_S_PREDNOSTOU_V_NEDELU[] = {"ZOS"};

// Each row joins the usual month and day to the rule for the actual date. The first text has named
// placeholders for the new date; the second spells out the usual date, so it must be changed
// together with the number columns. For 12L, 8 December 2024 is a Sunday and the celebration falls
// on 9 December. The rows other than ZV repeat the code, date and rule of a row in the own-code
// table, and the two must agree.
constexpr PresunZaznam PRESUNUTE_SLAVNOSTI[] = {
    {"ZV", 3, 25, P::zvestovanie, "Zvestovanie Pána sa presúva na {den}.{mesiac}.{rok}",
     "Zvestovanie Pána sa presúva z 25.3."},
    {"3L", 3, 19, P::jozef, "Sv. Jozef, ženích sa presúva na {den}.{mesiac}.{rok}",
     "Sv. Jozef, ženích sa presúva z 19.3."},
    {"NJK", 6, 24, P::jan, "Narodenie Jána Krstiteľa sa presúva na {den}.{mesiac}.{rok}",
     "Narodenie Jána Krstiteľa sa presúva z 24.6."},
    {"6L", 6, 29, P::peter_pavol, "Sv. Peter a Pavol sa presúva na {den}.{mesiac}.{rok}",
     "Sv. Peter a Pavol sa presúva z 29.6."},
    {"12L", 12, 8, P::pocatie, "Nepoškvrnené počatie Panny Márie sa presúva na {den}.{mesiac}.{rok}",
     "Nepoškvrnené počatie Panny Márie sa presúva z 8.12."},
};

}  // namespace

// The extern declaration in the header gives this const object external linkage; without it the
// name would stay local to this source file. The rows are not sorted by date, since the July rows
// 3, 22 and 25 follow August, so a binary search would miss some. A code does not identify one row
// either: 7L stands for three days.
const std::span<const VlastnyKodZaznam> DATA_PEVNE_SLAVENIA_S_VLASTNYM_KODOM{PEVNE_SLAVENIA_S_VLASTNYM_KODOM};
// The elements are character pointers, so a code has to be compared by its text and not by
// address.
const std::span<const char* const> DATA_SVIATKY_PANA_S_PREDNOSTOU_V_NEDELU{SVIATKY_PANA_S_PREDNOSTOU_V_NEDELU};
// ZOS has the rank "Spomienka" in the own-code table, so its precedence cannot be derived from the
// rank and needs this list. Moving a code between this list and the previous one changes which
// Sundays it replaces.
const std::span<const char* const> DATA_OSOBITNE_DNI_S_PREDNOSTOU_V_NEDELU{OSOBITNE_DNI_S_PREDNOSTOU_V_NEDELU};
// The span takes its length from the array, so a new row needs no count to be updated.
const std::span<const PresunZaznam> DATA_PRESUNUTE_SLAVNOSTI{PRESUNUTE_SLAVNOSTI};

}  // namespace tobrin::detail
