/*
 * Writes diagnostic records to one text file, shared by all threads through a single Logger and
 * its mutex. Plain records go through _log(), which formats them before locking; records caused
 * from outside go through log_info_zo_zdroja(), where povol() first decides whether the source
 * still has room. Both end in Logger::zapis(), which opens the file on demand and rotates it
 * before it would reach its limit. nastav_log_subor() has to come first, because records are
 * dropped silently while the path is empty. Failures inside these two paths go to stderr, so
 * logging never breaks its caller.
 */
#include "foundation/log.h"

#include "foundation/atomic_write.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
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

// Read without the logger's lock, so a switched-off log costs one atomic load and no formatting.
std::atomic<bool> ENABLE_DIAGNOSTICS{true};

// Milliseconds since the first call, independent of the wall clock, so setting the computer's time
// neither stretches nor cuts a rate window.
qint64 systemove_hodiny() {
    static const QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t.elapsed();
}
std::atomic<qint64 (*)()> HODINY_LOGU{&systemove_hodiny};

// How many records of one source went into the log in its current window, and how many not.
struct StavZdroja {
    // Clock reading when the entry was made. The window is fixed, not sliding: it ends
    // LOG_OKNO_ZDROJA_MS later, however many records came meanwhile.
    qint64 od = 0;
    int zapisane = 0;
    int vynechane = 0;
};
// Keeps the table bounded when names keep changing: 64 sources get their own entry and the shared
// one makes 65 at most.
constexpr int MAX_ZDROJOV = 64;  // more sources share one entry

// The one logger: a file, its path and the lock that serialises records.
struct Logger {
    // Guards all fields below. The other methods don't lock, so their callers must hold it; it is
    // not recursive, so calling log_info() and the like with it held would deadlock.
    std::mutex mutex;
    QString cesta;
    std::unique_ptr<QFile> file;
    // Set by a failed open so that not every record tries again; nastav_log_subor() clears it.
    bool setup_failed = false;
    QHash<QString, StavZdroja> zdroje;
    // Start of the window for all sources together; it runs independently of the windows in
    // `zdroje`.
    qint64 spolu_od = 0;
    int spolu_zapisane = 0;

