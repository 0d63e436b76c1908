#include "cli/commands.h"

namespace tobrin::cli {

int prikaz_citania(const QStringList&) {
    chyba(QStringLiteral("Príkaz citania zatiaľ nie je k dispozícii.\n"));
    return 2;
}

}  // namespace tobrin::cli
