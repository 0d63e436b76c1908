#pragma once
// Host names of the two church sites the downloads read.
#include <QString>

namespace tobrin {

inline constexpr const char* LC_KBS_HOST = "lc.kbs.sk";     // readings of the day
inline constexpr const char* BREVIAR_HOST = "breviar.sk";   // Liturgy of the Hours

// "lc.kbs.sk, breviar.sk": the data sources named in the banner and the about window.
QString kalendar_zdroje();

}  // namespace tobrin
