#pragma once
// The filter table (file menu per season filter) and the description table of part codes.
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace tobrin {

inline const QString FILTER_VECERADLO = QStringLiteral("Večeradlo");
inline const QString FILTER_MLADEZ = QStringLiteral("Mládež");
inline const QString FILTER_MODLITBY = QStringLiteral("Modlitby a iné");
inline const QString FILTER_RUZENEC = QStringLiteral("Ruženec");

struct FilterSubory {
    QString nazov;                    // filter name as shown in the filter menu
    std::optional<QStringList> kody;  // nullopt: files come from the folders
};

// `obdobie_subory` in menu order (nine season filters, then "Modlitby a iné", "Ruženec",
// "Večeradlo", "Mládež").
const std::vector<FilterSubory>& obdobie_subory();

// The filter's entry, or nullptr for an unknown name.
const FilterSubory* najdi_filter(const QString& nazov);

// `popisy_suborov` in table order: the explicit entries, then the generated month and
// Ordinary Time week entries.
const std::vector<std::pair<QString, QString>>& popisy_suborov();

// Description of a code compared without regard to letter case.
std::optional<QString> popis_suboru(const QString& kod);

}  // namespace tobrin
