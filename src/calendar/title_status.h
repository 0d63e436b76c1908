#pragma once
// The window title and the status-bar line built from the calendar (no widgets here).
#include "calendar/date_rules.h"

#include <QString>
#include <optional>

namespace tobrin {

// Weekday names in lower case, 0 = Monday.
const QString& DNI_TYZDNA_SK(int den_v_tyzdni);

struct CasoveVztahyTitulku {
    QString predpona;                        // "časť: " or empty
    QString hlavny;
    std::optional<QString> vynechane;
    std::optional<QString> vigilia;
    std::optional<QString> prednost_nedele;
};

CasoveVztahyTitulku zostavit_casove_vztahy_titulku(std::optional<Datum> dnes = std::nullopt);
QString zostav_text_hlavicky(std::optional<QString> cyklus = std::nullopt,
                             std::optional<Datum> dnes = std::nullopt,
                             std::optional<CasoveVztahyTitulku> vztahy = std::nullopt);
QString zostav_text_status_baru(std::optional<Datum> dnes = std::nullopt, bool zobrazit_zalm = true,
                                bool zobrazit_zaltara = true,
                                std::optional<QString> vigilia = std::nullopt,
                                std::optional<QString> vynechane = std::nullopt);

// Everything the calendar says about one day, computed together: the title with the default
// cycle letter, the status bar with both pieces on and no vigil or omission passed in.
struct ZhrnutieDna {
    QString kod;
    QString nazov;
    QString skratka;
    QString zaltar;
    QString cyklus;
    int parnost = 0;
    QString titulok;
    QString status;
    CasoveVztahyTitulku vztahy;
};
ZhrnutieDna zhrnutie_dna(Datum d);

}  // namespace tobrin
