/*
 * Lists the names of the regular files directly in one folder, without descending into subfolders.
 * A failure to open the folder is returned as text in the result, not thrown.
 */
#include "foundation/dir_listing.h"

#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_WIN)
#include <filesystem>
#include <system_error>
#else
#include <cerrno>
#include <cstring>
#include <dirent.h>
#endif

namespace tobrin {

ObsahPriecinka bezne_subory_priecinka(const QString& absolutny) {
    ObsahPriecinka o;
#if defined(Q_OS_WIN)
    std::error_code chyba;
    std::filesystem::directory_iterator it(absolutny.toStdWString(), chyba);
    for (const std::filesystem::directory_iterator koniec; !chyba && it != koniec; it.increment(chyba)) {
        // A separate error code keeps one unreadable entry from ending the whole listing; that
        // entry is just left out.
        std::error_code typ_chyba;
        if (it->is_regular_file(typ_chyba)) o.mena << QString::fromStdWString(it->path().filename().native());
    }
    if (chyba) o.chyba = QString::fromStdString(chyba.message());
#else
    DIR* dir = ::opendir(QFile::encodeName(absolutny).constData());
    if (!dir) {
        o.chyba = QString::fromLocal8Bit(std::strerror(errno));
        return o;
    }
    while (const dirent* e = ::readdir(dir)) {
        const QString meno = QFile::decodeName(e->d_name);
        // A name that does not survive decoding and encoding again could not be opened through its
        // QString, so it is reported apart.
        if (QFile::encodeName(meno) != QByteArray(e->d_name)) {
            o.neplatne_mena << meno;
            continue;
        }
        if (e->d_type == DT_REG) {
            o.mena << meno;
        } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            // The file system gave no type, or the entry is a link; QFileInfo follows links, so a
            // link to a regular file counts.
            if (meno != QLatin1String(".") && meno != QLatin1String("..") &&
                QFileInfo(absolutny + QLatin1Char('/') + meno).isFile())
                o.mena << meno;
        }
    }
    ::closedir(dir);
#endif
    return o;
}

}  // namespace tobrin
