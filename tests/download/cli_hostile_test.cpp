// tobrin-cli citania / vespery / refreny against a hostile or broken site on 127.0.0.1: every
// case ends within seconds, fails with a reason and leaves the old file as it was; control and
// direction characters of a page never reach a saved file.
#include "download/local_server.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <mutex>
#include <random>
#include <thread>

using namespace tobrin;

namespace {

enum class Rezim { Kvapkanie, Obrovske, GzipBomba, Vnorenie, NahodneBajty, Useknute, PolovicaStranky, ZleKodovanie,
                   Presmerovania, Nezname, LzivaZnacka, Ciastocna, Status300, ObrovskaHlavicka, HttpsNaHttpPorte,
                   DlhyOdsek, OsamoteneUvodzovky, Atributy, TisiceRefrenov, TisiceProsieb, TisiceRiadkov, Riadiace };

struct Pripad {
    Rezim rezim;
    const char* nazov;
    const char* dovod;      // part of the reason on standard error (citania)
    int poziadavky = 0;     // requests the readings download may make (a fault not worth asking again); 0: any
    // The refrain collection meets it too; off where it would only repeat the readings' fetch or
    // a refrain extraction that was never slow, five pages over.
    bool refreny = true;
};

const Pripad PRIPADY[] = {
    {Rezim::Kvapkanie, "bajt po bajte", "príliš dlho"},
    {Rezim::Obrovske, "nekonečné telo", "väčšia ako"},
    {Rezim::GzipBomba, "deflate bomba", "väčšia ako"},
    {Rezim::Vnorenie, "hlboké vnorenie", "vnorená hlbšie"},
    {Rezim::NahodneBajty, "náhodné bajty", ""},
    {Rezim::Useknute, "spojenie prerušené", "sieťová chyba"},
    {Rezim::PolovicaStranky, "polovica stránky", "", 0, false},  // half a one-refrain page still holds the refrain
    {Rezim::ZleKodovanie, "UTF-8 ohlásené ako windows-1250", "kódovan"},
    {Rezim::Presmerovania, "kruh presmerovaní", "presmerovania"},
    {Rezim::LzivaZnacka, "windows-1250 ohlásené v <meta> ako iso-8859-2", "kódovan"},
    {Rezim::Ciastocna, "HTTP 206 s časťou stránky", "HTTP 206", 1},
    {Rezim::Status300, "HTTP 300 bez presmerovania", "HTTP 300", 1},
    {Rezim::ObrovskaHlavicka, "20 MB riadok hlavičky", "hlavička odpovede", 1},
    {Rezim::HttpsNaHttpPorte, "presmerovanie na https na porte bez TLS", "HTTPS", 1, false},
    // Pages within the size bound whose processing once took minutes; the text one would give
    // is also larger than any reader of the program takes.
    {Rezim::DlhyOdsek, "7 MB jeden odsek", "príliš veľa textu", 0, false},
    {Rezim::OsamoteneUvodzovky, "1 MB odsek a 8 000 osamotených úvodzoviek", "príliš veľa textu", 0, false},
    {Rezim::Atributy, "150 000 atribútov jedného prvku", "atribútmi"},
    {Rezim::TisiceRefrenov, "99 000 refrénov (16 MB textu)", "príliš veľa textu"},
    {Rezim::TisiceProsieb, "80 000 riadkov PROSBY v <pre>", "", 0, false},
    {Rezim::TisiceRiadkov, "200 000 riadkov v jednom odseku", "príliš veľa textu", 0, false},
};

// The refrain page the readings site would send for one day.
std::string stranka_refrenu(const std::string& den) {
    return "<html><head><meta charset=\"utf-8\"></head><body><h4>Responzóriový žalm</h4>"
           "<p><o:p></o:p><span>R.:</span> <my-widget>Refrén " + den +
           ": Pán je môj pastier, ľud jeho šťastne žije.</my-widget><xyz/></p></body></html>";
}

const std::string HLAVA = "<!doctype html><html lang=\"sk\"><head><meta charset=\"utf-8\"></head><body>";
const std::string CITANIE = "<h4>Čítanie z knihy proroka Izaiáša</h4>";
const std::string KONIEC = "<p>Počuli sme Božie slovo.</p></body></html>";

// Slovak sentences up to `bajtov` bytes.
std::string odsek(std::size_t bajtov) {
    const std::string veta = "Pán Ježiš povedal svojim učeníkom: Hľadajte najprv Božie kráľovstvo a jeho spravodlivosť. ";
    std::string t;
    t.reserve(bajtov + veta.size());
    while (t.size() < bajtov) t += veta;
    return t;
}

// The shapes of pages that are all within the transfer's bounds.
std::string vytvor_tvar_stranky(Rezim rezim) {
    std::string t = HLAVA;
    switch (rezim) {
        case Rezim::DlhyOdsek:
            return t + CITANIE + "<p>" + odsek(7'000'000) + "</p>" + KONIEC;
        case Rezim::OsamoteneUvodzovky:
            t += CITANIE + "<p>" + odsek(1'000'000) + "</p>";
            for (int i = 0; i < 8000; ++i) t += "<p>“</p>";
            return t + KONIEC;
        case Rezim::Atributy:
            t += "<p";
            for (int i = 0; i < 150000; ++i) t += " a" + std::to_string(i) + "=x";
            return t + ">Čítanie</p></body></html>";
        case Rezim::TisiceRefrenov:
            t += CITANIE + "<p>" + odsek(2000) + "</p><p>Počuli sme Božie slovo.</p><h4>Responzóriový žalm</h4>";
            for (int i = 0; i < 99000; ++i) t += "<p>R.: Pán je môj pastier " + std::to_string(i) + "</p>";
            return t + "</body></html>";
        case Rezim::TisiceProsieb:
            t += "<h2>Vešpery</h2><pre>";
            for (int i = 0; i < 80000; ++i) t += "PROSBY\n";
            return t + "</pre></body></html>";
        case Rezim::TisiceRiadkov:
            t += CITANIE + "<p>";
            for (int i = 0; i < 200000; ++i) t += "Riadok " + std::to_string(i) + " textu čítania\n";
            return t + "</p>" + KONIEC;
        default:
            return t + "</body></html>";
    }
}

// Each shape made once, before a request waits for it: the client's time bound is for the
// transfer, not for the test building its page.
const std::string& tvar_stranky(Rezim rezim) {
    static std::mutex zamok;
    static std::map<Rezim, std::string> hotove;
    std::lock_guard lock(zamok);
    auto it = hotove.find(rezim);
    if (it == hotove.end()) it = hotove.emplace(rezim, vytvor_tvar_stranky(rezim)).first;
    return it->second;
}

// Every control and direction character a page can bring: raw bytes, references, and the
// bidirectional overrides and isolates in UTF-8.
const std::string RIADIACE = "\x1B\x07\x7F&#x1B;&#7;&#127;&#x9D;&#x202E;&#x2066;\u202E\u2067\u200F";

std::string s_riadiacimi(std::string t) {
    for (const std::string koniec : {"</p>", "</h4>", "</h3>", "</span>"})
        for (auto p = t.find(koniec); p != std::string::npos; p = t.find(koniec, p + RIADIACE.size() + koniec.size()))
            t.insert(p, RIADIACE);
    return t;
}

// A real page of the site for this request; the refrain page for a day without one.
std::string stranka(const httplib::Request& req) {
    const QByteArray f = test::stranka_z_fixtures(req);
    return f.isEmpty() ? stranka_refrenu(req.get_param_value("den")) : f.toStdString();
}

std::string nahodne(std::size_t n) {
    std::mt19937 g(7);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(g() & 0xFF);
    return s;
}

// 256 MiB of blanks packed to a few hundred KB; qCompress's zlib stream without its four
// length bytes is what "deflate" means on the wire. Made once, before any request waits for it.
const QByteArray& deflate_bomba() {
    static const QByteArray bomba = qCompress(QByteArray(256 * 1024 * 1024, ' '), 9).mid(4);
    return bomba;
}

// `dalsi`: base URL of a second server that the redirects alternate with; `tichy`: the port of a
// listener that never answers.
void obsluz(Rezim rezim, const std::string& dalsi, int tichy, const httplib::Request& req, httplib::Response& res) {
    switch (rezim) {
        case Rezim::Kvapkanie:
            res.set_chunked_content_provider("text/html", [](size_t, httplib::DataSink& sink) {
                for (int i = 0; i < 24; ++i) {  // six seconds, far past the client's limit
                    if (!sink.write("<", 1)) return false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(250));
                }
                sink.done();
                return true;
            });
            return;
        case Rezim::Obrovske:
            res.set_chunked_content_provider("text/html", [](size_t, httplib::DataSink& sink) {
                const std::string kus = "<p>" + std::string(65536, 'a') + "</p>";
                for (int i = 0; i < 24000; ++i)  // 1.5 GiB unless the client stops reading
                    if (!sink.write(kus.data(), kus.size())) return false;
                sink.done();
                return true;
            });
            return;
        case Rezim::GzipBomba: {
            res.set_header("Content-Encoding", "deflate");
            res.set_content(deflate_bomba().toStdString(), "application/octet-stream");
            return;
        }
        case Rezim::Vnorenie: {
            std::string t = "<html><body>";
            for (int i = 0; i < 100000; ++i) t += "<div>";
            res.set_content(t + "Čítanie</body></html>", "text/html; charset=utf-8");
            return;
        }
        case Rezim::NahodneBajty:
            res.set_content(nahodne(200 * 1024), "text/html");
            return;
        case Rezim::Useknute: {
            const std::string cela = stranka(req);
            res.set_content_provider(cela.size(), "text/html", [cela](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;  // the connection drops after half the body
                sink.write(cela.data(), cela.size() / 2);
                return true;
            });
            return;
        }
        case Rezim::PolovicaStranky: {
            const std::string cela = stranka(req);
            res.set_content(cela.substr(0, cela.size() / 2), "text/html; charset=utf-8");
            return;
        }
        case Rezim::ZleKodovanie: {
            std::string t = stranka(req);
            for (const char* meta : {"charset=utf-8", "charset=UTF-8"})
                for (auto p = t.find(meta); p != std::string::npos; p = t.find(meta))
                    t.replace(p, std::strlen(meta), "charset=windows-1250");
            res.set_content(t, "text/html; charset=windows-1250");
            return;
        }
        case Rezim::Presmerovania:
            res.set_redirect(dalsi + req.target, 302);
            return;
        case Rezim::Nezname: {
            std::string t = stranka(req);
            for (std::size_t p = t.find("<p"); p != std::string::npos; p = t.find("<p", p + 42))
                t.insert(p, "<o:p></o:p><my-widget><xyz/></my-widget>");
            res.set_content(t, "text/html; charset=utf-8");
            return;
        }
        case Rezim::LzivaZnacka: {
            // The page in windows-1250, its <meta> naming ISO-8859-2, no charset in the header:
            // š, ť, ž and the quotation marks become C1 controls, ľ becomes ž.
            std::string t = stranka(req);
            for (const char* meta : {"charset=\"utf-8\"", "charset=utf-8", "charset=UTF-8"})
                for (auto p = t.find(meta); p != std::string::npos; p = t.find(meta))
                    t.replace(p, std::strlen(meta), "charset=\"iso-8859-2\"");
            QStringEncoder cp1250("windows-1250");
            res.set_content(QByteArray(cp1250.encode(QString::fromStdString(t))).toStdString(), "text/html");
            return;
        }
        case Rezim::Ciastocna: {
            const std::string cela = stranka(req);
            res.status = 206;
            res.set_header("Content-Range", "bytes 0-" + std::to_string(cela.size() - 1) + "/" + std::to_string(cela.size() * 2));
            res.set_content(cela, "text/html; charset=utf-8");
            return;
        }
        case Rezim::Status300:
            res.status = 300;
            res.set_content(stranka(req), "text/html; charset=utf-8");
            return;
        case Rezim::ObrovskaHlavicka:
            res.set_header("X-Velka", std::string(20 * 1024 * 1024, 'a'));
            res.set_content(stranka(req), "text/html; charset=utf-8");
            return;
        case Rezim::HttpsNaHttpPorte:
            res.set_redirect("https://127.0.0.1:" + std::to_string(tichy) + req.target, 302);
            return;
        case Rezim::Riadiace:
            res.set_content(s_riadiacimi(stranka(req)), "text/html; charset=utf-8");
            return;
        default: {
            // Sent as it is: the test server would compress a page given whole, which costs
            // seconds of the client's time bound for a page of megabytes.
            const std::string* t = &tvar_stranky(rezim);
            res.set_content_provider(t->size(), "text/html; charset=utf-8", [t](size_t offset, size_t dlzka, httplib::DataSink& sink) {
                return sink.write(t->data() + offset, std::min(dlzka, t->size() - offset));
            });
            return;
        }
    }
}

