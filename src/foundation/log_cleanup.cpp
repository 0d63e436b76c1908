/*
 * Removes old text logs from one folder: it collects candidates by name, sorts them newest first,
 * spares the leading ones and deletes the rest if they are past the age limit. Each deletion or
 * failed attempt is logged, and one failure does not stop the others.
 */
#include "foundation/log_cleanup.h"

#include "foundation/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tobrin {

void vycistit_stare_logy(const QString& priecinok, int dni, int minimalny_pocet) {
    try {
        QDir dir(priecinok);
        if (!dir.exists()) return;
        QFileInfoList kandidati;
        for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString meno = fi.fileName().toLower();
            if (meno.endsWith(QLatin1String(".txt")) &&
                (meno.contains(QLatin1String("log")) || meno.contains(QLatin1String("diagnostika"))))
                kandidati << fi;
        }
        if (kandidati.size() <= minimalny_pocet) return;
        // Newest first, so the spared files are exactly the indexes below minimalny_pocet.
        std::sort(kandidati.begin(), kandidati.end(),
                  [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
        const QDateTime hranica = QDateTime::currentDateTime().addSecs(-static_cast<qint64>(dni) * 86400);
        // With 5 candidates and a minimum of 2, only indexes 2 to 4 are considered, and those
        // changed within `dni` days stay.
        for (qsizetype i = minimalny_pocet; i < kandidati.size(); ++i) {
            const QFileInfo& fi = kandidati[i];
            if (fi.lastModified() >= hranica) continue;
            if (QFile::remove(fi.absoluteFilePath())) {
                log_info(QStringLiteral("Upratovanie: Odstránený starý log ") + fi.fileName());
            } else {
                log_error(QStringLiteral("Nepodarilo sa odstrániť log ") + fi.fileName());
            }
        }
    } catch (...) {
        log_exception(QStringLiteral("vycistit_stare_logy: chyba pri čistení logov"));
    }
}

}  // namespace tobrin
