#include "cli/commands.h"

namespace tobrin::cli {

int prikaz_vespery(const QStringList&) {
    chyba(QStringLiteral("Príkaz vespery zatiaľ nie je k dispozícii.\n"));
    return 2;
}

}  // namespace tobrin::cli
