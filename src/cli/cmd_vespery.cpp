#include "cli/commands.h"

#include "download/vespers.h"
#include "foundation/atomic_write.h"
#include "foundation/sites.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

namespace tobrin::cli {

int prikaz_vespery(const QStringList& args) {
    VolbyDna d;
    if (const auto koniec = nacitaj_volby_dna(QStringLiteral("vespery"), args, d)) return *koniec;
    const QDate& datum = d.datum;
    const QString& vystup = d.vystup;
    const QString base = d.zdroj.isEmpty() ? breviar_base_url() : d.zdroj;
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
