#pragma once
// Which refrain file holds the psalm of a day, where in it the day's refrain stands, and
// which refrain collection writes that file.
#include "calendar/date_rules.h"

#include <QString>
#include <optional>
#include <vector>

namespace tobrin {

struct OpisZalmu {
    QString kod;       // file code: "25C1", "1AD", "9L", "1VI"
    QString vstup;     // opening of the day's entry: "15. ", "25.2 ", "A: "; empty: none
    bool po_dnoch = false;   // the file holds one entry per day (monthly and compiled files)
    int rok_v_nadpise = 0;   // a monthly file names its year in its heading; 0: no year
    QString zbierka;   // key of the collection that writes the file; empty: none
    int rok_zbierky = 0;
};

// The refrain files of day `d` with part code `kod`, best first: the file the status bar
// names ("Žalm z 25c1"), then the monthly file of the month. `omsa`: the Mass of Christmas
// Day (index), -1 elsewhere.
std::vector<OpisZalmu> opisy_zalmu(Datum d, const QString& kod, const QString& cyklus, int omsa);

// The collection that writes the refrain file `kod` (a key of ZBIERKY_REFRENOV), or empty.
QString zbierka_pre_kod(const QString& kod);
// The year to run that collection for so that it writes the file of day `d`.
int rok_zbierky_pre_den(const QString& zbierka, Datum d);

struct StavVstupu {
    bool najdeny = false;     // a stanza opens with the entry
    bool bez_refrenu = false; // it holds the placeholder of a page without refrain
    std::optional<int> rok_suboru;  // the year a monthly heading names
};
// The stanza is the entry that opens with `vstup` (never a file's heading).
bool otvara_vstup(const QString& strofa, const QString& vstup);
StavVstupu over_vstup_zalmu(const OpisZalmu& opis, const QString& text);

}  // namespace tobrin
