#include "cli/commands.h"

namespace tobrin::cli {

int prikaz_strofy(const QStringList&) {
    chyba(QStringLiteral("Príkaz strofy zatiaľ nie je k dispozícii.\n"));
    return 2;
}

}  // namespace tobrin::cli
