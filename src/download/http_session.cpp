#include "download/http_session.h"

#include <curl/curl.h>

#include <QElapsedTimer>
#include <QLibrary>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tobrin {

namespace {

// libcurl and its TLS chain are loaded with the first request, not with the program: they are
// the larger part of the libraries a start would map, and most services download nothing.
struct Curl {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    QString chyba;  // why it could not be loaded; empty when loaded

    bool ok() const { return chyba.isEmpty(); }
};

template <typename F>
bool vezmi(QLibrary& kniznica, const char* meno, F& funkcia) {
    funkcia = reinterpret_cast<F>(kniznica.resolve(meno));
    return funkcia != nullptr;
}

Curl nacitaj_curl() {
    Curl c;
    // Windows builds ship the DLL under one of these names; elsewhere the soname's version 4.
    const std::pair<const char*, int> mena[] = {{"curl", 4}, {"curl-gnutls", 4}, {"libcurl-x64", -1},
                                                {"libcurl-4", -1},  {"libcurl", -1},      {"curl", -1}};
    static QLibrary kniznica;  // stays loaded for the rest of the process
    QString posledna_chyba;
    for (const auto& [meno, verzia] : mena) {
        if (verzia >= 0)
            kniznica.setFileNameAndVersion(QString::fromLatin1(meno), verzia);
        else
            kniznica.setFileName(QString::fromLatin1(meno));
        if (kniznica.load()) break;
        posledna_chyba = kniznica.errorString();
    }
    if (!kniznica.isLoaded()) {
        c.chyba = QStringLiteral("Knižnica libcurl na sťahovanie sa nedá načítať (") + posledna_chyba +
                  QStringLiteral("). Preinštalujte Tobrin.");
        return c;
    }
    const bool vsetky = vezmi(kniznica, "curl_global_init", c.global_init) &&
                        vezmi(kniznica, "curl_easy_init", c.easy_init) &&
                        vezmi(kniznica, "curl_easy_cleanup", c.easy_cleanup) &&
                        vezmi(kniznica, "curl_easy_setopt", c.easy_setopt) &&
                        vezmi(kniznica, "curl_easy_getinfo", c.easy_getinfo) &&
                        vezmi(kniznica, "curl_easy_perform", c.easy_perform) &&
                        vezmi(kniznica, "curl_easy_strerror", c.easy_strerror) &&
                        vezmi(kniznica, "curl_slist_append", c.slist_append) &&
                        vezmi(kniznica, "curl_slist_free_all", c.slist_free_all);
    if (!vsetky) {
        c.chyba = QStringLiteral("Knižnica libcurl na sťahovanie je neúplná (") + kniznica.fileName() +
                  QStringLiteral("). Preinštalujte Tobrin.");
        return c;
    }
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        c.chyba = QStringLiteral("Knižnicu libcurl na sťahovanie sa nepodarilo pripraviť.");
    return c;
}

// Loaded and initialised once, by whichever thread asks first.
const Curl& curl() {
    static const Curl c = nacitaj_curl();
    return c;
}

// A handle of a loaded libcurl, or null.
CURL* novy_handle() {
    return curl().ok() ? curl().easy_init() : nullptr;
}

struct Prenos {
    QByteArray telo;
    qint64 max_bajtov = MAX_VELKOST_ODPOVEDE;
    bool prilis_velke = false;
    qint64 bajtov_hlaviciek = 0;
    bool prilis_velke_hlavicky = false;
    bool hlavicky_cele = false;  // the header block of the last answer ended
    int poslanych = 0;           // requests sent (the first and one per redirect followed)
    QByteArray content_type;
    QElapsedTimer od_posledneho_bajtu;
    qint64 read_timeout_ms = 20000;
    qint64 read_limit_ms = 20000;
    bool read_timeout = false;
    std::stop_token zastavenie;
    bool zastavene = false;
};

size_t zapis_telo(char* data, size_t size, size_t nmemb, void* user) {
    auto* p = static_cast<Prenos*>(user);
    // libcurl hands over the decompressed bytes, so a small gzip bomb stops here too.
    if (p->telo.size() + static_cast<qint64>(size * nmemb) > p->max_bajtov) {
        p->prilis_velke = true;
        return 0;
    }
    p->telo.append(data, static_cast<qsizetype>(size * nmemb));
    p->od_posledneho_bajtu.restart();
    return size * nmemb;
}

size_t zapis_hlavicku(char* data, size_t size, size_t nmemb, void* user) {
    auto* p = static_cast<Prenos*>(user);
    p->bajtov_hlaviciek += static_cast<qint64>(size * nmemb);
    if (p->bajtov_hlaviciek > MAX_VELKOST_HLAVICIEK) {
        p->prilis_velke_hlavicky = true;
        return 0;
    }
    const QByteArray riadok(data, static_cast<qsizetype>(size * nmemb));
    p->od_posledneho_bajtu.restart();
    // A redirect or 100-continue starts a new header block: the last Content-Type wins.
    if (riadok.startsWith("HTTP/")) {
        p->content_type.clear();
        p->hlavicky_cele = false;
    }
    if (riadok == "\r\n" || riadok == "\n") p->hlavicky_cele = true;
    const int dvojbodka = riadok.indexOf(':');
    if (dvojbodka > 0 && riadok.left(dvojbodka).trimmed().toLower() == "content-type")
        p->content_type = riadok.mid(dvojbodka + 1).trimmed();
    return size * nmemb;
}

int po_pripojeni(void* user, char*, char*, int, int) {
    auto* p = static_cast<Prenos*>(user);
    ++p->poslanych;
    p->read_timeout_ms = p->read_limit_ms;
    p->od_posledneho_bajtu.restart();
    return CURL_PREREQFUNC_OK;
}

// Read time-out: abort when nothing arrived for read_timeout_ms (after connecting); a stop
// (the application closing) aborts at once.
int priebeh(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* p = static_cast<Prenos*>(user);
    if (p->zastavenie.stop_requested()) {
        p->zastavene = true;
        return 1;
    }
    if (p->od_posledneho_bajtu.elapsed() > p->read_timeout_ms) {
        p->read_timeout = true;
        return 1;
    }
    return 0;
}

// A time-out once the last request was sent is the total bound: the connect time-out is over
// and the read time-out is ours. Before that it is the connect bound, which covers the TLS
// handshake too, unless the whole time has passed anyway.
bool celkovy_cas_vyprsal(CURL* h, const HttpTimeouty& t, bool poslana) {
    curl_off_t celkovo_us = 0;
    curl().easy_getinfo(h, CURLINFO_TOTAL_TIME_T, &celkovo_us);
    return poslana || celkovo_us >= static_cast<curl_off_t>(t.celkovo_s * 1e6 * 0.95);
}

// The redirect led to an https address whose server never completed a TLS handshake: a plain
// HTTP port, or nothing that speaks TLS. Asking again would end the same way.
bool https_ciel_bez_tls(CURLcode rc) {
    switch (rc) {
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
            return true;
        default:
            return false;
    }
}

HttpOdpoved vykonaj(CURL* h, const QString& url, const HttpHlavicky& hlavicky, HttpTimeouty t,
                    std::stop_token zastavenie) {
    HttpOdpoved odp;
    if (zastavenie.stop_requested()) {
        odp.popis_chyby = QStringLiteral("sťahovanie bolo zastavené");
        return odp;
    }
    Prenos prenos;
    prenos.zastavenie = std::move(zastavenie);
    prenos.read_limit_ms = static_cast<qint64>(t.read_s * 1000.0);
    prenos.read_timeout_ms = prenos.read_limit_ms;
    prenos.max_bajtov = t.max_bajtov;

    curl_slist* zoznam = nullptr;
    for (const auto& [meno, hodnota] : hlavicky) zoznam = curl().slist_append(zoznam, (meno + ": " + hodnota).constData());
    const QByteArray url8 = url.toUtf8();

    curl().easy_setopt(h, CURLOPT_URL, url8.constData());
    curl().easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl().easy_setopt(h, CURLOPT_HTTPHEADER, zoznam);
    curl().easy_setopt(h, CURLOPT_USERAGENT, nullptr);  // only the headers we were given
    curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl().easy_setopt(h, CURLOPT_MAXREDIRS, MAX_PRESMEROVANI);
    curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // An https page never continues over plain http.
    const bool https = url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
    curl().easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl().easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(t.celkovo_s * 1000.0));
    curl().easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.max_bajtov));
    curl().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl().easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");  // gzip/deflate as the server offers
    curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);        // worker threads: no SIGALRM
    curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.connect_s * 1000.0));
    curl().easy_setopt(h, CURLOPT_MAXCONNECTS, 10L);
    curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, zapis_telo);
    curl().easy_setopt(h, CURLOPT_WRITEDATA, &prenos);
    curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, zapis_hlavicku);
    curl().easy_setopt(h, CURLOPT_HEADERDATA, &prenos);
    curl().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, priebeh);
    curl().easy_setopt(h, CURLOPT_XFERINFODATA, &prenos);
    curl().easy_setopt(h, CURLOPT_NOPROGRESS, 0L);

    // Until the connection stands the connect time-out governs; the read clock is
    // restarted once the request goes out and then by every arriving byte.
    prenos.read_timeout_ms += static_cast<qint64>(t.connect_s * 1000.0);
    prenos.od_posledneho_bajtu.start();
    curl().easy_setopt(h, CURLOPT_PREREQFUNCTION, po_pripojeni);
    curl().easy_setopt(h, CURLOPT_PREREQDATA, &prenos);

    const CURLcode rc = curl().easy_perform(h);
    curl().easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    curl().slist_free_all(zoznam);

    long status = 0;
    curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    odp.status = status;
    odp.telo = std::move(prenos.telo);
    odp.content_type = std::move(prenos.content_type);
    long presmerovani = 0;
    curl().easy_getinfo(h, CURLINFO_REDIRECT_COUNT, &presmerovani);
    const char* posledna_adresa = nullptr;
    curl().easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &posledna_adresa);
    const QString posledna = posledna_adresa ? QString::fromUtf8(posledna_adresa) : url;
    const bool poslana = prenos.poslanych > presmerovani;  // the last address got its request

    if (rc != CURLE_OK) odp.telo.clear();  // never a half body
    if (prenos.prilis_velke_hlavicky || (rc == CURLE_OUT_OF_MEMORY && !prenos.hlavicky_cele)) {
        // libcurl reports a header line past its own limit as lack of memory.
        odp.chyba = HttpChyba::Limit;
        odp.popis_chyby = QStringLiteral("hlavička odpovede je väčšia ako %1 KB").arg(MAX_VELKOST_HLAVICIEK / 1024);
        return odp;
    }
    if (rc != CURLE_OK && !prenos.zastavene && presmerovani > 0 && !poslana &&
        posledna.startsWith(QLatin1String("https:"), Qt::CaseInsensitive) && https_ciel_bez_tls(rc)) {
        odp.chyba = HttpChyba::Limit;
        odp.popis_chyby =
            QStringLiteral("presmerovanie vedie na %1, kde sa zabezpečené spojenie (HTTPS) nenadviazalo").arg(posledna);
        return odp;
    }
    switch (rc) {
        case CURLE_OK:
            odp.chyba = HttpChyba::Ziadna;
            return odp;
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            odp.chyba = prenos.prilis_velke || rc == CURLE_FILESIZE_EXCEEDED ? HttpChyba::Limit : HttpChyba::Ina;
            if (odp.chyba == HttpChyba::Limit) {
                odp.popis_chyby = QStringLiteral("odpoveď je väčšia ako %1 MB").arg(t.max_bajtov / (1024 * 1024));
                return odp;
            }
            break;
        case CURLE_TOO_MANY_REDIRECTS:
            odp.chyba = HttpChyba::Limit;
            odp.popis_chyby = QStringLiteral("viac ako %1 presmerovania").arg(MAX_PRESMEROVANI);
            return odp;
        case CURLE_UNSUPPORTED_PROTOCOL:
            odp.chyba = HttpChyba::Limit;
            odp.popis_chyby = QStringLiteral("presmerovanie na nepovolenú adresu");
            return odp;
        case CURLE_OPERATION_TIMEDOUT:
            odp.chyba = HttpChyba::Timeout;
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            odp.chyba = prenos.read_timeout ? HttpChyba::Timeout : HttpChyba::Ina;
            break;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            odp.chyba = HttpChyba::Spojenie;
            break;
        default:
            odp.chyba = HttpChyba::Ina;
            break;
    }
    if (prenos.zastavene) {
        odp.chyba = HttpChyba::Ina;
        odp.popis_chyby = QStringLiteral("sťahovanie bolo zastavené");
        return odp;
    }
    if (rc == CURLE_OPERATION_TIMEDOUT && !prenos.read_timeout && celkovy_cas_vyprsal(h, t, poslana)) {
        odp.chyba = HttpChyba::Limit;
        odp.popis_chyby = QStringLiteral("stránka sa sťahovala príliš dlho (časový limit)");
        return odp;
    }
    odp.popis_chyby = odp.chyba == HttpChyba::Timeout && prenos.read_timeout
                          ? QStringLiteral("čas čítania vypršal")
                          : QString::fromUtf8(curl().easy_strerror(rc));
    return odp;
}

