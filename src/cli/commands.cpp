/*
 * Holds what the subcommands share: the command table, the option parser, the reading of dates and
 * song arguments, and the output of UTF-8 bytes. The table serves both main, which picks a
 * function by its name, and ParserPrikazu, which takes the usage and description from it. A
 * command builds a ParserPrikazu, declares its options and arguments, calls parsuj, and only then
 * asks about help, values or positionals. Results go to stdout and messages to stderr, so the
 * output can be piped.
 */
#include "cli/commands.h"

#include "calendar/date_rules.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

namespace tobrin::cli {

QString nacitaj_datum(const QString& text, QDate& datum) {
    // `datum` is overwritten even on failure: "2024-02-30" leaves an invalid date in it, and a
    // year out of range leaves a valid one. Callers must go by the returned text, which is empty
    // on success.
    datum = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!datum.isValid()) return QStringLiteral("Neplatný dátum „%1“ (očakáva sa RRRR-MM-DD).").arg(text);
    if (datum.year() < GREGORIANSKY_MIN_ROK || datum.year() > GREGORIANSKY_MAX_ROK)
        return QStringLiteral("Dátum musí byť v rokoch %1 až %2.").arg(GREGORIANSKY_MIN_ROK).arg(GREGORIANSKY_MAX_ROK);
    return {};
}

void vypis(const QString& text) {
    // The bytes are written with their length and without a locale conversion. No newline is
    // added, so callers put it in their text.
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
}

void chyba(const QString& text) {
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stderr);
}

ParserPrikazu::ParserPrikazu(const QString& meno, const QString& popis) {
    // `meno` must equal a name in prikazy(); without a match the usage and the description stay
    // empty.
    for (const Prikaz& p : prikazy()) {
        if (p.meno != meno) continue;
        pouzitie_ = p.pouzitie;
        parser_.setApplicationDescription(popis.isEmpty() ? p.popis : popis);
    }
    parser_.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("zobrazí túto nápovedu")));
}

void ParserPrikazu::pridaj_volbu(const QString& meno, const QString& popis, const QString& hodnota) {
    parser_.addOption(QCommandLineOption(meno, popis, hodnota));
    // parsuj looks here to tell whether the next word belongs to an option, so options must be
    // declared before it is called.
    if (!hodnota.isEmpty()) s_hodnotou_ << meno;
}

void ParserPrikazu::pridaj_argument(const QString& meno, const QString& popis) {
    parser_.addPositionalArgument(meno, popis);
}

// Sorts the words into options and positionals before Qt sees them. The words "-5 --priecinok DIR"
// reach the parser as "tobrin-cli --priecinok DIR -- -5", so "-5" arrives as the song's text.
QString ParserPrikazu::parsuj(const QStringList& args, const QString& chyba_hodnoty) {
    // The parser takes any word after a single dash for short options, but a song's text may begin
    // with one ("-5"): only -h is an option here, other such words stay positional. Positionals go
    // after "--", so the options are picked out first, each with its value.
    QStringList volby{QStringLiteral("tobrin-cli")};
    QStringList pozicne;
    QString bez_hodnoty;       // the last word, an option that needs a value
    QString s_nadbytocnou;     // "--stiahnut=1": a value for an option that takes none
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--")) {
            // After the user's own "--" every word is positional, even "-h" or "--filter".
            pozicne += args.mid(i + 1);
            break;
        }
        if (a == QLatin1String("-h")) {
            volby << a;
        } else if (a.startsWith(QLatin1String("--"))) {
            volby << a;
            const qsizetype rovna_sa = a.indexOf(QLatin1Char('='));
            // For "--filter=X" the sign is at index 8, so six characters from index 2 give
            // "filter". Without a sign, length -1 takes the rest of the word.
            const QString meno = a.mid(2, rovna_sa < 0 ? -1 : rovna_sa - 2);
            if (!s_hodnotou_.contains(meno)) {
                if (rovna_sa >= 0 && s_nadbytocnou.isEmpty()) s_nadbytocnou = a.left(rovna_sa);
            } else if (rovna_sa < 0) {
                // Last, it would take the "--" below for its value.
                if (i + 1 < args.size()) volby << args.at(++i);
                else bez_hodnoty = volby.takeLast();
            }
        } else {
            pozicne << a;
        }
    }
    volby << QStringLiteral("--") << pozicne;
    const bool ok = parser_.parse(volby);
    // Unknown names are reported first, so an undeclared "--foo=1" is called unknown and not an
    // option given a needless value.
    if (const QStringList nezname = parser_.unknownOptionNames(); !nezname.isEmpty())
        return QStringLiteral("Neznáma voľba: --%1").arg(nezname.first());
    // Tested before `ok`, because the option was taken out of the list and the parse may have
    // succeeded without it.
    if (!bez_hodnoty.isEmpty()) return chyba_hodnoty.arg(bez_hodnoty);
    if (ok) return {};
    if (!s_nadbytocnou.isEmpty()) return QStringLiteral("Voľba %1 sa zadáva bez hodnoty.").arg(s_nadbytocnou);
    return parser_.errorText();
}

bool ParserPrikazu::ziada_napovedu() const {
    return parser_.isSet(QStringLiteral("help"));
}

