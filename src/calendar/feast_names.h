#pragma once
// The fixed-date feasts of Ordinary Time by part code, with their names: the one table the
// song descriptions, the psalm-code help page and the refrain collection all read.
#include <QString>
#include <utility>
#include <vector>

namespace tobrin {

// In the order of the year, FJ (3 May) to OND (30 November).
const std::vector<std::pair<QString, QString>>& SVIATKY_CEZ_ROK();

}  // namespace tobrin
