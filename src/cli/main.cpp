// tobrin-cli: runs Tobrin's calendar, lookups and downloads without a window.
#include "cli/commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

const char* USAGE =
    "Použitie: tobrin-cli PRÍKAZ [VOĽBY]\n"
    "\n"
    "Tobrin bez okna: liturgický kalendár, vyhľadanie piesní a sťahovanie textov.\n"
    "\n"
    "Príkazy:\n"
    "%1"
    "\n"
    "  --help              zobrazí túto nápovedu\n";

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto& prikazy = tobrin::cli::prikazy();

    QString zoznam;
    for (const auto& p : prikazy) zoznam += QStringLiteral("  %1\n      %2\n").arg(p.pouzitie, p.popis);
    const QString usage = QString::fromUtf8(USAGE).arg(zoznam);

    // Everything from the command on is the command's own: its options are read by its parser.
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption pomoc({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("zobrazí túto nápovedu"));
    parser.addOption(pomoc);
    parser.addPositionalArgument(QStringLiteral("PRÍKAZ"), QStringLiteral("jeden z príkazov nižšie"));
    const bool ok = parser.parse(QCoreApplication::arguments());
    if (parser.isSet(pomoc)) {
        std::fputs(usage.toUtf8().constData(), stdout);
        return 0;
    }
    // Any other option stands where the command should be and is reported as an unknown command.
    QStringList args = ok ? parser.positionalArguments() : QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs(usage.toUtf8().constData(), stderr);
        return 2;
    }
    const QString meno = args.takeFirst();
    for (const auto& p : prikazy) {
        if (p.meno == meno) return p.spusti(args);
    }
    std::fprintf(stderr, "Neznámy príkaz: %s\n\n%s", qUtf8Printable(meno), usage.toUtf8().constData());
    return 2;
}