// Two servers of the same kind, each redirecting to the other in the redirect case.
struct Stranky {
    explicit Stranky(Rezim r)
        : rezim((deflate_bomba(), tvar_stranky(r), r)),
          druhy([this, r](const httplib::Request& q, httplib::Response& s, int) { obsluz(r, prvy_url, tichy.port(), q, s); }),
          prvy([this, r](const httplib::Request& q, httplib::Response& s, int) { obsluz(r, druhy_url, tichy.port(), q, s); }) {
        druhy_url = druhy.base_url().toStdString();
        prvy_url = prvy.base_url().toStdString();
    }
    Rezim rezim;
    std::string prvy_url, druhy_url;
    test::TichyServer tichy;
    test::LokalnyServer druhy, prvy;
};

class CliNepriatelskaStranka : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Runs `args` against `zdroj`; the old file `subor` must come through unchanged.
    test::BehCli spusti(QStringList args, const QString& zdroj, const QString& subor, Rezim rezim) {
        const QString cesta = dir.filePath(subor);
        QFile f(cesta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("starý obsah\n");
        f.close();
        QMap<QString, QString> env;
        const QString mrtvy = QStringLiteral("http://127.0.0.1:%1").arg(test::volny_port());
        env.insert(QStringLiteral("TOBRIN_LC_KBS_URL"), mrtvy);
        env.insert(QStringLiteral("TOBRIN_BREVIAR_URL"), mrtvy);
        env.insert(QStringLiteral("TOBRIN_PROBE_HOSTS"), QStringLiteral("127.0.0.1:%1").arg(test::volny_port()));
        // A short bound for the server that drips, a loaded machine's margin for the others.
        env.insert(QStringLiteral("TOBRIN_CASOVY_LIMIT_S"), rezim == Rezim::Kvapkanie ? QStringLiteral("1") : QStringLiteral("10"));
        args << QStringLiteral("--zdroj") << zdroj;
        QElapsedTimer t;
        t.start();
        const test::BehCli b = test::spusti_cli(args, env, 120000);
        // A hang check, not a speed target: the slowest case retries a dropped page three times.
        EXPECT_LT(t.elapsed(), 45000);
        EXPECT_EQ(test::precitaj(cesta), QByteArray("starý obsah\n")) << subor.toStdString();
        return b;
    }
    QTemporaryDir dir;
};

