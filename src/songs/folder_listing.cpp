#include "songs/folder_listing.h"

#include "foundation/dir_listing.h"
#include "foundation/log.h"

#include <QDir>
#include <QSet>
#include <mutex>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>
#include <vector>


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

// Names of the regular files directly in `absolutny`.
QStringList mena_suborov(const QString& absolutny) {
    const ObsahPriecinka o = bezne_subory_priecinka(absolutny);
    if (o.chyba) throw std::runtime_error("priečinok sa nedá čítať: " + o.chyba->toStdString());
    for (const QString& meno : o.neplatne_mena) zaznamenaj_neplatne_meno(absolutny, meno);
    return o.mena;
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
