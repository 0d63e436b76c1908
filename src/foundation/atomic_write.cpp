/*
 * Replaces a file as a whole: the bytes go to a hidden temporary file in the target's own folder,
 * are forced to disk, and a rename then puts them under the final name. Text writes are first
 * encoded and checked for size, then take the same byte path. The temporary name carries the
 * writer's process id, which the cleanup reads back to tell a leftover from a save in progress, so
 * the name builder and the name pattern have to change together. The only state shared between
 * calls is the hook pointer.
 */
#include "foundation/atomic_write.h"

#include "foundation/log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringEncoder>

#include <atomic>
#include <filesystem>

#ifdef Q_OS_WIN
#include <io.h>
#define NOMINMAX
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tobrin {

namespace {

std::atomic<AtomicWriteHook> g_hook{nullptr};

QByteArray zakoduj(const QString& text, const QString& encoding) {
    QString t = text;
#ifdef Q_OS_WIN
    // Existing CRLF pairs are folded to LF first; otherwise the next step would turn "a\r\n" into
    // "a\r\r\n".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
#endif
    const QString enc = encoding.trimmed().toLower();
    if (enc == QLatin1String("cp1250") || enc == QLatin1String("windows-1250")) {
        // Qt's encoder may not know Windows-1250 everywhere; encode through our own check.
        QStringEncoder encoder("windows-1250", QStringConverter::Flag::Stateless);
        if (!encoder.isValid()) throw ZapisChyba("kódovanie windows-1250 nie je dostupné");
        // encode() returns a lazy proxy and the conversion runs when it is assigned to a
        // QByteArray. With auto here, hasError() would be asked before anything was encoded.
        QByteArray out = encoder.encode(t);
        if (encoder.hasError()) throw ZapisChyba("text obsahuje znaky, ktoré kódovanie windows-1250 nevie zapísať");
        return out;
    }
    if (enc != QLatin1String("utf-8") && enc != QLatin1String("utf8"))
        throw ZapisChyba(("nepodporované kódovanie: " + encoding).toStdString());
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArray out = encoder.encode(t);
    if (encoder.hasError()) throw ZapisChyba("text obsahuje znaky, ktoré kódovanie utf-8 nevie zapísať");
    return out;
}

bool fsync_handle(int fd) {
#ifdef Q_OS_WIN
    return _commit(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

// Gives the new file the permission bits of the file it replaces. Qt's permission flags
// mix in what the current user may do, so on Unix the bits are copied as they are.
bool prenes_prava(QFile& novy, const QString& povodny) {
#ifdef Q_OS_WIN
    return novy.setPermissions(QFile::permissions(povodny));
#else
    struct stat st {};
    if (::stat(QFile::encodeName(povodny).constData(), &st) != 0) return false;
    // The mask drops the file type bits and keeps the permission, setuid, setgid and sticky bits:
    // 0100640 becomes 0640.
    return ::fchmod(novy.handle(), st.st_mode & 07777) == 0;
#endif
}

qint64 vlastne_pid() {
    return QCoreApplication::applicationPid();
}

bool proces_bezi(qint64 pid) {
    if (pid <= 0) return false;
    if (pid == vlastne_pid()) return true;
#ifdef Q_OS_WIN
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    // Being denied access still proves that the process exists, so it counts as running.
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
    const bool bezi = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return bezi;
#else
    // The name pattern admits ten digits, more than a 32-bit pid_t holds. Without this check
    // 4294967295 would be cast to -1, and kill() would then address every process it may signal
    // instead of one.
    if (pid > INT32_MAX) return false;
    // Signal 0 delivers nothing and only checks that the process exists; EPERM means it does, but
    // belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

QString nahodna_cast() {
    static const char ZNAKY[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s = QString::number(vlastne_pid()) + QLatin1Char('-');
    for (int i = 0; i < 6; ++i) s += QLatin1Char(ZNAKY[QRandomGenerator::global()->bounded(62)]);
    return s;
}

}  // namespace

void nastav_atomic_write_hook(AtomicWriteHook hook) {
    g_hook.store(hook);
}

void zapis_bajty_atomicky(const QString& cesta, const QByteArray& data) {
    const QFileInfo cielova(cesta);
    const QString priecinok = cielova.absolutePath();
    if (!QDir().mkpath(priecinok)) throw ZapisChyba(("nepodarilo sa vytvoriť priečinok " + priecinok).toStdString());

    // NewOnly creates with the default mode (0666 minus the umask), unlike QTemporaryFile's 0600.
    QFile tmp;
    // Only a name collision is worth another round, with a fresh random part. If the open failed
    // and no file of that name exists, the cause lies elsewhere and the loop gives up at once;
    // collisions end it after 21 attempts.
    for (int pokus = 0;; ++pokus) {
        tmp.setFileName(QDir(priecinok).filePath(QLatin1Char('.') + cielova.fileName() + QLatin1Char('.') +
                                                 nahodna_cast() + QStringLiteral(".tmp")));
        if (tmp.open(QIODevice::WriteOnly | QIODevice::NewOnly)) break;
        if (tmp.error() == QFileDevice::PermissionsError)
            throw PristupZamietnutyChyba(("prístup zamietnutý: " + tmp.errorString()).toStdString());
        if (pokus >= 20 || !tmp.exists())
            throw ZapisChyba(("nepodarilo sa vytvoriť dočasný súbor: " + tmp.errorString()).toStdString());
    }
    const QString docasny = tmp.fileName();
    try {
        if (cielova.exists()) {
            // The replaced file keeps its access rights (a shared song folder stays readable).
            if (!prenes_prava(tmp, cielova.absoluteFilePath())) throw ZapisChyba("nepodarilo sa nastaviť práva dočasného súboru");
        }
        if (tmp.write(data) != data.size()) throw ZapisChyba(("zápis zlyhal: " + tmp.errorString()).toStdString());
        // flush() hands Qt's buffer to the system and fsync then forces it to disk, so the order
        // matters: fsync alone would miss bytes still held by QFile. Both precede the rename, so
        // that a power loss does not leave the final name on incomplete data.
        if (!tmp.flush()) throw ZapisChyba(("flush zlyhal: " + tmp.errorString()).toStdString());
        if (!fsync_handle(tmp.handle())) throw ZapisChyba("fsync zlyhal");
        // Windows does not rename a file that is still held open this way, so the handle is closed
        // first.
        tmp.close();
        if (auto hook = g_hook.load()) hook(docasny);
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(docasny.toStdU16String()),
                                std::filesystem::path(cielova.absoluteFilePath().toStdU16String()), ec);
        if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
            throw PristupZamietnutyChyba("premenovanie zamietnuté: " + ec.message());
        if (ec) throw ZapisChyba("premenovanie zlyhalo: " + ec.message());
    } catch (...) {
        // Reached from any failure after the temporary file was created, including a throwing
        // hook, so the file may still be open. The target is untouched at this point, because the
        // rename is the last step that can fail.
        tmp.close();
        if (QFile::exists(docasny) && !QFile::remove(docasny))
            log_error(QStringLiteral("_zapis_text_atomicky: nepodarilo sa odstranit docasny subor ") + docasny);
        throw;
    }
}

void _zapis_text_atomicky(const QString& cesta, const QString& text, const QString& encoding) {
    // Encoding fails before anything touches the disk, and so does a text no reader would take.
    const QByteArray data = zakoduj(text, encoding);
    // The limit applies to encoded bytes, including the CRs added on Windows, and exactly 8388608
    // bytes still pass.
    if (data.size() > MAX_VELKOST_TEXTOVEHO_SUBORU)
        throw PrilisVelkyTextChyba(QStringLiteral("text má %1 MB, viac ako %2 MB, ktoré Tobrin načíta")
                                       .arg(static_cast<double>(data.size()) / (1024 * 1024), 0, 'f', 1)
                                       .arg(MAX_VELKOST_TEXTOVEHO_SUBORU / (1024 * 1024))
                                       .toStdString());
    zapis_bajty_atomicky(cesta, data);
}

bool je_docasny_subor_zapisu(const QString& meno, QString* ciel, qint64* pid) {
    // ".<target>.<pid>-<6>.tmp", and the older ".<target>.<6>.tmp" written without the pid.
    static const QRegularExpression VZOR(QStringLiteral("^\\.(.+)\\.(?:(\\d{1,10})-)?([A-Za-z0-9]{6})\\.tmp$"));
    // ".piesen.txt.1234-aB3dE9.tmp" gives the target "piesen.txt" and pid 1234;
    // ".piesen.txt.aB3dE9.tmp" gives the same target and pid 0. The target's own dots are no
    // problem, since the first group takes as much as the fixed ending allows.
    const QRegularExpressionMatch m = VZOR.match(meno);
    if (!m.hasMatch()) return false;
    if (ciel) *ciel = m.captured(1);
    if (pid) *pid = m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong();
    return true;
}

namespace {

QStringList vycisti(const QString& priecinok, const QString* len_ciel, int min_vek_s) {
    QStringList odstranene;
    try {
        const QDir dir(priecinok);
        if (!dir.exists()) return odstranene;
        const QDateTime hranica = QDateTime::currentDateTimeUtc().addSecs(-min_vek_s);
        const QFileInfoList subory = dir.entryInfoList({QStringLiteral(".*.tmp")},
                                                       QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        for (const QFileInfo& fi : subory) {
            QString ciel;
            qint64 pid = 0;
            if (!je_docasny_subor_zapisu(fi.fileName(), &ciel, &pid)) continue;
            if (len_ciel && ciel != *len_ciel) continue;
            const bool stary = fi.lastModified().toUTC() < hranica;
            // Either condition is enough. With a limit of 600 s, a file 30 s old goes if its
            // writer has ended and stays if the writer runs, while one 700 s old goes in both
            // cases. A name without a pid is judged by age alone.
            const bool pisar_skoncil = pid > 0 && !proces_bezi(pid);
            if (!stary && !pisar_skoncil) continue;
            if (QFile::remove(fi.absoluteFilePath())) {
                odstranene << fi.fileName();
                log_info(QStringLiteral("Upratovanie: Odstránený zvyšný dočasný súbor ") + fi.absoluteFilePath());
            } else {
                log_error(QStringLiteral("Upratovanie: Nepodarilo sa odstrániť dočasný súbor ") + fi.absoluteFilePath());
            }
        }
    } catch (...) {
        log_exception(QStringLiteral("vycisti_stare_docasne_subory: chyba pri upratovaní ") + priecinok);
    }
    return odstranene;
}

}  // namespace

QStringList vycisti_stare_docasne_subory(const QString& priecinok, int min_vek_s) {
    return vycisti(priecinok, nullptr, min_vek_s);
}

QStringList vycisti_stare_docasne_subory(const QStringList& priecinky, int min_vek_s) {
    QStringList odstranene;
    for (const QString& p : priecinky) odstranene += vycisti(p, nullptr, min_vek_s);
    return odstranene;
}

QStringList vycisti_stare_docasne_subory_ciela(const QString& cesta, int min_vek_s) {
    const QFileInfo fi(cesta);
    const QString meno = fi.fileName();
    return vycisti(fi.absolutePath(), &meno, min_vek_s);
}

}  // namespace tobrin
