#include "fuzz_support.h"

#include "foundation/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace tobrin::fuzz {

namespace {
QTemporaryDir* g_priecinok = nullptr;
}

void priprav(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir priecinok(QDir::tempPath() + QStringLiteral("/tobrin-fuzz-XXXXXX"));
    if (!priecinok.isValid()) {
        std::fprintf(stderr, "FUZZ: dočasný priečinok sa nepodarilo vytvoriť\n");
        std::exit(1);
    }
    g_priecinok = &priecinok;
    // Failures logged by the code under test go to a private file, not to the user's log.
    nastav_log_subor(priecinok.filePath(QStringLiteral("diagnostika.txt")));
    nastav_diagnostiku(false);
}

QString docasny_priecinok() {
    return g_priecinok->path();
}

}  // namespace tobrin::fuzz
