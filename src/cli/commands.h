#pragma once
// The subcommands of tobrin-cli. Each subsystem adds its entries in commands.cpp.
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

// Arguments of the song commands: one positional text, --priecinok DIR, optional --filter.
// Prints a Slovak message (with `pouzitie` when something is missing) and returns nothing
// on bad input.
struct ArgumentyPiesne {
    QString text;
    QString priecinok;
    QString filter;
};
std::optional<ArgumentyPiesne> nacitaj_argumenty_piesne(const QStringList& args, const QString& pouzitie);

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
