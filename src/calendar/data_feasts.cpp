// The feast lists: one row per entry with its season and the part code a double click loads.
// A name standing in two lists carries the same season and code in both.
#include "calendar/feasts.h"

#include <span>

namespace tobrin {
namespace {

// A celebration shown in two lists needs a row for each, as "Popolcová streda" has under
// neprikazane and pohyblive.
enum class Zoznam { prikazane, neprikazane, pohyblive };

// One raw row of the table below. The pointers refer to string literals, which live as long as the
// program, so nothing here owns or frees memory.
struct SlavenieZaznam {
    Zoznam zoznam;
    const char* nazov;
    const char* text;
    const char* obdobie;   // nullptr: no season
    const char* kod;
    // Filled in every row of the movable list and in no other. The empty default lets the
    // remaining rows leave it out, so a movable celebration under prikazane or neprikazane, such
    // as "Nanebovstúpenie Pána", carries no link to the year table there.
    std::optional<Pohyblive> pohyblive{};  // the movable celebrations: their row of the year table
};

using P = Pohyblive;

// The name doubles as the search key, so changing its spelling also changes what the two lookups
// at the end accept. The asterisk in "Zvestovanie Pána*" is part of the key and also stands in the
// name that date_rules.cpp gives that celebration. Row order is the order in which a list is
// handed out.
constexpr SlavenieZaznam SLAVENIA[] = {
    {Zoznam::prikazane, "Panny Márie Bohorodičky", "1. 1.", "Vianočné", "PMB"},
    {Zoznam::prikazane, "Zjavenie Pána - Traja králi", "6. 1.", "Vianočné", "1L"},
    {Zoznam::prikazane, "Nanebovstúpenie Pána", "pohyblivý", "Veľkonočné", "NP"},
    {Zoznam::prikazane, "Najsvätejšieho Kristovho Tela a Krvi", "pohyblivý", "Cezročné", "5TS"},
    {Zoznam::prikazane, "Sv. Petra a Pavla, apoštolov", "29. 6.", "Cezročné", "6L"},
    {Zoznam::prikazane, "Nanebovzatie Panny Márie", "15. 8.", "Cezročné", "8L"},
    {Zoznam::prikazane, "Všetkých svätých", "1. 11.", "Cezročné", "11L"},
    {Zoznam::prikazane, "Nepoškvrnené počatie Panny Márie", "8. 12.", "Adventné", "12L"},
    {Zoznam::prikazane, "Narodenie Pána", "25. 12.", "Vianočné", "1VI"},

    {Zoznam::neprikazane, "Najsvätejšie meno Ježiš", "3. 1.", "Vianočné", "NMJ"},
    {Zoznam::neprikazane, "Obetovanie Pána (Hromnice)", "2. 2.", "Cezročné", "2L"},
    {Zoznam::neprikazane, "Popolcová streda", "pohyblivý", "Pôstne", "PS"},
    {Zoznam::neprikazane, "Sv. Jozefa, ženícha Panny Márie", "19. 3.", "Pôstne", "3L"},
    {Zoznam::neprikazane, "Zvestovanie Pána*", "25. 3.", "Pôstne", "ZV"},
    {Zoznam::neprikazane, "Pondelok vo Veľkonočnej oktáve", "pohyblivý", "Veľkonočné", "VPON"},
    {Zoznam::neprikazane, "Turíčny pondelok", "pohyblivý", "Cezročné", "2TS"},
    {Zoznam::neprikazane, "Pána Ježiša Krista, najvyššieho a večného kňaza", "pohyblivý", "Cezročné", "3TS"},
    {Zoznam::neprikazane, "Najsvätejšieho Srdca Ježišovho", "pohyblivý", "Cezročné", "6TS"},
    {Zoznam::neprikazane, "Nepoškvrnené Srdce Panny Márie", "pohyblivý", "Cezročné", "7TS"},
    {Zoznam::neprikazane, "Narodenie sv. Jána Krstiteľa", "24. 6.", "Cezročné", "NJK"},
    {Zoznam::neprikazane, "Návšteva preblahoslavenej Panny Márie", "2. 7.", "Cezročné", "NAVPM"},
    {Zoznam::neprikazane, "Sv. Cyrila a Metoda, slovanských vierozvestov", "5. 7.", "Cezročné", "CMV"},
    {Zoznam::neprikazane, "Premenenie Pána", "6. 8.", "Cezročné", "PREM"},
    {Zoznam::neprikazane, "Narodenie Panny Márie", "8. 9.", "Cezročné", "NPMAR"},
    {Zoznam::neprikazane, "Povýšenie Svätého kríža", "14. 9.", "Cezročné", "PSK"},
    {Zoznam::neprikazane, "Sedembolestnej Panny Márie, patrónky Slovenska", "15. 9.", "Cezročné", "9L"},
    {Zoznam::neprikazane, "Sv. Michala, Gabriela a Rafaela, archanieli", "29. 9.", "Cezročné", "MGR"},
    {Zoznam::neprikazane, "Spomienka na Všetkých zosnulých veriacich", "2. 11.", "Cezročné", "ZOS"},
    {Zoznam::neprikazane, "Výročie posviacky Lateránskej baziliky", "9. 11.", "Cezročné", "VPLB"},
    {Zoznam::neprikazane, "Sv. Štefana, prvého mučeníka", "26. 12.", "Vianočné", "STEF"},
    {Zoznam::neprikazane, "Sv. Neviniatok, mučeníkov", "28. 12.", nullptr, "NEV"},

    {Zoznam::pohyblive, "Prvá adventná nedeľa (začína nový liturgický rok)",
     "Nasleduje po slávnosti Krista Kráľa.", "Adventné", "1AD", P::PrvaAdventnaNedela},
    {Zoznam::pohyblive, "Svätej rodiny Ježiša, Márie a Jozefa",
     "Nedeľa nasledujúca po Narodení Pána alebo 30. decembra v situácii, že slávnosť Narodenia Pána pripadne na "
     "nedeľu.",
     "Vianočné", "SR", P::SvataRodina},
    {Zoznam::pohyblive, "Krst Krista Pána", "Nedeľa po Zjavení Pána uzatvára vianočné obdobie.", "Vianočné", "KKP", P::KrstKristaPana},
    {Zoznam::pohyblive, "Popolcová streda", "Streda v siedmom týždni pred Veľkonočnou nedeľou.", "Pôstne", "PS", P::PopolcovaStreda},
    {Zoznam::pohyblive, "Palmová (Kvetná nedeľa)", "Nedeľa pred Veľkonočnou nedeľou.", "Pôstne", "VT", P::PalmovaNedela},
    {Zoznam::pohyblive, "Veľkonočná nedeľa",
     "Nedeľa po prvom jarnom splne mesiaca. Môže pripadnúť na jednu z nedieľ od 22. marca do 25. apríla.",
     "Veľkonočné", "1VN", P::VelkonocnaNedela},
    {Zoznam::pohyblive, "Pondelok vo Veľkonočnej oktáve", "Nasleduje hneď po Veľkonočnej nedeli.", "Veľkonočné",
     "VPON", P::VelkonocnyPondelok},
    {Zoznam::pohyblive, "Nedeľa Božieho milosrdenstva", "Druhá veľkonočná nedeľa, posledný deň veľkonočnej oktávy.",
     "Veľkonočné", "2VN", P::NedelaMilosrdenstva},
    {Zoznam::pohyblive, "Nanebovstúpenie Pána",
     "Štyridsiaty deň po Veľkej noci – pripadá vždy na štvrtok 6. veľkonočného týždňa", "Veľkonočné", "NP", P::NanebovstupeniePana},
    {Zoznam::pohyblive, "Nedeľa zoslania Ducha Svätého (Turíce)",
     "Päťdesiaty deň po Veľkej noci - uzatvára sa veľkonočné obdobie.", "Veľkonočné", "1TS", P::Turice},
    {Zoznam::pohyblive, "Panny Márie, Matky Cirkvi", "Deň po Zoslaní Ducha Svätého - Turíčny pondelok.", "Cezročné",
     "2TS", P::MatkaCirkvi},
    {Zoznam::pohyblive, "Pána Ježiša Krista, najvyššieho a večného kňaza",
     "Štvrtok po slávnosti Zoslania Ducha Svätého.", "Cezročné", "3TS", P::KristusKnaz},
    {Zoznam::pohyblive, "Najsvätejšej Trojice", "Prvá nedeľa po slávnosti Zoslania Ducha Svätého.", "Cezročné",
     "4TS", P::NajsvatejsiaTrojica},
    {Zoznam::pohyblive, "Najsvätejšieho Kristovho Tela a Krvi", "Štvrtok po slávnosti Najsvätejšej Trojice.",
     "Cezročné", "5TS", P::TeloAKrv},
    {Zoznam::pohyblive, "Najsvätejšieho Srdca Ježišovho",
     "Piatok v týždni po slávnosti Najsvätejšieho Kristovho Tela a Krvi.", "Cezročné", "6TS", P::SrdceJezisovo},
    {Zoznam::pohyblive, "Nepoškvrnené Srdce Panny Márie", "Sobota po Najsvätejšom Srdci Ježišovom.", "Cezročné",
     "7TS", P::SrdcePannyMarie},
    {Zoznam::pohyblive, "Krista Kráľa", "Posledná, 34. cezročná nedeľa v liturgickom roku.", "Cezročné", "34C", P::KristusKral},
};

// Filters the table in one pass and keeps the order of the rows. Season and code are left out of
// the result; a caller gets them by passing the name to obdobie_sviatku or kod_slavenia_pre_vyber.
std::vector<ZaznamSlavenia> zoznam(Zoznam z) {
    std::vector<ZaznamSlavenia> v;
    for (const auto& s : SLAVENIA)
        if (s.zoznam == z) v.push_back({QString::fromUtf8(s.nazov), QString::fromUtf8(s.text), s.pohyblive});
    return v;
}

// Returns the first row whose UTF-8 bytes equal the name, so case, diacritics and spaces count.
// For a name in two lists the earlier row answers: "Popolcová streda" is found under neprikazane
// and its pohyblive row is not reached, which is why repeated names must agree in season and code.
// The result points into the constant table and stays valid; an unknown name gives nullptr, which
// both callers test.
const SlavenieZaznam* najdi(const QString& nazov) {
    const QByteArray utf8 = nazov.toUtf8();
    for (const auto& s : SLAVENIA)
        if (utf8 == s.nazov) return &s;
    return nullptr;
}

}  // namespace

// The list is built on the first call and kept; C++ runs the initialisation of a local static once
// even when threads call together. Later calls return the same vector, so the reference may be
// held.
const std::vector<ZaznamSlavenia>& SLAVNOSTI_DATA() {
    static const auto v = zoznam(Zoznam::prikazane);
    return v;
}

const std::vector<ZaznamSlavenia>& NEPRIKAZANE_DATA() {
    static const auto v = zoznam(Zoznam::neprikazane);
    return v;
}

// These rows carry the Pohyblive value with which PohybliveSlavenia::datum finds the date in a
// given year. The year table also has ZvestovaniePana, which has no row in this list.
const std::vector<ZaznamSlavenia>& POHYBLIVE_DATA() {
    static const auto v = zoznam(Zoznam::pohyblive);
    return v;
}

std::optional<QString> obdobie_sviatku(const QString& nazov) {
    const auto* s = najdi(nazov);
    // An empty result has two causes: the name is unknown, or its row has no season, as with "Sv.
    // Neviniatok, mučeníkov". The pointer test must come first because the season is read through
    // it.
    if (!s || !s->obdobie) return std::nullopt;
    return QString::fromUtf8(s->obdobie);
}

// Every row has a code, so an empty result here means only that the name is not in the table. "Sv.
// Neviniatok, mučeníkov" gives NEV although obdobie_sviatku returns nothing for it.
std::optional<QString> kod_slavenia_pre_vyber(const QString& nazov) {
    const auto* s = najdi(nazov);
    if (!s) return std::nullopt;
    return QString::fromUtf8(s->kod);
}

}  // namespace tobrin
