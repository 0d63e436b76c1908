#pragma once
// Machinery shared by the yearly refrain collections: refrain extraction from a readings
// page, the representative-date search, the fetch with its pause, backups of the files
// about to be overwritten, the circuit breaker and the batch context. A batch runs on
// one worker thread and reports only through its progress callback.
#include "calendar/date_rules.h"
#include "download/html.h"
#include "download/site_client.h"
#include "foundation/diagnostics.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <utility>
#include <vector>

namespace tobrin {

inline constexpr int CEZROCNE_TYZDNE_ROK_MIN = 2000;
inline constexpr int CEZROCNE_TYZDNE_ROK_MAX = 2100;
inline const std::array<QString, 3> CEZROCNE_NEDIELNE_CYKLY = {QStringLiteral("A"), QStringLiteral("B"),
                                                               QStringLiteral("C")};
// Weekday number used in the files (1 = Monday) -> weekday index of the calendar (0 = Monday).
inline constexpr std::array<std::pair<int, int>, 6> CEZROCNE_DNI_TYZDNA = {{{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}}};
inline constexpr double REFRENY_DELAY_S = 1.0;
inline constexpr int MAX_PO_SEBE_ZLYHANI_STAHOVANIA = 5;

// Written into a file in place of a refrain.
inline const QString REFREN_NESTIAHNUTY = QStringLiteral("[refrén sa nepodarilo stiahnuť]");
inline const QString DATUM_NENAJDENY = QStringLiteral("[dátum sa nepodarilo nájsť]");

// A year field that holds no whole number ("value error"); what() is the UTF-8 text.
class NeplatnyRokChyba : public std::invalid_argument {
public:
    explicit NeplatnyRokChyba(const QString& sprava) : std::invalid_argument(sprava.toStdString()), sprava_(sprava) {}
    QString sprava() const { return sprava_; }

private:
    QString sprava_;
};

// The year typed into a year field. Throws NeplatnyRokChyba for anything but a whole number
// and RozsahKalendaraChyba for a year outside 1584-9999.
int _validuj_rok_pre_gui(const QString& hodnota);

// ---- refrains of a page -------------------------------------------------------------
QString _vycisti_refren_zalmu_lc_kbs(const QString& text);
// Distinct cleaned refrains in page order; empty for an absent page.
QStringList _extrahuj_refreny_zalmov_lc_kbs(const HtmlDokument* dok);

// The one function that talks to the readings site: the refrains of one date's page,
// empty when the page could not be fetched or holds none.
QStringList stiahni_refreny_dna(Datum datum, HttpSession* session, const VolbyStahovania& volby = {});
std::optional<QString> _stiahni_prvy_refren_lc_kbs(Datum datum, HttpSession* session = nullptr,
                                                   const VolbyStahovania& volby = {});

// Replaces the page fetch of a batch (tests, other sources): refrains of one date.
using StahovacRefrenov = std::function<QStringList(Datum datum)>;

// ---- representative dates -----------------------------------------------------------
// 2000-2100 by distance from `preferovany`, the earlier year first on a tie; with a parity
// (0 or 1) only the years of that remainder modulo 2.
std::vector<int> _roky_podla_blizkosti(int preferovany, std::optional<int> parita = std::nullopt);
std::optional<Datum> _najdi_datum_cezrocnej_nedele(int tyzden, const QString& cyklus, int preferovany_rok);
std::optional<Datum> _najdi_datum_cezrocneho_vs_dna(int tyzden, int den_index, int parita, int preferovany_rok);

// ---- result record --------------------------------------------------------------------
// Plain values only, so a worker can hand it to the window thread. Optional fields are
// the keys a collection does not report.
struct VysledokRefrenov {
    bool uspech = false;    // every planned file written, no slot failed
    bool ciastocne = false; // some files written, some refrains or files missing
    int celkovo = 0;
    int chyby = 0;
    std::optional<QStringList> chybne_kody;
    std::optional<int> datumy_nezistene;
    std::optional<int> preskocenych;  // key "preskocených"
    std::optional<QStringList> preskocene_kody;
    std::optional<int> stiahnutych;
    QStringList subory;
    std::optional<QString> zaloha;
    std::optional<int> parita;
    // Why the run stopped early (the breaker: the site stopped answering); empty otherwise.
    QString dovod_prerusenia;
};

// "uspech" false, "celkovo" 0, "chyby" 0, "subory" empty, "zaloha" absent.
VysledokRefrenov zlyhanie_refrenov();

// ---- options of one batch ----------------------------------------------------------
struct VolbyRefrenov {
    std::stop_token zastavenie;          // a stop ends the batch like the breaker does
    double pauza_s = REFRENY_DELAY_S;    // after every page fetch, whatever its outcome
    VolbyStahovania stahovanie;          // base URL and time-outs of the page fetch
    StahovacRefrenov stahovac;           // empty: the readings site through the batch's session
};

// ---- backups, early stop ----------------------------------------------------------
// Backups live in this subfolder of the song folder, out of the song list's way.
inline const QString PRIECINOK_ZALOH = QStringLiteral("zalohy");
// Backups of one collection kept after a successful run.
inline constexpr int MAX_ZALOH_KOLEKCIE = 5;
// Marks a backup whose copying has not finished; such a backup is removed by the next run.
inline const QString ZNACKA_NEUPLNEJ_ZALOHY = QStringLiteral(".neuplna");

class BackupManager {
public:
    // Creates `vystup` with missing parents; the backup folder itself only on the first copy.
    // Incomplete backups of interrupted runs are removed here.
    BackupManager(const QString& vystup, const QString& prefix, int rok);

