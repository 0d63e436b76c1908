// Constant tables of the refrain collections: headings, codes, descriptions, fixed dates.
#include "download/refrain_collections.h"

namespace tobrin {

// Keyed by week number, and std::map walks its keys in ascending order, so iterating gives the
// weeks in calendar order. Holy Week has no key 6 here; its days stand in VELKY_TYZDEN_DNI. These
// objects are built at program start, so a static initializer in another source file must not read
// them.
const std::map<int, QString> POSTNE_NAZVY = {
    {1, QStringLiteral("PRVÝ PÔSTNY TÝŽDEŇ")},
    {2, QStringLiteral("DRUHÝ PÔSTNY TÝŽDEŇ")},
    {3, QStringLiteral("TRETÍ PÔSTNY TÝŽDEŇ")},
    {4, QStringLiteral("ŠTVRTÝ PÔSTNY TÝŽDEŇ (NEDEĽA LAETARE)")},
    {5, QStringLiteral("PIATY PÔSTNY TÝŽDEŇ (SMRTNÁ NEDEĽA)")},
};

// Key 1 is Easter Sunday itself, so Sunday n falls 7 * (n - 1) days after it: key 2 is 7 days
// later, key 7 is 42. Pentecost, 49 days after, is outside this table and is offset 0 of
// TS_POSUN_OD_TURIC.
const std::map<int, QString> VELKONOCNE_NAZVY = {
    {1, QStringLiteral("VEĽKONOČNÁ NEDEĽA (VEĽKONOČNÁ OKTÁVA)")},
    {2, QStringLiteral("DRUHÁ VEĽKONOČNÁ NEDEĽA (NEDEĽA BOŽIEHO MILOSRDENSTVA)")},
    {3, QStringLiteral("TRETIA VEĽKONOČNÁ NEDEĽA")},
    {4, QStringLiteral("ŠTVRTÁ VEĽKONOČNÁ NEDEĽA")},
    {5, QStringLiteral("PIATA VEĽKONOČNÁ NEDEĽA")},
    {6, QStringLiteral("ŠIESTA VEĽKONOČNÁ NEDEĽA")},
    {7, QStringLiteral("SIEDMA VEĽKONOČNÁ NEDEĽA")},
};

// The fourth week is cut short by Christmas: with 24 December on a Sunday, as in 2023, it is that
// single day.
const std::map<int, QString> ADVENTNE_NAZVY = {
    {1, QStringLiteral("PRVÝ ADVENTNÝ TÝŽDEŇ")},
    {2, QStringLiteral("DRUHÝ ADVENTNÝ TÝŽDEŇ")},
    {3, QStringLiteral("TRETÍ ADVENTNÝ TÝŽDEŇ (NEDEĽA GAUDETE)")},
    {4, QStringLiteral("ŠTVRTÝ ADVENTNÝ TÝŽDEŇ")},
};

// A vector, because the offsets must run downwards to give calendar order; a map keyed by them
// would start with Good Friday. With Easter on 20 April 2025, 7 gives 13 April and 2 gives 18
// April. Holy Saturday, offset 1, has no row.
const std::vector<std::pair<int, QString>> VELKY_TYZDEN_DNI = {
    {7, QStringLiteral("PALMOVÁ (KVETNÁ) NEDEĽA – NEDEĽA UTRPENIA PÁNA")},
    {6, QStringLiteral("PONDELOK VEĽKÉHO TÝŽDŇA")},
    {5, QStringLiteral("UTOROK VEĽKÉHO TÝŽDŇA")},
    {4, QStringLiteral("STREDA VEĽKÉHO TÝŽDŇA")},
    {3, QStringLiteral("ŠTVRTOK VEĽKÉHO TÝŽDŇA – ZELENÝ ŠTVRTOK")},
    {2, QStringLiteral("VEĽKÝ PIATOK")},
};
const QString VELKY_TYZDEN_TITUL = QStringLiteral("VEĽKÝ TÝŽDEŇ (SVÄTÝ TÝŽDEŇ)");
// These four days, Wednesday to Saturday, come before the first Sunday of Lent, so no week number
// in POSTNE_NAZVY covers them.
const QString POPOLCOVA_STREDA_NADPIS = QStringLiteral("POPOLCOVÁ STREDA A DNI PO NEJ");

// None of these codes has a row in PEVNE_KODY, so a lookup there finds no date for them. ZST and
// VP are the same days as offsets 3 and 2 of VELKY_TYZDEN_DNI.
const std::vector<KodPopis> POSTNE_JEDNORAZOVE = {
    {QStringLiteral("ZV"), QStringLiteral("Zvestovanie Pána")},
    {QStringLiteral("ZST"), QStringLiteral("Zelený štvrtok")},
    {QStringLiteral("VP"), QStringLiteral("Veľký piatok")},
    {QStringLiteral("VG"), QStringLiteral("Veľkonočná vigília")},
    {QStringLiteral("VPON"), QStringLiteral("Pondelok vo Veľkonočnej oktáve")},
    {QStringLiteral("NP"), QStringLiteral("Nanebovstúpenie Pána")},
};

// Celebrations whose readings change with the Sunday cycle A, B, C. Together with
// TS_JEDNORAZOVE_KODY this splits the keys of TS_POSUN_OD_TURIC without overlap; a code added to
// either list needs an offset there too.
const QStringList TS_CYKLICKE_KODY = {QStringLiteral("1TS"), QStringLiteral("4TS"), QStringLiteral("5TS"),
                                       QStringLiteral("6TS")};
const QStringList TS_JEDNORAZOVE_KODY = {QStringLiteral("2TS"), QStringLiteral("3TS"), QStringLiteral("7TS")};
// Days after Pentecost Sunday; the remainder after dividing by 7 gives the weekday, so 11 is a
// Thursday and 19 a Friday. With Pentecost on 8 June 2025, 5TS falls on 19 June and 7TS on 28
// June.
const std::map<QString, int> TS_POSUN_OD_TURIC = {
    {QStringLiteral("1TS"), 0},  {QStringLiteral("2TS"), 1},  {QStringLiteral("3TS"), 4},
    {QStringLiteral("4TS"), 7},  {QStringLiteral("5TS"), 11}, {QStringLiteral("6TS"), 19},
    {QStringLiteral("7TS"), 20},
};

// The progress lines name these feasts in the collection's own shorter form (no patronage,
// no "veriacich"), so the refrains keep their table; the codes and their order are the
// calendar's (SVIATKY_CEZ_ROK), which a test holds them to.
const std::vector<KodPopis> LITURGICKE_SVIATKY_KODY = {
    {QStringLiteral("FJ"), QStringLiteral("Sv. Filipa a Jakuba, apoštolov (3. V.)")},
    {QStringLiteral("NJK"), QStringLiteral("Narodenie sv. Jána Krstiteľa (24. VI.)")},
    {QStringLiteral("NAVPM"), QStringLiteral("Návšteva preblahoslavenej Panny Márie (2. VII.)")},
    {QStringLiteral("CMV"), QStringLiteral("Sv. Cyrila a Metoda (5. VII.)")},
    {QStringLiteral("BEN"), QStringLiteral("Sv. Benedikta, opáta (11. VII.)")},
    {QStringLiteral("BRI"), QStringLiteral("Sv. Brigity, rehoľníčky (23. VII.)")},
    {QStringLiteral("PREM"), QStringLiteral("Premenenie Pána (6. VIII.)")},
    {QStringLiteral("VAV"), QStringLiteral("Sv. Vavrinca, diakona a mučeníka (10. VIII.)")},
    {QStringLiteral("BAR"), QStringLiteral("Sv. Bartolomeja, apoštola (24. VIII.)")},
    {QStringLiteral("NPMAR"), QStringLiteral("Narodenie Panny Márie (8. IX.)")},
    {QStringLiteral("PSK"), QStringLiteral("Povýšenie Svätého kríža (14. IX.)")},
    {QStringLiteral("MATE"), QStringLiteral("Sv. Matúša, apoštola a evanjelistu (21. IX.)")},
    {QStringLiteral("MGR"), QStringLiteral("Sv. Michala, Gabriela a Rafaela, archanieli (29. IX.)")},
    {QStringLiteral("ZOS"), QStringLiteral("Spomienka na Všetkých zosnulých (2. XI.)")},
    {QStringLiteral("VPLB"), QStringLiteral("Výročie posviacky Lateránskej baziliky (9. XI.)")},
    {QStringLiteral("OND"), QStringLiteral("Sv. Ondreja, apoštola (30. XI.)")},
};

// Row order is not strictly date order: SR stands first, yet in 2024 it fell on 29 December, after
// STEF, SJE and NEV. The season crosses the year end, so PMB, NMJ and KKP belong to the January
// that follows. The Sunday exceptions appear here only as text.
const std::vector<KodPopis> VIANOCNE_SVIATKY_KODY = {
    {QStringLiteral("SR"), QStringLiteral("Svätej rodiny Ježiša, Márie a Jozefa – nedeľa po Narodení Pána "
                                          "(alebo 30. XII., ak Narodenie Pána pripadne na nedeľu)")},
    {QStringLiteral("STEF"), QStringLiteral("Sv. Štefana, prvého mučeníka (26. XII.) – ak nepadne na nedeľu")},
    {QStringLiteral("SJE"), QStringLiteral("Sv. Jána, apoštola a evanjelistu (27. XII.) – ak nepadne na nedeľu")},
    {QStringLiteral("NEV"), QStringLiteral("Sv. Neviniatok, mučeníkov (28. XII.) – ak nepadne na nedeľu")},
    {QStringLiteral("PDR"), QStringLiteral("Posledný deň roka (31. XII.) – ak nepadne na nedeľu")},
    {QStringLiteral("PMB"), QStringLiteral("Panny Márie Bohorodičky (1. I.)")},
    {QStringLiteral("NMJ"), QStringLiteral("Najsvätejšie meno Ježiš (3. I.) – ak nepadne na nedeľu")},
    {QStringLiteral("KKP"), QStringLiteral("Krst Krista Pána")},
};

// Month comes first; a swapped pair such as {3, 1} for {1, 3} would still be a valid date and go
// unnoticed. NJK, SR and KKP have no row because their dates can move: in 2022 Pentecost was 5
// June, so 6TS fell on 5 + 19 = 24 June, the usual day of NJK.
const std::map<QString, std::pair<int, int>> PEVNE_KODY = {
    {QStringLiteral("STEF"), {12, 26}}, {QStringLiteral("SJE"), {12, 27}},  {QStringLiteral("NEV"), {12, 28}},
    {QStringLiteral("PDR"), {12, 31}},  {QStringLiteral("PMB"), {1, 1}},    {QStringLiteral("NMJ"), {1, 3}},
    {QStringLiteral("FJ"), {5, 3}},     {QStringLiteral("NAVPM"), {7, 2}},  {QStringLiteral("CMV"), {7, 5}},
    {QStringLiteral("BEN"), {7, 11}},   {QStringLiteral("BRI"), {7, 23}},   {QStringLiteral("PREM"), {8, 6}},
    {QStringLiteral("VAV"), {8, 10}},   {QStringLiteral("BAR"), {8, 24}},   {QStringLiteral("NPMAR"), {9, 8}},
    {QStringLiteral("PSK"), {9, 14}},   {QStringLiteral("MATE"), {9, 21}},  {QStringLiteral("MGR"), {9, 29}},
    {QStringLiteral("ZOS"), {11, 2}},   {QStringLiteral("VPLB"), {11, 9}},  {QStringLiteral("OND"), {11, 30}},
};

// Keyed by the day of December; the day of the octave is the key minus 24, so 28 is the fourth.
const std::map<int, QString> OKTAVA_NAZVY_PODLA_DNA = {
    {25, QStringLiteral("NARODENIE PÁNA (1. deň oktávy)")},
    {26, QStringLiteral("SV. ŠTEFANA, PRVÉHO MUČENÍKA (2. deň oktávy)")},
    {27, QStringLiteral("SV. JÁNA, APOŠTOLA A EVANJELISTU (3. deň oktávy)")},
    {28, QStringLiteral("SV. NEVINIATOK, MUČENÍKOV (4. deň oktávy)")},
    {29, QStringLiteral("PIATY DEŇ OKTÁVY")},
    {30, QStringLiteral("ŠIESTY DEŇ OKTÁVY")},
    {31, QStringLiteral("SIEDMY DEŇ OKTÁVY")},
};
// Kept out of the day table because the Sunday after Christmas can be any date from 26 to 31
// December. When 25 December is itself a Sunday, the next one is already 1 January.
const QString NAZOV_NEDELE_SVATEJ_RODINY =
    QStringLiteral("PRVÁ NEDEĽA PO NARODENÍ PÁNA (NEDEĽA SVÄTEJ RODINY - JEŽIŠA, MÁRIE A JOZEFA)");
// Key 1 in the day table would sort 1 January ahead of 25 December, so the eighth day has its own
// constant.
const QString NAZOV_PMB_OKTAVY = QStringLiteral("SLÁVNOSŤ PANNY MÁRIE BOHORODIČKY (8. deň oktávy)");

// Integer keys keep the months in numeric order; sorted as text, 10L would come before 2L.
const std::map<int, QString> REFRENY_MESIACE_SUBORY = {
    {1, QStringLiteral("1L")}, {2, QStringLiteral("2L")},   {3, QStringLiteral("3L")},   {4, QStringLiteral("4L")},
    {5, QStringLiteral("5L")}, {6, QStringLiteral("6L")},   {7, QStringLiteral("7L")},   {8, QStringLiteral("8L")},
    {9, QStringLiteral("9L")}, {10, QStringLiteral("10L")}, {11, QStringLiteral("11L")}, {12, QStringLiteral("12L")},
};

}  // namespace tobrin
