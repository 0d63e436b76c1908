#pragma once
#include <QString>

namespace tobrin {

// Deletes *.txt logs (names with "log" or "diagnostika") in `priecinok` older than `dni`
// days, never the `minimalny_pocet` newest. Never throws.
void vycistit_stare_logy(const QString& priecinok, int dni = 14, int minimalny_pocet = 2);

}  // namespace tobrin
