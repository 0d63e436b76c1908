#include "cli/commands.h"

#include "download/fetch.h"
#include "download/readings.h"
#include "foundation/atomic_write.h"
#include "foundation/sites.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace tobrin::cli {

namespace {

struct Volby {
    QDate datum;
    QString vystup;
    QString zdroj;
    bool pre_projekciu = false;
};

// Parses "RRRR-MM-DD --vystup SUBOR [--zdroj URL] [--pre-projekciu]"; an error text on failure.
QString parsuj(const QStringList& args, bool povol_projekciu, Volby& v) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--vystup") || a == QLatin1String("--zdroj")) {
            if (i + 1 >= args.size()) return QStringLiteral("Voľbe %1 chýba hodnota.").arg(a);
            (a == QLatin1String("--vystup") ? v.vystup : v.zdroj) = args.at(++i);
        } else if (povol_projekciu && a == QLatin1String("--pre-projekciu")) {
            v.pre_projekciu = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return QStringLiteral("Neznáma voľba: %1").arg(a);
        } else if (v.datum.isValid()) {
            return QStringLiteral("Nadbytočný argument: %1").arg(a);
        } else {
            if (QString chyba_datumu = nacitaj_datum(a, v.datum); !chyba_datumu.isEmpty()) return chyba_datumu;
        }
    }
    if (!v.datum.isValid()) return QStringLiteral("Chýba dátum (RRRR-MM-DD).");
    if (v.vystup.isEmpty()) return QStringLiteral("Chýba voľba --vystup SUBOR.");
    if (QFileInfo(v.vystup).isDir()) return QStringLiteral("--vystup je priečinok: %1").arg(v.vystup);
    if (!v.zdroj.isNull()) {
        const QString z = normalizuj_base_url(v.zdroj);
        if (z.isEmpty() || !v.zdroj.contains(QLatin1String("://")))
            return QStringLiteral("Neplatná adresa --zdroj „%1“ (očakáva sa napr. http://127.0.0.1:8080).").arg(v.zdroj);
        v.zdroj = z;
    }
    return {};
}

}  // namespace

QString parsuj_volby_stahovania(const QStringList& args, bool povol_projekciu, QDate& datum, QString& vystup,
                                QString& zdroj, bool& pre_projekciu) {
    Volby v;
    const QString chyba_text = parsuj(args, povol_projekciu, v);
    datum = v.datum;
    vystup = v.vystup;
    zdroj = v.zdroj;
    pre_projekciu = v.pre_projekciu;
    return chyba_text;
}

int prikaz_citania(const QStringList& args) {
    QDate datum;
    QString vystup, zdroj;
    bool pre_projekciu = false;
    if (const QString e = parsuj_volby_stahovania(args, true, datum, vystup, zdroj, pre_projekciu); !e.isEmpty()) {
        chyba(e + QStringLiteral("\nPoužitie: tobrin-cli citania RRRR-MM-DD --vystup SUBOR [--zdroj URL] [--pre-projekciu]\n"));
        return 2;
    }
    const QString base = zdroj.isEmpty() ? lc_kbs_base_url() : zdroj;
    // Leftovers of runs killed before their final rename.
    vycisti_stare_docasne_subory_ciela(vystup);
    // Download and re-cut stay in memory: SUBOR changes only in one final atomic step, and a
    // run killed at any moment leaves no working files behind.
    auto zlyhalo = [&](const QString& dovod) {
        chyba(sprava_chyby_stahovania(QStringLiteral("čítania"), host_z_base_url(base)).text +
              QStringLiteral("\nDôvod: %1. Súbor %2 nebol zmenený.\n").arg(dovod, vystup));
        return 1;
    };
    try {
        VolbyStahovania volby;
        volby.base_url = base;
        QString text;
        const VysledokStahovania v = stiahni_text_citani(datum, volby, text, pre_projekciu);
        if (!v.ok()) return zlyhalo(v.text_chyby);
        _zapis_text_atomicky(vystup, text, QStringLiteral("utf-8"));
    } catch (const PrilisVelkyTextChyba& e) {
        return zlyhalo(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        chyba(QStringLiteral("Úprava čítaní zlyhala: %1\n").arg(QString::fromUtf8(e.what())));
        return 1;
    }
    return 0;
}

}  // namespace tobrin::cli
