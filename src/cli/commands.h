#pragma once
// The subcommands of tobrin-cli. Each subsystem adds its entries in commands.cpp.
#include <QCommandLineParser>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tobrin::cli {

struct Prikaz {
    QString meno;      // e.g. "kalendar"
    QString pouzitie;  // e.g. "kalendar OD [DO]"
    QString popis;     // one Slovak line
    std::function<int(const QStringList& args)> spusti;  // returns the exit code
};

const std::vector<Prikaz>& prikazy();

// The options of one subcommand, read by QCommandLineParser. --help and -h are declared here,
// the command declares the rest; its usage line and description come from prikazy().
class ParserPrikazu {
public:
    // `popis` replaces the command's one-line description in its help.
    explicit ParserPrikazu(const QString& meno, const QString& popis = {});
    // An option with a value names it `hodnota` in the help ("DIR").
    void pridaj_volbu(const QString& meno, const QString& popis, const QString& hodnota = {});
    void pridaj_argument(const QString& meno, const QString& popis);
    // Empty when `args` parse; otherwise the Slovak reason: an unknown option, or `chyba_hodnoty`
    // (%1 the option) for an option without its value.
    QString parsuj(const QStringList& args, const QString& chyba_hodnoty = QStringLiteral("Voľbe %1 chýba hodnota."));
    // --help or -h was given: the command prints napoveda() and ends with 0, whatever else came.
    bool ziada_napovedu() const;
    // Usage, description, options and arguments, all in Slovak.
    QString napoveda() const;
    // "Použitie: tobrin-cli " and the command's usage from prikazy().
    QString riadok_pouzitia() const;

    bool ma(const QString& volba) const { return parser_.isSet(volba); }
    QString hodnota(const QString& volba) const { return parser_.value(volba); }
    QStringList pozicne() const { return parser_.positionalArguments(); }

private:
    QString pouzitie_;
    QCommandLineParser parser_;
    QStringList s_hodnotou_;  // options that take a value
};

// Arguments of the song commands: one positional text, --priecinok DIR, optional --filter.
struct ArgumentyPiesne {
    QString text;
    QString priecinok;
    QString filter;
};
// Declares their options on `p` (which has the command's positional argument) and reads `args`
// into `a`. The exit code when the command ends here: 0 after its help, 2 after a Slovak message
// (the usage when something is missing).
std::optional<int> nacitaj_argumenty_piesne(ParserPrikazu& p, const QStringList& args, ArgumentyPiesne& a);

// The day and options of the download commands (citania, vespery); citania adds --pre-projekciu.
struct VolbyDna {
    QDate datum;
    QString vystup;
    QString zdroj;  // normalized; empty: the site's setting
    bool pre_projekciu = false;
};
// Reads them for `meno` into `v`; the exit code when the command ends here, as above.
std::optional<int> nacitaj_volby_dna(const QString& meno, const QStringList& args, VolbyDna& v);

// The day argument of the download commands (RRRR-MM-DD, 1584–9999) into `datum`; the Slovak
// reason when it is not one.
QString nacitaj_datum(const QString& text, QDate& datum);

// One function per subcommand, each in its own cmd_*.cpp.
int prikaz_kalendar(const QStringList& args);
int prikaz_hladaj(const QStringList& args);
int prikaz_strofy(const QStringList& args);
int prikaz_citania(const QStringList& args);
int prikaz_vespery(const QStringList& args);
int prikaz_refreny(const QStringList& args);
int prikaz_priprava(const QStringList& args);

// Writes UTF-8 text to stdout / stderr.
void vypis(const QString& text);
void chyba(const QString& text);

}  // namespace tobrin::cli
