#include "songs/folder_listing.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace tobrin::detail {

bool je_priecinok(const QString& cesta) {
    return !cesta.isEmpty() && QFileInfo(cesta).isDir();
}

QString stem_mena(const QString& meno) {
    return meno.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) ? meno.chopped(4) : meno;
}

std::vector<SuborPriecinka> txt_subory(const QString& priecinok) {
    std::vector<SuborPriecinka> subory;
    if (!je_priecinok(priecinok)) return subory;
    QDir dir(priecinok);
    if (!dir.isReadable()) throw std::runtime_error("priečinok sa nedá čítať");
    const QString absolutny = dir.absolutePath();
    QDirIterator it(absolutny, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString meno = it.fileName();
        if (meno.size() <= 4 || !meno.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) continue;
        subory.push_back({meno, absolutny + QLatin1Char('/') + meno});
    }
    std::sort(subory.begin(), subory.end(), [](const SuborPriecinka& a, const SuborPriecinka& b) {
        const int c = QString::compare(a.meno, b.meno, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.meno < b.meno;
    });
    return subory;
}

}  // namespace tobrin::detail
