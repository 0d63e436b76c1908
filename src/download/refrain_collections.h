#pragma once
// The seven yearly refrain collections of the menu "Stiahnuť refrény žalmov": one row each
// (data_refrain_collections.cpp) with its key, menu entry, lock, the texts of its dialogs and
// the rule that plans its year; the rules and the dates they look for are here.
#include "download/download_runner.h"
#include "download/refrain_plan.h"
#include "download/site_client.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stop_token>
#include <utility>
#include <vector>

namespace tobrin {

// ---- tables (refrain_data.cpp) -------------------------------------------------------
using KodPopis = std::pair<QString, QString>;

extern const std::map<int, QString> POSTNE_NAZVY;
extern const std::map<int, QString> VELKONOCNE_NAZVY;
extern const std::map<int, QString> ADVENTNE_NAZVY;
// Holy Week: days before Easter Sunday and heading, in order; the file's title block.
extern const std::vector<std::pair<int, QString>> VELKY_TYZDEN_DNI;
extern const QString VELKY_TYZDEN_TITUL;
extern const QString POPOLCOVA_STREDA_NADPIS;
extern const std::vector<KodPopis> POSTNE_JEDNORAZOVE;
extern const QStringList TS_CYKLICKE_KODY;
extern const QStringList TS_JEDNORAZOVE_KODY;
extern const std::map<QString, int> TS_POSUN_OD_TURIC;
extern const std::vector<KodPopis> LITURGICKE_SVIATKY_KODY;
extern const std::vector<KodPopis> VIANOCNE_SVIATKY_KODY;
extern const std::map<QString, std::pair<int, int>> PEVNE_KODY;  // code -> (month, day)
extern const std::map<int, QString> OKTAVA_NAZVY_PODLA_DNA;
extern const QString NAZOV_NEDELE_SVATEJ_RODINY;
extern const QString NAZOV_PMB_OKTAVY;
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

// The days of 1VI and 2VI, each with the heading of its block, for the Christmas season
// starting in December of `rok`.
std::vector<std::pair<Datum, QString>> dni_1vi(int rok);
std::vector<std::pair<Datum, QString>> dni_2vi(int rok);

// ---- the plans of the seven collections -------------------------------------------------
PlanRoka plan_mesacnych_refrenov(int rok);
PlanRoka plan_adventnych_tyzdnov(int rok);
PlanRoka plan_vianocnych_sviatkov(int rok);
PlanRoka plan_postnych_velkonocnych(int rok);
PlanRoka plan_turicnych_sviatkov(int rok);
PlanRoka plan_cezrocnych_tyzdnov(int rok);
PlanRoka plan_liturgickych_sviatkov(int rok);

// ---- the table (refrain_collections.json) ------------------------------------------------
// One collection. Texts of the year dialog may hold the places of miesto_roka(); the success
// text also those of sprava_uspechu().
struct ZbierkaRefrenov {
    QString kluc;  // "mesacne", as tobrin-cli refreny and the menu name it
    QString menu;  // entry of "Stiahnuť refrény žalmov", "&" before its underlined letter
    SkupinaZamku zamok = SkupinaZamku::Refreny;
    BehZbierky beh;

    // The year dialog, top to bottom: heading, line above the year box, year box, line
    // below it (a valid year asked for while there is none), information text.
    QString titul_dialogu;
    int sirka_dialogu = 0, vyska_dialogu = 0;
    QString nadpis;
    int zalomenie_nadpisu = 0;  // 0: no wrap width of its own
    QString nad_rokom;          // empty: no line
    QString pod_rokom;          // empty: no line
    QString informacia;
    int zalomenie_informacie = 0;
    bool informacia_vlavo = false;  // left-aligned in its own frame instead of centred
    QString potvrdenie;
    QString chyba_priecinka;

    // The progress window.
    QString busy_text;
    QString titul_priebehu;
    int sirka_priebehu = 0, zalomenie_priebehu = 0, dlzka_pruhu = 0;
    QString pociatocny_text;

    // The messages.
    QString nazov_zlyhania;
    QString titul_uspechu;
    QString text_uspechu;

    QString nazov() const;     // the menu entry without its letter mark
    QString operacia() const;  // context of the log lines: the operation that runs it
    // Runs the year's plan; may throw (write failures), the caller substitutes the failure record.
    VysledokRefrenov stiahni(int rok, const QString& vystup, const ProgressCallback& progress_callback = {},
                             const VolbyRefrenov& volby = {}) const;
    // For a worker thread: the readings site of the settings, a stop token and the pause.
    VysledokRefrenov spusti(int rok, const QString& priecinok, const ProgressCallback& progress_callback = {},
                            std::stop_token zastavenie = {}, double pauza_s = REFRENY_DELAY_S) const;

    // Texts of the dialogs and messages (download_messages.cpp).
    QString riadok_nad_rokom(std::optional<int> rok) const;
    QString riadok_pod_rokom(std::optional<int> rok) const;
    QString text_potvrdenia(int rok) const;
    NastaveniePriebehu nastavenie_priebehu(int rok) const;  // maximum: the steps of the year's plan
    SpravaChyby sprava_uspechu(int rok, const VysledokRefrenov& vysledok, const QString& host) const;
};

// The collections of a table in its JSON form, in its order. A missing or unknown value
// throws std::invalid_argument naming the collection and the key.
std::vector<ZbierkaRefrenov> nacitaj_zbierky_refrenov(const QByteArray& json);
// The seven collections in menu order, read once from the embedded table.
std::span<const ZbierkaRefrenov> ZBIERKY_REFRENOV();
const ZbierkaRefrenov* najdi_zbierku_refrenov(const QString& kluc);

}  // namespace tobrin