    void zalohuj(const QString& kod);
    // Copies the files that exist; the folder is marked incomplete until the last copy.
    void zalohuj_zoznam(const QStringList& kody);
    std::optional<QString> retazec_alebo_none() const;
    // Keeps the newest MAX_ZALOH_KOLEKCIE backups of this collection (older song-folder
    // backups of earlier versions included), removes the rest.
    void uprac_stare();

    QString vystup;
    QString cesta;

private:
    QString m_prefix;
    bool m_zalohovane = false;
};

class PredcasneUkoncenieStahovania : public std::runtime_error {
public:
    explicit PredcasneUkoncenieStahovania(const QString& sprava)
        : std::runtime_error(sprava.toStdString()), sprava_(sprava) {}
    QString sprava() const { return sprava_; }

private:
    QString sprava_;
};

// ---- batch context ------------------------------------------------------------------
class RefrenyKontext {
public:
    RefrenyKontext(int rok, const QString& vystup, const QString& backup_prefix, ProgressCallback progress_callback,
                    VolbyRefrenov volby = {});
    ~RefrenyKontext();
    RefrenyKontext(const RefrenyKontext&) = delete;
    RefrenyKontext& operator=(const RefrenyKontext&) = delete;

    int rok;
    QString vystup;
    BackupManager backup;
    ProgressCallback progress_callback;
    std::unique_ptr<HttpSession> session;
    QStringList zapisane;
    QString aktualny_subor;
    int po_sebe_zlyhani = 0;
    bool predcasne_ukoncene = false;

    // The circuit breaker: throws PredcasneUkoncenieStahovania on the fifth failure in a row.
    void zaznamenaj_vysledok(bool uspech);
    // Backs the codes' files up and removes the temporary files their killed writes left.
    void zalohuj_kody(const QStringList& kody);
    // Writes the code's file, unless not one refrain came for it and an older file exists:
    // a file of placeholders alone would only replace the parish's refrains.
    void zapis_obsah(const QString& kod, const QString& obsah);
    void progress(const QString& sprava, std::optional<int> aktualny, std::optional<int> spolu);
    void zavri_session();
    // After a run that wrote everything: older backups of the collection go.
    void po_uspechu();

    // Fetch of one date's refrains followed by the pause. A requested stop throws
    // PredcasneUkoncenieStahovania before the fetch or during the pause.
    QStringList stiahni_refreny(Datum datum);
    // True once any file of the batch got a refrain (files of placeholders alone do not count).
    bool nejaky_refren() const { return !subory_s_refrenom_.isEmpty(); }

private:
    VolbyRefrenov m_volby;
    QSet<QString> subory_s_refrenom_;  // codes of aktualny_subor that got at least one refrain
    void over_zastavenie();
};

// "01.02.2025"
QString format_datumu_sk(Datum d);

}  // namespace tobrin
