#include "songs/folder_listing.h"

#include "foundation/log.h"

#include <QDir>
#include <QSet>
#include <mutex>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>
#include <vector>

#if defined(Q_OS_WIN)
#include <filesystem>
#include <system_error>
#else
#include <cerrno>
#include <cstring>
#include <dirent.h>
#endif

namespace tobrin::detail {

namespace {

bool je_txt(const QString& meno) {
    return meno.size() > 4 && meno.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
}

// Lower case char by char: the same order as lower-casing the whole name for every letter of
// the song names, without the whole-string slow path of non-ASCII text.
QString male_pismena(const QString& meno) {
    QString vysledok(meno.size(), Qt::Uninitialized);
    QChar* ciel = vysledok.data();
    for (const QChar c : meno) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *ciel++ = (u >= u'A' && u <= u'Z') ? QChar(u + (u'a' - u'A')) : c;
        } else {
            *ciel++ = c.isSurrogate() ? c : c.toLower();
        }
    }
    return vysledok;
}

#if !defined(Q_OS_WIN)
// Logged once per name and run: the list is read again on every refresh.
void zaznamenaj_neplatne_meno(const QString& priecinok, const QString& meno) {
    static std::mutex zamok;
    static QSet<QString> zaznamenane;
    std::lock_guard lock(zamok);
    const QString kluc = priecinok + QLatin1Char('/') + meno;
    if (zaznamenane.contains(kluc) || zaznamenane.size() >= 1000) return;
    zaznamenane.insert(kluc);
    log_info(QStringLiteral("Súbor s menom mimo kódovania systému sa v zozname nezobrazí (premenujte ho): %1")
                 .arg(kluc));
}
#endif

// Names of the regular files directly in `absolutny`. The directory listing itself tells the
// entry type, so thousands of songs cost no stat call each.
QStringList mena_suborov(const QString& absolutny) {
    QStringList mena;
#if defined(Q_OS_WIN)
    std::error_code chyba;
    std::filesystem::directory_iterator it(absolutny.toStdWString(), chyba);
    if (chyba) throw std::runtime_error("priečinok sa nedá čítať: " + chyba.message());
    for (const std::filesystem::directory_iterator koniec; it != koniec; it.increment(chyba)) {
        std::error_code typ_chyba;
        if (it->is_regular_file(typ_chyba)) mena << QString::fromStdWString(it->path().filename().native());
    }
    if (chyba) throw std::runtime_error("priečinok sa nedá čítať: " + chyba.message());
#else
    DIR* dir = ::opendir(QFile::encodeName(absolutny).constData());
    if (!dir) throw std::runtime_error(std::string("priečinok sa nedá čítať: ") + std::strerror(errno));
    while (const dirent* e = ::readdir(dir)) {
        const QString meno = QFile::decodeName(e->d_name);
        // A name that is not valid in the system's encoding cannot be opened by the decoded
        // name again: it is never offered.
        if (QFile::encodeName(meno) != QByteArray(e->d_name)) {
            zaznamenaj_neplatne_meno(absolutny, meno);
            continue;
        }
        if (e->d_type == DT_REG) {
            mena << meno;
        } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            if (meno != QLatin1String(".") && meno != QLatin1String("..") &&
                QFileInfo(absolutny + QLatin1Char('/') + meno).isFile())
                mena << meno;
        }
    }
    ::closedir(dir);
#endif
    return mena;
}

}  // namespace

bool je_priecinok(const QString& cesta) {
    return !cesta.isEmpty() && QFileInfo(cesta).isDir();
}

QString stem_mena(const QString& meno) {
    return meno.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) ? meno.chopped(4) : meno;
}

std::vector<SuborPriecinka> txt_subory(const QString& priecinok) {
    std::vector<SuborPriecinka> subory;
    if (!je_priecinok(priecinok)) return subory;
    const QString absolutny = QDir(priecinok).absolutePath();
    std::vector<std::pair<QString, QString>> s_klucom;  // (lower-case name, name)
    for (QString& meno : mena_suborov(absolutny)) {
        if (!je_txt(meno)) continue;
        QString kluc = male_pismena(meno);
        s_klucom.emplace_back(std::move(kluc), std::move(meno));
    }
    // Name order without regard to letter case; equal ones by exact name, so the order is stable.
    std::sort(s_klucom.begin(), s_klucom.end());
    subory.reserve(s_klucom.size());
    for (auto& [kluc, meno] : s_klucom) {
        QString cesta = absolutny + QLatin1Char('/') + meno;
        subory.push_back({std::move(meno), std::move(cesta)});
    }
    return subory;
}

}  // namespace tobrin::detail
