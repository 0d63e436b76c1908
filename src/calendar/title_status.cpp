#include "calendar/title_status.h"
#include <stdexcept>
namespace tobrin {
const QString& DEN_TYZDNA_SK(int) { throw std::logic_error("not implemented yet"); }
CasoveVztahyTitulku zostavit_casove_vztahy_titulku(std::optional<Datum>) { throw std::logic_error("not implemented yet"); }
QString zostav_text_hlavicky(std::optional<QString>, std::optional<Datum>, std::optional<CasoveVztahyTitulku>) { throw std::logic_error("not implemented yet"); }
QString zostav_text_status_baru(std::optional<Datum>, bool, bool, std::optional<QString>, std::optional<QString>) { throw std::logic_error("not implemented yet"); }
}
