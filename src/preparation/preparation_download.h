#pragma once
// "Pripraviť" without a window: the readings (cut for projection) and the vespers that a
// plan lacks, fetched one after the other into the song folder. The psalm is never fetched
// here: its collection is a batch of its own that the operator starts.
#include "download/site_client.h"
#include "preparation/preparation_plan.h"

#include <QString>
#include <vector>

namespace tobrin {

struct KrokPripravy {
    DruhPolozky druh = DruhPolozky::Citania;
    bool ok = false;
    QString dovod;  // why it failed, one Slovak phrase; empty on success
};

// Runs on the calling thread; a failure keeps the old file. `volby_citania` and
// `volby_vespery` name the two sites (empty base URLs: the settings').
std::vector<KrokPripravy> stiahni_chybajuce(const PlanPripravy& plan, const QString& priecinok,
                                            const VolbyStahovania& volby_citania,
                                            const VolbyStahovania& volby_vespery, bool znaky_chorov = true);

}  // namespace tobrin
