#include "calendar/directory.h"
#include <stdexcept>
namespace tobrin {
std::shared_ptr<const Direktorium> direktorium_data() { throw std::logic_error("not implemented yet"); }
QStringList nazvy_obdobi_direktoria() { throw std::logic_error("not implemented yet"); }
const QStringList& DIREKTORIUM_CISELNE_POLIA() { throw std::logic_error("not implemented yet"); }
QString pole_piesne(const PiesneDna&, const QString&) { throw std::logic_error("not implemented yet"); }
std::optional<PiesneDna> piesne_verzie_a(const QString&, const QString&) { throw std::logic_error("not implemented yet"); }
std::optional<PiesneDna> piesne_verzie_b(const QString&, const QString&) { throw std::logic_error("not implemented yet"); }
QString prepni_verziu_direktoria(const QString&) { throw std::logic_error("not implemented yet"); }
QString zisti_aktivnu_verziu_direktoria() { throw std::logic_error("not implemented yet"); }
QString den_direktoria_pre_kod(const QString&) { throw std::logic_error("not implemented yet"); }
std::optional<RiadokDirektoria> riadok_direktoria_pre_kod(const QString&) { throw std::logic_error("not implemented yet"); }
std::optional<RiadokDirektoria> riadok_direktoria_podla_dna(const QString&) { throw std::logic_error("not implemented yet"); }
QString ziskaj_stupen_liturgickeho_dna(const QString&) { throw std::logic_error("not implemented yet"); }
bool ma_vlastnu_omsu_vigilie(const QString&) { throw std::logic_error("not implemented yet"); }
QString vyber_prvu_piesen_z_direktorioveho_textu(const QString&) { throw std::logic_error("not implemented yet"); }
QString format_cislo_piesne_pre_vstup(const std::optional<QString>&) { throw std::logic_error("not implemented yet"); }
}
