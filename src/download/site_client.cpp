#include "download/site_client.h"

#include "calendar/date_rules.h"
#include "download/encoding.h"
#include "foundation/log.h"
#include "foundation/sites.h"
#include "foundation/version.h"

#include <QDateTime>
#include <QUrlQuery>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>

namespace tobrin {

const std::array<const char*, 3> LC_KBS_USER_AGENTS = {
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/122.0.0.0 Safari/537.36",
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:128.0) Gecko/20100101 Firefox/128.0",
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_6) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15",
};

bool je_docasny_status(long status) {
    return std::find(LC_KBS_DOCASNE_HTTP_STATUSY.begin(), LC_KBS_DOCASNE_HTTP_STATUSY.end(), status) !=
           LC_KBS_DOCASNE_HTTP_STATUSY.end();
}

void over_datum_stahovania(const QDate& datum) {
    if (!datum.isValid() || datum.year() < GREGORIANSKY_MIN_ROK || datum.year() > GREGORIANSKY_MAX_ROK)
        throw DatumMimoRozsahu("Dátum musí byť v rokoch 1584 až 9999.");
}

QStringList chybaju_kniznice_pre_stahovanie() {
    return {};
}

namespace {

using Hodiny = std::chrono::steady_clock;

// One TCP connection attempt; the deadline covers name resolution and connecting.
bool skus_spojenie(const QString& host, int port, double timeout_s) {
    const auto koniec = Hodiny::now() + std::chrono::duration_cast<Hodiny::duration>(std::chrono::duration<double>(timeout_s));
    addrinfo hint{};
    hint.ai_family = AF_UNSPEC;
    hint.ai_socktype = SOCK_STREAM;
    // Numeric addresses never touch a resolver.
    addrinfo* adresy = nullptr;
    const QByteArray host8 = host.toUtf8();
    const QByteArray port8 = QByteArray::number(port);
    hint.ai_flags = AI_NUMERICSERV;
    in6_addr tmp6{};
    in_addr tmp4{};
    if (inet_pton(AF_INET, host8.constData(), &tmp4) == 1 || inet_pton(AF_INET6, host8.constData(), &tmp6) == 1)
        hint.ai_flags |= AI_NUMERICHOST;
    if (getaddrinfo(host8.constData(), port8.constData(), &hint, &adresy) != 0 || !adresy) return false;

    bool uspech = false;
    for (addrinfo* a = adresy; a && !uspech; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc == 0) {
            uspech = true;
        } else if (errno == EINPROGRESS) {
            const auto zostava = std::chrono::duration_cast<std::chrono::milliseconds>(koniec - Hodiny::now()).count();
            pollfd p{fd, POLLOUT, 0};
            if (zostava > 0 && ::poll(&p, 1, static_cast<int>(zostava)) == 1) {
                int err = 0;
                socklen_t len = sizeof err;
                uspech = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
            }
        }
        ::close(fd);
        if (Hodiny::now() >= koniec) break;
    }
    freeaddrinfo(adresy);
    return uspech;
}

}  // namespace

bool over_koncove_body(const QList<std::pair<QString, int>>& body, double timeout_s) {
    for (const auto& [host, port] : body) {
        try {
            if (skus_spojenie(host, port, timeout_s)) return true;
        } catch (...) {
            // a failing endpoint only means: try the next one
        }
    }
    return false;
}

bool _over_internet_socket(double timeout_s) {
    return over_koncove_body(internet_kontrola_hosty(), timeout_s);
}

QString _vyber_user_agent() {
    thread_local std::mt19937 gen{std::random_device{}()};
    std::uniform_int_distribution<size_t> d(0, LC_KBS_USER_AGENTS.size() - 1);
    return QString::fromLatin1(LC_KBS_USER_AGENTS[d(gen)]) + QStringLiteral(" Tobrin/") + QLatin1String(TOBRIN_VERSION);
}

