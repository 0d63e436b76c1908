#pragma once
// One fetch for every download: a GET repeated under a retry policy, with the body decoded
// by the site's charset rule. The outcome is one result record that says what went wrong
// (kind, HTTP status, Slovak text), so that a dialog or a log can tell the operator why.
#include "download/http_session.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <stop_token>

namespace tobrin {

enum class ChybaStahovania {
    Ziadna,
    BezPripojenia,    // the connection probe reached no endpoint: nothing was asked
    Http,             // the server answered with a status of 400 or above
    Siet,             // time-out, refused, unreachable, name not resolvable, dropped
    Poziadavka,       // any other failure of the request (TLS, malformed answer, ...)
    Limit,            // the answer passed a size, time or redirect bound
    Obsah,            // the page arrived but held nothing usable
    Zapis,            // the output file could not be written
    Zastavene,        // the application closed before the job ran
    Neocakavana,      // anything else
};

struct VysledokStahovania {
    ChybaStahovania chyba = ChybaStahovania::Ziadna;
    long status = 0;        // HTTP status of the last answer, 0 when none arrived
    QString text_chyby;     // why it failed, one Slovak phrase; empty on success
    QString url;            // address of the last attempt
    int pokusy = 0;         // attempts made
    QByteArray telo;        // body of the last answer
    QByteArray content_type;
    QString kodovanie;      // charset the body was decoded with (on success)
    QString text;           // the decoded body (on success)

    bool ok() const { return chyba == ChybaStahovania::Ziadna; }
    // The result of a later stage (parsing, writing) that failed after a good fetch.
    static VysledokStahovania zlyhanie(ChybaStahovania chyba, const QString& text_chyby, const QString& url = {});
};

struct PolitikaOpakovania {
    int max_pokusov = 1;
    double pauza_s = 0.0;  // the wait before attempt n+1 is pauza_s × n
    // Called after every failed attempt, `opakujem` telling whether another one follows.
    std::function<void(const VysledokStahovania& pokus, bool opakujem)> pri_zlyhani;
};

struct Poziadavka {
    std::function<QString()> adresa;        // built anew for every attempt (fresh time stamp)
    std::function<HttpHlavicky()> hlavicky; // idem (fresh User-Agent)
    HttpTimeouty timeouty;
    PolitikaOpakovania opakovanie;
    QString kontext;           // log tag of the charset choice, "LC-KBS" or "BREVIAR"
    QString zalozne_kodovanie; // charset when neither header nor page names one
    std::stop_token zastavenie; // a stop aborts the attempt under way and skips the rest
};

// Retries temporary statuses (LC_KBS_DOCASNE_HTTP_STATUSY) and network or request failures
// until the policy's attempts are used up; any other HTTP error ends at once. Without a
// session the call makes its own and closes it before returning. Never throws.
VysledokStahovania stiahni(const Poziadavka& poziadavka, HttpSession* session = nullptr);

}  // namespace tobrin
