// tobrin-cli citania / vespery / refreny against a hostile or broken site on 127.0.0.1: every
// case ends within seconds, fails with a reason and leaves the old file as it was.
#include "download/local_server.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>
#include <random>
#include <thread>

using namespace tobrin;

namespace {

enum class Rezim { Kvapkanie, Obrovske, GzipBomba, Vnorenie, NahodneBajty, Useknute, PolovicaStranky, ZleKodovanie,
                   Presmerovania, Nezname };

struct Pripad {
    Rezim rezim;
    const char* nazov;
    const char* dovod;  // part of the reason on standard error (citania, vespery)
};

const Pripad PRIPADY[] = {
    {Rezim::Kvapkanie, "bajt po bajte", "príliš dlho"},
    {Rezim::Obrovske, "nekonečné telo", "väčšia ako"},
    {Rezim::GzipBomba, "deflate bomba", "väčšia ako"},
    {Rezim::Vnorenie, "hlboké vnorenie", "vnorená hlbšie"},
    {Rezim::NahodneBajty, "náhodné bajty", ""},
    {Rezim::Useknute, "spojenie prerušené", "sieťová chyba"},
    {Rezim::PolovicaStranky, "polovica stránky", ""},  // whichever check meets it first
    {Rezim::ZleKodovanie, "UTF-8 ohlásené ako windows-1250", "kódovan"},
    {Rezim::Presmerovania, "kruh presmerovaní", "presmerovania"},
};

// The refrain page the readings site would send for one day.
std::string stranka_refrenu(const std::string& den) {
    return "<html><head><meta charset=\"utf-8\"></head><body><h4>Responzóriový žalm</h4>"
           "<p><o:p></o:p><span>R.:</span> <my-widget>Refrén " + den + "</my-widget><xyz/></p></body></html>";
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

// `dalsi`: base URL of a second server that the redirects alternate with.
void obsluz(Rezim rezim, const std::string& dalsi, const httplib::Request& req, httplib::Response& res) {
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
    }
}

// Two servers of the same kind, each redirecting to the other in the redirect case.
struct Stranky {
    explicit Stranky(Rezim r)
        : rezim((deflate_bomba(), r)),
          druhy([this, r](const httplib::Request& q, httplib::Response& s, int) { obsluz(r, prvy_url, q, s); }),
          prvy([this, r](const httplib::Request& q, httplib::Response& s, int) { obsluz(r, druhy_url, q, s); }) {
        druhy_url = druhy.base_url().toStdString();
        prvy_url = prvy.base_url().toStdString();
    }
    Rezim rezim;
    std::string prvy_url, druhy_url;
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
        EXPECT_TRUE(c.err.contains(QStringLiteral("Dôvod:")) && c.err.contains(QString::fromUtf8(p.dovod))) << c.err.toStdString();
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
        if (p.rezim == Rezim::PolovicaStranky) continue;  // half a one-refrain page still holds the refrain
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

}  // namespace