TEST_F(CliNepriatelskaStranka, ReadingsAndVespersFailWithAReasonAndKeepTheOldFile) {
    for (const Pripad& p : PRIPADY) {
        SCOPED_TRACE(p.nazov);
        Stranky s(p.rezim);
        const QString zdroj = QString::fromStdString(s.prvy_url);
        const test::BehCli c = spusti({QStringLiteral("citania"), QStringLiteral("2026-02-18"), QStringLiteral("--vystup"),
                                       dir.filePath(QStringLiteral("citania.txt"))},
                                      zdroj, QStringLiteral("citania.txt"), p.rezim);
        EXPECT_EQ(c.kod, 1) << c.err.toStdString();
        // On a loaded machine the processing's time budget may end a large page before its own bound does.
        EXPECT_TRUE(c.err.contains(QStringLiteral("Dôvod:")) &&
                    (c.err.contains(QString::fromUtf8(p.dovod)) || c.err.contains(QStringLiteral("trvalo príliš dlho"))))
            << c.err.toStdString();
        if (p.poziadavky > 0) {
            EXPECT_EQ(s.prvy.poziadavky().size(), static_cast<std::size_t>(p.poziadavky));
        }
        const test::BehCli v = spusti({QStringLiteral("vespery"), QStringLiteral("2025-12-14"), QStringLiteral("--vystup"),
                                       dir.filePath(QStringLiteral("vespery.txt"))},
                                      zdroj, QStringLiteral("vespery.txt"), p.rezim);
        EXPECT_EQ(v.kod, 1) << v.err.toStdString();
        EXPECT_TRUE(v.err.contains(QStringLiteral("Dôvod:"))) << v.err.toStdString();
    }
}

