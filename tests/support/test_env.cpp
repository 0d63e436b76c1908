#include "support/test_env.h"

#include <QDir>
#include <QFile>

namespace tobrin::test {

QString fixture(const QString& r) {
    return QDir(QStringLiteral(TOBRIN_TEST_FIXTURES)).filePath(r);
}

QByteArray precitaj(const QString& cesta) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString binarka(const QString& meno) {
    return QDir(QStringLiteral(TOBRIN_BINARY_DIR)).filePath(meno);
}

}  // namespace tobrin::test
