// The filter table and the description table: data only.
#include "songs/vocabulary.h"

#include "calendar/feast_names.h"

namespace tobrin {

namespace {

// Takes the codes from SVIATKY_CEZ_ROK, which vytvor_popisy also copies, so each feast code in the
// filter has a description.
QStringList kody_sviatkov() {
    QStringList kody;
    for (const auto& [kod, nazov] : SVIATKY_CEZ_ROK()) kody << kod;
    return kody;
}

// Numbers run from 1 through pocet without padding: suffix "C1" and 34 give "1C1" to "34C1". A
// count of 0 gives an empty list.
QStringList ocislovane(const QString& pripona, int pocet) {
    QStringList kody;
    for (int i = 1; i <= pocet; ++i) kody << QString::number(i) + pripona;
    return kody;
}

// The counts 34 and 12 have to agree with the loops in vytvor_popisy: a week 35 added here alone
// would get no description from popis_suboru. Filters without codes hold nullopt rather than an
// empty list, which keeps them apart from a filter that merely lists nothing.
std::vector<FilterSubory> vytvor_obdobie_subory() {
    return {
        {QStringLiteral("Adventné"), QStringList{"1AD", "2AD", "3AD", "4AD"}},
        {QStringLiteral("Vianočné"),
         QStringList{"1VI", "STEF", "SJE", "NEV", "SR", "PDR", "PMB", "2VI", "NMJ", "KKP"}},
        {QStringLiteral("Pôstne"), QStringList{"PS", "1P", "2P", "3P", "4P", "5P", "VT", "ZST", "VP", "ZV"}},
        {QStringLiteral("Veľkonočné"),
         QStringList{"VG", "1VN", "VPON", "2VN", "3VN", "4VN", "5VN", "6VN", "NP", "7VN"}},
        {QStringLiteral("Turíce a sviatky"), QStringList{"1TS", "2TS", "3TS", "4TS", "5TS", "6TS", "7TS"}},
        {QStringLiteral("Cezročné sviatky"), kody_sviatkov()},
        {QStringLiteral("Cezročné C1"), ocislovane(QStringLiteral("C1"), 34)},
        {QStringLiteral("Cezročné C2"), ocislovane(QStringLiteral("C2"), 34)},
        {QStringLiteral("Mesačné"), ocislovane(QStringLiteral("L"), 12)},
        {FILTER_MODLITBY, std::nullopt},
        {FILTER_RUZENEC, QStringList{"NED", "PON", "UTR", "STR", "STV", "PIA", "SOB", "R7B"}},
        {FILTER_VECERADLO, std::nullopt},
        {FILTER_MLADEZ, std::nullopt},
    };
}

// Keys have to be in capitals, because popis_suboru raises only the code it is given. The order is
// separate from the filter table: 2VI comes before NMJ there and after it here.
std::vector<std::pair<QString, QString>> vytvor_popisy() {
    std::vector<std::pair<QString, QString>> p = {
        {"1AD", "Prvý adventný týždeň"},
        {"2AD", "Druhý adventný týždeň"},
        {"3AD", "Tretí adventný týždeň – Nedeľa Gaudete"},
        {"4AD", "Štvrtý adventný týždeň"},
        {"1VI", "Oktáva po narodení Pána"},
        {"STEF", "Sv. Štefana, prvého mučeníka (26. XII.)"},
        {"SJE", "Sv. Jána, apoštola a evanjelistu (27. XII.)"},
        {"NEV", "Sv. Neviniatok, mučeníkov (28. XII.)"},
        {"SR", "Svätej rodiny Ježiša, Márie a Jozefa"},
        {"PDR", "Posledný deň roka"},
        {"PMB", "Panny Márie Bohorodičky (1. I.)"},
        {"NMJ", "Najsvätejšie meno Ježiš (3. I.)"},
        {"2VI", "Vianočné obdobie"},
        {"KKP", "Krst Krista Pána"},
        {"PS", "Popolcová streda a dni po nej"},
        {"1P", "Prvý pôstny týždeň"},
        {"2P", "Druhý pôstny týždeň"},
        {"3P", "Tretí pôstny týždeň"},
        {"4P", "Štvrtý pôstny týždeň – Nedeľa Laetare"},
        {"5P", "Piaty pôstny týždeň – Smrtná nedeľa"},
        {"VT", "Veľký týždeň"},
        {"ZST", "Zelený štvrtok"},
        {"VP", "Veľký piatok"},
        {"ZV", "Zvestovanie Pána*"},
        {"VG", "Veľkonočná vigília"},
        {"1VN", "Veľkonočná nedeľa Pánovho zmŕtvychvstania"},
        {"VPON", "Pondelok vo Veľkonočnej oktáve"},
        {"2VN", "2. veľkonočná nedeľa – Nedeľa Božieho milosrdenstva"},
        {"3VN", "3. veľkonočná nedeľa"},
        {"4VN", "4. veľkonočná nedeľa – Nedeľa Dobrého pastiera"},
        {"5VN", "5. veľkonočná nedeľa"},
        {"6VN", "6. veľkonočná nedeľa"},
        {"NP", "Nanebovstúpenie Pána"},
        {"7VN", "7. veľkonočná nedeľa"},
        {"1TS", "Nedeľa zoslania Ducha Svätého"},
        {"2TS", "Panny Márie, Matky Cirkvi"},
        {"3TS", "Pána Ježiša Krista, najvyššieho a večného kňaza"},
        {"4TS", "Najsvätejšia Trojica"},
        {"5TS", "Najsvätejšieho Kristovho Tela a Krvi"},
        {"6TS", "Najsvätejšieho Srdca Ježišovho"},
        {"7TS", "Nepoškvrnené Srdce Panny Márie"},
    };
    // begin and end come from two calls, so this relies on SVIATKY_CEZ_ROK returning the same
    // container each time.
    p.insert(p.end(), SVIATKY_CEZ_ROK().begin(), SVIATKY_CEZ_ROK().end());
    static const char* const mesiace[] = {"Január", "Február", "Marec",     "Apríl",   "Máj",      "Jún",
                                          "Júl",    "August",  "September", "Október", "November", "December"};
    // Month i reads mesiace[i - 1], so "1L" is Január and "12L" is December.
    for (int i = 1; i <= 12; ++i) p.emplace_back(QString::number(i) + "L", QString::fromUtf8(mesiace[i - 1]));
    // Both codes of a week are added together, giving 1C1, 1C2, 2C1 and so on; C1 is described as
    // the odd year and C2 as the even one.
    for (int i = 1; i <= 34; ++i) {
        p.emplace_back(QString::number(i) + "C1", QString::number(i) + QStringLiteral(". týždeň (nepárny rok)"));
        p.emplace_back(QString::number(i) + "C2", QString::number(i) + QStringLiteral(". týždeň (párny rok)"));
    }
    return p;
}

}  // namespace

const std::vector<FilterSubory>& obdobie_subory() {
    // Built on the first call and kept unchanged until the program ends, so the pointers
    // najdi_filter returns stay valid.
    static const std::vector<FilterSubory> tabulka = vytvor_obdobie_subory();
    return tabulka;
}

// The name has to match exactly, letter case and diacritics included.
const FilterSubory* najdi_filter(const QString& nazov) {
    for (const auto& f : obdobie_subory()) {
        if (f.nazov == nazov) return &f;
    }
    return nullptr;
}

const std::vector<std::pair<QString, QString>>& popisy_suborov() {
    // Filled on the first call; later calls return the same table, so references to its entries
    // can be kept.
    static const std::vector<std::pair<QString, QString>> tabulka = vytvor_popisy();
    return tabulka;
}

std::optional<QString> popis_suboru(const QString& kod) {
    // "1ad" becomes "1AD" here. The search runs from the front, so with duplicate keys the earlier
    // entry wins.
    const QString hladany = kod.toUpper();
    for (const auto& [k, popis] : popisy_suborov()) {
        if (k == hladany) return popis;
    }
    return std::nullopt;
}

}  // namespace tobrin
