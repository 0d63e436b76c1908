#pragma once
// The refrain collections as the progress runner runs them: one batch per menu entry, its
// result record turned into the key map the messages read.
#include "download/download_runner.h"
#include "download/refrain_batch.h"
#include "download/refrain_collections.h"

#include <QVariantMap>
#include <vector>

namespace tobrin {

// Only the keys the batch reported; "_bez_internetu" only when set.
QVariantMap vysledok_ako_mapa(const VysledokRefrenov& v);
// The seven batches in menu order, each on the readings site of the settings.
std::vector<FunkciaZbierky> funkcie_zbierok_refrenov();

}  // namespace tobrin
