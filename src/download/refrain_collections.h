#pragma once
// The seven yearly refrain collections of the menu "Stiahnuť refrény žalmov": which files
// each writes into the song folder, which liturgical slot every line holds, how its date is
// found, and the exact layout of every file.
#include "download/refrain_batch.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

namespace tobrin {

// ---- tables (refrain_data.cpp) -------------------------------------------------------
using KodPopis = std::pair<QString, QString>;

extern const std::map<int, QString> _POSTNE_NAZVY;
extern const std::map<int, QString> _VEĽKONOCNE_NAZVY;
extern const std::map<int, QString> _ADVENTNE_NAZVY;
// Holy Week: days before Easter Sunday and heading, in order; the file's title block.
extern const std::vector<std::pair<int, QString>> _VELKY_TYZDEN_DNI;
extern const QString _VELKY_TYZDEN_TITUL;
extern const QString _POPOLCOVA_STREDA_NADPIS;
extern const std::vector<KodPopis> _POSTNE_JEDNORAZOVE;
extern const QStringList _TS_CYKLICKE_KODY;
extern const QStringList _TS_JEDNORAZOVE_KODY;
extern const std::map<QString, int> _TS_POSUN_OD_TURIC;
extern const std::vector<KodPopis> LITURGICKE_SVIATKY_KODY;
extern const std::vector<KodPopis> VIANOCNE_SVIATKY_KODY;
extern const std::map<QString, std::pair<int, int>> _PEVNE_KODY;  // code -> (month, day)
extern const std::map<int, QString> _OKTAVA_NAZVY_PODLA_DNA;
extern const QString _NAZOV_NEDELE_SVATEJ_RODINY;
extern const QString _NAZOV_PMB_OKTAVY;
extern const std::map<int, QString> REFRENY_MESIACE_SUBORY;

// ---- dates ----------------------------------------------------------------------------
// The date on which the celebration `kod` is really kept in `rok`, or none.
std::optional<Datum> _zistí_datum_sviatku(const QString& kod, int rok);

using ZaciatokObdobia = std::function<Datum(int rok)>;
std::optional<Datum> _najdi_datum_nedele_v_obdobi(int tyzden, const QString& cyklus, int preferovany_rok,
                                                  const ZaciatokObdobia& zaciatok);
std::optional<Datum> _najdi_datum_vs_dna_v_obdobi(int tyzden, int den_index, int preferovany_rok,
                                                  const ZaciatokObdobia& zaciatok,
                                                  const std::function<bool(const QString&)>& test_kodu);
Datum _zaciatok_postneho_obdobia(int rok);
std::optional<Datum> _najdi_datum_postnej_nedele(int tyzden, const QString& cyklus, int preferovany_rok);
std::optional<Datum> _najdi_datum_veľkonocnej_nedele(int tyzden, const QString& cyklus, int preferovany_rok);
std::optional<Datum> _najdi_datum_adventnej_nedele(int tyzden, const QString& cyklus, int preferovany_rok);
std::optional<Datum> _najdi_datum_postneho_vs_dna(int tyzden, int den_index, int preferovany_rok);
std::optional<Datum> _najdi_datum_veľkonocneho_vs_dna(int tyzden, int den_index, int preferovany_rok);
std::optional<Datum> _najdi_datum_adventneho_vs_dna(int tyzden, int den_index, int preferovany_rok);
std::optional<Datum> _najdi_datum_pps_dna(int posun, int preferovany_rok);
std::optional<Datum> _najdi_datum_turickeho_sviatku(const QString& kod, const QString& cyklus, int preferovany_rok);

// ---- compiled Christmas sections ----------------------------------------------------------
struct KompilovanyUsek {
    QString obsah;
    int dni_s_refrenom = 0;
    int dni_bez_refrenu = 0;
};
// `stiahni` fetches a date's refrains (pause included); `vysledok_callback` is the breaker.
KompilovanyUsek _zostav_text_kompilovaneho_useku(const std::vector<std::pair<Datum, QString>>& dni,
                                                 const std::function<void(bool)>& vysledok_callback,
                                                 const StiahniRefreny& stiahni);
// The days of 1VI and 2VI for the Christmas season starting in December of `rok`.
std::vector<std::pair<Datum, QString>> dni_1vi(int rok);
std::vector<std::pair<Datum, QString>> dni_2vi(int rok);

// ---- the collections ------------------------------------------------------------------
// Each returns the result record; an error other than the early stop (a write failure)
// propagates after the session is closed.
VysledokRefrenov stiahni_refreny_zalmov_pre_rok(int rok, const QString& vystup, const ProgressCallback& progress_callback = {},
                                               const VolbyRefrenov& volby = {});
VysledokRefrenov stiahni_adventne_vianocne_refreny(int rok, const QString& vystup, const ProgressCallback& progress_callback = {},
                                                   const VolbyRefrenov& volby = {});
VysledokRefrenov stiahni_vianocne_sviatky_pre_rok(int rok, const QString& vystup, const ProgressCallback& progress_callback = {},
                                                  const VolbyRefrenov& volby = {});
VysledokRefrenov stiahni_postne_velkonocne_refreny(int rok, const QString& vystup, const ProgressCallback& progress_callback = {},
                                                   const VolbyRefrenov& volby = {});
VysledokRefrenov stiahni_turicne_sviatky_pre_rok(int rok, const QString& vystup, const ProgressCallback& progress_callback = {},
                                                 const VolbyRefrenov& volby = {});
VysledokRefrenov stiahni_cezrocne_tyzdenne_refreny_pre_rok(int rok, const QString& vystup,
                                                           const ProgressCallback& progress_callback = {},
                                                           const VolbyRefrenov& volby = {});
VysledokRefrenov stiahni_liturgicke_sviatky_pre_rok(int rok, const QString& vystup, const ProgressCallback& progress_callback = {},
                                                    const VolbyRefrenov& volby = {});

// ---- the menu's entries ---------------------------------------------------------------
// Which download lock keeps two runs apart.
enum class ZamokRefrenov { Refreny, LiturgickeTyzdne, CezrocneTyzdenne };

using FunkciaKolekcie = std::function<VysledokRefrenov(int rok, const QString& vystup,
                                                       const ProgressCallback& progress_callback, const VolbyRefrenov& volby)>;

struct KolekciaRefrenov {
    QString kluc;         // "mesacne", as tobrin-cli refreny names it
    QString nazov;        // menu entry, e.g. "Mesačné (1L–12L)"
    ZamokRefrenov zamok;  // _refreny_lock, _liturgicke_tyzdne_lock or _cezrocne_tyzdenne_lock
    FunkciaKolekcie funkcia;

    // For a worker thread: the readings site of the settings, a stop token and the pause.
    // May throw (write failures); the caller substitutes the failure record.
    VysledokRefrenov spusti(int rok, const QString& priecinok, const ProgressCallback& progress_callback = {},
                            std::stop_token zastavenie = {}, double pauza_s = REFRENY_DELAY_S) const;
};

// The seven collections in menu order.
const std::vector<KolekciaRefrenov>& KOLEKCIE_REFRENOV();
const KolekciaRefrenov* najdi_kolekciu_refrenov(const QString& kluc);

}  // namespace tobrin