    bool otvor() {
        if (file) return true;
        if (setup_failed || cesta.isEmpty()) return false;
        // The result is not checked: if the folder is missing, the open below fails and reports
        // it.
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

    // Shifts the backups by one: with three of them, .3 is deleted, .2 becomes .3, .1 becomes .2
    // and the current file becomes .1. Needs an open file and leaves `file` null, so the caller
    // must call otvor() again.
    void rotuj() {
        file->close();
        file.reset();
        const QString b3 = cesta + QStringLiteral(".%1").arg(LOG_BACKUP_COUNT);
        if (QFile::exists(b3)) QFile::remove(b3);
        // Counts down because QFile::rename() does not overwrite: each target name has to be
        // vacated first.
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
        try {
            // Last chance to report counts of left-out records whose window is still running; an
            // exception must not leave the destructor.
            zhrn(HODINY_LOGU.load()(), true);
        } catch (...) {
        }
        file.reset();
        setup_failed = true;
    }

    void zapis(const QByteArray& zaznam) {
        if (!otvor()) return;
        // Checked before writing, so a record never brings the file to the limit: 4,999,900 bytes
        // plus a record of 100 already rotates.
        if (file->size() + zaznam.size() >= LOG_MAX_BYTES) {
            rotuj();
            if (!otvor()) return;
        }
        if (file->write(zaznam) != zaznam.size()) throw std::runtime_error(file->errorString().toStdString());
        // Hands each record to the system at once, so a later crash of the program does not lose
        // it in Qt's buffer.
        file->flush();
    }

    // One line for every source whose window passed with records left out (all when `vsetky`).
    void zhrn(qint64 t, bool vsetky) {
        for (auto it = zdroje.begin(); it != zdroje.end();) {
            StavZdroja& z = it.value();
            if (!vsetky && t - z.od < LOG_OKNO_ZDROJA_MS) {
                ++it;
                continue;
            }
            // Sources with nothing left out disappear without a line. The seconds are rounded up,
            // at least 1: 60,001 ms gives 61.
            if (z.vynechane > 0)
                zapis(riadok(QStringLiteral("INFO"),
                             QStringLiteral("%1: ďalších %2 podobných záznamov vynechaných (za %3 s)")
                                 .arg(it.key())
                                 .arg(z.vynechane)
                                 .arg(qMax<qint64>(1, (t - z.od + 999) / 1000))));
            // Erased only after zapis() returned, so a write that throws keeps the count for a
            // later attempt. erase() yields the next entry, hence no ++it here.
            it = zdroje.erase(it);
        }
    }

    // Whether a record of `zdroj` may go into the log now; counts it either way.
    bool povol(const QString& zdroj, qint64 t, bool dolezity) {
        // Ended windows are removed first, so a source whose minute has passed starts below with a
        // new entry and a zero count.
        zhrn(t, false);
        if (t - spolu_od >= LOG_OKNO_ZDROJA_MS) {
            spolu_od = t;
            spolu_zapisane = 0;
        }
        auto it = zdroje.find(zdroj);
        if (it == zdroje.end()) {
            const QString kluc = zdroje.size() < MAX_ZDROJOV ? zdroj : QStringLiteral("ďalšie zdroje");
            it = zdroje.find(kluc);
            if (it == zdroje.end()) it = zdroje.insert(kluc, StavZdroja{t, 0, 0});
        }
        // With limits of 10 and 60, a source's eleventh record in its window is refused, and so is
        // the 61st of all sources unless it is `dolezity`. Important records still count towards
        // the common total.
        if (it->zapisane >= LOG_LIMIT_ZDROJA || (!dolezity && spolu_zapisane >= LOG_LIMIT_ZDROJOV_SPOLU)) {
            ++it->vynechane;
            return false;
        }
        ++it->zapisane;
        ++spolu_zapisane;
        return true;
    }

    // Uses no logger state, so it can run without the lock.
    static QByteArray riadok(const QString& uroven, const QString& message, const std::exception_ptr& exc = nullptr);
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
    // Derived types must be asked before their bases: out_of_range and invalid_argument are
    // logic_errors and system_error is a runtime_error, so the general names would otherwise hide
    // the specific ones.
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

// An exception_ptr does not reveal its type, so the failure is thrown again and caught here. A
// null pointer gives an empty text.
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

// Only remembers the path; the next record opens the file. Clearing setup_failed gives the new
// path its own attempt.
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

namespace {

// Lengths are UTF-16 units: a text of 5000 keeps its first 4000, or 3999 if the cut would split a
// surrogate pair, and the added note names 5000.
QString skrat(const QString& text) {
    if (text.size() <= LOG_MAX_ZNAKOV_ZAZNAMU) return text;
    qsizetype n = LOG_MAX_ZNAKOV_ZAZNAMU;
    if (text.at(n - 1).isHighSurrogate()) --n;  // never half a character
    return text.left(n) + QStringLiteral(" … (skrátené, spolu %1 znakov)").arg(text.size());
}

}  // namespace

QByteArray Logger::riadok(const QString& uroven, const QString& message, const std::exception_ptr& exc) {
    QString r = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" [") +
                uroven + QStringLiteral("] ") + skrat(message);
    // Cut separately from the message, so a long message cannot push out the cause.
    if (exc) r += QStringLiteral("\nTraceback:\n") + skrat(popis_vynimky(exc));
    r += QLatin1Char('\n');
    return r.toUtf8();
}

void nastav_hodiny_logu(qint64 (*hodiny)()) {
    Logger& l = _get_tobrin_logger();
    std::lock_guard lock(l.mutex);
    HODINY_LOGU.store(hodiny ? hodiny : &systemove_hodiny);
    // Readings of two clocks cannot be compared, so the counts start afresh; left-out records not
    // yet summed up are forgotten.
    l.zdroje.clear();
    l.spolu_od = 0;
    l.spolu_zapisane = 0;
}

void log_info_zo_zdroja(const QString& zdroj, const QString& message, bool dolezity) {
    if (!ENABLE_DIAGNOSTICS.load()) return;
    try {
        Logger& l = _get_tobrin_logger();
        std::lock_guard lock(l.mutex);
        // Decision and write happen under one lock, and the text is built only for a record that
        // is let through.
        if (l.povol(zdroj, HODINY_LOGU.load()(), dolezity))
            l.zapis(Logger::riadok(QStringLiteral("INFO"), zdroj + QStringLiteral(": ") + message));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[LOGGING ERROR] %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "[LOGGING ERROR] neznáma chyba\n");
    }
}

void _log(const QString& level, const QString& message, const std::exception_ptr& exc) {
    if (!ENABLE_DIAGNOSTICS.load()) return;
    try {
        const QByteArray riadok = Logger::riadok(normalizuj_uroven(level), message, exc);
        Logger& l = _get_tobrin_logger();
        std::lock_guard lock(l.mutex);
        // Plain records also report ended windows; otherwise the summary of a source that fell
        // silent would wait for the next outside record. They count towards no limit themselves.
        l.zhrn(HODINY_LOGU.load()(), false);
        l.zapis(riadok);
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

// Called in a catch block without `exc`, it takes the exception being handled; outside one the
// pointer is null and the record has no Traceback part.
void log_exception(const QString& context, const std::exception_ptr& exc) {
    _log(QStringLiteral("ERROR"), context, exc);
}

// The order differs on purpose: switching on stores the flag before logging, switching off logs
// before storing, since _log() drops whatever arrives while the flag is false.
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

// Ignores ENABLE_DIAGNOSTICS, and the caller must handle the exceptions. An empty list still
// writes one line break.
void zapis_surove_riadky(const QStringList& riadky) {
    Logger& l = _get_tobrin_logger();
    std::lock_guard lock(l.mutex);
    if (!l.otvor()) throw std::runtime_error("log súbor nie je otvorený");
    const QByteArray data = (riadky.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (l.file->write(data) != data.size()) throw std::runtime_error(l.file->errorString().toStdString());
    l.file->flush();
}

}  // namespace tobrin
