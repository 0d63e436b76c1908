// Site client against a local server: retries and their waits, time-outs, encodings, probe.
#include "download/encoding.h"
#include "download/local_server.h"
#include "download/site_client.h"
#include "download/text_util.h"
#include "foundation/log.h"
#include "foundation/sites.h"
#include "foundation/thread_join.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include "download/qt_print.h"
#include <httplib.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>

using namespace tobrin;
using tobrin::test::LokalnyServer;

namespace {

// The date is fixed so that expected strings such as "den=2026-09-20" can be written out
// literally. The local servers answer whatever day is asked for, so no test depends on today's
// date.
const QDate DATUM(2026, 9, 20);
// The page declares utf-8 in a meta tag because the handlers send a plain "text/html" without a
// charset. The word "Nedeľa" carries a non-ASCII letter, so finding it in a result proves that the
// bytes were also decoded correctly.
const char* STRANKA = "<html><head><meta charset=\"utf-8\"></head><body><h2>Nedeľa</h2><p>Text</p></body></html>";

// Records the retry waits instead of sleeping, and sends the log into a private file.
class SiteClient : public ::testing::Test {
protected:
    // The wait hook goes in first, so a test with retries finishes without real pauses and can
    // compare the exact seconds asked for. If the temporary directory cannot be made, the fatal
    // assertion skips the test body, while TearDown still runs and takes the hook out again.
    void SetUp() override {
        // The lambda holds a pointer to this fixture, so it must not stay installed after the
        // fixture is destroyed. TearDown replaces it with an empty function for that reason.
        nastav_funkciu_cakania([this](double s) { cakania.push_back(s); });
        ASSERT_TRUE(adresar.isValid());
        nastav_log_subor(adresar.filePath(QStringLiteral("diagnostika.txt")));
        nastav_diagnostiku(true);
    }
    void TearDown() override { nastav_funkciu_cakania({}); }
    // Reads the whole diagnostic file afresh on each call. Nothing empties it between the rows of
    // a table-driven test, so a row should look for a text that no earlier row could have written,
    // for instance by its status and its number of attempts.
    QString log() const { return QString::fromUtf8(test::precitaj(adresar.filePath(QStringLiteral("diagnostika.txt")))); }
    // Points the client at the local server. Only the read limit varies between tests: the stop
    // test raises it to 30 s so that it cannot be what ends the transfer, and the stall test
    // lowers it to 0.2 s so that it is.
    VolbyStahovania volby(const LokalnyServer& s, double read_s = 5.0) const {
        VolbyStahovania v;
        v.base_url = s.base_url();
        v.timeouty = HttpTimeouty{2.0, read_s};
        return v;
    }

