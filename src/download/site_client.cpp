/*
 * Fetches the page of one day from the readings site and parses it, with helpers around that: a
 * date check, a TCP reachability probe, a reader of printed dates and the text of the error
 * dialog. A fetch goes from over_datum_stahovania through poziadavka_lc_kbs, which describes the
 * request, to stiahni, which carries it out; a good result then goes to rozober_stranku_lc_kbs.
 * Failures come back as a result or as null with a log line, while a date out of range is thrown.
 * The probe walks its endpoints in order and stops at the first that connects.
 */
#include "download/site_client.h"

#include "calendar/date_rules.h"
#include "download/encoding.h"
#include "download/text_util.h"
#include "foundation/log.h"
#include "foundation/sites.h"
#include "foundation/thread_join.h"
#include "foundation/version.h"

#include <QDateTime>
#include <QHostAddress>
#include <QHostInfo>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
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

// An invalid date and a year outside the bounds raise the same exception, so a caller handles one
// type. Both bounds are inclusive.
void over_datum_stahovania(const QDate& datum) {
    if (!datum.isValid() || datum.year() < GREGORIANSKY_MIN_ROK || datum.year() > GREGORIANSKY_MAX_ROK)
        throw DatumMimoRozsahu("Dátum musí byť v rokoch 1584 až 9999.");
}

namespace {

using Hodiny = std::chrono::steady_clock;

QStringList rozlis_systemom(const QString& host) {
    QStringList adresy;
    for (const QHostAddress& a : QHostInfo::fromName(host).addresses()) adresy.append(a.toString());
    return adresy;
}

// Name resolution has no time limit of its own, so it runs on a helper thread that the probe
// stops waiting for when the deadline passes first; the thread is joined once it ends.
std::optional<QStringList> rozlis_do(const QString& host, const FunkciaRozlisenia& rozlisenie, Hodiny::time_point koniec) {
    // Shared, because the helper thread may still be resolving after this function has given up at
    // the deadline. For the same reason the lambda holds its own copies of the host and the
    // resolver.
    auto slub = std::make_shared<std::promise<QStringList>>();
    std::future<QStringList> vysledok = slub->get_future();
    spusti_pomocne_vlakno(QStringLiteral("TobrinDNS"), [slub, host, rozlisenie] {
        try {
            slub->set_value(rozlisenie(host));
        } catch (...) {
            // An exception leaving the thread function would end the program; stored here, it is
            // rethrown by get() below.
            slub->set_exception(std::current_exception());
        }
    });
    // A future made from a promise does not wait in its destructor, unlike one from std::async, so
    // this return really leaves the lookup behind.
    if (vysledok.wait_until(koniec) != std::future_status::ready) return std::nullopt;
    try {
        return vysledok.get();
    } catch (...) {
        // A failed lookup reads the same to the caller as one that ran out of time.
        return std::nullopt;
    }
}

// One endpoint: resolution and connecting together within `timeout_s`.
bool skus_spojenie(const QString& host, int port, double timeout_s, const FunkciaRozlisenia& rozlisenie) {
    // The deadline is fixed once, so time spent resolving is taken from connecting: with 2.0 s and
    // a lookup of 1.5 s, 0.5 s is left for all the addresses together.
    const auto koniec = Hodiny::now() + std::chrono::duration_cast<Hodiny::duration>(std::chrono::duration<double>(timeout_s));
    QStringList adresy;
    if (!QHostAddress(host).isNull()) {
        adresy.append(host);  // numeric addresses never touch a resolver
    } else {
        const auto r = rozlis_do(host, rozlisenie ? rozlisenie : FunkciaRozlisenia(rozlis_systemom), koniec);
        if (!r) return false;
        adresy = *r;
    }
    for (const QString& a : adresy) {
        // Taken anew for each address. A slow first address can use up the rest, and the later
        // ones are then not tried.
        const double zostava = std::chrono::duration<double>(koniec - Hodiny::now()).count();
        if (zostava <= 0) break;
        if (tcp_spojenie(a, port, zostava)) return true;
    }
    return false;
}

}  // namespace

