#include "calendar/part_codes.h"
#include <stdexcept>
namespace tobrin {
QString vypocitaj_kod_liturgickej_casti(std::optional<Datum>) { throw std::logic_error("not implemented yet"); }
QString vypocitaj_aktualnu_liturgicku_cast(std::optional<Datum>) { throw std::logic_error("not implemented yet"); }
QString nazov_liturgickej_casti_podla_kodu(const QString&) { throw std::logic_error("not implemented yet"); }
std::optional<QString> nazov_pohybliveho_slavenia_pre_datum(Datum) { throw std::logic_error("not implemented yet"); }
int get_parnost_roka(std::optional<Datum>) { throw std::logic_error("not implemented yet"); }
QString format_skratku_liturgickej_casti(const QString&, Datum) { throw std::logic_error("not implemented yet"); }
QString format_skratky_liturgickej_casti(std::optional<Datum>) { throw std::logic_error("not implemented yet"); }
QString format_aktualna_liturgicka_cast(std::optional<Datum>) { throw std::logic_error("not implemented yet"); }
QString vypocitaj_tyzden_zaltara(std::optional<Datum>) { throw std::logic_error("not implemented yet"); }
const std::vector<std::pair<QString, QString>>& LITURGICKE_CASTI_PODLA_KODU() { throw std::logic_error("not implemented yet"); }
QString pohyblivy_nazov_pre_hlavicku(const QString&) { throw std::logic_error("not implemented yet"); }
QString stupen_override(const QString&) { throw std::logic_error("not implemented yet"); }
int cislo_cezrocneho_tyzdna(const QString&) { throw std::logic_error("not implemented yet"); }
}