std::mutex g_cakanie_mutex;
FunkciaCakania g_cakanie;

}  // namespace

double HttpTimeouty::predvoleny_celkovy_cas_s() {
    bool ok = false;
    const double s = qEnvironmentVariable("TOBRIN_CASOVY_LIMIT_S").toDouble(&ok);
    return ok && s > 0 && s < MAX_CAS_POZIADAVKY_S ? s : MAX_CAS_POZIADAVKY_S;
}

struct HttpSession::Impl {
    CURL* h = nullptr;
};

HttpSession::HttpSession() : d(std::make_unique<Impl>()) {
    if (!curl().ok()) throw std::runtime_error(curl().chyba.toStdString());
    d->h = curl().easy_init();
    if (!d->h) throw std::runtime_error("curl_easy_init zlyhal");
}

HttpSession::~HttpSession() {
    if (d && d->h) curl().easy_cleanup(d->h);
}

HttpOdpoved HttpSession::get(const QString& url, const HttpHlavicky& hlavicky, HttpTimeouty timeouty,
                             std::stop_token zastavenie) {
    return vykonaj(d->h, url, hlavicky, timeouty, std::move(zastavenie));
}

HttpOdpoved http_get_jednorazovo(const QString& url, const HttpHlavicky& hlavicky, HttpTimeouty timeouty,
                                 std::stop_token zastavenie) {
    CURL* h = novy_handle();
    if (!h) {
        HttpOdpoved odp;
        odp.popis_chyby = curl().ok() ? QStringLiteral("curl_easy_init zlyhal") : curl().chyba;
        return odp;
    }
    curl().easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    HttpOdpoved odp = vykonaj(h, url, hlavicky, timeouty, std::move(zastavenie));
    curl().easy_cleanup(h);
    return odp;
}

