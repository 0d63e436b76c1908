/*
 * Works out the folders and files the program uses, creating the configuration and song folders on
 * the way. vstup_procesu() gathers what depends on the process, vypocitaj_cesty() turns it into a
 * Cesty, and cesty() keeps the one result for the whole process. Folders that cannot be created
 * are replaced through _vytvor_adresar_s_fallbackom(), whose explanation is stored beside the
 * paths.
 */
#include "foundation/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QtGlobal>
#include <mutex>
#include <stdexcept>

namespace tobrin {

namespace {

// mkpath succeeds on an existing folder but not on a file in the way.
bool vytvor(const QString& cesta, QString& chyba) {
    QFileInfo fi(cesta);
    if (fi.exists() && !fi.isDir()) {
        chyba = QStringLiteral("v ceste stojí súbor");
        return false;
    }
    if (!QDir().mkpath(cesta)) {
        chyba = QStringLiteral("priečinok sa nedá vytvoriť");
        return false;
    }
    if (!QFileInfo(cesta).isDir()) {
        chyba = QStringLiteral("priečinok neexistuje ani po vytvorení");
        return false;
    }
    return true;
}

// canonicalFilePath() resolves links, so two routes to one folder compare equal; it is empty for a
// path that does not exist, and then the cleaned absolute path serves.
QString canonical_or_clean(const QString& p) {
    const QString c = QFileInfo(p).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(p).absoluteFilePath()) : c;
}

// The first call does the disk work, and concurrent callers wait for it. If the computation
// throws, nothing is stored and the next call tries again.
Cesty& global_cesty() {
    static Cesty c = vypocitaj_cesty(vstup_procesu());
    return c;
}

std::mutex& info_mutex() {
    static std::mutex m;
    return m;
}

}  // namespace

std::pair<QString, std::optional<QString>> _vytvor_adresar_s_fallbackom(
    const QString& cesta, const QString& popis, const QString& fallback_meno) {
    QString chyba;
    if (vytvor(cesta, chyba)) return {cesta, std::nullopt};

    const QString tmp = QDir::tempPath();
    // A fixed name, so a later start finds the same folder again as long as the temporary folder
    // keeps it.
    const QString fallback = QDir(tmp).filePath(fallback_meno);
    QString info = popis + QStringLiteral(": nepodarilo sa vytvorit ") + cesta + QStringLiteral(" (") + chyba +
                   QStringLiteral("); pouzivam fallback ") + fallback;
    QString chyba2;
    if (vytvor(fallback, chyba2)) return {fallback, info};

    QTemporaryDir unikatny(QDir(tmp).filePath(fallback_meno + QStringLiteral("_XXXXXX")));
    if (!unikatny.isValid()) {
        throw std::runtime_error(
            (popis + QStringLiteral(": nepodarilo sa vytvorit ani docasny priecinok (") + unikatny.errorString() +
             QStringLiteral(")"))
                .toStdString());
    }
    // Without this the QTemporaryDir would delete the folder on return, just as its path is handed
    // out.
    unikatny.setAutoRemove(false);
    info += QStringLiteral("; pevny fallback zlyhal (") + chyba2 + QStringLiteral("); pouzivam ") + unikatny.path();
    return {unikatny.path(), info};
}

