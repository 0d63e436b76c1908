#include "app/single_instance.h"

#include "foundation/log.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QThread>

namespace tobrin {

namespace {
const QByteArray ZIADOST_UKAZ = QByteArrayLiteral("ukaz\n");
}

QString JedinaInstancia::nazov_servera(const QString& priecinok) {
    // Socket and pipe names have tight length limits; the folder path does not fit them.
    const QByteArray h = QCryptographicHash::hash(QDir::cleanPath(QDir(priecinok).absolutePath()).toUtf8(),
                                                  QCryptographicHash::Sha1);
    return QStringLiteral("tobrin-") + QString::fromLatin1(h.toHex().left(16));
}

JedinaInstancia::JedinaInstancia(const QString& priecinok)
    : nazov_(nazov_servera(priecinok)), zamok_(QDir(priecinok).filePath(QStringLiteral("tobrin.lock"))) {
    // The lock is held for the whole run; only a dead owner makes it stale, never its age.
    zamok_.setStaleLockTime(0);
}

JedinaInstancia::~JedinaInstancia() {
    if (server_) server_->close();
    zamok_.unlock();
}

bool JedinaInstancia::posli_ziadost(int cakat_ms) {
    QDeadlineTimer koniec(cakat_ms);
    do {
        QLocalSocket s;
        s.connectToServer(nazov_);
        if (s.waitForConnected(500)) {
            s.write(ZIADOST_UKAZ);
            const bool ok = s.waitForBytesWritten(1000);
            s.disconnectFromServer();
            if (s.state() != QLocalSocket::UnconnectedState) s.waitForDisconnected(500);
            if (ok) return true;
        }
        // The running copy may still be starting and not listening yet.
        QThread::msleep(100);
    } while (!koniec.hasExpired());
    return false;
}

bool JedinaInstancia::ziskaj() {
    if (!zamok_.tryLock(0)) {
        if (zamok_.error() == QLockFile::LockFailedError) {
            if (posli_ziadost(5000))
                log_info(QStringLiteral("Tobrin už beží, jeho okno sa presunie do popredia."));
            else
                log_error(QStringLiteral("Tobrin už beží, ale neodpovedá; druhá kópia sa nespustí."));
            return false;
        }
        log_error(QStringLiteral("Zámok proti druhému spusteniu sa nedá použiť, pokračujem bez neho."));
        return true;
    }
    // A socket left behind by a killed copy would make listen() fail.
    QLocalServer::removeServer(nazov_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] {
                while (s->canReadLine()) {
                    s->readLine();
                    if (ukaz_) ukaz_();
                }
            });
        }
    });
    if (!server_->listen(nazov_))
        log_error(QStringLiteral("Miestny server pre druhé spustenie sa nespustil: ") + server_->errorString());
    return true;
}

void JedinaInstancia::pri_dalsom_spusteni(std::function<void()> ukaz) {
    ukaz_ = std::move(ukaz);
}

}  // namespace tobrin
