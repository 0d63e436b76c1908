#pragma once
// Shared client layer of all downloads: date check, internet probe, request
// identity, the pooled session, the readings-site page fetch with its retries, and the
// text of the download error dialog.
#include "download/fetch.h"
#include "download/html.h"
#include "download/http_session.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>

namespace tobrin {

inline constexpr int LC_KBS_REFRENY_MAX_POKUSOV = 3;
inline constexpr double LC_KBS_REFRENY_RETRY_DELAY_S = 1.5;
inline constexpr std::array<long, 5> LC_KBS_DOCASNE_HTTP_STATUSY = {429, 500, 502, 503, 504};
extern const std::array<const char*, 3> LC_KBS_USER_AGENTS;

bool je_docasny_status(long status);

// Raised for a date outside the years 1584-9999, before any request.
struct DatumMimoRozsahu : std::out_of_range {
    using std::out_of_range::out_of_range;
};
void over_datum_stahovania(const QDate& datum);

// True when any probe endpoint accepts a TCP connection within `timeout_s`. The limit holds
// per endpoint for name resolution and connecting together.
bool _over_internet_socket(double timeout_s = 2.0);
// Host name -> numeric addresses, for the probe; the default asks the system (QHostInfo).
using FunkciaRozlisenia = std::function<QStringList(const QString& host)>;
// Same over explicit endpoints (what the above calls with internet_kontrola_hosty()).
bool over_koncove_body(const QList<std::pair<QString, int>>& body, double timeout_s,
                       const FunkciaRozlisenia& rozlisenie = {});

QString _vyber_user_agent();
HttpHlavicky _lc_kbs_headers(const QString& ucel = {});
// A new session, or null when none can be made (each request then goes out alone).
std::unique_ptr<HttpSession> _vytvor_lc_kbs_session();

// https://<host>/?den=YYYY-MM-DD&_=<unix time>; `base_url` empty means lc_kbs_base_url().
QString lc_kbs_url_dna(const QDate& datum, const QString& base_url = {});

struct VolbyStahovania {
    QString base_url;                  // empty: lc_kbs_base_url()
    std::optional<HttpTimeouty> timeouty;  // empty: each download's own defaults
    std::stop_token zastavenie;            // the application closing: transfers and retries end
};

// The request for the readings-site page of `datum`: three attempts with waits of 1.5 s and
// 3.0 s, headers with purpose `ucel`, the page decoded as the site declares it (else UTF-8).
Poziadavka poziadavka_lc_kbs(const QDate& datum, const QString& ucel, const VolbyStahovania& volby = {},
                             HttpTimeouty predvolene = {5.0, 20.0});

// The readings-site page of `datum` for the refrain collections, each failed attempt logged
// under "[LC-KBS]". `vysledok.text` holds the page. Throws only DatumMimoRozsahu.
VysledokStahovania stiahni_stranku_lc_kbs(const QDate& datum, HttpSession* session = nullptr,
                                          const VolbyStahovania& volby = {});

// The same page parsed, or null. Throws only DatumMimoRozsahu.
std::unique_ptr<HtmlDokument> _stiahni_lc_kbs_soup(const QDate& datum, HttpSession* session = nullptr,
                                                   const VolbyStahovania& volby = {});
// The parse of a fetched page (`v` ok): null, logged, when it is garbled or refused.
std::unique_ptr<HtmlDokument> rozober_stranku_lc_kbs(const QDate& datum, const VysledokStahovania& v);

// The day a page prints as its own: "14. december 2025", "14. decembra 2025" or "14. 12. 2025"
// within `text` (the whole text when `cely`); absent when there is none.
std::optional<QDate> datum_v_texte(const QString& text, bool cely = false);
// Why a page that prints the day `na_stranke` is not to be saved as the texts of `ziadany`:
// empty when it is that day's page, or when the page prints no day at all.
QString chyba_dna_stranky(const std::optional<QDate>& na_stranke, const QDate& ziadany);

// Title and text of the download error dialog; `zdroj` is the bare host name. A known
// `dovod` (one phrase of the fetch, e.g. "server vrátil HTTP 404") takes the place of the
// list of possible causes, followed by `dovetok` (what became of the old file), if any.
struct SpravaChyby {
    QString nazov;
    QString text;
};
SpravaChyby sprava_chyby_stahovania(const QString& nazov, const QString& zdroj, const QString& dovod = {},
                                    const QString& dovetok = {});

}  // namespace tobrin
