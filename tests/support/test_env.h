#pragma once
// Shared test helpers.
#include <QMap>
#include <QString>
#include <QStringList>

namespace tobrin::test {

// Folder with small inputs of this repository (tests/fixtures).
QString fixture(const QString& relativna_cesta);
// Reads a whole file (empty when missing).
QByteArray precitaj(const QString& cesta);
// Path of a built binary (build folder root), e.g. "tobrin-cli".
QString binarka(const QString& meno);

// One run of tobrin-cli: exit code (-1 when it did not finish or crashed), stdout, stderr.
struct BehCli {
    int kod = -1;
    QString out;
    QString err;
};
// `env`: variables set on top of this process's environment.
BehCli spusti_cli(const QStringList& args, const QMap<QString, QString>& env = {}, int timeout_ms = 60000);

}  // namespace tobrin::test
