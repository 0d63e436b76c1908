/*
 * Writes the start banner and the first log records, and shields callers from failing progress
 * callbacks. At start the banner goes first and the ordinary records follow even if it failed. The
 * folder paths come from the Cesty passed in; nothing is kept here between calls.
 */
#include "foundation/diagnostics.h"

#include "foundation/log.h"
#include "foundation/paths.h"
#include "foundation/sites.h"
#include "foundation/version.h"

#include <QDateTime>
#include <QDir>
#include <QSysInfo>
#include <QtGlobal>
#include <cstdio>

namespace tobrin {

namespace {

// A relative path is resolved against the current working directory, and an empty one becomes that
// directory itself.
QString abs(const QString& p) {
    return QDir::toNativeSeparators(QDir(p).absolutePath());
}

}  // namespace

void init_diagnostics(const Cesty& c) {
    if (!diagnostika_zapnuta()) return;
    const QString ciara(40, QLatin1Char('='));
    QStringList r;
    // The empty first entry leaves a blank line ahead of the banner.
    r << QString() << ciara;
    r << QStringLiteral("Štart Tobrin v") + QString::fromLatin1(TOBRIN_VERSION) + QStringLiteral(" | ") +
             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    r << QStringLiteral("Kalendár: ") + QString::fromLatin1(KALENDAR_KRAJINA) + QStringLiteral(" | Zdroje: ") +
             kalendar_zdroje();
    r << QStringLiteral("OS: ") + QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion() +
             QLatin1Char(' ') + QSysInfo::prettyProductName();
    r << QStringLiteral("Architektúra: ") + QSysInfo::currentCpuArchitecture();
    r << QStringLiteral("Qt: ") + QString::fromLatin1(qVersion()) + QStringLiteral(" | C++: ") +
             QString::number(__cplusplus);
    r << QStringLiteral("Režim: ") + (c.IS_FROZEN ? QStringLiteral("EXE") : QStringLiteral("Script"));
    r << QStringLiteral("Base Dir: ") + abs(c.BASE_DIR);
    r << QStringLiteral("Config: ") + abs(c.CONFIG_DIR);
    if (c.CONFIG_DIR_FALLBACK_INFO) r << QStringLiteral("Config fallback: ") + *c.CONFIG_DIR_FALLBACK_INFO;
    r << QStringLiteral("Songs Dir: ") + abs(c.DEFAULT_SONG_FOLDER);
    if (c.SONG_FOLDER_FALLBACK_INFO) r << QStringLiteral("Songs fallback: ") + *c.SONG_FOLDER_FALLBACK_INFO;
    r << ciara;
    // The banner is collected in full and handed over in one call, so an exception while it is
    // being built leaves no partial banner.
    zapis_surove_riadky(r);
}

void spustit_startovaciu_diagnostiku(const Cesty& c, const QStringList& obdobia_direktoria) {
    // Errors go to stderr because the log itself may be what failed. They are swallowed, so a
    // failed banner does not stop the start.
    try {
        init_diagnostics(c);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[INIT LOG ERROR] %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "[INIT LOG ERROR] neznáma chyba\n");
    }
    log_info(QStringLiteral("Spúšťam aplikáciu..."));
    log_debug(QStringLiteral("BASE_DIR = ") + c.BASE_DIR);
    log_debug(QStringLiteral("CONFIG_FILE_PATH = ") + c.CONFIG_FILE_PATH);
    log_debug(QStringLiteral("DEFAULT_SONG_FOLDER = ") + c.DEFAULT_SONG_FOLDER);
    log_debug(QStringLiteral("ICONS_DIR = ") + c.ICONS_DIR);
    log_debug(QStringLiteral("APP_ICON = ") + c.APP_ICON);
    QStringList quoted;
    // The names "advent" and "post" come out as ['advent', 'post'], and an empty list as [].
    for (const QString& o : obdobia_direktoria) quoted << QLatin1Char('\'') + o + QLatin1Char('\'');
    log_info(QStringLiteral("DIREKTORIUM_DATA načítané, sekcie: [") + quoted.join(QStringLiteral(", ")) +
             QLatin1Char(']'));
}

void update_progress(const ProgressCallback& progress_callback, const QString& sprava, std::optional<int> aktualny,
                     std::optional<int> spolu) {
    if (!progress_callback) return;
    // A progress report is secondary to the work it describes, so an exception from the callback
    // must not abort the caller.
    try {
        progress_callback(sprava, aktualny, spolu);
    } catch (...) {
        log_exception(QStringLiteral("[LC-KBS] Progress callback zlyhal"));
    }
}

}  // namespace tobrin
