#include "foundation/atomic_write.h"

#include "foundation/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <atomic>
#include <filesystem>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tobrin {

namespace {

std::atomic<AtomicWriteHook> g_hook{nullptr};

QByteArray zakoduj(const QString& text, const QString& encoding) {
    QString t = text;
#ifdef Q_OS_WIN
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
#endif
    const QString enc = encoding.trimmed().toLower();
    if (enc == QLatin1String("cp1250") || enc == QLatin1String("windows-1250")) {
        // Qt's encoder may not know Windows-1250 everywhere; encode through our own check.
        QStringEncoder encoder("windows-1250", QStringConverter::Flag::Stateless);
        if (!encoder.isValid()) throw ZapisChyba("kódovanie windows-1250 nie je dostupné");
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

}  // namespace

void nastav_atomic_write_hook(AtomicWriteHook hook) {
    g_hook.store(hook);
}

void _zapis_bajty_atomicky(const QString& cesta, const QByteArray& data) {
    const QFileInfo cielova(cesta);
    const QString priecinok = cielova.absolutePath();
    if (!QDir().mkpath(priecinok)) throw ZapisChyba(("nepodarilo sa vytvoriť priečinok " + priecinok).toStdString());

    QTemporaryFile tmp(QDir(priecinok).filePath(QStringLiteral(".") + cielova.fileName() +
                                                QStringLiteral(".XXXXXX.tmp")));
    tmp.setAutoRemove(false);
    if (!tmp.open()) throw ZapisChyba(("nepodarilo sa vytvoriť dočasný súbor: " + tmp.errorString()).toStdString());
    const QString docasny = tmp.fileName();
    try {
        if (tmp.write(data) != data.size()) throw ZapisChyba(("zápis zlyhal: " + tmp.errorString()).toStdString());
        if (!tmp.flush()) throw ZapisChyba(("flush zlyhal: " + tmp.errorString()).toStdString());
        if (!fsync_handle(tmp.handle())) throw ZapisChyba("fsync zlyhal");
        tmp.close();
        if (auto hook = g_hook.load()) hook(docasny);
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(docasny.toStdU16String()),
                                std::filesystem::path(cielova.absoluteFilePath().toStdU16String()), ec);
        if (ec) throw ZapisChyba("premenovanie zlyhalo: " + ec.message());
    } catch (...) {
        tmp.close();
        if (QFile::exists(docasny) && !QFile::remove(docasny))
            log_error(QStringLiteral("_zapis_text_atomicky: nepodarilo sa odstranit docasny subor ") + docasny);
        throw;
    }
}

void _zapis_text_atomicky(const QString& cesta, const QString& text, const QString& encoding) {
    // Encoding fails before anything touches the disk.
    _zapis_bajty_atomicky(cesta, zakoduj(text, encoding));
}

}  // namespace tobrin
