// tobrin-cli refreny end to end against a readings site on 127.0.0.1.
#include "download/local_server.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <mutex>
#include <set>
#include <string>
#include <vector>

using namespace tobrin;

namespace {

// Every page holds one refrain naming its date; pages of `chyba_od` and later answer 404.
std::unique_ptr<test::LokalnyServer> server(std::string chyba_od = {}) {
    // The date is captured by value because the handler outlives this call. It is compared as
    // text, which follows the calendar as long as dates are written year first with zero padding.
    return std::make_unique<test::LokalnyServer>([chyba_od](const httplib::Request& req, httplib::Response& res, int) {
        const std::string den = req.get_param_value("den");
        // A request without `den` gets 404 even when `chyba_od` is empty. An empty `chyba_od`
        // otherwise switches the failures off.
        if (den.empty() || (!chyba_od.empty() && den >= chyba_od)) {
            res.status = 404;
            return;
        }
        res.set_content("<html><body><p>R.: Refrén " + den + "</p></body></html>", "text/html; charset=utf-8");
    });
}

// Puts `refreny` in front of the arguments. A caller that sets TOBRIN_LC_KBS_URL itself keeps its
// value, which is how the second run of the first test reaches its server without --zdroj.
test::BehCli spusti(const QStringList& args, QMap<QString, QString> env = {}) {
    // Whatever a run does without --zdroj stays on this machine.
    if (!env.contains(QStringLiteral("TOBRIN_LC_KBS_URL")))
        env.insert(QStringLiteral("TOBRIN_LC_KBS_URL"), QStringLiteral("http://127.0.0.1:%1").arg(test::volny_port()));
    return test::spusti_cli(QStringList{QStringLiteral("refreny")} + args, env);
}

class CliRefreny : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no run is started with an unusable
    // folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

// Progress is read from standard error and the record from standard output. The two must stay
// apart for the output to parse as JSON.
TEST_F(CliRefreny, RunPrintsProgressAndTheResultRecord) {
    const auto s = server();
    const test::BehCli b = spusti({QStringLiteral("turice"), QStringLiteral("2025"), QStringLiteral("--priecinok"), dir.path(),
                                   QStringLiteral("--zdroj"), s->base_url(), QStringLiteral("--pauza"), QStringLiteral("0")});
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    const QStringList riadky = b.err.trimmed().split(QLatin1Char('\n'));
    EXPECT_EQ(riadky.first(), QStringLiteral("Začínam sťahovanie Turíc a nadväzujúcich sviatkov pre rok 2025."));
    // The year given is the one in which the church year begins: for 2025 the cycle A Pentecost is
    // that of 2026, on 24 May.
    EXPECT_TRUE(riadky.contains(QStringLiteral("1TS A: sťahujem 24.05.2026...")));
    EXPECT_EQ(riadky.last(), QStringLiteral("Hotovo. Spracovaných položiek: 15, chyby: 0."));
    // ordered_json keeps the keys as they were printed. Plain nlohmann::json would sort them, and
    // the comparison below could not check their order.
    const auto j = nlohmann::ordered_json::parse(b.out.toStdString());
    std::vector<std::string> kluce;
    for (auto it = j.begin(); it != j.end(); ++it) kluce.push_back(it.key());
    EXPECT_EQ(kluce, (std::vector<std::string>{"uspech", "celkovo", "chyby", "chybne_kody", "preskocených", "preskocene_kody",
                                               "subory", "zaloha"}));
    EXPECT_EQ(j["uspech"], true);
    EXPECT_EQ(j["celkovo"], 15);
    // Fifteen items end in seven files, so some files collect more than one item.
    EXPECT_EQ(j["subory"].size(), 7u);
    // The folder was empty before this run, so there was nothing to back up and the field is null
    // rather than an empty text.
    EXPECT_TRUE(j["zaloha"].is_null());
    EXPECT_EQ(b.out.count(QLatin1Char('\n')), 1);
    // As many requests as items: a page that succeeds is fetched once.
    EXPECT_EQ(s->poziadavky().size(), 15u);

    // A second run backs the seven files up; the environment names the site.
    const test::BehCli znova = spusti({QStringLiteral("turice"), QStringLiteral("2025"), QStringLiteral("--priecinok"), dir.path(),
                                       QStringLiteral("--pauza"), QStringLiteral("0")},
                                      {{QStringLiteral("TOBRIN_LC_KBS_URL"), s->base_url()}});
    ASSERT_EQ(znova.kod, 0) << znova.err.toStdString();
    const auto j2 = nlohmann::ordered_json::parse(znova.out.toStdString());
    ASSERT_TRUE(j2["zaloha"].is_string());
    EXPECT_EQ(QDir(QString::fromStdString(j2["zaloha"].get<std::string>())).entryList(QDir::Files).size(), 7);
}

// An even year selects parity 2, hence files ending in C2. The 306 items over 34 weeks come to
// nine a week.
TEST_F(CliRefreny, OrdinaryTimeReportsParityAndDatesNotFound) {
    const auto s = server();
    const test::BehCli b = spusti({QStringLiteral("cezrocne-tyzdne"), QStringLiteral("2026"), QStringLiteral("--priecinok"),
                                   dir.path(), QStringLiteral("--zdroj"), s->base_url(), QStringLiteral("--pauza"), QStringLiteral("0")});
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    const auto j = nlohmann::ordered_json::parse(b.out.toStdString());
    EXPECT_EQ(j["parita"], 2);
    EXPECT_EQ(j["datumy_nezistene"], 0);
    EXPECT_EQ(j["celkovo"], 306);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("34C2.txt"))));
}

