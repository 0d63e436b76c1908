#pragma once
// One libcurl easy handle per session: connections stay open between requests of the
// same session; libcurl never retries on its own, every retry loop lives in the callers.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <stop_token>

namespace tobrin {

enum class HttpChyba {
    Ziadna,      // a response arrived (status may still be >= 400)
    Timeout,     // connect or read time-out
    Spojenie,    // refused, unreachable, name not resolvable, connection dropped
    Ina,         // anything else the transfer reported (TLS, malformed response, ...)
    Limit,       // the answer passed the size or total-time bound, or redirected where it may not
};

struct HttpOdpoved {
    HttpChyba chyba = HttpChyba::Ina;
    long status = 0;
    QByteArray telo;
    QByteArray content_type;  // value of the Content-Type header, as sent
    QString popis_chyby;      // human-readable failure text (empty on success)

    // Only a whole page is a page: a part of one (206), nothing (204) or a redirect that was
    // not followed (300, 304) is an answer of the wrong kind.
    static bool je_cela_stranka(long status) { return status == 200 || status == 203; }
    bool ok() const { return chyba == HttpChyba::Ziadna && je_cela_stranka(status); }
    bool http_chyba() const { return chyba == HttpChyba::Ziadna && !je_cela_stranka(status); }
};

using HttpHlavicky = QList<QPair<QByteArray, QByteArray>>;

// Bounds of one request. Real pages are 10-600 KB and arrive in a few seconds; these are
// far above that and only stop hostile or broken servers.
inline constexpr qint64 MAX_VELKOST_ODPOVEDE = 8 * 1024 * 1024;  // bytes after decompression
inline constexpr double MAX_CAS_POZIADAVKY_S = 30.0;
inline constexpr long MAX_PRESMEROVANI = 3;
// All header lines of one answer together; real ones are well under 10 KB.
inline constexpr qint64 MAX_VELKOST_HLAVICIEK = 256 * 1024;

struct HttpTimeouty {
    double connect_s = 5.0;
    double read_s = 20.0;  // longest stretch without any byte arriving
    double celkovo_s = predvoleny_celkovy_cas_s();  // the whole request, redirects included
    qint64 max_bajtov = MAX_VELKOST_ODPOVEDE;      // the body as decoded, checked while it arrives

    // MAX_CAS_POZIADAVKY_S, or TOBRIN_CASOVY_LIMIT_S when set (tests of slow servers).
    static double predvoleny_celkovy_cas_s();
};

class HttpSession {
public:
    HttpSession();  // throws std::runtime_error when libcurl cannot make a handle
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // GET `url`. Never throws for network failures: they come back in the result. A stop
    // requested through `zastavenie` aborts the transfer within about a second.
    HttpOdpoved get(const QString& url, const HttpHlavicky& hlavicky, HttpTimeouty timeouty,
                    std::stop_token zastavenie = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A single request without a session (its connection is closed afterwards).
HttpOdpoved http_get_jednorazovo(const QString& url, const HttpHlavicky& hlavicky, HttpTimeouty timeouty,
                                 std::stop_token zastavenie = {});

// True when a TCP connection to the numeric address `adresa` (IPv4 or IPv6) and `port`
// stands within `timeout_s`; it is closed at once. No proxy is used.
bool tcp_spojenie(const QString& adresa, int port, double timeout_s);

// The pauses of the downloads (between attempts, between pages) are at most TOBRIN_PAUZY_S
// seconds when it is set: tests of broken sites need not wait them out. It only shortens; a
// value that is no number of seconds, negative, or longer than the pause is ignored. Read once.
inline constexpr const char* ENV_PAUZY_S = "TOBRIN_PAUZY_S";
double skrat_pauzu(double sekundy);
// The same rule for a given value of the variable (empty when unset).
double skrat_pauzu(double sekundy, const QString& premenna);

// Waits between retries go through this; tests replace it so that no real seconds pass.
using FunkciaCakania = std::function<void(double sekundy)>;
void nastav_funkciu_cakania(FunkciaCakania fn);  // empty restores the real sleep
void pockaj(double sekundy);
// The same wait, ended early by a stop. Both are shortened by skrat_pauzu first; the
// replacement of tests gets the shortened pause.
void pockaj(double sekundy, const std::stop_token& zastavenie);

}  // namespace tobrin