bool tcp_spojenie(const QString& adresa, int port, double timeout_s) {
    const long ms = static_cast<long>(timeout_s * 1000.0);
    if (ms <= 0) return false;
    CURL* h = novy_handle();
    if (!h) return false;
    const QString host = adresa.contains(QLatin1Char(':')) ? QLatin1Char('[') + adresa + QLatin1Char(']') : adresa;
    const QByteArray url = QStringLiteral("http://%1:%2/").arg(host).arg(port).toUtf8();
    curl().easy_setopt(h, CURLOPT_URL, url.constData());
    curl().easy_setopt(h, CURLOPT_CONNECT_ONLY, 1L);  // the TCP handshake only, nothing is sent
    curl().easy_setopt(h, CURLOPT_PROXY, "");         // the endpoint itself, never a proxy from the environment
    curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    const CURLcode rc = curl().easy_perform(h);
    curl().easy_cleanup(h);
    return rc == CURLE_OK;
}

void nastav_funkciu_cakania(FunkciaCakania fn) {
    std::lock_guard lock(g_cakanie_mutex);
    g_cakanie = std::move(fn);
}

void pockaj(double sekundy) {
    pockaj(sekundy, std::stop_token());
}

double skrat_pauzu(double sekundy, const QString& premenna) {
    bool ok = false;
    const double strop = premenna.toDouble(&ok);
    return ok && strop >= 0 && strop < sekundy ? strop : sekundy;
}

double skrat_pauzu(double sekundy) {
    static const QString premenna = qEnvironmentVariable(ENV_PAUZY_S);
    return skrat_pauzu(sekundy, premenna);
}

void pockaj(double sekundy, const std::stop_token& zastavenie) {
    sekundy = skrat_pauzu(sekundy);
    FunkciaCakania fn;
    {
        std::lock_guard lock(g_cakanie_mutex);
        fn = g_cakanie;
    }
    if (fn) {
        fn(sekundy);
        return;
    }
    std::mutex m;
    std::condition_variable_any cv;
    std::unique_lock zamok(m);
    cv.wait_for(zamok, zastavenie, std::chrono::duration<double>(sekundy), [] { return false; });
}

}  // namespace tobrin