// An empty list gives false. The limit starts again at each endpoint, so the whole call can last
// the limit times the number of endpoints.
bool over_koncove_body(const QList<std::pair<QString, int>>& body, double timeout_s, const FunkciaRozlisenia& rozlisenie) {
    for (const auto& [host, port] : body) {
        try {
            if (skus_spojenie(host, port, timeout_s, rozlisenie)) return true;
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
    // One generator per thread, seeded on first use, so parallel downloads draw without a lock.
    thread_local std::mt19937 gen{std::random_device{}()};
    // Both bounds of the distribution are inclusive, hence size() - 1.
    std::uniform_int_distribution<size_t> d(0, LC_KBS_USER_AGENTS.size() - 1);
    return QString::fromLatin1(LC_KBS_USER_AGENTS[d(gen)]) + QStringLiteral(" Tobrin/") + QLatin1String(TOBRIN_VERSION);
}

HttpHlavicky _lc_kbs_headers(const QString& ucel) {
    QString ua = _vyber_user_agent();
    // The purpose becomes the last token of the user agent, after the program's own name and
    // version.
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

// The parameter `_` carries the current second, so the address differs from that of an earlier
// fetch and a cache keyed by address does not answer with an old copy.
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
    // Address and headers are functions, not values: a call after a wait gets a fresh time stamp
    // and a newly drawn user agent. They capture copies, so the request stays usable after the
    // arguments are gone.
    p.adresa = [datum, base] { return lc_kbs_url_dna(datum, base); };
    p.hlavicky = [ucel] { return _lc_kbs_headers(ucel); };
    // Timeouts set by the caller win over the defaults of the particular download.
    p.timeouty = volby.timeouty.value_or(predvolene);
    p.zastavenie = volby.zastavenie;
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
    // `opakujem` tells whether another attempt follows. Attempts to be repeated are logged at
    // debug level and the final failure at info level, so a day that succeeds on the second try
    // leaves no info line. With status 503 and v.pokusy 2 the text ends "HTTP 503, skúšam znova
    // (2/3)."
    p.opakovanie.pri_zlyhani = [d](const VysledokStahovania& v, bool opakujem) {
        const QString max = QString::number(LC_KBS_REFRENY_MAX_POKUSOV);
        const QString pokus = QStringLiteral("(%1/%2)").arg(v.pokusy).arg(max);
        if (opakujem) {
            if (v.chyba == ChybaStahovania::Http)
                log_debug(QStringLiteral("[LC-KBS] Dátum %1: HTTP %2, skúšam znova %3.").arg(d).arg(v.status).arg(pokus));
            else
                log_debug(QStringLiteral("[LC-KBS] Dátum %1: %2, skúšam znova %3.").arg(d, v.text_chyby, pokus));
        } else if (v.chyba == ChybaStahovania::Http) {
            // A zero status is no HTTP code, so a word is printed in its place.
            log_info(QStringLiteral("[LC-KBS] Dátum %1: server vrátil HTTP %2 po %3 pokusoch, refrén preskakujem.")
                         .arg(d, v.status ? QString::number(v.status) : QStringLiteral("chyba"))
                         .arg(v.pokusy));
        } else if (v.chyba == ChybaStahovania::Siet) {
            log_info(QStringLiteral("[LC-KBS] Dátum %1: sieťová chyba aj po %2 pokusoch, refrén preskakujem.").arg(d, max));
        } else if (v.chyba == ChybaStahovania::Poziadavka || v.chyba == ChybaStahovania::Limit) {
            // Other kinds of failure pass here without a line; the unexpected one is logged once
            // stiahni has returned.
            log_info(QStringLiteral("[LC-KBS] Dátum %1: %2, refrén preskakujem.").arg(d, v.text_chyby));
        }
    };
    VysledokStahovania v = stiahni(p, session);
    // No exception is in flight at this point, so the text is wrapped in one for log_exception.
    if (v.chyba == ChybaStahovania::Neocakavana)
        log_exception(QStringLiteral("[LC-KBS] Neočakávaná chyba pri dátume %1").arg(d),
                      std::make_exception_ptr(std::runtime_error(v.text_chyby.toStdString())));
    return v;
}

std::unique_ptr<HtmlDokument> _stiahni_lc_kbs_soup(const QDate& datum, HttpSession* session,
                                                   const VolbyStahovania& volby) {
    const VysledokStahovania v = stiahni_stranku_lc_kbs(datum, session, volby);
    if (!v.ok()) return nullptr;
    return rozober_stranku_lc_kbs(datum, v);
}

// The decoded text is checked before it is parsed, then the parser may refuse it, and an exception
// is caught last. The three ways end in null with a log line, so the caller only tests the
// pointer.
std::unique_ptr<HtmlDokument> rozober_stranku_lc_kbs(const QDate& datum, const VysledokStahovania& v) {
    if (const QString chyba = chyba_dekodovania(v.text, false); !chyba.isEmpty()) {
        log_info(QStringLiteral("[LC-KBS] Dátum %1: %2, refrén preskakujem.").arg(datum.toString(QStringLiteral("yyyy-MM-dd")), chyba));
        return nullptr;
    }
    try {
        auto dok = std::make_unique<HtmlDokument>(v.text);
        if (!dok->chyba().isEmpty()) {
            log_info(QStringLiteral("[LC-KBS] Dátum %1: %2, refrén preskakujem.")
                         .arg(datum.toString(QStringLiteral("yyyy-MM-dd")), dok->chyba()));
            return nullptr;
        }
        return dok;
    } catch (...) {
        log_exception(QStringLiteral("[LC-KBS] Neočakávaná chyba pri dátume %1").arg(datum.toString(QStringLiteral("yyyy-MM-dd"))));
        return nullptr;
    }
}

// Matches are tried from left to right and the first that forms a real calendar date wins; "31. 2.
// 2025" is passed over and the search goes on.
std::optional<QDate> datum_v_texte(const QString& text, bool cely) {
    // The months as the sites print them, nominative or genitive, without diacritics.
    static const char* const MESIACE[][2] = {
        {"januar", "januara"}, {"februar", "februara"}, {"marec", "marca"},       {"april", "aprila"},
        {"maj", "maja"},       {"jun", "juna"},         {"jul", "jula"},          {"august", "augusta"},
        {"september", "septembra"}, {"oktober", "oktobra"}, {"november", "novembra"}, {"december", "decembra"},
    };
    // Group 1 is the day, group 2 a month in digits, group 3 a month as a word, group 4 the year.
    // The look-arounds keep part of a longer number from being taken: "114. 12. 2025" gives no
    // match, not the 14th. Unicode properties let \w cover letters beyond ASCII.
    static const QRegularExpression vzor(QStringLiteral("(?<!\\d)(\\d{1,2})\\.\\s*(?:(\\d{1,2})\\.|(\\w+))\\s*(\\d{4})(?!\\d)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    // Without accents and in lower case, "Február" meets the table's "februar"; simplified() turns
    // line breaks and runs of white space into one space.
    const QString t = porovnavacia_forma(text).simplified();
    for (auto it = vzor.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        // With `cely`, a text that only mentions a date, such as "14. 12. 2025 nedeľa", is
        // refused.
        if (cely && (m.capturedStart() != 0 || m.capturedEnd() != t.size())) continue;
        // An empty group 2 gives 0. If the word is no month either, as in "3. sekcii 2025", the
        // month stays 0, the date is invalid and the next match is tried.
        int mesiac = m.captured(2).toInt();
        for (int i = 0; i < 12 && !m.captured(3).isEmpty(); ++i)
            if (m.captured(3) == QLatin1String(MESIACE[i][0]) || m.captured(3) == QLatin1String(MESIACE[i][1])) mesiac = i + 1;
        const QDate d(m.captured(4).toInt(), mesiac, m.captured(1).toInt());
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

QString chyba_dna_stranky(const std::optional<QDate>& na_stranke, const QDate& ziadany) {
    if (!na_stranke || *na_stranke == ziadany) return {};
    const QString f = QStringLiteral("d. M. yyyy");
    return QStringLiteral("stránka obsahuje texty na iný deň (%1), nie na %2").arg(na_stranke->toString(f), ziadany.toString(f));
}

SpravaChyby sprava_chyby_stahovania(const QString& nazov, const QString& zdroj, const QString& dovod,
                                    const QString& dovetok) {
    // `dovetok` is used only with a known reason: it follows the full stop of the reason,
    // separated by a space.
    if (!dovod.isEmpty())
        return {QStringLiteral("Chyba pri sťahovaní"),
                QStringLiteral("Nepodarilo sa stiahnuť %1 z %2.\n\nDôvod: %3.%4\n\nPodrobnosti v logu.")
                    .arg(nazov, zdroj, dovod, dovetok.isEmpty() ? QString() : QLatin1Char(' ') + dovetok)};
    // The place %2 stands twice in this text and the one arg call fills both.
    return {QStringLiteral("Chyba pri sťahovaní"),
            QStringLiteral("Nepodarilo sa stiahnuť %1 z %2.\n\nMožné príčiny:\n"
                           "• Žiadne internetové pripojenie\n"
                           "• Stránka %2 je nedostupná\n"
                           "• Prístup mohol zablokovať Firewall alebo Antivírus\n"
                           "• Zmenila sa štruktúra stránky\n\n"
                           "Podrobnosti v logu.")
                .arg(nazov, zdroj)};
}

}  // namespace tobrin
