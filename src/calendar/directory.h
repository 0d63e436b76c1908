#pragma once
// The song directory: recommended JKS songs for every Sunday and feast, in two versions
// of song numbers (A and B) switchable at run time.
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tobrin {

struct PiesneDna {
    QString uvodny;
    QString ofertorium;
    QString prijimanie;
    QString kant;
    QString po_omsi;
    bool operator==(const PiesneDna&) const = default;
};

struct RiadokDirektoria {
    QString den;                     // unique; may end in a date suffix "(14.IX.)"
    QString stupen;                  // rank word or empty
    std::optional<bool> vlastna_omsa_vigilie;  // present only on solemnities
    QString poznamka;
    PiesneDna piesne;                // song fields of the active version
};

struct ObdobieDirektoria {
    QString nazov;
    std::vector<RiadokDirektoria> riadky;
};

// One version of the whole directory. A switch publishes a new snapshot; holders that keep
// an old snapshot see old numbers, so windows fetch `direktorium_data()` when they redraw.
using Direktorium = std::vector<ObdobieDirektoria>;
std::shared_ptr<const Direktorium> direktorium_data();

// Period names in table order ("Adventné", "Vianočné", …).
QStringList nazvy_obdobi_direktoria();

// The five song fields in display order (`DIREKTORIUM_CISELNE_POLIA`).
const QStringList& DIREKTORIUM_CISELNE_POLIA();
QString pole_piesne(const PiesneDna& p, const QString& pole);  // by field name, empty if unknown

// Song numbers of one row in version A or B (B has no entry for four rows).
std::optional<PiesneDna> piesne_verzie_a(const QString& obdobie, const QString& den);
std::optional<PiesneDna> piesne_verzie_b(const QString& obdobie, const QString& den);

QString prepni_verziu_direktoria(const QString& verzia);      // "A" or "B" actually set
QString zisti_aktivnu_verziu_direktoria();

// Part code -> day name of a directory row (empty when the code has no row).
QString den_direktoria_pre_kod(const QString& kod);
// First row (in table order, active version) whose day name is the one mapped for `kod`.
// The code is taken as given (the song library drops a parity digit itself).
std::optional<RiadokDirektoria> riadok_direktoria_pre_kod(const QString& kod);
// Row and its period by exact day name.
std::optional<RiadokDirektoria> riadok_direktoria_podla_dna(const QString& den);

QString ziskaj_stupen_liturgickeho_dna(const QString& nazov);
bool ma_vlastnu_omsu_vigilie(const QString& nazov);
QString vyber_prvu_piesen_z_direktorioveho_textu(const QString& text);
QString format_cislo_piesne_pre_vstup(const std::optional<QString>& cislo);

}  // namespace tobrin
