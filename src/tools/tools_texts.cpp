/*
 * Builds the Slovak help texts: the list of psalm abbreviations, the key table and the pages of
 * the guide. The abbreviation list is put together anew on each call, by running every entry of a
 * section table through one line formatter, while the other two functions hand out references to
 * tables that are filled on first use and then stay unchanged. Nothing here takes input or touches
 * a window. Almost all of the wording is literal text; only the feast names, the calendar's
 * country and its data sources come in from other headers, and they are read once, when the table
 * that uses them is built.
 */
#include "tools/tools_texts.h"

#include "calendar/feast_names.h"
#include "foundation/sites.h"
#include "foundation/version.h"

namespace tobrin {

namespace {

// One line of the abbreviation list before formatting. The star is a marker for riadok_skratky and
// is not printed, but it only works as the very last character; anywhere else it would appear in
// the text as it stands.
struct Skratka {
    QString kod;
    QString popis;  // empty kod and popis: an empty line; a final '*': AK_NIE_NEDELA
};
// A heading with its lines, printed in the order they are stored. The heading is a bare pointer,
// so it must point to text that lives as long as the table, as a string literal does; it is
// decoded from UTF-8 only when the list is put together.
struct Sekcia {
    const char* nadpis;
    std::vector<Skratka> skratky;
};

// Starts with its own space because it is appended directly to the description once the star is
// cut off. It holds a dash and Slovak letters, so it has to be decoded as UTF-8; reading it as
// Latin-1 would garble them.
const char* const AK_NIE_NEDELA = " – ak nepadne na nedeľu";

// The feasts under their common names; those that a Sunday displaces say so.
std::vector<Skratka> sviatky_cez_rok() {
    // Matched against the codes by exact spelling. A code listed here that SVIATKY_CEZ_ROK() does
    // not contain has no effect and gives no error, so a renamed code would quietly lose its
    // Sunday note.
    const QStringList ustupia_nedeli = {"FJ", "NAVPM", "BEN", "BRI", "VAV", "BAR", "NPMAR", "MATE", "MGR", "OND"};
    std::vector<Skratka> r;
    // The feasts keep the order of their source. The star added here is the same marker that the
    // hand-written entries below carry, so riadok_skratky treats both kinds alike.
    for (const auto& [kod, nazov] : SVIATKY_CEZ_ROK())
        r.push_back({kod, ustupia_nedeli.contains(kod) ? nazov + QLatin1Char('*') : nazov});
    return r;
}

// The table is built on the first call and kept for the rest of the program, so the returned
// reference stays valid. Building it inside a function, not as a global, also means that
// sviatky_cez_rok() runs only when the list is first needed and does not depend on the order in
// which globals of different source files are initialised.
const std::vector<Sekcia>& sekcie() {
    // Section order here is the order on screen. The table is only printed and never searched by
    // code, so a code may stand in two sections, as 1L does under Christmas and under the monthly
    // feasts. Xc1, Xc2 and xL? are patterns for the reader and are printed literally. ZV spells
    // out its condition in full, because the star stands for the Sunday note only and this feast
    // depends on the Easter season.
    static const std::vector<Sekcia> s = {
        {"ADVENTNÉ OBDOBIE",
         {{"1AD", "1. adventná nedeľa / týždeň"},
          {"2AD", "2. adventná nedeľa / týždeň"},
          {"3AD", "3. adventná nedeľa / týždeň"},
          {"4AD", "4. adventná nedeľa / týždeň"}}},
        {"VIANOČNÉ OBDOBIE",
         {{"1VI", "Narodenie Pána (25. XII.) a oktáva po Narodení Pána"},
          {"STEF", "Sv. Štefana, prvého mučeníka (26. XII.)*"},
          {"SJE", "Sv. Jána, apoštola a evanjelistu (27. XII.)*"},
          {"NEV", "Sv. Neviniatok, mučeníkov (28. XII.)*"},
          {"SR", "Svätej rodiny Ježiša, Márie a Jozefa"},
          {"PDR", "Posledný deň roka (31. XII.)*"},
          {"PMB", "Panny Márie Bohorodičky (1. I.)"},
          {"", ""},
          {"2VI", "Vianočné obdobie po Novom roku"},
          {"NMJ", "Najsvätejšie meno Ježiš (3. I.)*"},
          {"1L", "Zjavenie Pána (6. I.)"},
          {"KKP", "Krst Krista Pána"}}},
        {"PÔSTNE OBDOBIE",
         {{"PS", "Popolcová streda a dni po nej"},
          {"1P", "1. pôstna nedeľa / týždeň"},
          {"2P", "2. pôstna nedeľa / týždeň"},
          {"3P", "3. pôstna nedeľa / týždeň"},
          {"4P", "4. pôstna nedeľa / týždeň"},
          {"5P", "5. pôstna nedeľa / týždeň"},
          {"ZV", "Zvestovanie Pána (25. III.) – ak nepadne do Veľkonočného obdobia"}}},
        {"VEĽKÝ TÝŽDEŇ",
         {{"VT", "Veľký týždeň (Kvetná nedeľa a dni po nej)"},
          {"ZST", "Zelený štvrtok"},
          {"VP", "Veľký piatok"}}},
        {"VEĽKONOČNÉ OBDOBIE",
         {{"VG", "Veľkonočná vigília"},
          {"1VN", "Veľkonočná nedeľa"},
          {"VPON", "Pondelok vo Veľkonočnej oktáve"},
          {"2VN", "2. veľkonočná nedeľa (Nedeľa Božieho milosrdenstva)"},
          {"3VN", "3. veľkonočná nedeľa / týždeň"},
          {"4VN", "4. veľkonočná nedeľa / týždeň"},
          {"5VN", "5. veľkonočná nedeľa / týždeň"},
          {"6VN", "6. veľkonočná nedeľa / týždeň"},
          {"NP", "Nanebovstúpenie Pána"},
          {"7VN", "7. veľkonočná nedeľa / týždeň"}}},
        {"TURÍCE A NADVÄZUJÚCE SVIATKY",
         {{"1TS", "Nedeľa Zoslania Ducha Svätého (Turíce)"},
          {"2TS", "Panny Márie, Matky Cirkvi"},
          {"3TS", "Pána Ježiša Krista, najvyššieho a večného kňaza"},
          {"4TS", "Najsvätejšia Trojica"},
          {"5TS", "Najsvätejšieho Kristovho tela a krvi"},
          {"6TS", "Najsvätejšieho Srdca Ježišovho"},
          {"7TS", "Nepoškvrnené Srdce Panny Márie"}}},
        {"CEZROČNÉ OBDOBIE",
         {{"Xc1", "X. týždeň cezročného obdobia, nepárny rok (napr. 14c1)"},
          {"Xc2", "X. týždeň cezročného obdobia, párny rok (napr. 14c2)"}}},
        {"CEZROČNÉ SVIATKY", sviatky_cez_rok()},
        {"MESAČNÉ SVIATKY (xL)",
         {{"1L", "Zjavenie Pána (6. I.)"},
          {"2L", "Obetovanie Pána (2. II.)"},
          {"3L", "Sv. Jozefa, ženícha Panny Márie (19. III.)*"},
          {"4L", "Sv. Marka, evanjelistu (25. IV.), Sv. Kataríny Sienskej (29. IV.)"},
          {"5L", "Sv. Jozefa, robotníka (1. V.)*"},
          {"6L", "Sv. Petra a Pavla, apoštolov (29. VI.)"},
          {"7L", "Sv. Tomáša (3. VII.), Sv. Márie Magdalény (22. VII.), Sv. Jakuba (25. VII.)"},
          {"8L", "Nanebovzatie Panny Márie (15. VIII.)"},
          {"9L", "Sedembolestnej Panny Márie, patrónky Slovenska (15. IX.)"},
          {"10L", "Sv. Lukáša (18. X.), Sv. Šimona a Júdu (28. X.)"},
          {"11L", "Všetkých svätých (1. XI.)"},
          {"12L", "Nepoškvrnené počatie Panny Márie (8. XII.)*"},
          {"", ""},
          {"xL?",
           "Fixná pripomienka v stavovom riadku (nie chyba). Použi ju, ak si medzi ponúknutými skratkami "
           "nenašiel vhodný žalm."}}},
    };
    return s;
}

// Turns one entry into a printed line: blanks, code, tab, dash, description. STEF, for example,
// loses its star and comes out as two blanks, "STEF", a tab, "–  Sv. Štefana, prvého mučeníka (26.
// XII.)" and then " – ak nepadne na nedeľu".
QString riadok_skratky(const Skratka& s) {
    // Only the code is tested: an entry without one becomes an empty line, even if it had a
    // description.
    if (s.kod.isEmpty()) return {};
    // A copy, because the entry belongs to the shared constant table and the star must still be
    // there on the next call.
    QString popis = s.popis;
    if (popis.endsWith(QLatin1Char('*'))) {
        popis.chop(1);
        popis += QString::fromUtf8(AK_NIE_NEDELA);
    }
    // The four codes are listed by hand, and other three-character codes such as 1AD keep two
    // blanks. A new code that needs the narrower indent has to be added to this test.
    const QString& kod = s.kod;
    // Three-character month codes and xL? take one blank, so the dashes stay in one column.
    const bool jedna = kod == QLatin1String("10L") || kod == QLatin1String("11L") || kod == QLatin1String("12L") ||
                       kod == QLatin1String("xL?");
    return (jedna ? QStringLiteral(" ") : QStringLiteral("  ")) + kod + QStringLiteral("\t–  ") + popis;
}

}  // namespace

// Collects the text as a list of lines and joins them at the end, so no piece carries its own line
// break and an empty string stands for a blank line. A whole paragraph is one entry, however long,
// which leaves its wrapping to whatever displays it.
QString text_skratky_zalmov() {
    QStringList r;
    // The rules under the headings are one character repeated a fixed number of times, 36 under
    // the title and 21 under each section. They do not follow the length of the heading.
    r << QStringLiteral("SKRATKY ŽALMOVÉHO DIREKTÓRIA") << QString(36, QChar(0x2550)) << QString();
    // The neighbouring literals merge into a single string, so the space at the end of each piece
    // is what keeps the words apart.
    r << QStringLiteral(
        "Tobrin zobrazuje v stavovom riadku skratku žalmu pre dnešný a zajtrajší deň podľa liturgického dňa. "
        "Skratka prepája direktórium a okno Slávenia a slúži na nájdenie odporúčaných piesní z JKS, "
        "ktoré treba zapnúť v nastaveniach.");
    r << QString();
    r << QStringLiteral(
        "Liturgický deň sa počíta automaticky a rešpektujú sa presuny slávností, ktoré sa stretnú s iným dňom. "
        "Nedele používajú cyklus A/B/C, cezročné všedné dni rozlišujú nepárny a párny rok (napr. 20c1 alebo 20c2).");
    r << QString();
    for (const Sekcia& s : sekcie()) {
        r << QString::fromUtf8(s.nadpis) << QString(21, QChar(0x2500));
        // Entries with an empty code add an empty line here, which splits a long section into
        // groups.
        for (const Skratka& k : s.skratky) r << riadok_skratky(k);
        // Closes every section with a blank line, so the next heading, or the practical note after
        // the last section, needs none of its own in front.
        r << QString();
    }
    r << QStringLiteral("PRAKTICKÁ POZNÁMKA") << QString(21, QChar(0x2500));
    r << QStringLiteral(
        "Ponuka „Liturgické nástroje“ → „Stiahnuť refrény žalmov“ stiahne refrény responzóriových žalmov "
        "hromadne. Existujúce súbory sa pred prepísaním zálohujú.");
    // Line breaks go only between entries, so the text ends without one.
    return r.join(QLatin1Char('\n'));
}

// Pairs of key name and effect, for display only: nothing is bound to a key here. The first page
// of strany_navodu() describes the same five keys in its own wording, so a changed key has to be
// edited in both places.
const std::vector<std::pair<QString, QString>>& klavesy_sprievodcu() {
    static const std::vector<std::pair<QString, QString>> k = {
        {QStringLiteral("PLUS (+)"), QStringLiteral("Ďalšia strofa")},
        {QStringLiteral("MÍNUS (-)"), QStringLiteral("Predchádzajúca strofa (možno použiť aj šípky)")},
        {QStringLiteral("ENTER"), QStringLiteral("Aktivovať projekciu (zobraziť/skryť text)")},
        {QStringLiteral("BACKSPACE"), QStringLiteral("Maže číslo piesne a zároveň okamžite vypína projekciu")},
        {QStringLiteral("ESC"), QStringLiteral("Zavrieť okno / ukončiť program")},
    };
    return k;
}

// The pages come in the order in which they are added. The first and third fields are equal on the
// first three pages but differ on the last two ("Piesne" and "Priečinok piesní"), so one cannot
// stand in for the other.
const std::vector<StranaNavodu>& strany_navodu() {
    // The lambda is called on the spot, and only the first time this function runs. It lets the
    // vector be filled step by step, including the last page, which is joined at run time, and
    // still be constant afterwards. Whatever the calendar functions return at that moment stays in
    // the text until the program ends.
    static const std::vector<StranaNavodu> strany = [] {
        std::vector<StranaNavodu> s;
        // Only the \n marks break lines; the ends of the source lines do not, so each paragraph
        // stays whole and each piece needs its trailing space. The tabs after the key names line
        // up the descriptions. Menu entries, settings cards and shortcuts are named in plain text
        // with no link to the code behind them, so renaming one means changing it here by hand.
        s.push_back({QStringLiteral("Ovládanie"), 11, QStringLiteral("Ovládanie"),
                     QStringLiteral(
                         "RÝCHLY NÁVOD\n"
                         "Zadajte číslo piesne a potom používajte klávesy:\n\n"
                         "• PLUS (+)\t\tĎalšia strofa\n"
                         "• MÍNUS (-)\t\tPredchádzajúca strofa (možno použiť aj šípky)\n"
                         "• ENTER\t\tAktivovať projekciu (skryť/zobraziť text)\n"
                         "• BACKSPACE\t\tMaže číslo piesne a zároveň okamžite vypína projekciu\n"
                         "• ESC\t\tZavrieť okno / Zavrieť program\n\n"
                         "Tobrin je prenosná aplikácia na premietanie liturgických piesní, žalmov a modlitieb. "
                         "Má zabudovaný liturgický kalendár, ktorý sám určí a zobrazí aktuálne slávenie, "
                         "liturgický cyklus a týždeň žaltára.\n\n"
                         "HLAVNÉ FUNKCIE\n"
                         "• Projekcia na externý monitor alebo projektor.\n"
                         "• Automatická projekcia na celú plochu druhého monitora (vyžaduje rozšírenú plochu).\n"
                         "• Veľkosť písma sa prispôsobí obsahu.\n"
                         "• Podpora súborov v kódovaní UTF-8 aj ANSI.\n"
                         "• Liturgické informácie z okien Direktórium a Slávenia v hlavičke a stavovom riadku.\n\n"
                         "INDIKÁTOR PROJEKCIE\n"
                         "Zelená = projekcia je zapnutá, sivá = projekcia je vypnutá. Voliteľne sa vpravo dole "
                         "v hlavnom okne zobrazuje malý náhľad projekcie.\n\n"
                         "OKNÁ DIREKTÓRIUM A SLÁVENIA\n"
                         "Dvojklikom na bunku vyberiete pieseň alebo kód žalmu.\n\n"
                         "PRÍPRAVA OMŠE\n"
                         "Liturgické nástroje → Príprava omše… ukáže plán omše na zvolený deň: úvodný spev, "
                         "čítania, žalm, obetovanie, prijímanie, poďakovanie, záverečný spev a v nedeľu a na "
                         "slávnosť vešpery. Každý riadok má stav (pripravené, chýba, iný dátum). Tlačidlo "
                         "Pripraviť stiahne chýbajúce čítania a vešpery; dvojklik alebo Enter na riadku načíta "
                         "položku do hlavného okna, ďalší Enter ju premietne.\n\n"
                         "PÓDIUM A OVLÁDANIE Z MOBILU\n"
                         "Kantor, organista alebo kňaz môže vidieť aktuálnu a nasledujúcu strofu na mobile či "
                         "tablete v tej istej sieti. Zapína sa v Nastaveniach (karta Pokročilé → Vzdialený "
                         "prístup); mobil sa spáruje naskenovaním QR kódu alebo zadaním kódu párovania. "
                         "Spárovaný mobil môže strofy aj posúvať, zobraziť či skryť projekciu a načítať pieseň.\n\n"
                         "KARTY A KLÁVESNICA\n"
                         "V oknách s kartami (Pomocník, Rýchly sprievodca, O aplikácii) prepína karty Ctrl+Tab "
                         "a Ctrl+PgDn / Ctrl+PgUp, na karte aj šípky. Tab prechádza po tlačidlách, Esc zatvorí "
                         "otvorený zoznam alebo okno.")});
        // The rule that Večeradlo and Mládež look in their own subfolder first is told here and
        // again on the page about the song folder; both must say the same. The sample code 20c2
        // follows the Xc2 pattern of the abbreviation list.
        s.push_back({QStringLiteral("Vyhľadávanie"), 12, QStringLiteral("Vyhľadávanie"),
                     QStringLiteral(
                         "VYHĽADÁVANIE PIESNÍ, MODLITIEB A ŽALMOV\n"
                         "Hľadať môžete cez filtre alebo písaním do vstupného poľa.\n\n"
                         "A) VYHĽADÁVANIE RUČNÝM ZADANÍM DO VSTUPNÉHO POĽA\n"
                         "• čísla piesní (napr. 254)\n"
                         "• skratky modlitieb (napr. dk)\n"
                         "• časť názvu (napr. ruž pre modlitbu ružencového bratstva)\n"
                         "• kódy žalmov (napr. 20c2)\n"
                         "Všetko sa porovnáva s názvami súborov .txt v priečinku piesní.\n\n"
                         "B) VYHĽADÁVANIE CEZ FILTRE\n"
                         "• Tri filtre pre modlitby: „Modlitby a iné“, „Ruženec“, „Večeradlo“.\n"
                         "• „Mládež“ pre mládežnícke piesne.\n"
                         "• Ostatné filtre sú pre žalmy podľa liturgického obdobia.\n"
                         "Pri filtri Večeradlo alebo Mládež má prednosť súbor z ich podpriečinka, "
                         "inak súbor z hlavného priečinka.\n\n"
                         "POZNÁMKY K ŽALMOM\n"
                         "A/B/C sú liturgické roky nedeľných žalmov, 1–6 sú všedné dni pondelok až sobota.\n"
                         "Dvojklik v direktóriu pošle číslo piesne do hlavného okna a načíta ju; "
                         "okno Slávenia pošle kód slávenia.")});
        // The mark shown for an offertory part is the raised dot (·), although the text calls it
        // "bodka". Retyping it as a full stop would point readers to a different character. The
        // combined mark is given as underscore first, then dot.
        s.push_back({QStringLiteral("Úprava textov"), 12, QStringLiteral("Úprava textov"),
                     QStringLiteral(
                         "ÚPRAVA PIESNÍ\n"
                         "Strofa z JKS môže zabrať dve alebo tri obrazovky. Ak odstránite prázdne riadky medzi "
                         "veršami, zobrazí sa celá strofa naraz. Dlhšie riadky menia vzhľad projekcie.\n\n"
                         "ŠPECIÁLNE ZNAKY V PIESŇACH JKS\n"
                         "• Bodka (·) označuje pieseň s obetnou časťou (použije sa dvakrát: na úvod a na obetovanie).\n"
                         "• Podčiarkovník (_) označuje koniec strofy.\n"
                         "• Kombinácia (_·) označuje koniec úvodnej časti, pod ňou nasleduje obetná časť.\n"
                         "Tieto znaky možno v projekcii skryť (nastavenia), v hlavnom okne však zostávajú "
                         "viditeľné, aby ste videli, kde strofa končí.\n"
                         "Tip: ak pieseň začína bodkou, pri obetovaní prejdite na ďalší riadok, ktorý začína bodkou.\n\n"
                         "STRIEDANIE CHÓROV VO VEŠPERÁCH\n"
                         "Každá nová obrazovka znamená striedanie chóru. Značky [L] a [P] sú len vizuálna pomôcka "
                         "a v projekcii ich možno skryť.")});
        // The sample file names 1AD.txt and PS.txt use codes that also stand in sekcie(), so they
        // should change together. The 016 example shows the priority rule: with the Večeradlo
        // filter the subfolder's file is named, with another filter the one in the main folder.
        s.push_back({QStringLiteral("Piesne"), 8, QStringLiteral("Priečinok piesní"),
                     QStringLiteral(
                         "PRIEČINOK PIESNÍ – ŠTRUKTÚRA A PRAVIDLÁ ZARAĎOVANIA\n\n"
                         "HLAVNÝ PRIEČINOK PIESNE/\n"
                         "Obsahuje číslované piesne (001.txt až 196.txt) a súbory pomenované kódom liturgickej "
                         "časti (1AD.txt, PS.txt). Súbory bez čísla alebo kódu na začiatku názvu sa samy zaradia "
                         "do filtra „Modlitby a iné“.\n\n"
                         "PODPRIEČINOK PIESNE/VEČERADLO/\n"
                         "Je samostatný priestor a môže obsahovať súbory s rovnakými názvami ako hlavný priečinok.\n\n"
                         "PRIORITA PRI ZHODE NÁZVOV\n"
                         "Pri filtri Večeradlo alebo Mládež má prednosť súbor z ich podpriečinka, inak súbor "
                         "z hlavného priečinka. Príklad: 016 pri filtri Večeradlo načíta Večeradlo/016.txt, "
                         "pri inom filtri 016.txt z hlavného priečinka.\n\n"
                         "ČO SA STANE, KEĎ SÚBOR CHÝBA?\n"
                         "Hľadá sa ďalej v druhom priečinku. Rovnako to platí pre podpriečinok Mládež.")});
        // The only page not made of literals alone: the country and the data sources are inserted
        // into its last lines, and the sources end the text. The country is decoded as Latin-1,
        // which has no ľ, š, č or ž, so a value with such letters would need another conversion.
        // The folder tree relies on its leading spaces. UTF‑8 is written here with a non-breaking
        // hyphen, so a search for the plain spelling used on the first page does not find it.
        s.push_back({QStringLiteral("Pomoc"), 8, QStringLiteral("Pomoc pri probléme"),
                     QStringLiteral(
                         "AK PROJEKCIA NIE JE NA SPRÁVNOM MONITORE\n"
                         "Zapnite v systéme rozšírenú plochu. Projekcia sa otvorí na druhej obrazovke len vtedy, "
                         "keď ju systém vidí ako samostatnú obrazovku.\n\n"
                         "AK SA PIESNE NENAČÍTAJÚ\n"
                         "Presúvajte vždy celý priečinok programu: program potrebuje vedľa seba svoj priečinok "
                         "„piesne“. Samotný priečinok programu môžete pomenovať inak.\n"
                         "  Tobrin/\n"
                         "  ├── tobrin\n"
                         "  └── piesne/\n"
                         "      ├── 001.txt\n"
                         "      ├── 002.txt\n"
                         "      └── 003.txt\n"
                         "Skontrolujte priečinok piesní v nastaveniach: chýbajúci alebo prázdny priečinok "
                         "nezobrazí žiadne piesne.\n\n"
                         "NEČITATEĽNÁ DIAKRITIKA\n"
                         "Texty piesní sú v kódovaní ANSI alebo UTF‑8. Poškodený súbor zobrazí pokazené písmená; "
                         "otvorte ho v textovom editore a uložte znova ako ANSI alebo UTF‑8.\n\n"
                         "HROMADNÉ SKONVERTOVANIE CELÉHO PRIEČINKA\n"
                         "Tlačidlo „Skonvertovať do UTF‑8…“ v nastaveniach skonvertuje celý priečinok a pôvodné "
                         "súbory ponechá v priečinku „_zaloha_original“.\n\n"
                         "LITURGICKÝ KALENDÁR - ŠPECIFIKÁCIA\n"
                         "Výpočty sa riadia smernicami pre Rímskokatolícku cirkev na Slovensku.\n"
                         "• Kalendár je zostavený pre: ") +
                         QString::fromLatin1(KALENDAR_KRAJINA) +
                         QStringLiteral(" (Slovensko)\n"
                                        "• Výpočty podľa Všeobecných noriem o liturgickom roku a Direktóriá KBS\n"
                                        "• Zdroje dát: ") +
                         kalendar_zdroje()});
        return s;
    }();
    return strany;
}

}  // namespace tobrin
