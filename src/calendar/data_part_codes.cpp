// Names of the liturgical parts by code, title forms of movable celebrations, forced ranks.
#include "calendar/data_tables.h"

namespace tobrin::detail {
namespace {

// Each code occurs once. Not every code of the other tables has a row: 4L, 7L and 34C, for
// instance, are missing, so a search here can come back empty. The wording may also differ from
// the own-code table, where CMV has a longer name.
constexpr KodNazovZaznam LITURGICKE_CASTI[] = {
    {"1AD", "PRVÝ ADVENTNÝ TÝŽDEŇ"},
    {"2AD", "DRUHÝ ADVENTNÝ TÝŽDEŇ"},
    {"3AD", "TRETÍ ADVENTNÝ TÝŽDEŇ"},
    {"4AD", "ŠTVRTÝ ADVENTNÝ TÝŽDEŇ"},
    {"1VI", "OKTÁVA PO NARODENÍ PÁNA"},
    {"2VI", "VIANOČNÉ OBDOBIE"},
    {"STEF", "SV. ŠTEFANA, PRVÉHO MUČENÍKA"},
    {"SJE", "SV. JÁNA, APOŠTOLA A EVANJELISTU"},
    {"NEV", "SV. NEVINIATOK, MUČENÍKOV"},
    {"SR", "SVÄTEJ RODINY JEŽIŠA, MÁRIE A JOZEFA"},
    {"PDR", "POSLEDNÝ DEŇ ROKA"},
    {"2VIN", "DRUHÁ NEDEĽA PO NARODENÍ PÁNA"},
    {"ZP", "ZJAVENIE PÁNA"},
    {"KKP", "KRST KRISTA PÁNA"},
    {"PMB", "PANNY MÁRIE BOHORODIČKY"},
    {"NMJ", "NAJSVÄTEJŠIE MENO JEŽIŠ"},
    {"PS", "POPOLCOVÁ STREDA A DNI PO NEJ"},
    {"PPS", "TÝŽDEŇ POPOLCOVEJ STREDY"},
    {"1P", "PRVÝ PÔSTNY TÝŽDEŇ"},
    {"2P", "DRUHÝ PÔSTNY TÝŽDEŇ"},
    {"3P", "TRETÍ PÔSTNY TÝŽDEŇ"},
    {"4P", "ŠTVRTÝ PÔSTNY TÝŽDEŇ"},
    {"5P", "PIATY PÔSTNY TÝŽDEŇ"},
    {"ZST", "ZELENÝ ŠTVRTOK"},
    {"VP", "VEĽKÝ PIATOK"},
    {"VT", "VEĽKÝ TÝŽDEŇ (SVÄTÝ TÝŽDEŇ)"},
    {"VG", "VEĽKONOČNÁ VIGÍLIA"},
    {"1VN", "VEĽKONOČNÁ NEDEĽA"},
    {"VOKT", "VEĽKONOČNÁ OKTÁVA"},
    {"VPON", "PONDELOK VO VEĽKONOČNEJ OKTÁVE"},
    {"2VN", "NEDEĽA BOŽIEHO MILOSRDENSTVA"},
    {"3VN", "TRETIA VEĽKONOČNÁ NEDEĽA"},
    {"4VN", "ŠTVRTÁ VEĽKONOČNÁ NEDEĽA"},
    {"5VN", "PIATA VEĽKONOČNÁ NEDEĽA"},
    {"6VN", "ŠIESTA VEĽKONOČNÁ NEDEĽA"},
    {"NP", "NANEBOVSTÚPENIE PÁNA"},
    {"7VN", "SIEDMA VEĽKONOČNÁ NEDEĽA"},
    {"ZV", "ZVESTOVANIE PÁNA"},
    {"1TS", "NEDEĽA ZOSLANIA DUCHA SVÄTÉHO (TURÍCE)"},
    {"2TS", "PANNY MÁRIE, MATKY CIRKVI"},
    {"3TS", "PÁNA JEŽIŠA KRISTA, NAJVYŠŠIEHO A VEČNÉHO KŇAZA"},
    {"4TS", "NAJSVÄTEJŠIA TROJICA"},
    {"5TS", "NAJSVÄTEJŠIEHO KRISTOVHO TELA A KRVI"},
    {"6TS", "NAJSVÄTEJŠIEHO SRDCA JEŽIŠOVHO"},
    {"7TS", "NEPOŠKVRNENÉ SRDCE PANNY MÁRIE"},
    {"FJ", "SV. FILIPA A JAKUBA, APOŠTOLOV"},
    {"NJK", "NARODENIE SV. JÁNA KRSTITEĽA"},
    {"NAVPM", "NÁVŠTEVA PREBLAHOSLAVENEJ PANNY MÁRIE"},
    {"BEN", "SV. BENEDIKTA, OPÁTA, PATRÓNA EURÓPY"},
    {"BRI", "SV. BRIGITY, REHOĽNÍČKY, PATRÓNKY EURÓPY"},
    {"VAV", "SV. VAVRINCA, DIAKONA A MUČENÍKA"},
    {"BAR", "SV. BARTOLOMEJA, APOŠTOLA"},
    {"MATE", "SV. MATÚŠA, APOŠTOLA A EVANJELISTU"},
    {"OND", "SV. ONDREJA, APOŠTOLA"},
    {"CMV", "SV. CYRILA A METODA"},
    {"PREM", "PREMENENIE PÁNA"},
    {"NPMAR", "NARODENIE PANNY MÁRIE"},
    {"PSK", "POVÝŠENIE SVÄTÉHO KRÍŽA"},
    {"MGR", "SV. MICHALA, GABRIELA A RAFAELA, ARCHANJELI"},
    {"ZOS", "SPOMIENKA NA VŠETKÝCH ZOSNULÝCH VERIACICH"},
    {"VPLB", "VÝROČIE POSVIACKY LATERÁNSKEJ BAZILIKY"},
};

// Here the first column holds a full celebration name, although the field is called kod. It must
// match the name written by zostav_tabulku byte for byte, including the asterisk of "Zvestovanie
// Pána*", which the title form drops. Five of the eighteen names of the year table have a row.
constexpr KodNazovZaznam POHYBLIVE_NAZVY_PRE_HLAVICKU[] = {
    {"Prvá adventná nedeľa (začína nový liturgický rok)", "1. adventná nedeľa"},
    {"Zvestovanie Pána*", "Zvestovanie Pána"},
    {"Nedeľa Božieho milosrdenstva", "2. veľkonočná nedeľa (Nedeľa Božieho milosrdenstva)"},
    {"Najsvätejšej Trojice", "Najsvätejšia Trojica"},
    {"Krista Kráľa", "34. cezročná nedeľa (Krista Kráľa)"},
};

// Codes whose rank is "Sviatok" regardless of the directory. St John stands beside
// St Stephen and the Holy Innocents: a feast, not a name-based guess.
constexpr const char* STUPEN_OVERRIDE[] = {
    "MGR", "NAVPM", "PREM", "SR", "STEF", "SJE", "NEV", "BEN", "BRI",
    "VAV", "BAR", "FJ", "MATE", "OND", "VPLB", "4L", "7L", "10L",
};

}  // namespace

// The arrays are private to this source file and readers reach them through these spans. The
// arrays have static storage, so the views stay valid for the whole run.
const std::span<const KodNazovZaznam> DATA_LITURGICKE_CASTI{LITURGICKE_CASTI};
// To be searched by celebration name, unlike the span above, which is searched by part code.
const std::span<const KodNazovZaznam> DATA_POHYBLIVE_NAZVY_PRE_HLAVICKU{POHYBLIVE_NAZVY_PRE_HLAVICKU};
// A code shared by several days sets the rank for all of them: 4L covers both 25 and 29 April, and
// 7L covers 3, 22 and 25 July. SR is listed although it has no row in the own-code table.
const std::span<const char* const> DATA_STUPEN_OVERRIDE{STUPEN_OVERRIDE};

}  // namespace tobrin::detail
