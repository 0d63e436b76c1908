#pragma once
// The plan of one collection's year (files, their blocks, the pages of each block) and the
// one runner that carries out any plan: backup, fetch with the breaker, write or keep, the
// counts, the summary and the result record.
#include "download/refrain_batch.h"

#include <QString>
#include <optional>
#include <vector>

namespace tobrin {

// How the refrains of one page become lines of its file.
enum class ZapisRefrenov {
    Prvy,       // predpona + the first refrain (or the placeholder)
    Cislovane,  // every refrain numbered "1. …"; "1. " + the placeholder without one
    PodDnom,    // "25. …", several as "25.1 …", "25.2 …"; predpona is the day
};

// One page to fetch.
struct SlotPlanu {
    std::optional<Datum> datum{};  // none: no date was found (in a one-day file: not kept this year)
    QString predpona{};
    QString stitok{};  // label of its progress lines; empty: the page reports no progress of its own
};

struct BlokPlanu {
    QString nadpis{};  // empty: the lines follow the title directly
    std::vector<SlotPlanu> sloty{};
};

struct SuborPlanu {
    QString kod{};    // the file is kod + ".txt"
    QString titul{};  // first line; empty: none
    ZapisRefrenov zapis = ZapisRefrenov::Prvy;
    QString oddelovac = QStringLiteral("\n\n");  // between the title and the blocks
    std::vector<BlokPlanu> bloky{};
    // A one-day celebration (one slot): skipped in a year that does not keep it, and written
    // only with a refrain, never as a placeholder.
    bool jednodnovy = false;
    QString sprava_zaciatku{};    // progress line as the file begins
    QString sprava_vynechania{};  // progress line when the year skips it
    QString log_vynechania{};
    QString log_ulozenia{};  // logged once the file is done
};

struct PlanRoka {
    std::vector<SuborPlanu> subory{};
    std::optional<int> parita{};  // the ordinary weeks: reported with the dates not found
};

// What one step of the progress bar is, and what the result counts.
enum class Pocitanie {
    Dni,     // a page; the result counts the days done and those without refrain
    Sloty,   // a page; the result counts the pages begun and the failed ones
    Subory,  // a file; the result counts the files downloaded, skipped and failed
};

// When the files about to be overwritten are backed up.
enum class CasZalohy {
    Vopred,          // every file of the plan, before the first page
    PredStiahnutim,  // each file right before its first page: a file not kept this year is left alone
};

// How a collection runs; its texts hold the places of miesto_roka().
struct BehZbierky {
    PlanRoka (*plan)(int rok) = nullptr;
    Pocitanie pocitanie = Pocitanie::Sloty;
    CasZalohy zaloha = CasZalohy::Vopred;
    QString prefix_zalohy;    // name of its backup folders
    QString subjekt;          // of the log lines
    QString sprava_zaciatku;  // the first progress line
    QString slovo_suhrnu;  // counts of the summary of a collection that skips nothing
};

// The steps of the progress bar: what the dialog shows as its maximum before the run starts.
int pocet_krokov(const PlanRoka& plan, Pocitanie pocitanie);

// The places of a year in a collection's text: {rok}, {rok2} (the next year), {parita}
// (1 odd, 2 even, as the ordinary-week files) and {parita_slovo}; none for another name.
std::optional<QString> miesto_roka(QStringView meno, int rok);
QString text_roka(const QString& vzor, int rok);

// Runs the plan of `rok` into `vystup`. An error other than the early stop (a write
// failure) propagates after the session is closed.
VysledokRefrenov vykonaj_plan(const BehZbierky& beh, int rok, const QString& vystup, const ProgressCallback& progress_callback,
                              const VolbyRefrenov& volby);

}  // namespace tobrin