QString ParserPrikazu::riadok_pouzitia() const {
    return QStringLiteral("Použitie: tobrin-cli ") + pouzitie_;
}

QString ParserPrikazu::napoveda() const {
    // Qt's first line names the program's path, not the command, and its headings come from Qt's
    // own catalogue, which has no Slovak for them.
    QStringList riadky = parser_.helpText().split(QLatin1Char('\n'));
    riadky[0] = riadok_pouzitia();
    // The headings are compared with Qt's own translation of them, so they are found whichever
    // catalogue is loaded.
    for (QString& r : riadky) {
        if (r == QCoreApplication::translate("QCommandLineParser", "Options:")) r = QStringLiteral("Voľby:");
        else if (r == QCoreApplication::translate("QCommandLineParser", "Arguments:")) r = QStringLiteral("Argumenty:");
    }
    return riadky.join(QLatin1Char('\n'));
}

std::optional<int> nacitaj_argumenty_piesne(ParserPrikazu& p, const QStringList& args, ArgumentyPiesne& a) {
    p.pridaj_volbu(QStringLiteral("priecinok"), QStringLiteral("hlavný priečinok piesní"), QStringLiteral("DIR"));
    p.pridaj_volbu(QStringLiteral("filter"),
                   QStringLiteral("filter zoznamu piesní (Večeradlo alebo Mládež): hľadá sa najprv v rovnomennom "
                                  "podpriečinku"),
                   QStringLiteral("NAZOV"));
    const QString e = p.parsuj(args, QStringLiteral("Voľba %1 potrebuje hodnotu."));
    // Asked before the error is looked at, so "-h" beside a wrong option still prints the help and
    // returns 0. It has to follow parsuj, which fills the parser.
    if (p.ziada_napovedu()) {
        vypis(p.napoveda());
        return 0;
    }
    if (!e.isEmpty()) {
        chyba(e + QLatin1Char('\n'));
        return 2;
    }
    const QStringList pozicne = p.pozicne();
    if (pozicne.size() > 1) {
        chyba(QStringLiteral("Nadbytočný argument: %1\n").arg(pozicne.at(1)));
        return 2;
    }
    // The folder is written as an option but is required, so leaving it out gives the usage line
    // just as a missing text does.
    if (pozicne.isEmpty() || !p.ma(QStringLiteral("priecinok"))) {
        chyba(p.riadok_pouzitia() + QLatin1Char('\n'));
        return 2;
    }
    a.text = pozicne.first();
    a.priecinok = p.hodnota(QStringLiteral("priecinok"));
    // Without --filter this is an empty string. `a` is filled only on this path, so callers may
    // read it only after nullopt.
    a.filter = p.hodnota(QStringLiteral("filter"));
    return std::nullopt;
}

const std::vector<Prikaz>& prikazy() {
    // Built at the first call and kept until the program ends, so references to the entries stay
    // valid. The order here is the order of the list in main's usage text.
    static const std::vector<Prikaz> zoznam = {
        {QStringLiteral("kalendar"), QStringLiteral("kalendar OD [DO]"),
         QStringLiteral("liturgický kalendár pre dni OD až DO (RRRR-MM-DD), jeden JSON objekt na riadok"),
         prikaz_kalendar},
        {QStringLiteral("hladaj"), QStringLiteral("hladaj TEXT --priecinok DIR [--filter NAZOV]"),
         QStringLiteral("nájde súbor piesne tak ako pole čísla piesne"), prikaz_hladaj},
        {QStringLiteral("strofy"), QStringLiteral("strofy MENO --priecinok DIR [--filter NAZOV]"),
         QStringLiteral("načíta pieseň a vypíše jej strofy ako JSON"), prikaz_strofy},
        {QStringLiteral("citania"), QStringLiteral("citania RRRR-MM-DD --vystup SUBOR [--zdroj URL] [--pre-projekciu]"),
         QStringLiteral("stiahne čítania dňa do súboru"), prikaz_citania},
        {QStringLiteral("vespery"), QStringLiteral("vespery RRRR-MM-DD --vystup SUBOR [--zdroj URL]"),
         QStringLiteral("stiahne vešpery dňa do súboru"), prikaz_vespery},
        {QStringLiteral("refreny"), QStringLiteral("refreny KOLEKCIA ROK --priecinok DIR [--zdroj BASE_URL] [--pauza SEKUNDY]"),
         QStringLiteral("stiahne ročnú zbierku refrénov žalmov; KOLEKCIA: mesacne, adventne, vianocne, "
                        "postne-velkonocne, turice, cezrocne-tyzdne, cezrocne-sviatky"),
         prikaz_refreny},
        {QStringLiteral("priprava"),
         QStringLiteral("priprava RRRR-MM-DD --priecinok DIR [--stiahnut] [--zdroj URL] [--verzia A|B]"),
         QStringLiteral("plán omše na deň ako JSON (piesne direktória, žalm, čítania, vešpery); návratový kód "
                        "0 = všetko pripravené, 1 = niečo chýba, 2 = chybný vstup; --stiahnut stiahne chýbajúce "
                        "čítania a vešpery"),
         prikaz_priprava},
    };
    return zoznam;
}

}  // namespace tobrin::cli