HttpHlavicky _lc_kbs_headers(const QString& ucel) {
    QString ua = _vyber_user_agent();
    if (!ucel.isEmpty()) ua += QLatin1Char(' ') + ucel;
    return {
        {"User-Agent", ua.toUtf8()},
        {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
        {"Accept-Language", "sk-SK,sk;q=0.9,en;q=0.8"},
        {"Cache-Control", "no-cache, no-store, must-revalidate"},
        {"Pragma", "no-cache"},
        {"Expires", "0"},
    };
}

std::unique_ptr<HttpSession> _vytvor_lc_kbs_session() {
    try {
        return std::make_unique<HttpSession>();
    } catch (...) {
        log_exception(QStringLiteral("_vytvor_lc_kbs_session: session sa nepodarilo vytvoriť"));
        return nullptr;
    }
}

QString lc_kbs_url_dna(const QDate& datum, const QString& base_url) {
    const QString base = base_url.isEmpty() ? lc_kbs_base_url() : base_url;
    return QStringLiteral("%1/?den=%2&_=%3")
        .arg(base, datum.toString(QStringLiteral("yyyy-MM-dd")))
        .arg(QDateTime::currentSecsSinceEpoch());
}

Poziadavka poziadavka_lc_kbs(const QDate& datum, const QString& ucel, const VolbyStahovania& volby,
                             HttpTimeouty predvolene) {
    Poziadavka p;
    const QString base = volby.base_url;
    p.adresa = [datum, base] { return lc_kbs_url_dna(datum, base); };
    p.hlavicky = [ucel] { return _lc_kbs_headers(ucel); };
    p.timeouty = volby.timeouty.value_or(predvolene);
    p.opakovanie.max_pokusov = LC_KBS_REFRENY_MAX_POKUSOV;
    p.opakovanie.pauza_s = LC_KBS_REFRENY_RETRY_DELAY_S;
    p.kontext = QStringLiteral("LC-KBS");
    p.zalozne_kodovanie = QStringLiteral("utf-8");
    return p;
}

VysledokStahovania stiahni_stranku_lc_kbs(const QDate& datum, HttpSession* session, const VolbyStahovania& volby) {
    over_datum_stahovania(datum);
    const QString d = datum.toString(QStringLiteral("yyyy-MM-dd"));
    Poziadavka p = poziadavka_lc_kbs(datum, QStringLiteral("refreny-zalmov"), volby);
    p.opakovanie.pri_zlyhani = [d](const VysledokStahovania& v, bool opakujem) {
        const QString max = QString::number(LC_KBS_REFRENY_MAX_POKUSOV);
        const QString pokus = QStringLiteral("(%1/%2)").arg(v.pokusy).arg(max);
        if (opakujem) {
            if (v.chyba == ChybaStahovania::Http)
                log_debug(QStringLiteral("[LC-KBS] Dátum %1: HTTP %2, skúšam znova %3.").arg(d).arg(v.status).arg(pokus));
            else
                log_debug(QStringLiteral("[LC-KBS] Dátum %1: %2, skúšam znova %3.").arg(d, v.text_chyby, pokus));
        } else if (v.chyba == ChybaStahovania::Http) {
            log_info(QStringLiteral("[LC-KBS] Dátum %1: server vrátil HTTP %2 po %3 pokusoch, refrén preskakujem.")
                         .arg(d, v.status ? QString::number(v.status) : QStringLiteral("chyba"))
                         .arg(v.pokusy));
        } else if (v.chyba == ChybaStahovania::Siet) {
            log_info(QStringLiteral("[LC-KBS] Dátum %1: sieťová chyba aj po %2 pokusoch, refrén preskakujem.").arg(d, max));
        } else if (v.chyba == ChybaStahovania::Poziadavka) {
            log_info(QStringLiteral("[LC-KBS] Dátum %1: %2, refrén preskakujem.").arg(d, v.text_chyby));
        }
    };
    VysledokStahovania v = stiahni(p, session);
    if (v.chyba == ChybaStahovania::Neocakavana)
        log_exception(QStringLiteral("[LC-KBS] Neočakávaná chyba pri dátume %1").arg(d),
                      std::make_exception_ptr(std::runtime_error(v.text_chyby.toStdString())));
    return v;
}

std::unique_ptr<HtmlDokument> _stiahni_lc_kbs_soup(const QDate& datum, HttpSession* session,
                                                   const VolbyStahovania& volby) {
    const VysledokStahovania v = stiahni_stranku_lc_kbs(datum, session, volby);
    if (!v.ok()) return nullptr;
    try {
        return std::make_unique<HtmlDokument>(v.text);
    } catch (...) {
        log_exception(QStringLiteral("[LC-KBS] Neočakávaná chyba pri dátume %1").arg(datum.toString(QStringLiteral("yyyy-MM-dd"))));
        return nullptr;
    }
}

SpravaChyby sprava_chyby_stahovania(const QString& nazov, const QString& zdroj) {
    return {QStringLiteral("Chyba pri sťahovaní"),
            QStringLiteral("Nepodarilo sa stiahnuť %1 z %2.\n\nMožné príčiny:\n"
                           "• Žiadne internetové pripojenie\n"
                           "• Stránka %2 je nedostupná\n"
                           "• Prístup mohol zablokovať Firewall alebo Antivírus\n"
                           "• Zmenila sa štruktúra stránky\n\n"
                           "Podrobnosti v logu.")
                .arg(nazov, zdroj)};
}

SpravaChyby sprava_chybajucich_kniznic(const QStringList& chybajuce) {
    const QString nazvy = chybajuce.join(QStringLiteral(", "));
    return {QStringLiteral("Chýbajú knižnice"),
            QStringLiteral("Sťahovanie čítaní, vešpier, refrénov a cezročných týždňov nie je dostupné, "
                           "pretože chýbajú tieto súčasti: %1.\n\n"
                           "Nainštalujte ich (napríklad balíky libcurl a gumbo) a program spustite znova. "
                           "Zabalená verzia programu ich musí obsahovať.")
                .arg(nazvy)};
}

}  // namespace tobrin