TEST_F(CliNepriatelskaStranka, RefrainCollectionFailsAndKeepsTheOldFile) {
    for (const Pripad& p : PRIPADY) {
        SCOPED_TRACE(p.nazov);
        if (!p.refreny) continue;
        Stranky s(p.rezim);
        const test::BehCli r = spusti({QStringLiteral("refreny"), QStringLiteral("turice"), QStringLiteral("2025"),
                                       QStringLiteral("--priecinok"), dir.path(), QStringLiteral("--pauza"), QStringLiteral("0")},
                                      QString::fromStdString(s.prvy_url), QStringLiteral("1TS.txt"), p.rezim);
        EXPECT_EQ(r.kod, 1) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("{\"uspech\":false,"))) << r.out.toStdString();
    }
}

TEST_F(CliNepriatelskaStranka, UnknownElementsAreOrdinaryPages) {
    // Word-processor and custom tags once crashed the parser; such pages are simply read.
    Stranky s(Rezim::Nezname);
    const QString zdroj = QString::fromStdString(s.prvy_url);
    for (const auto& [prikaz, datum, subor] :
         {std::tuple{"citania", "2026-02-18", "c.txt"}, std::tuple{"vespery", "2025-12-14", "v.txt"}}) {
        const test::BehCli b = test::spusti_cli({QString::fromLatin1(prikaz), QString::fromLatin1(datum), QStringLiteral("--vystup"),
                                                 dir.filePath(QString::fromLatin1(subor)), QStringLiteral("--zdroj"), zdroj});
        EXPECT_EQ(b.kod, 0) << prikaz << ": " << b.err.toStdString();
        EXPECT_GT(test::precitaj(dir.filePath(QString::fromLatin1(subor))).size(), 1000) << prikaz;
    }
    const test::BehCli r = test::spusti_cli({QStringLiteral("refreny"), QStringLiteral("turice"), QStringLiteral("2025"),
                                             QStringLiteral("--priecinok"), dir.path(), QStringLiteral("--pauza"), QStringLiteral("0"),
                                             QStringLiteral("--zdroj"), zdroj});
    EXPECT_EQ(r.kod, 0) << r.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(test::precitaj(dir.filePath(QStringLiteral("1TS.txt")))).contains(QStringLiteral("Refrén 20")));
}

