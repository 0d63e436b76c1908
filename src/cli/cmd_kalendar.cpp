#include "cli/commands.h"

namespace tobrin::cli {

int prikaz_kalendar(const QStringList&) {
    chyba(QStringLiteral("Príkaz kalendar zatiaľ nie je k dispozícii.\n"));
    return 2;
}

}  // namespace tobrin::cli
