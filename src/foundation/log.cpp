#include "foundation/log.h"

#include "foundation/atomic_write.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <typeinfo>

namespace tobrin {

namespace {

std::atomic<bool> ENABLE_DIAGNOSTICS{true};

// The one logger: a file, its path and the lock that serialises records.
struct Logger {
    std::mutex mutex;
    QString cesta;
    std::unique_ptr<QFile> file;
    bool setup_failed = false;

    bool otvor() {
        if (file) return true;
        if (setup_failed || cesta.isEmpty()) return false;
        QDir().mkpath(QFileInfo(cesta).absolutePath());
        auto f = std::make_unique<QFile>(cesta);
        if (!f->open(QIODevice::WriteOnly | QIODevice::Append)) {
            std::fprintf(stderr, "[LOGGING SETUP ERROR] %s\n", qUtf8Printable(f->errorString()));
            setup_failed = true;
            return false;
        }
        // Records come from every thread under the lock; the file belongs to none of them, so a
        // pool thread that first wrote to it is not kept alive by it after it ends.
        f->moveToThread(nullptr);
        file = std::move(f);
        return true;
    }

    void rotuj() {
        file->close();
        file.reset();
        const QString b3 = cesta + QStringLiteral(".%1").arg(LOG_BACKUP_COUNT);
        if (QFile::exists(b3)) QFile::remove(b3);
        for (int i = LOG_BACKUP_COUNT - 1; i >= 1; --i) {
            const QString zdroj = cesta + QStringLiteral(".%1").arg(i);
            if (QFile::exists(zdroj)) QFile::rename(zdroj, cesta + QStringLiteral(".%1").arg(i + 1));
        }
        QFile::rename(cesta, cesta + QStringLiteral(".1"));
    }

    // The program's threads are joined before it ends. One that the bounded join gave up
    // (stuck in a network call) finds the file closed, and its records go nowhere.
    ~Logger() {
        std::lock_guard lock(mutex);
        file.reset();
        setup_failed = true;
    }

    void zapis(const QByteArray& zaznam) {
        if (!otvor()) return;
        if (file->size() + zaznam.size() >= LOG_MAX_BYTES) {
            rotuj();
            if (!otvor()) return;
        }
        if (file->write(zaznam) != zaznam.size()) throw std::runtime_error(file->errorString().toStdString());
        file->flush();
    }
};

Logger& _get_tobrin_logger() {
    static Logger logger;
    return logger;
}

QString normalizuj_uroven(const QString& level) {
    const QString u = level.toUpper();
    if (u == QLatin1String("DEBUG") || u == QLatin1String("INFO") || u == QLatin1String("ERROR")) return u;
    return QStringLiteral("INFO");
}

}  // namespace

namespace {

// The kind of a failure in the operator's words; the message itself says what happened.
QString druh_vynimky(const std::exception& e) {
    if (dynamic_cast<const ZapisChyba*>(&e)) return QStringLiteral("chyba zápisu");
    if (dynamic_cast<const std::bad_alloc*>(&e)) return QStringLiteral("nedostatok pamäte");
    if (dynamic_cast<const std::out_of_range*>(&e)) return QStringLiteral("hodnota mimo rozsahu");
    if (dynamic_cast<const std::invalid_argument*>(&e)) return QStringLiteral("neplatná hodnota");
    if (dynamic_cast<const std::system_error*>(&e)) return QStringLiteral("systémová chyba");
    if (dynamic_cast<const std::runtime_error*>(&e)) return QStringLiteral("chyba behu");
    if (dynamic_cast<const std::logic_error*>(&e)) return QStringLiteral("chyba programu");
    return QStringLiteral("chyba");
}

}  // namespace

QString popis_vynimky(const std::exception_ptr& exc) {
    if (!exc) return {};
    try {
        std::rethrow_exception(exc);
    } catch (const std::exception& e) {
        return druh_vynimky(e) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("neznáma výnimka: (bez správy)");
    }
}

bool diagnostika_zapnuta() {
    return ENABLE_DIAGNOSTICS.load();
}

void nastav_log_subor(const QString& cesta) {
    Logger& l = _get_tobrin_logger();
    std::lock_guard lock(l.mutex);
    if (l.file) l.file->close();
    l.file.reset();
    l.setup_failed = false;
    l.cesta = cesta;
}

QString log_subor() {
    Logger& l = _get_tobrin_logger();
    std::lock_guard lock(l.mutex);
    return l.cesta;
}

void _log(const QString& level, const QString& message, const std::exception_ptr& exc) {
    if (!ENABLE_DIAGNOSTICS.load()) return;
    try {
        QString riadok = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                         QStringLiteral(" [") + normalizuj_uroven(level) + QStringLiteral("] ") + message;
        if (exc) riadok += QStringLiteral("\nTraceback:\n") + popis_vynimky(exc);
        riadok += QLatin1Char('\n');
        Logger& l = _get_tobrin_logger();
        std::lock_guard lock(l.mutex);
        l.zapis(riadok.toUtf8());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[LOGGING ERROR] %s | %s\n", qUtf8Printable(message), e.what());
    } catch (...) {
        std::fprintf(stderr, "[LOGGING ERROR] %s | neznáma chyba\n", qUtf8Printable(message));
    }
}

void log_info(const QString& message) {
    _log(QStringLiteral("INFO"), message);
}

void log_debug(const QString& message) {
    _log(QStringLiteral("DEBUG"), message);
}

void log_error(const QString& message) {
    _log(QStringLiteral("ERROR"), message);
}

void log_exception(const QString& context, const std::exception_ptr& exc) {
    _log(QStringLiteral("ERROR"), context, exc);
}

void nastav_diagnostiku(bool povolena) {
    const bool bolo = ENABLE_DIAGNOSTICS.load();
    if (!bolo && povolena) {
        ENABLE_DIAGNOSTICS.store(true);
        log_info(QStringLiteral("Diagnostika zapnutá v nastaveniach."));
    } else if (bolo && !povolena) {
        log_info(QStringLiteral("Diagnostika vypnutá v nastaveniach."));
        ENABLE_DIAGNOSTICS.store(false);
    } else {
        ENABLE_DIAGNOSTICS.store(povolena);
    }
}

void _zapis_surove_riadky(const QStringList& riadky) {
    Logger& l = _get_tobrin_logger();
    std::lock_guard lock(l.mutex);
    if (!l.otvor()) throw std::runtime_error("log súbor nie je otvorený");
    const QByteArray data = (riadky.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (l.file->write(data) != data.size()) throw std::runtime_error(l.file->errorString().toStdString());
    l.file->flush();
}

}  // namespace tobrin
