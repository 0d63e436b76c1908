#pragma once
// The feast lists of the feast viewer: holy days of obligation in Slovakia, the other fixed
// and movable feasts, and the movable celebrations with a description of their date rule.
#include <QString>

#include <optional>
#include <vector>

namespace tobrin {

struct ZaznamSlavenia {
    QString nazov;
    QString text;   // date text ("29. 6", "pohyblivý") or, for movable celebrations, a description
};

const std::vector<ZaznamSlavenia>& SLAVNOSTI_DATA();     // "Prikázané sviatky na Slovensku"
const std::vector<ZaznamSlavenia>& NEPRIKAZANE_DATA();   // "Neprikázané sviatky"
const std::vector<ZaznamSlavenia>& POHYBLIVE_DATA();     // "Pohyblivé slávenia"; names are keys of
                                                         // vypocitaj_datum_pohyblivych_slaveni

// Season of a feast name ("Adventné", "Vianočné", "Pôstne", "Veľkonočné", "Cezročné"), absent
// for a name without one (`FARBY_SVIATKOV`).
std::optional<QString> obdobie_sviatku(const QString& nazov);
// Part code loaded by a double click on the name (`SLAVNOSTI_KODY_PRE_VYBER`).
std::optional<QString> kod_slavenia_pre_vyber(const QString& nazov);

}  // namespace tobrin