TEST_F(CliRefreny, DeadSiteExitsOneAfterFiveFailures) {
    // The dates asked for by a 2025 run sort after 2000-01-01, so the server answers each of them
    // with 404.
    const auto s = server("2000-01-01");
    const test::BehCli b = spusti({QStringLiteral("adventne"), QStringLiteral("2025"), QStringLiteral("--priecinok"), dir.path(),
                                   QStringLiteral("--zdroj"), s->base_url(), QStringLiteral("--pauza"), QStringLiteral("0")});
    EXPECT_EQ(b.kod, 1);
    const auto j = nlohmann::ordered_json::parse(b.out.toStdString());
    EXPECT_EQ(j["uspech"], false);
    EXPECT_EQ(j["chyby"], 5);
    EXPECT_TRUE(j["subory"].empty());
    // Five errors from five requests show two things at once: the run stops at the fifth failure,
    // and a 404 is not asked for again.
    EXPECT_EQ(s->poziadavky().size(), 5u);
    // Directories are listed too, so a backup folder left behind by the failed run would also fail
    // the test.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// TOBRIN_PAUZY_S cuts both pauses of a run: before the second attempt at a page and between
// the pages. Built in they would be 1.5 s and --pauza's 2 s between every two requests.
TEST_F(CliRefreny, EnvironmentShortensThePauses) {
    // Guards the set and the times, which the handler fills on the server's side and the test
    // reads at the end.
    std::mutex zamok;
    std::set<std::string> odmietnute;
    std::vector<qint64> casy;
    QElapsedTimer hodiny;
    hodiny.start();
    // The handler holds references to the locals above. The server is declared after them so that
    // it is destroyed first and no request can touch a dead variable.
    test::LokalnyServer s([&](const httplib::Request& req, httplib::Response& res, int) {
        const std::string den = req.get_param_value("den");
        std::lock_guard lock(zamok);
        casy.push_back(hodiny.elapsed());
        // `insert` reports true the first time a date is seen, so that request is refused and the
        // repeat for the same date is served.
        if (odmietnute.insert(den).second) {
            res.status = 503;  // every page only at the second attempt
            return;
        }
        res.set_content("<html><body><p>R.: Refrén " + den + "</p></body></html>", "text/html; charset=utf-8");
    });
    const test::BehCli b = spusti({QStringLiteral("turice"), QStringLiteral("2025"), QStringLiteral("--priecinok"), dir.path(),
                                   QStringLiteral("--zdroj"), s.base_url(), QStringLiteral("--pauza"), QStringLiteral("2")},
                                  {{QStringLiteral("TOBRIN_PAUZY_S"), QStringLiteral("0.05")}});
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    std::lock_guard lock(zamok);
    // Fifteen pages at two attempts each make 30 requests.
    ASSERT_EQ(casy.size(), 30u);
    // One second lies well above the 0.05 s set here and below both built-in pauses, so a single
    // pause of 1.5 s or 2 s left in place would fail.
    for (std::size_t i = 1; i < casy.size(); ++i) EXPECT_LT(casy[i] - casy[i - 1], 1000) << "request " << i;
}

TEST_F(CliRefreny, BadArgumentsExitTwoWithTheYearMessage) {
    // The folder is named but not created, so the last check can tell whether a refused run made
    // it.
    const QString p = dir.filePath(QStringLiteral("piesne"));
    struct Pripad {
        QStringList args;
        const char* sprava;
    };
    // 1999 and 2101 are the nearest years outside the range. 1500 is outside it too but must get
    // the message about the Gregorian calendar instead.
    const Pripad pripady[] = {
        {{QStringLiteral("mesacne"), QStringLiteral("20x5"), QStringLiteral("--priecinok"), p}, "Rok musí byť celé číslo, zadané: „20x5“"},
        {{QStringLiteral("mesacne"), QStringLiteral("1999"), QStringLiteral("--priecinok"), p}, "Zadaj platný rok v rozsahu 2000 – 2100."},
        {{QStringLiteral("mesacne"), QStringLiteral("2101"), QStringLiteral("--priecinok"), p}, "Zadaj platný rok v rozsahu 2000 – 2100."},
        {{QStringLiteral("mesacne"), QStringLiteral("1500"), QStringLiteral("--priecinok"), p}, "gregoriánsky"},
        {{QStringLiteral("tyzdenne"), QStringLiteral("2025"), QStringLiteral("--priecinok"), p}, "Neznáma kolekcia: tyzdenne"},
        {{QStringLiteral("mesacne"), QStringLiteral("2025")}, "--priecinok"},
        {{QStringLiteral("mesacne")}, "Chýba rok."},
        {{QStringLiteral("mesacne"), QStringLiteral("2025"), QStringLiteral("--priecinok"), p, QStringLiteral("--pauza"), QStringLiteral("-1")}, "pauza"},
        {{QStringLiteral("mesacne"), QStringLiteral("2025"), QStringLiteral("--priecinok"), p, QStringLiteral("--zdroj"), QStringLiteral("lc.kbs.sk")}, "--zdroj"},
        {{QStringLiteral("mesacne"), QStringLiteral("2025"), QStringLiteral("2026"), QStringLiteral("--priecinok"), p}, "Nadbytočný"},
    };
    for (const Pripad& c : pripady) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const test::BehCli b = spusti(c.args);
        EXPECT_EQ(b.kod, 2);
        EXPECT_TRUE(b.err.contains(QString::fromUtf8(c.sprava))) << b.err.toStdString();
        // Unlike a run that fails with code 1, refused arguments print no record at all.
        EXPECT_TRUE(b.out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(p));
}

TEST_F(CliRefreny, HelpListsTheCollectionsInMenuOrder) {
    const test::BehCli b = spusti({QStringLiteral("--help")});
    EXPECT_EQ(b.kod, 0);
    qsizetype poz = 0;
    for (const char* k : {"mesacne", "adventne", "vianocne", "postne-velkonocne", "turice", "cezrocne-tyzdne", "cezrocne-sviatky"}) {
        // The search starts at the previous hit, so a name listed too early is not found. The
        // spaces around the name keep it from matching inside a longer word.
        const qsizetype i = b.out.indexOf(QStringLiteral("  %1 ").arg(QLatin1String(k)), poz);
        EXPECT_GT(i, 0) << k;
        // A missing name gives -1. Keeping the old position lets the remaining names still be
        // checked, as QString would count a negative start from the end.
        poz = std::max(poz, i);
    }
}

}  // namespace
