#include "calendar/precedence.h"
#include <stdexcept>
namespace tobrin {
bool je_privilegovana_nedela(Datum) { throw std::logic_error("not implemented yet"); }
bool je_den_s_prednostou_pred_pevnym_slavenim(Datum) { throw std::logic_error("not implemented yet"); }
bool pevne_slavenie_ma_prednost_pred_nedelou(Datum, const QString&, const QString&, const QString&) { throw std::logic_error("not implemented yet"); }
std::optional<PevneSlavenie> najdi_pevne_slavenie_s_vlastnym_kodom(Datum) { throw std::logic_error("not implemented yet"); }
std::optional<PevneSlavenie> najdi_presny_datum_v_direktoriu(Datum, bool) { throw std::logic_error("not implemented yet"); }
bool je_neposkvrnene_srdce_pm_prekazane(Datum) { throw std::logic_error("not implemented yet"); }
bool je_sv_ondrej_prekazany(Datum) { throw std::logic_error("not implemented yet"); }
bool je_sv_filip_jakub_prekazany(Datum) { throw std::logic_error("not implemented yet"); }
bool _je_pevny_sviatok_v_oktave_prekazany(Datum, int, int) { throw std::logic_error("not implemented yet"); }
bool je_sv_stefan_prekazany(Datum) { throw std::logic_error("not implemented yet"); }
bool je_sv_jana_prekazany(Datum) { throw std::logic_error("not implemented yet"); }
bool je_sv_neviniatka_prekazane(Datum) { throw std::logic_error("not implemented yet"); }
bool je_svata_rodina_presunuta_na_pdr(Datum) { throw std::logic_error("not implemented yet"); }
std::optional<QString> popis_vynechaneho_slavenia(std::optional<Datum>) { throw std::logic_error("not implemented yet"); }
const std::vector<PresunutaSlavnost>& PRESUNUTE_SLAVNOSTI() { throw std::logic_error("not implemented yet"); }
}
