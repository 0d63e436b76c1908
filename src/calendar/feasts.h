#pragma once
// The feast lists of the feast viewer: holy days of obligation in Slovakia, the other fixed
// and movable feasts, and the movable celebrations with a description of their date rule.
#include "calendar/date_rules.h"

#include <QString>

#include <optional>
#include <vector>

namespace tobrin {

struct ZaznamSlavenia {
    QString nazov;
    QString text;   // date text ("29. 6", "pohyblivý") or, for movable celebrations, a description
    std::optional<Pohyblive> pohyblive{};  // a movable celebration: its row of the year table
};

const std::vector<ZaznamSlavenia>& SLAVNOSTI_DATA();     // "Prikázané sviatky na Slovensku"
const std::vector<ZaznamSlavenia>& NEPRIKAZANE_DATA();   // "Neprikázané sviatky"
const std::vector<ZaznamSlavenia>& POHYBLIVE_DATA();     // "Pohyblivé slávenia", each with its row

// Season of a feast name ("Adventné", "Vianočné", "Pôstne", "Veľkonočné", "Cezročné"), absent
// for a name without one (`FARBY_SVIATKOV`).
std::optional<QString> obdobie_sviatku(const QString& nazov);
// Part code loaded by a double click on the name (`SLAVNOSTI_KODY_PRE_VYBER`).
std::optional<QString> kod_slavenia_pre_vyber(const QString& nazov);

}  // namespace tobrin
