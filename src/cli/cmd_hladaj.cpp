#include "cli/commands.h"

namespace tobrin::cli {

int prikaz_hladaj(const QStringList&) {
    chyba(QStringLiteral("Príkaz hladaj zatiaľ nie je k dispozícii.\n"));
    return 2;
}

}  // namespace tobrin::cli