    // Seconds asked for by the client, in call order. N attempts leave N - 1 entries, because
    // nothing is waited for after the last one. Tests that loop over a table clear it at the start
    // of each row.
    std::vector<double> cakania;
    QTemporaryDir adresar;
};

// One scripted conversation with the server. The list of statuses serves twice: entry n - 1 is the
// reply to request n, and the length of the list is the exact number of requests the client may
// send.
struct RetryPripad {
    const char* nazov;
    std::vector<int> statusy;
    bool stranka;
    std::vector<double> cakania;
    // Part of the message expected in the log; an empty string means that the log is not checked
    // for this row.
    const char* log;
};

// Closing the application must not wait for a page that is slow to come: the transfer under
// way ends within about a second and no further attempt is made.
TEST_F(SiteClient, StopEndsATransferUnderWayWithoutRetries) {
    std::mutex m;
    std::condition_variable cv;
    // The mutex, the condition variable, this flag and the counter are declared before the server
    // because its handler refers to them. Locals are destroyed in reverse order, so they outlive
    // the server and its threads.
    bool pustit = false;
    std::atomic<int> prijate{0};
    LokalnyServer server([&](const httplib::Request&, httplib::Response& res, int) {
        // Counted before the handler blocks, which tells the test thread that the request has
        // arrived and the client is now waiting for an answer.
        ++prijate;
        std::unique_lock l(m);
        // Holds the reply back until the test lets go. The 15 s bound keeps a failing test from
        // hanging, yet it is far above the 3 s allowed below, so a client that simply waited for
        // the page would not pass.
        cv.wait_for(l, std::chrono::seconds(15), [&] { return pustit; });
        res.set_content(STRANKA, "text/html");
    });
    VolbyStahovania v = volby(server, 30.0);
    std::stop_source zastavit;
    v.zastavenie = zastavit.get_token();
    VysledokStahovania vysledok;
    // The download runs on its own thread so that the stop can be requested from outside while it
    // is blocked. The result is written there and read here only after join(), which is why it
    // needs no lock.
    std::thread t([&] { vysledok = stiahni(poziadavka_lc_kbs(DATUM, QStringLiteral("citania"), v)); });
    QElapsedTimer cas;
    // Polls for at most 5 s until the handler has been entered. Requesting the stop any earlier
    // would exercise the other case, a stop before the first attempt, which is checked at the end.
    cas.start();
    while (prijate.load() == 0 && cas.elapsed() < 5000) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(prijate.load(), 1);
    // Restarted so that the measured time covers only the span from the stop request to the end of
    // the download, not the start-up of thread and connection.
    cas.restart();
    zastavit.request_stop();
    t.join();
    // Taken before the handler is released: the client has returned although the server has not
    // answered yet.
    const qint64 trvanie = cas.elapsed();
    {
        std::lock_guard l(m);
        // Changed under the mutex so that the waiting handler cannot miss it between testing the
        // flag and going to sleep. Without this release the handler would sit out the rest of its
        // 15 s.
        pustit = true;
    }
    cv.notify_all();
    EXPECT_LT(trvanie, 3000);  // the read time-out is 30 s
    EXPECT_FALSE(vysledok.ok());
    // The interrupted attempt still counts as one. Together with the empty list of waits and the
    // single request on the server, it shows that a stop is not treated as a network failure worth
    // repeating.
    EXPECT_EQ(vysledok.pokusy, 1);
    EXPECT_TRUE(cakania.empty());
    EXPECT_EQ(prijate.load(), 1);

    // A stop requested before the first attempt sends nothing at all.
    vysledok = stiahni(poziadavka_lc_kbs(DATUM, QStringLiteral("citania"), v));
    // The options still carry the token of the source that was stopped above. The request counter
    // therefore stays at the 1 left by the first download.
    EXPECT_FALSE(vysledok.ok());
    EXPECT_EQ(prijate.load(), 1);
}

// Temporary statuses (429, 500, 502 and 503 here) are tried up to three times, with 1.5 s after
// the first failure and 3.0 s after the second. A 403 or 404 ends the series at once, even in the
// middle: 500, 502, 403 makes three requests and two waits, and the message names the last status.
TEST_F(SiteClient, RetriesTemporaryStatusesWithGrowingWaits) {
    const RetryPripad pripady[] = {
        {"503 twice then 200", {503, 503, 200}, true, {1.5, 3.0}, ""},
        {"503 three times", {503, 503, 503}, false, {1.5, 3.0}, "server vrátil HTTP 503 po 3 pokusoch, refrén preskakujem."},
        {"404 at once", {404}, false, {}, "server vrátil HTTP 404 po 1 pokusoch"},
        {"429 then 200", {429, 200}, true, {1.5}, ""},
        {"500, 502 then 403", {500, 502, 403}, false, {1.5, 3.0}, "HTTP 403 po 3 pokusoch"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        cakania.clear();
        LokalnyServer server([&](const httplib::Request&, httplib::Response& res, int n) {
            // The request number n starts at 1. Using at() means that a request beyond the script
            // cannot read past the list, and the comparison of sizes below then reports the
            // surplus.
            res.status = p.statusy.at(static_cast<size_t>(n - 1));
            // The same good page goes out with each status, so a row that expects no document
            // shows that the status decides, not whether the body could be read.
            res.set_content(STRANKA, "text/html");
        });
        const auto dok = _stiahni_lc_kbs_soup(DATUM, nullptr, volby(server));
        EXPECT_EQ(dok != nullptr, p.stranka);
        EXPECT_EQ(cakania, p.cakania);
        EXPECT_EQ(server.poziadavky().size(), p.statusy.size());
        if (*p.log) { EXPECT_TRUE(log().contains(QString::fromUtf8(p.log))) << log().toStdString(); }
    }
}

// A port with no listener refuses the connection, so no status ever exists. The failure still
// follows the same schedule as a 503: three attempts with waits of 1.5 s and 3.0 s, then a null
// document and a log message that speaks of the network instead of HTTP.
TEST_F(SiteClient, ConnectionRefusedIsRetriedThenGivenUp) {
    VolbyStahovania v;
    v.base_url = QStringLiteral("http://127.0.0.1:%1").arg(test::volny_port());
    v.timeouty = HttpTimeouty{1.0, 1.0};
    EXPECT_EQ(_stiahni_lc_kbs_soup(DATUM, nullptr, v), nullptr);
    EXPECT_EQ(cakania, (std::vector<double>{1.5, 3.0}));
    EXPECT_TRUE(log().contains(QStringLiteral("sieťová chyba aj po 3 pokusoch"))) << log().toStdString();
}

TEST_F(SiteClient, TruncatedBodyCountsAsNetworkFailure) {
    LokalnyServer server([](const httplib::Request&, httplib::Response& res, int) {
        // The declared length of 5000 bytes is what makes the loss visible: the client receives
        // 100 bytes and then a closed connection. Without a length, a short body could pass for a
        // complete page.
        res.set_content_provider(5000, "text/html", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0) return false;  // drop the connection after the first piece
            const std::string kus(100, 'x');
            sink.write(kus.data(), kus.size());
            return true;
        });
    });
    EXPECT_EQ(_stiahni_lc_kbs_soup(DATUM, nullptr, volby(server)), nullptr);
    // The response had already begun when the connection dropped, and it is retried all the same.
    // A half page must not reach the parser, where it would look like a page with missing texts.
    EXPECT_EQ(server.poziadavky().size(), 3u);
    EXPECT_TRUE(log().contains(QStringLiteral("sieťová chyba aj po 3 pokusoch"))) << log().toStdString();
}