TEST_F(CliNepriatelskaStranka, ControlAndDirectionCharactersAreNotSaved) {
    // Raw, as references and in UTF-8, in every paragraph, heading and span: the texts are saved
    // as ever, and not one of those characters (nor a replacement character) is in them.
    Stranky s(Rezim::Riadiace);
    const QString zdroj = QString::fromStdString(s.prvy_url);
    struct Beh {
        QStringList args;
        QString subor;
        const char* obsahuje;
    };
    const Beh behy[] = {
        {{QStringLiteral("citania"), QStringLiteral("2026-02-18"), QStringLiteral("--vystup"), dir.filePath(QStringLiteral("c.txt"))},
         QStringLiteral("c.txt"), "ČÍTANIE Z KNIHY PROROKA JOELA"},
        {{QStringLiteral("citania"), QStringLiteral("2026-02-18"), QStringLiteral("--vystup"), dir.filePath(QStringLiteral("p.txt")),
          QStringLiteral("--pre-projekciu")},
         QStringLiteral("p.txt"), "REFRÉN ŽALMU"},
        {{QStringLiteral("vespery"), QStringLiteral("2025-12-14"), QStringLiteral("--vystup"), dir.filePath(QStringLiteral("v.txt"))},
         QStringLiteral("v.txt"), "PSALMÓDIA"},
        {{QStringLiteral("refreny"), QStringLiteral("turice"), QStringLiteral("2025"), QStringLiteral("--priecinok"), dir.path(),
          QStringLiteral("--pauza"), QStringLiteral("0")},
         QStringLiteral("1TS.txt"), "Pán je môj pastier, ľud jeho šťastne žije."},
    };
    for (const Beh& b : behy) {
        SCOPED_TRACE(b.subor.toStdString());
        const test::BehCli r = test::spusti_cli(b.args + QStringList{QStringLiteral("--zdroj"), zdroj});
        EXPECT_EQ(r.kod, 0) << r.err.toStdString();
        const QString text = QString::fromUtf8(test::precitaj(dir.filePath(b.subor)));
        EXPECT_TRUE(text.contains(QString::fromUtf8(b.obsahuje))) << text.left(600).toStdString();
        for (const char16_t z : {u'\x1B', u'\x07', u'\x7F', u'\x9D', u'\u202E', u'\u2066', u'\u2067', u'\u200F', u'\uFFFD'})
            EXPECT_FALSE(text.contains(QChar(z))) << "U+" << std::hex << static_cast<int>(z);
    }
}

}  // namespace