int skopiruj_ukazkove_piesne(const QString& zdroj, const QString& ciel) {
    int pocet = 0;
    QDirIterator it(zdroj, {QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString subor = it.next();
        const QString cielovy = QDir(ciel).filePath(QDir(zdroj).relativeFilePath(subor));
        // The relative path keeps subfolders: zdroj/a/b.txt goes to ciel/a/b.txt. A file that
        // exists already, or whose folder cannot be made, is skipped and the rest go on.
        if (QFileInfo::exists(cielovy) || !QDir().mkpath(QFileInfo(cielovy).path())) continue;
        // The installed copies are read-only; the parish edits its own.
        if (QFile::copy(subor, cielovy)) {
            QFile::setPermissions(cielovy, QFile::permissions(cielovy) | QFileDevice::WriteOwner);
            ++pocet;
        }
    }
    return pocet;
}

Cesty vypocitaj_cesty(const CestyVstup& v) {
    Cesty c;
    const QString exe = canonical_or_clean(v.exe_dir);
    // A development run needs the executable directly in the build folder and the source folder
    // still present; a binary moved elsewhere, even into a subfolder of the build, counts as
    // installed.
    const bool z_build_stromu = !v.build_dir.isEmpty() && exe == canonical_or_clean(v.build_dir) &&
                                QFileInfo(v.source_dir).isDir();
    c.IS_FROZEN = !z_build_stromu;
    c.BASE_DIR = z_build_stromu ? canonical_or_clean(v.source_dir) : exe;
    c.INTERNAL_DIR = c.BASE_DIR;
    // An installed executable finds its resources in the data folder of its prefix; a copied
    // one without that folder keeps them beside itself (portable layout).
    if (c.IS_FROZEN && !v.resources_rel.isEmpty()) {
        // From /opt/tobrin/bin, "../share/tobrin" leads to /opt/tobrin/share/tobrin.
        const QString zdroje = QDir::cleanPath(QDir(exe).filePath(v.resources_rel));
        if (QFileInfo(zdroje).isDir()) c.INTERNAL_DIR = canonical_or_clean(zdroje);
    }

    QString config;
    // Decided by a field, not by the preprocessor, so both layouts can be computed on either
    // system.
    if (v.windows) {
        const QString base = v.localappdata.isEmpty() ? QDir(v.home).filePath(QStringLiteral("AppData/Local"))
                                                      : v.localappdata;
        config = QDir(base).filePath(QStringLiteral("Tobrin"));
    } else {
        config = QDir(v.home).filePath(QStringLiteral(".config/Tobrin"));
    }
    auto [cfg, cfg_info] = _vytvor_adresar_s_fallbackom(config, QStringLiteral("Konfiguracny adresar"),
                                                         QStringLiteral("Tobrin"));
    c.CONFIG_DIR = QDir::toNativeSeparators(QDir::cleanPath(cfg));
    c.CONFIG_DIR_FALLBACK_INFO = cfg_info;
    // Built from `cfg`, not `config`, so the settings, the log and the system song folder all
    // follow into a fallback folder.
    c.CONFIG_FILE_PATH = QDir(cfg).filePath(QStringLiteral("config.json"));
    c.LOG_PATH = QDir(cfg).filePath(QStringLiteral("diagnostika.txt"));
    c.LOCAL_SONG_FOLDER = QDir(c.BASE_DIR).filePath(QStringLiteral("piesne"));
    c.SYSTEM_SONG_FOLDER = QDir(cfg).filePath(QStringLiteral("piesne"));
    // A song folder beside the program wins, and then the system one is not even created.
    if (QFileInfo(c.LOCAL_SONG_FOLDER).isDir()) {
        c.DEFAULT_SONG_FOLDER = c.LOCAL_SONG_FOLDER;
    } else {
        // Must be asked before the next call, which creates the folder and would make the answer
        // true on a first start as well.
        const bool existoval = QFileInfo::exists(c.SYSTEM_SONG_FOLDER);
        auto [songs, songs_info] = _vytvor_adresar_s_fallbackom(
            c.SYSTEM_SONG_FOLDER, QStringLiteral("Systemovy priecinok piesni"), QStringLiteral("Tobrin_piesne"));
        c.DEFAULT_SONG_FOLDER = songs;
        c.SONG_FOLDER_FALLBACK_INFO = songs_info;
        // A first start greets the operator with the sample songs of the installation, never
        // with an empty list; a folder that existed already is the parish's own.
        const QString ukazky = QDir(c.INTERNAL_DIR).filePath(QStringLiteral("piesne"));
        // A set songs_info means a temporary folder was taken; it gets no samples.
        if (!existoval && !songs_info && QFileInfo(ukazky).isDir() && QDir(songs).isEmpty())
            skopiruj_ukazkove_piesne(ukazky, songs);
    }
    c.ICONS_DIR = QDir(c.INTERNAL_DIR).filePath(QStringLiteral("icons"));
    c.APP_ICON = QDir(c.ICONS_DIR).filePath(QStringLiteral("Tobrin32.ico"));
    c.ICON_PNG = QDir(c.ICONS_DIR).filePath(QStringLiteral("Tobrin_128r.png"));
    return c;
}

CestyVstup vstup_procesu() {
    CestyVstup v;
    // applicationDirPath() needs an application object, and the paths may be wanted before there
    // is one.
    if (QCoreApplication::instance()) {
        v.exe_dir = QCoreApplication::applicationDirPath();
    } else {
#ifdef Q_OS_LINUX
        // On Linux this link leads to the running binary, whatever the current folder is.
        v.exe_dir = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
#else
        v.exe_dir = QDir::currentPath();
#endif
    }
    v.source_dir = QStringLiteral(TOBRIN_SOURCE_DIR);
    v.build_dir = QStringLiteral(TOBRIN_BUILD_DIR);
#ifdef TOBRIN_RESOURCES_REL
    v.resources_rel = QStringLiteral(TOBRIN_RESOURCES_REL);
#endif
    v.home = QDir::homePath();
    v.localappdata = qEnvironmentVariable("LOCALAPPDATA");
#ifdef Q_OS_WIN
    v.windows = true;
#endif
    return v;
}

const Cesty& cesty() {
    return global_cesty();
}

// Changes the object that cesty() refers to, computing it first if needed, so references already
// handed out show the new text. An empty `info` removes the notice.
void nastav_song_folder_fallback_info(const std::optional<QString>& info) {
    std::lock_guard lock(info_mutex());
    global_cesty().SONG_FOLDER_FALLBACK_INFO = info;
}

}  // namespace tobrin
