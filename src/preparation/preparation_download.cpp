/*
 * Goes through a plan and fetches its downloadable readings and vespers into the folder, one after
 * another. Each attempt yields one KrokPripravy in plan order, and a reported failure is stored
 * there while the loop goes on.
 */
#include "preparation/preparation_download.h"

#include "download/readings.h"
#include "download/vespers.h"
#include "foundation/atomic_write.h"
#include "foundation/log.h"

#include <QDir>

namespace tobrin {

namespace {

KrokPripravy stiahni_citania(const QDate& datum, const QString& cesta, const VolbyStahovania& volby) {
    KrokPripravy k;
    k.druh = DruhPolozky::Citania;
    QString text;
    // Cut in memory, within the page's processing budget: the file changes once, in the final
    // atomic write.
    const VysledokStahovania v = stiahni_text_citani(datum, volby, text, true);
    // Nothing has been written yet, so a failed download leaves the old file as it was.
    if (!v.ok()) {
        k.dovod = v.text_chyby;
        return k;
    }
    try {
        _zapis_text_atomicky(cesta, text);
        // Set only once the write has returned; an exception leaves the default false.
        k.ok = true;
    } catch (const std::exception& e) {
        log_exception(QStringLiteral("stiahni_chybajuce: zápis čítaní"));
        k.dovod = QStringLiteral("súbor sa nepodarilo zapísať (%1)").arg(QString::fromUtf8(e.what()));
    }
    return k;
}

KrokPripravy stiahni_vespery(const QDate& datum, const QString& cesta, const VolbyStahovania& volby, bool chory) {
    KrokPripravy k;
    k.druh = DruhPolozky::Vespery;
    VysledokStahovania v;
    k.ok = stiahni_vespery_z_breviar(datum, cesta, volby, chory, &v);
    // The fallback phrase ensures that a failed step has a reason even when the download gave
    // none.
    if (!k.ok) k.dovod = v.text_chyby.isEmpty() ? QStringLiteral("vešpery sa nepodarilo stiahnuť") : v.text_chyby;
    return k;
}

}  // namespace

std::vector<KrokPripravy> stiahni_chybajuce(const PlanPripravy& plan, const QString& priecinok,
                                            const VolbyStahovania& volby_citania,
                                            const VolbyStahovania& volby_vespery, bool znaky_chorov) {
    std::vector<KrokPripravy> kroky;
    const QDir dir(priecinok);
    for (const PolozkaPripravy& p : plan.polozky) {
        // Skipped items leave no step, so the result can be shorter than the plan, or empty.
        if (!p.stiahnutelna()) continue;
        // The code "citania" becomes citania.txt, the name najdi_a_precitaj looks for when the
        // plan is made again.
        const QString cesta = dir.filePath(p.kod + QStringLiteral(".txt"));
        if (p.druh == DruhPolozky::Citania) kroky.push_back(stiahni_citania(plan.datum, cesta, volby_citania));
        if (p.druh == DruhPolozky::Vespery)
            kroky.push_back(stiahni_vespery(plan.datum, cesta, volby_vespery, znaky_chorov));
    }
    return kroky;
}

}  // namespace tobrin
