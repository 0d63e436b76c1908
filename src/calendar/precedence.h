#pragma once
// Whether a fixed-date celebration is kept on its day or gives way to the Sunday or season,
// and which celebrations are omitted in a given year.
#include "calendar/date_rules.h"

#include <QString>
#include <optional>
#include <vector>

namespace tobrin {

// A fixed-date celebration found for a date. `stupen` is the rank word
// ("Slávnosť", "Sviatok", "Spomienka", "Nedeľa" or empty).
struct PevneSlavenie {
    QString kod;
    QString nazov;   // upper case
    QString stupen;
};

bool je_privilegovana_nedela(Datum d);
bool je_den_s_prednostou_pred_pevnym_slavenim(Datum d);     // Palm Sunday … Divine Mercy Sunday
// Empty texts stand for absent values.
bool pevne_slavenie_ma_prednost_pred_nedelou(Datum d, const QString& kod, const QString& nazov,
                                             const QString& stupen);

// First matching row of the own-code table (no precedence applied).
std::optional<PevneSlavenie> najdi_pevne_slavenie_s_vlastnym_kodom(Datum d);
// Date-bearing row of the song directory: monthly code ("9L"), upper-case name without the
// date suffix, and the row's rank.
std::optional<PevneSlavenie> najdi_presny_datum_v_direktoriu(Datum d, bool vyzaduj_prednost = true);

// True when `nazov`, a directory row dated `d`, is St John's (24 June) or Sts Peter and Paul's
// (29 June) in a year that moved that solemnity to another day: the row no longer applies.
bool presunuty_riadok_direktoria(Datum d, const QString& nazov);

bool je_neposkvrnene_srdce_pm_prekazane(Datum d);
bool je_sv_ondrej_prekazany(Datum d);
bool je_sv_filip_jakub_prekazany(Datum d);
bool _je_pevny_sviatok_v_oktave_prekazany(Datum d, int mesiac, int den);
bool je_sv_stefan_prekazany(Datum d);
bool je_sv_jana_prekazany(Datum d);
bool je_sv_neviniatka_prekazane(Datum d);
bool je_svata_rodina_presunuta_na_pdr(Datum d);
std::optional<QString> popis_vynechaneho_slavenia(std::optional<Datum> dnes = std::nullopt);

// The four solemnities whose date can move, for the transfer notes of the status bar.
struct PresunutaSlavnost {
    QString kod;
    int povodny_mesiac;
    int povodny_den;
    Datum (*skutocny_datum_fn)(int rok);
    QString na_sablona;   // placeholders {den}, {mesiac}, {rok}
    QString z_text;
};
const std::vector<PresunutaSlavnost>& PRESUNUTE_SLAVNOSTI();

}  // namespace tobrin
