#pragma once
// Internal: version-independent facts of the song directory rows, prepared once.
#include <QString>
#include <vector>

namespace tobrin::detail {

// A row whose day name carries a date suffix such as "(14.IX.)".
struct DatovanyRiadok {
    int den;
    int mesiac;
    QString kod;      // "9L"
    QString nazov;    // upper case, without the suffix
    QString stupen;
};

// In table order.
const std::vector<DatovanyRiadok>& datovane_riadky_direktoria();

}  // namespace tobrin::detail
