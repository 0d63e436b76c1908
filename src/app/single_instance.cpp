#include "app/single_instance.h"

#include "foundation/log.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

namespace tobrin {

namespace {
const QByteArray ZIADOST_UKAZ = QByteArrayLiteral("ukaz\n");
constexpr int ZDRZANIE_UPRATANIA_MS = 1000;

// Sockets of copies killed with other settings folders stay in the temporary folder (and
// Qt's half-made socket folders of a kill during listen()); nobody answers on them.
void odstran_mrtve_sokety(const QString& vlastny) {
    static const QRegularExpression soket(QStringLiteral("^tobrin-[0-9a-f]{16}$"));
    static const QRegularExpression rozrobeny(QStringLiteral("^tobrin-[0-9a-f]{16}\\.\\w{6}$"));
    const QDir tmp(QDir::tempPath());
    const QDateTime hranica = QDateTime::currentDateTime().addSecs(-60);
    int odstranene = 0;
    for (const QFileInfo& f : tmp.entryInfoList({QStringLiteral("tobrin-*")}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString meno = f.fileName();
        if (meno == vlastny) continue;
        if (f.isDir() && rozrobeny.match(meno).hasMatch() && f.lastModified() < hranica) {
            if (QDir(f.filePath()).removeRecursively()) ++odstranene;
        } else if (!f.isDir() && soket.match(meno).hasMatch()) {
            QLocalSocket s;
            s.connectToServer(f.filePath());
            if (s.waitForConnected(50)) {
                s.abort();
                continue;
            }
            if (s.error() == QLocalSocket::ConnectionRefusedError && QFile::remove(f.filePath())) ++odstranene;
        }
    }
    if (odstranene > 0) log_info(QStringLiteral("Odstránené opustené sokety predchádzajúcich spustení: %1").arg(odstranene));
}
}  // namespace

QString SingleInstance::nazov_servera(const QString& priecinok) {
    // Socket and pipe names have tight length limits; the folder path does not fit them.
    const QByteArray h = QCryptographicHash::hash(QDir::cleanPath(QDir(priecinok).absolutePath()).toUtf8(),
                                                  QCryptographicHash::Sha1);
    return QStringLiteral("tobrin-") + QString::fromLatin1(h.toHex().left(16));
}

SingleInstance::SingleInstance(const QString& priecinok, int cakanie_ms)
    : nazov_(nazov_servera(priecinok)),
      cakanie_ms_(cakanie_ms),
      zamok_(QDir(priecinok).filePath(QStringLiteral("tobrin.lock"))) {
    // The lock is held for the whole run; only a dead owner makes it stale, never its age.
    zamok_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
    zamok_.unlock();
}

bool SingleInstance::posli_ziadost(int cakat_ms) {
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

// A lock file without its owner's process id is what a copy killed between creating and
// writing it leaves (or a power cut). Qt never calls it stale, so it would keep every later
// start out; once nobody answered on the socket it is removed, which the system refuses
// while a living owner still holds it.
bool SingleInstance::zamok_bez_vlastnika() {
    qint64 pid = 0;
    QString host, aplikacia;
    if (zamok_.getLockInfo(&pid, &host, &aplikacia) && pid > 0) return false;
    if (!zamok_.removeStaleLockFile() || !zamok_.tryLock(0)) return false;
    log_info(QStringLiteral("Zámok proti druhému spusteniu bez údajov o vlastníkovi bol odstránený."));
    return true;
}

bool SingleInstance::ziskaj() {
    if (!zamok_.tryLock(0)) {
        if (zamok_.error() != QLockFile::LockFailedError) {
            log_error(QStringLiteral("Zámok proti druhému spusteniu sa nedá použiť, pokračujem bez neho."));
            return true;
        }
        if (posli_ziadost(cakanie_ms_)) {
            log_info(QStringLiteral("Tobrin už beží, jeho okno sa presunie do popredia."));
            return false;
        }
        if (!zamok_bez_vlastnika()) {
            log_error(QStringLiteral("Tobrin už beží, ale neodpovedá; druhá kópia sa nespustí."));
            return false;
        }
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
                    s->readLine(MAX_RIADOK_SPUSTENIA + 1);
                    if (ukaz_) ukaz_();
                }
                // A second start sends one short line; anything longer is not ours.
                if (s->bytesAvailable() > MAX_RIADOK_SPUSTENIA) s->abort();
            });
        }
    });
    if (!server_->listen(nazov_))
        log_error(QStringLiteral("Miestny server pre druhé spustenie sa nespustil: ") + server_->errorString());
    // Off the start path: the window comes first, the sweep a moment later.
    QTimer::singleShot(ZDRZANIE_UPRATANIA_MS, server_.get(), [n = nazov_] { odstran_mrtve_sokety(n); });
    return true;
}

void SingleInstance::pri_dalsom_spusteni(std::function<void()> ukaz) {
    ukaz_ = std::move(ukaz);
}

}  // namespace tobrin
