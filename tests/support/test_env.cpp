/*
 * Locates test inputs and built programs under two folders fixed at compile time, reads files
 * whole, and runs tobrin-cli as a child process.
 */
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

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

BehCli spusti_cli(const QStringList& args, const QMap<QString, QString>& env, int timeout_ms) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (auto it = env.begin(); it != env.end(); ++it) e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    p.start(binarka(QStringLiteral("tobrin-cli")), args);
    // A program that fails to start also ends here. Waiting again after the kill lets the child
    // end before QProcess is destroyed; the empty result keeps the default code -1.
    if (!p.waitForFinished(timeout_ms)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace tobrin::test
