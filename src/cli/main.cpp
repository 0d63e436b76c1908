// tobrin-cli: runs Tobrin's calendar, lookups and downloads without a window.
#include "cli/commands.h"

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
    QStringList args = QCoreApplication::arguments().mid(1);
    const auto& prikazy = tobrin::cli::prikazy();

    QString zoznam;
    for (const auto& p : prikazy) zoznam += QStringLiteral("  %1\n      %2\n").arg(p.pouzitie, p.popis);
    const QString usage = QString::fromUtf8(USAGE).arg(zoznam);

    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        std::fputs(usage.toUtf8().constData(), args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const QString meno = args.takeFirst();
    for (const auto& p : prikazy) {
        if (p.meno == meno) return p.spusti(args);
    }
    std::fprintf(stderr, "Neznámy príkaz: %s\n\n%s", qUtf8Printable(meno), usage.toUtf8().constData());
    return 2;
}
