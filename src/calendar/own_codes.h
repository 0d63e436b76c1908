#pragma once
// Internal: the own-code table and code sets as QString, prepared once.
#include "calendar/data_tables.h"
#include "calendar/year_table.h"

#include <QString>
#include <vector>

namespace tobrin::detail {

struct VlastnyRiadok {
    int mesiac;
    int den;
    QString kod;
    QString nazov;
    QString stupen;
    PravidloDatumu pravidlo;
};

const std::vector<VlastnyRiadok>& vlastne_riadky();
// Actual date (day number) of a date rule in the given year.
int datum_pravidla(PravidloDatumu p, const RokKalendara& r);
// Index into vlastne_riadky() of the first row matching the date, or -1.
int najdi_vlastny_riadok(int mesiac, int den, int cislo, const RokKalendara& r);

}  // namespace tobrin::detail