TEST_F(SiteClient, StalledBodyHitsTheReadTimeout) {
    std::atomic<bool> koniec{false};
    LokalnyServer server([&](const httplib::Request&, httplib::Response& res, int) {
        // The body is sent in chunks with no total length. The first call delivers six bytes, so
        // the headers and the start of the body have arrived before the silence begins. The stall
        // lasts at most 300 x 10 ms = 3 s, well over the client's 0.2 s read limit.
        res.set_chunked_content_provider("text/html", [&](size_t offset, httplib::DataSink& sink) {
            if (offset == 0) {
                sink.write("<html>", 6);
                return true;
            }
            // Stall until the client gave up (or the test ends).
            for (int i = 0; i < 300 && !koniec; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return false;
        });
    });
    VolbyStahovania v = volby(server, 0.2);
    // Calls the session directly, below the retry layer, because the error kind of one single
    // transfer is of interest here. The higher functions would fold it into a general network
    // failure.
    HttpSession session;
    const HttpOdpoved odp = session.get(lc_kbs_url_dna(DATUM, server.base_url()), _lc_kbs_headers(), *v.timeouty);
    // Set once the client has returned, so the provider leaves its loop within about 10 ms and the
    // server does not have to wait for the full stall when it is destroyed.
    koniec = true;
    EXPECT_EQ(odp.chyba, HttpChyba::Timeout) << odp.popis_chyby.toStdString();
}

TEST_F(SiteClient, RequestCarriesAddressAndHeaders) {
    LokalnyServer server([](const httplib::Request&, httplib::Response& res, int) { res.set_content(STRANKA, "text/html"); });
    // Taken before the request as the lower bound for the "_" parameter, which carries the current
    // time in whole seconds. The upper bound allows 5 s for a slow machine.
    const qint64 pred = QDateTime::currentSecsSinceEpoch();
    ASSERT_NE(_stiahni_lc_kbs_soup(DATUM, nullptr, volby(server)), nullptr);
    const auto z = server.poziadavky().at(0);
    EXPECT_EQ(z.cesta, "/");
    // rfind with position 0 tests for a prefix: the date must come first in ISO form, followed by
    // the time parameter. This is a fatal assertion because the next statement dereferences the
    // parameter without checking that it was found.
    ASSERT_EQ(z.query_text.rfind("den=2026-09-20&_=", 0), 0u) << z.query_text;
    const qint64 cas = std::stoll(z.query.find("_")->second);
    EXPECT_GE(cas, pred);
    EXPECT_LE(cas, pred + 5);
    const std::string ua = z.hlavicky.at("user-agent");
    bool znama = false;
    // Which browser identification is sent is not fixed, so each entry of the list is tried. The
    // application's own suffix has to follow it in every case, which lets the site tell who is
    // asking.
    for (const char* id : LC_KBS_USER_AGENTS) znama = znama || ua == std::string(id) + " Tobrin/3.2 refreny-zalmov";
    EXPECT_TRUE(znama) << ua;
    EXPECT_EQ(z.hlavicky.at("accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    EXPECT_EQ(z.hlavicky.at("accept-language"), "sk-SK,sk;q=0.9,en;q=0.8");
    EXPECT_EQ(z.hlavicky.at("cache-control"), "no-cache, no-store, must-revalidate");
    EXPECT_EQ(z.hlavicky.at("pragma"), "no-cache");
    EXPECT_EQ(z.hlavicky.at("expires"), "0");
}

// The client port seen by the server identifies a connection. Passing a session keeps it open
// between calls, so requests 1 and 2 share a port. Passing null makes the call open a session of
// its own and close it on return, so requests 3 and 4 differ from each other and from the shared
// one.
TEST_F(SiteClient, CallersSessionKeepsItsConnectionOwnSessionDoesNot) {
    LokalnyServer server([](const httplib::Request&, httplib::Response& res, int) { res.set_content(STRANKA, "text/html"); });
    auto session = _vytvor_lc_kbs_session();
    ASSERT_NE(session, nullptr);
    ASSERT_NE(_stiahni_lc_kbs_soup(DATUM, session.get(), volby(server)), nullptr);
    ASSERT_NE(_stiahni_lc_kbs_soup(DATUM, session.get(), volby(server)), nullptr);
    ASSERT_NE(_stiahni_lc_kbs_soup(DATUM, nullptr, volby(server)), nullptr);
    ASSERT_NE(_stiahni_lc_kbs_soup(DATUM, nullptr, volby(server)), nullptr);
    const auto z = server.poziadavky();
    ASSERT_EQ(z.size(), 4u);
    EXPECT_EQ(z[0].remote_port, z[1].remote_port);  // one connection, reused
    EXPECT_NE(z[2].remote_port, z[3].remote_port);  // a call's own session is gone afterwards
    EXPECT_NE(z[1].remote_port, z[2].remote_port);
}

TEST_F(SiteClient, PageFetchReadsUnlabelledLatinGuessAsUtf8) {
    // "ľ" in windows-1250 (0xBE) without any charset: the guess is replaced by utf-8.
    LokalnyServer server([](const httplib::Request&, httplib::Response& res, int) {
        // The literal is split after \xBE on purpose. The letter "a" is a hexadecimal digit, so
        // written together the compiler would read it as part of the escape.
        res.set_content(std::string("<html><body><p>Nede\xBE" "a</p></body></html>"), "text/html");
    });
    const auto dok = _stiahni_lc_kbs_soup(DATUM, nullptr, volby(server));
    ASSERT_NE(dok, nullptr);
    // U+FFFD appears when the lone byte 0xBE is decoded as utf-8. Had the windows-1250 guess been
    // followed, the text would contain "ľ" and no replacement character.
    EXPECT_TRUE(text_kusky(*dok, dok->koren()).join(QString()).contains(QChar(0xFFFD)));
}

TEST_F(SiteClient, PageFetchHonoursTheCharsetTheServerDeclares) {
    LokalnyServer server([](const httplib::Request&, httplib::Response& res, int) {
        res.set_content(std::string("<html><body><p>Nede\xBE" "a</p></body></html>"), "text/html; charset=windows-1250");
    });
    // The bytes are the same as in the test before; only the charset in the Content-Type header is
    // new, and it turns the unreadable byte into "ľ". This call returns the decoded text together
    // with the outcome, not a parsed document.
    const VysledokStahovania v = stiahni_stranku_lc_kbs(DATUM, nullptr, volby(server));
    ASSERT_TRUE(v.ok()) << v.text_chyby.toStdString();
    EXPECT_TRUE(v.text.contains(QStringLiteral("Nedeľa")));
}

// What the one fetch reports for each way a download can end.
TEST_F(SiteClient, FetchResultSaysWhyItFailed) {
    struct Pripad {
        const char* nazov;
        int status;  // 0: nothing listens
        int max_pokusov;
        ChybaStahovania chyba;
        // Zero when no response arrived at all, so it can be told apart from any real HTTP status.
        long status_vysledku;
        int pokusy;
        const char* text_chyby;
        std::vector<double> cakania;
    };
    // With a base pause of 0.5 s the waits are 0.5 and 1.0, so three attempts record two entries,
    // two attempts record one and a single attempt none. The network message is given only up to
    // its bracket, since the detail inside depends on the system.
    const Pripad pripady[] = {
        {"success", 200, 3, ChybaStahovania::Ziadna, 200, 1, "", {}},
        {"not found ends at once", 404, 3, ChybaStahovania::Http, 404, 1, "server vrátil HTTP 404", {}},
        {"temporary status retried", 503, 3, ChybaStahovania::Http, 503, 3, "server vrátil HTTP 503", {0.5, 1.0}},
        {"single attempt policy", 503, 1, ChybaStahovania::Http, 503, 1, "server vrátil HTTP 503", {}},
        {"nothing listens", 0, 2, ChybaStahovania::Siet, 0, 2, "sieťová chyba (", {0.5}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        cakania.clear();
        LokalnyServer server([&](const httplib::Request&, httplib::Response& res, int) {
            res.status = p.status;
            res.set_content(STRANKA, "text/html");
        });
        const QString base = p.status ? server.base_url() : QStringLiteral("http://127.0.0.1:%1").arg(test::volny_port());
        Poziadavka z;
        // The address is supplied as a function and not as a finished string. It captures the base
        // by value, so it does not depend on the local variable.
        z.adresa = [base] { return base + QStringLiteral("/x"); };
        z.timeouty = HttpTimeouty{1.0, 2.0};
        z.opakovanie.max_pokusov = p.max_pokusov;
        z.opakovanie.pauza_s = 0.5;
        int hlasenia = 0;
        // Called after each failed attempt and told whether another one follows. For three 503
        // replies the flag is true, true, false; the last call is the one that reports the final
        // failure. A success at the first attempt makes no call, as the count further down
        // confirms.
        z.opakovanie.pri_zlyhani = [&](const VysledokStahovania& v, bool opakujem) {
            ++hlasenia;
            EXPECT_EQ(opakujem, v.pokusy < p.pokusy);
        };
        z.kontext = QStringLiteral("TEST");
        z.zalozne_kodovanie = QStringLiteral("utf-8");
        const VysledokStahovania v = stiahni(z);
        EXPECT_EQ(v.chyba, p.chyba);
        EXPECT_EQ(v.ok(), p.chyba == ChybaStahovania::Ziadna);
        EXPECT_EQ(v.status, p.status_vysledku);
        EXPECT_EQ(v.pokusy, p.pokusy);
        if (*p.text_chyby)
            EXPECT_TRUE(v.text_chyby.startsWith(QString::fromUtf8(p.text_chyby))) << v.text_chyby.toStdString();
        else
            EXPECT_TRUE(v.text_chyby.isEmpty()) << v.text_chyby.toStdString();
        // The address is reported for failures too, even when nothing was listening there.
        EXPECT_EQ(v.url, base + QStringLiteral("/x"));
        EXPECT_EQ(cakania, p.cakania);
        EXPECT_EQ(hlasenia, v.ok() ? 0 : p.pokusy);
        if (v.ok()) {
            EXPECT_EQ(v.kodovanie, QStringLiteral("utf-8"));
            EXPECT_TRUE(v.text.contains(QStringLiteral("Nedeľa")));
        }
    }
}

// Both dates are valid for QDate, so what throws is the calendar range of the site client and not
// a malformed date. The exception type keeps this apart from a failed download, which returns
// null.
TEST_F(SiteClient, DateOutsideTheCalendarFailsBeforeAnyRequest) {
    EXPECT_THROW(_stiahni_lc_kbs_soup(QDate(1583, 12, 31)), DatumMimoRozsahu);
    EXPECT_THROW(_stiahni_lc_kbs_soup(QDate(10000, 1, 1)), DatumMimoRozsahu);
}

struct KodovaniePripad {
    const char* nazov;
    QByteArray content_type;
    QByteArray telo;
    const char* fallback;
    const char* ocakavane;
};

// A charset in the header beats one in the page's meta tag, and that beats looking at the bytes.
// Without any declaration, valid utf-8 wins even over a windows-1250 fallback; otherwise the
// caller's fallback decides, which is why the same byte 0xBE gives two answers in two rows. In the
// last row the meta tag lies behind 2100 blanks and is not seen, and the remaining pure ASCII is
// reported as "ascii".
TEST(Kodovanie, OrderOfTrust) {
    const KodovaniePripad pripady[] = {
        {"header wins over meta", "text/html; charset=windows-1250", "<meta charset=\"utf-8\">", "utf-8", "windows-1250"},
        {"quoted header", "text/html; charset=\"ISO-8859-2\"", "", "utf-8", "ISO-8859-2"},
        {"meta when header has none", "text/html", "<meta http-equiv=Content-Type content='text/html; charset=iso-8859-2'>",
         "utf-8", "iso-8859-2"},
        {"meta with quote and blank", "", "<meta charset=' windows-1250'>", "utf-8", "windows-1250"},
        {"valid utf-8 guessed", "", "<p>Nede\xC4\xBE" "a</p>", "windows-1250", "utf-8"},
        {"latin guess replaced (vespers)", "", "<p>Nede\xBE" "a</p>", "windows-1250", "windows-1250"},
        {"latin guess replaced (readings)", "", "<p>Nede\xBE" "a</p>", "utf-8", "utf-8"},
        {"meta beyond 2048 bytes ignored", "", QByteArray(2100, ' ') + "<meta charset=\"koi8-r\">", "utf-8", "ascii"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        HttpOdpoved odp;
        odp.chyba = HttpChyba::Ziadna;
        odp.status = 200;
        odp.content_type = p.content_type;
        odp.telo = p.telo;
        EXPECT_EQ(_zisti_http_kodovanie(odp, QStringLiteral("TEST"), QString::fromLatin1(p.fallback)),
                  QString::fromLatin1(p.ocakavane));
    }
}

// The two charsets place the same letters differently: "š" is 9A in one and B9 in the other, "ľ"
// is BE and B5, and only "č" is E8 in both. An unknown charset name does not fail; the bytes are
// read as utf-8, so C5 A1 gives "š".
TEST(Kodovanie, DecodesCentralEuropeanCharsets) {
    EXPECT_EQ(dekoduj(QByteArray("\x9a\xe8\xbe"), QStringLiteral("windows-1250")), QStringLiteral("ščľ"));
    EXPECT_EQ(dekoduj(QByteArray("\xb9\xe8\xb5"), QStringLiteral("iso-8859-2")), QStringLiteral("ščľ"));
    EXPECT_EQ(dekoduj(QByteArray("\xc5\xa1"), QStringLiteral("nonsense-charset")), QStringLiteral("š"));
}

// One reachable endpoint is enough wherever it stands in the list, which is why both orders are
// tried. An empty list counts as no connection.
TEST(InternetProbe, AnyReachableEndpointIsEnough) {
    LokalnyServer server([](const httplib::Request&, httplib::Response& res, int) { res.status = 204; });
    const int zatvoreny = test::volny_port();
    const QString lokal = QStringLiteral("127.0.0.1");
    EXPECT_FALSE(over_koncove_body({}, 0.3));
    EXPECT_FALSE(over_koncove_body({{lokal, zatvoreny}}, 0.3));
    EXPECT_TRUE(over_koncove_body({{lokal, zatvoreny}, {lokal, server.port()}}, 0.3));
    EXPECT_TRUE(over_koncove_body({{lokal, server.port()}, {lokal, zatvoreny}}, 0.3));
}

// The probe's limit covers name resolution: a resolver that never answers costs one time-out.
TEST(InternetProbe, NameResolutionIsBoundedToo) {
    LokalnyServer server([](const httplib::Request&, httplib::Response& res, int) { res.status = 204; });
    // Shared with the lookups the probe leaves behind, which outlive each call.
    struct Stav {
        std::mutex m;
        std::condition_variable cv;
        bool pusti = false;
        int zaseknute = 0;
        int hotove = 0;
    };
    // The resolver below captures this pointer by value, so every copy of it keeps the state
    // alive. A plain local captured by reference would be gone if a lookup were still running when
    // the test ended.
    const auto stav = std::make_shared<Stav>();
    const FunkciaRozlisenia rozlisenie = [stav](const QString& host) -> QStringList {
        if (host == QStringLiteral("zaseknuty.test")) {
            std::unique_lock lock(stav->m);
            // Counts lookups that have begun to hang. Two rows of the table use this host name,
            // hence the 2 that the test waits for at the end.
            ++stav->zaseknute;
            stav->cv.notify_all();
            stav->cv.wait_for(lock, std::chrono::seconds(30), [&] { return stav->pusti; });
            ++stav->hotove;
            stav->cv.notify_all();
            return {};
        }
        if (host == QStringLiteral("lokalny.test")) return {QStringLiteral("127.0.0.1")};
        // A resolver that throws must count as an unreachable endpoint; the exception may not
        // escape from the probe or its helper thread.
        if (host == QStringLiteral("chybny.test")) throw std::runtime_error("resolver failed");
        return {};
    };
    const int port = server.port();
    struct Pripad {
        const char* nazov;
        QList<std::pair<QString, int>> body;
        bool ocakavane;
    };
    const Pripad pripady[] = {
        {"stuck resolver, then a reachable endpoint", {{QStringLiteral("zaseknuty.test"), port}, {QStringLiteral("127.0.0.1"), port}}, true},
        {"stuck resolver only", {{QStringLiteral("zaseknuty.test"), port}}, false},
        {"name resolved to a local endpoint", {{QStringLiteral("lokalny.test"), port}}, true},
        {"failing and empty resolutions", {{QStringLiteral("chybny.test"), port}, {QStringLiteral("nic.test"), port}}, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        QElapsedTimer hodiny;
        hodiny.start();
        EXPECT_EQ(over_koncove_body(p.body, 0.3, rozlisenie), p.ocakavane);
        // Far below the 30 s the stuck resolver would take.
        EXPECT_LT(hodiny.elapsed(), 5000);
    }
    std::unique_lock lock(stav->m);
    // The probe may have given up before its lookup got this far, so both are awaited here before
    // they are released.
    stav->cv.wait_for(lock, std::chrono::seconds(10), [&] { return stav->zaseknute == 2; });
    EXPECT_EQ(stav->zaseknute, 2);
    stav->pusti = true;
    stav->cv.notify_all();
    // The lookups need this mutex to wake up and finish. Joining them while it is held would block
    // until the deadline passed.
    lock.unlock();
    // The lookups the probe stopped waiting for are joined once they end.
    EXPECT_TRUE(pripoj_pomocne_vlakna(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
    // Read without the lock, which is fine once the threads that write it have been joined.
    EXPECT_EQ(stav->hotove, 2);
    EXPECT_EQ(pocet_pomocnych_vlakien(), 0);
}

// The variable only shortens a pause; anything else leaves the built-in one.
TEST(PauzyZProstredia, OnlyAShorterValueShortensThePause) {
    // A value takes effect only if it is a plain number with a decimal point, not negative and
    // below the built-in pause. The row with -0.5 and no pause shows why the sign needs its own
    // check: a comparison alone would accept it as shorter than 0.0.
    const struct {
        const char* premenna;
        double vstavana;
        double ucinna;
    } pripady[] = {
        {"", 1.5, 1.5},       // unset
        {"0.2", 1.5, 0.2},
        {"0", 3.0, 0.0},
        {"1.5", 1.5, 1.5},
        {"10", 1.5, 1.5},     // longer than the built-in pause
        {"abc", 1.5, 1.5},
        {"0,2", 1.5, 1.5},
        {"nan", 1.5, 1.5},
        {"-1", 1.5, 1.5},
        {"-0.5", 0.0, 0.0},
        {"0.2", 0.0, 0.0},    // no pause stays no pause
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.premenna);
        EXPECT_DOUBLE_EQ(skrat_pauzu(p.vstavana, QString::fromLatin1(p.premenna)), p.ucinna);
    }
}

TEST(SiteAddresses, ParsingOfOverrides) {
    // Surrounding blanks and the closing slash are removed so that a path can be appended
    // directly. An address without a scheme gets https, and a scheme other than http or https
    // gives an empty string.
    EXPECT_EQ(normalizuj_base_url(QStringLiteral(" http://127.0.0.1:8080/ ")), QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(normalizuj_base_url(QStringLiteral("mirror.example")), QStringLiteral("https://mirror.example"));
    EXPECT_EQ(normalizuj_base_url(QStringLiteral("ftp://x")), QString());
    EXPECT_EQ(normalizuj_base_url(QString()), QString());
    EXPECT_EQ(host_z_base_url(QStringLiteral("http://127.0.0.1:8080")), QStringLiteral("127.0.0.1"));

    // Invalid entries are dropped one by one and the rest keep their order. Of these six, the one
    // without a port and those with ports 0 and 70000 go, while the limits 1 and 65535 stay. IPv6
    // hosts lose their brackets.
    const auto body = parsuj_koncove_body(QStringLiteral("127.0.0.1:1, bad, 127.0.0.2:0, [::1]:53,localhost:70000,127.0.0.1:65535"));
    ASSERT_EQ(body.size(), 3);
    EXPECT_EQ(body[0], (KoncovyBod{QStringLiteral("127.0.0.1"), 1}));
    EXPECT_EQ(body[1], (KoncovyBod{QStringLiteral("::1"), 53}));
    EXPECT_EQ(body[2], (KoncovyBod{QStringLiteral("127.0.0.1"), 65535}));
}

TEST(SiteMessages, DownloadErrorText) {
    const SpravaChyby s = sprava_chyby_stahovania(QStringLiteral("čítania"), QStringLiteral("lc.kbs.sk"));
    EXPECT_EQ(s.nazov, QStringLiteral("Chyba pri sťahovaní"));
    EXPECT_EQ(s.text, QStringLiteral("Nepodarilo sa stiahnuť čítania z lc.kbs.sk.\n\nMožné príčiny:\n• Žiadne internetové "
                                     "pripojenie\n• Stránka lc.kbs.sk je nedostupná\n• Prístup mohol zablokovať Firewall "
                                     "alebo Antivírus\n• Zmenila sa štruktúra stránky\n\nPodrobnosti v logu."));
    // A known reason takes the place of the possible causes.
    const SpravaChyby d = sprava_chyby_stahovania(QStringLiteral("čítania"), QStringLiteral("lc.kbs.sk"),
                                                  QStringLiteral("server vrátil HTTP 404"),
                                                  QStringLiteral("Pôvodný súbor zostal bez zmeny."));
    EXPECT_EQ(d.nazov, s.nazov);
    EXPECT_EQ(d.text, QStringLiteral("Nepodarilo sa stiahnuť čítania z lc.kbs.sk.\n\nDôvod: server vrátil HTTP 404. "
                                     "Pôvodný súbor zostal bez zmeny.\n\nPodrobnosti v logu."));
    // With a reason but no note, the sentence ends right after the reason.
    EXPECT_EQ(sprava_chyby_stahovania(QStringLiteral("refrény"), QStringLiteral("h"), QStringLiteral("x")).text,
              QStringLiteral("Nepodarilo sa stiahnuť refrény z h.\n\nDôvod: x.\n\nPodrobnosti v logu."));
    // A note without a reason is ignored, and the text with the possible causes appears unchanged.
    EXPECT_EQ(sprava_chyby_stahovania(QStringLiteral("čítania"), QStringLiteral("lc.kbs.sk"), {}, QStringLiteral("y")).text,
              s.text);
}

}  // namespace

TEST(HtmlHlbka, EstimateCountsRealNestingOnly) {
    struct Pripad {
        const char* nazov;
        QByteArray html;
        int hlbka;
    };
    // The first row counts html, body, two div and p, which makes 5. Elements without content,
    // such as br, do not add a level, and tags inside comments, scripts or quoted attributes are
    // not tags. In the last row </div> also closes span, b and i, so the following div starts
    // again at level 1 and the maximum stays 4.
    const Pripad pripady[] = {
        {"vnorené div", "<html><body><div><div><p>a</p></div></div></body></html>", 5},
        {"neuzavreté p a li sú súrodenci", "<body><p>a<p>b<p>c<ul><li>1<li>2<li>3</ul>", 4},
        {"prázdne a samouzatváracie", "<body><br><img src=x><hr><xyz/><o:p></o:p>", 2},
        {"komentár a skript", "<body><!-- <div><div> --><script>if (a<b) '<div>'</script><div>", 2},
        {"úvodzovky v atribúte", "<body><a title='>'><b>x</b></a>", 3},
        {"koncová značka zatvorí všetko nad sebou", "<div><span><b><i>x</div><div>", 4},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazov);
        EXPECT_EQ(odhad_hlbky_html(p.html), p.hlbka);
    }
    // Every real page stays far below the limit; a crafted deep one is refused unparsed.
    for (const QString& f : {QStringLiteral("sites/lc-kbs/2026-12-25.html"), QStringLiteral("sites/breviar/vespery-2025-12-14.html")})
        EXPECT_LT(odhad_hlbky_html(test::precitaj(test::fixture(f))), 64) << f.toStdString();
    // The first text is 100,000 levels deep. The second is flat, with 100,001 paragraphs side by
    // side, so there the amount and not the depth leads to the refusal. Both give an error text
    // and an empty document instead of an exception.
    for (const QString& html : {QStringLiteral("<div>").repeated(100000), QStringLiteral("<p>a</p>").repeated(100001)}) {
        const HtmlDokument dok(html);
        EXPECT_FALSE(dok.chyba().isEmpty());
        EXPECT_TRUE(text_kusky(dok, dok.koren()).isEmpty());
    }
}

// A line break in the source is a blank on the page; only elements break lines.
TEST(HtmlText, SourceWhiteSpaceReadsAsABrowserShowsIt) {
    struct Pripad {
        const char* nazov;
        const char* html;
        QStringList kusky;
    };
    // Runs of blanks, tabs and line breaks shrink to one blank, which stays at the edge of a piece
    // (" Ukáž nám") so that joined pieces do not run together. No-break spaces are left alone, a
    // comment does not split a text, and inside pre nothing is shortened.
    const Pripad pripady[] = {
        {"line breaks and indentation", "<p>Ukáž\n\t  nám,\r\nPane,</p>", {QStringLiteral("Ukáž nám, Pane,")}},
        {"after a red mark", "<b><span>R.</span>\nUkáž nám</b>", {QStringLiteral("R."), QStringLiteral(" Ukáž nám")}},
        {"white space between elements", "<p>a</p>\n\n  <p>b</p>", {QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("b")}},
        {"no-break space is text", "<p>s\u00a0\u00a0nami</p>", {QStringLiteral("s\u00a0\u00a0nami")}},
        {"run split by a comment", "<p>Boh \n<!---->\n a Otec</p>", {QStringLiteral("Boh a Otec")}},
        {"pre keeps its lines", "<pre>a\n  b</pre><p>c\nd</p>", {QStringLiteral("a\n  b"), QStringLiteral("c d")}},
        {"inside pre, nested too", "<pre><b>a\nb</b></pre>", {QStringLiteral("a\nb")}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazov);
        const HtmlDokument dok(QStringLiteral("<html><body>") + QString::fromUtf8(p.html) + QStringLiteral("</body></html>"));
        const HtmlUzol body = prvy(dok, [](HtmlUzol u) { return tag_meno(u) == QLatin1String("body"); });
        EXPECT_EQ(text_kusky(dok, body), p.kusky);
    }
    // Entity decoding of an extracted text keeps the text's own lines.
    EXPECT_EQ(dekoduj_html_entity(QStringLiteral("a&aacute;\nb")), QStringLiteral("aá\nb"));
}

// The day a page prints: in the words of either site, and whether it is the day asked for.
TEST(DenStranky, DateInTheTextAndTheVerdict) {
    // The flag says whether the date must be the entire text; the same kind of sentence is
    // therefore accepted with false and refused with true. An invalid QDate stands for "no date
    // found", which also covers a day that does not exist, such as 31 February.
    const std::tuple<const char*, bool, QDate> pripady[] = {
        {"14. december 2025", true, QDate(2025, 12, 14)},
        {"Nedeľa 20. september 2026 meniny: Ľuboslav", false, QDate(2026, 9, 20)},
        {"1. mája 2026", true, QDate(2026, 5, 1)},
        {"1. MÁJ 2026", true, QDate(2026, 5, 1)},
        {"Štvrtok 14.\n  5. 2026", false, QDate(2026, 5, 14)},
        {"25.12.2026", true, QDate(2026, 12, 25)},
        {"Nedeľa 20. september 2026 meniny", true, QDate()},  // not the whole text
        {"31. február 2026", false, QDate()},
        {"3. týždeň žaltára", false, QDate()},
        {"Tretia Adventná Nedeľa", false, QDate()},
        {"", false, QDate()},
    };
    for (const auto& [text, cely, datum] : pripady) {
        SCOPED_TRACE(text);
        EXPECT_EQ(datum_v_texte(QString::fromUtf8(text), cely).value_or(QDate()), datum);
    }
    const QDate den(2026, 12, 20);
    EXPECT_EQ(chyba_dna_stranky(QDate(2025, 12, 14), den),
              QStringLiteral("stránka obsahuje texty na iný deň (14. 12. 2025), nie na 20. 12. 2026"));
    EXPECT_EQ(chyba_dna_stranky(den, den), QString());
    EXPECT_EQ(chyba_dna_stranky(std::nullopt, den), QString());  // a page that prints no day is not refused
}
