/*
 * Turns the table of refrain collections into callable jobs and a batch's record into the job's
 * typed result.
 */
#include "download/refrain_runs.h"

#include "download/refrain_collections.h"

namespace tobrin {

VysledokUlohy<VysledokRefrenov> vysledok_zbierky(VysledokRefrenov v) {
    VysledokUlohy<VysledokRefrenov> u;
    // A partly finished run still counts as done.
    if (!v.uspech && !v.ciastocne) {
        u.chyba = ChybaStahovania::Obsah;
        // The breaker knows why: the dialog names it instead of the possible causes.
        u.dovod = v.dovod_prerusenia;
        while (u.dovod.endsWith(QLatin1Char('.'))) u.dovod.chop(1);
    }
    // Moved last, because the reason is read from v above.
    u.data = std::move(v);
    return u;
}

std::vector<FunkciaZbierky> funkcie_zbierok_refrenov() {
    std::vector<FunkciaZbierky> f;
    for (const ZbierkaRefrenov& k : ZBIERKY_REFRENOV()) {
        // The closure refers to the table entry, which must outlive it.
        f.push_back([&k](int rok, const QString& priecinok, const ProgressCallback& priebeh, std::stop_token zastavenie) {
            return k.spusti(rok, priecinok, priebeh, std::move(zastavenie));
        });
    }
    return f;
}

}  // namespace tobrin
