#pragma once
// The refrain collections as the download runner runs them: one batch per menu entry, its
// record handed on as the job's typed result.
#include "download/download_runner.h"
#include "download/refrain_batch.h"
#include "download/refrain_collections.h"

#include <vector>

namespace tobrin {

// A refrain batch as a job calls it on the worker: year, song folder, progress callback and
// the stop requested when the application closes.
using FunkciaZbierky = std::function<VysledokRefrenov(int rok, const QString& priecinok, const PriebehCallback& priebeh,
                                                      std::stop_token zastavenie)>;

// The batch's record as a job result: a failure when not one file with a refrain was written
// (its reason the breaker's, when it cut the run short), otherwise done, fully or in part
// (the record tells which).
VysledokUlohy<VysledokRefrenov> vysledok_zbierky(VysledokRefrenov v);
// The seven batches in menu order, each on the readings site of the settings.
std::vector<FunkciaZbierky> funkcie_zbierok_refrenov();

}  // namespace tobrin
