#include "cli/commands.h"

#include "download/vespers.h"
#include "foundation/atomic_write.h"
#include "foundation/sites.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

namespace tobrin::cli {

QString parsuj_volby_stahovania(const QStringList& args, bool povol_projekciu, QDate& datum, QString& vystup,
                                QString& zdroj, bool& pre_projekciu);

int prikaz_vespery(const QStringList& args) {
    QDate datum;
    QString vystup, zdroj;
    bool pre_projekciu = false;
    if (const QString e = parsuj_volby_stahovania(args, false, datum, vystup, zdroj, pre_projekciu); !e.isEmpty()) {
        chyba(e + QStringLiteral("\nPoužitie: tobrin-cli vespery RRRR-MM-DD --vystup SUBOR [--zdroj URL]\n"));
        return 2;
    }
    const QString base = zdroj.isEmpty() ? breviar_base_url() : zdroj;
    VolbyStahovania volby;
    volby.base_url = base;
    vycisti_stare_docasne_subory_ciela(vystup);  // leftovers of runs killed before their rename
    // The download itself writes atomically, so a failure leaves SUBOR as it was.
    VysledokStahovania v;
    if (!stiahni_vespery_z_breviar(datum, vystup, volby, true, &v)) {
        chyba(sprava_chyby_stahovania(QStringLiteral("vešpery"), host_z_base_url(base)).text +
              QStringLiteral("\nDôvod: %1. Súbor %2 nebol zmenený.\n").arg(v.text_chyby, vystup));
        return 1;
    }
    return 0;
}

}  // namespace tobrin::cli
