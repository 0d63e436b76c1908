// tobrin-cli priprava: the plan as JSON, its exit codes, and --stiahnut against 127.0.0.1.
#include "download/local_server.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tobrin;
using json = nlohmann::ordered_json;

namespace {

// Readings for 13 September, while the tests ask for 20 September. In the folder beforehand, they
// show whether an old file was replaced or left alone.
const QByteArray CITANIA_INEHO_DNA = "ČÍTANIA NA SVÄTÚ OMŠU\n13.09.2026\n\nStarý text.\n";

// The readings pages of the fixtures by date, and one vespers page for any date, its heading
// naming the day asked for. `citania_zlyhaju`: the readings site answers 404.
std::unique_ptr<test::LokalnyServer> server(bool citania_zlyhaju) {
    // The flag is captured by value because the handler goes on running after this function has
    // returned. The vespers branch comes first and ignores the flag, so the readings can fail
    // while the vespers still arrive.
    return std::make_unique<test::LokalnyServer>([citania_zlyhaju](const httplib::Request& req, httplib::Response& res, int) {
        QByteArray telo;
        if (req.path.find("l.cgi") != std::string::npos)
            telo = test::precitaj(test::fixture(QStringLiteral("sites/breviar/vespery-2026-04-26.html")))
                       .replace("<h2>26. apríl 2026</h2>", "<h2>" + req.get_param_value("d") + ". " + req.get_param_value("m") +
                                                                ". " + req.get_param_value("r") + "</h2>");
        else if (!citania_zlyhaju)
            telo = test::stranka_z_fixtures(req);
        // An empty body, whether left so on purpose by citania_zlyhaju or because no page was
        // produced for the request, becomes a 404 instead of an empty success.
        if (telo.isEmpty()) {
            res.status = 404;
            return;
        }
        res.set_content(telo.toStdString(), "text/html; charset=utf-8");
    });
}

// Gives each test its own folder, in which the songs and the psalm are ready but the readings and
// vespers are not. A plan made without further files is therefore incomplete. The command runs
// through spusti, which returns its exit code and both output streams for checking.
class CliPriprava : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Every song and the psalm of 20 September 2026 (version A).
        for (const char* meno : {"286", "248", "330", "302"})
            zapis(QString::fromUtf8(meno) + QStringLiteral(".txt"), QByteArray("\n  Pieseň ") + meno + "  \n\nSloha\n");
        zapis(QStringLiteral("25C2.txt"), test::precitaj(test::fixture(QStringLiteral("refreny/2026/25C2.txt"))));
    }
    // The file is closed when f goes out of scope, so its content is on disk before the command
    // starts. The ASSERT leaves just this helper; the calling test goes on.
    void zapis(const QString& meno, const QByteArray& obsah) {
        QFile f(dir.filePath(meno));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obsah);
    }
    // Keeps the command off the real sites. Without a base, its addresses point to a local port
    // nobody is expected to listen on, so a connection fails at once. With a base, the vespers
    // address points to the test server, while the readings source still has to be passed through
    // --zdroj.
    test::BehCli spusti(QStringList args, const QString& base = {}) {
        const QString mrtvy = QStringLiteral("http://127.0.0.1:%1").arg(test::volny_port());
        const QString url = base.isEmpty() ? mrtvy : base;
        QMap<QString, QString> env{{QStringLiteral("TOBRIN_LC_KBS_URL"), mrtvy},
                                   {QStringLiteral("TOBRIN_BREVIAR_URL"), url},
                                   {QStringLiteral("TOBRIN_PROBE_HOSTS"), QStringLiteral("127.0.0.1:%1").arg(test::volny_port())}};
        // The list was passed by value, so the caller's copy keeps its arguments without the
        // subcommand and can be printed in a failure message.
        args.prepend(QStringLiteral("priprava"));
        return test::spusti_cli(args, env);
    }
    // Parsing throws if anything but JSON reaches the standard output, so a stray message there
    // fails the test.
    json plan(const test::BehCli& b) {
        return json::parse(b.out.toStdString());
    }
    QTemporaryDir dir;
};

TEST_F(CliPriprava, BadInputIsExitCodeTwo) {
    // In order: no arguments, no folder, a date in the wrong format, a well-formed date that is
    // refused all the same, a folder that does not exist, an unknown version, a source that is no
    // URL, and an unknown option.
    const QStringList zle[] = {
        {},
        {QStringLiteral("2026-09-20")},
        {QStringLiteral("20.09.2026"), QStringLiteral("--priecinok"), dir.path()},
        {QStringLiteral("1583-12-31"), QStringLiteral("--priecinok"), dir.path()},
        {QStringLiteral("2026-09-20"), QStringLiteral("--priecinok"), dir.filePath(QStringLiteral("nie"))},
        {QStringLiteral("2026-09-20"), QStringLiteral("--priecinok"), dir.path(), QStringLiteral("--verzia"), QStringLiteral("C")},
        {QStringLiteral("2026-09-20"), QStringLiteral("--priecinok"), dir.path(), QStringLiteral("--zdroj"), QStringLiteral("nie url")},
        {QStringLiteral("2026-09-20"), QStringLiteral("--priecinok"), dir.path(), QStringLiteral("--ine")},
    };
    for (const QStringList& a : zle) {
        const test::BehCli b = spusti(a);
        // Code 2 is kept for wrong usage, apart from 1, which means that the day is not ready.
        EXPECT_EQ(b.kod, 2) << a.join(QLatin1Char(' ')).toStdString();
        // The usage text goes to the error stream, so a program reading the plan does not get it
        // in place of JSON.
        EXPECT_TRUE(b.out.isEmpty());
        EXPECT_TRUE(b.err.contains(QStringLiteral("Použitie: tobrin-cli priprava"))) << b.err.toStdString();
    }
}

TEST_F(CliPriprava, PrintsThePlanAndSaysWhatIsMissing) {
    const test::BehCli b = spusti({QStringLiteral("2026-09-20"), QStringLiteral("--priecinok"), dir.path()});
    // Code 1 comes together with a complete plan: the command worked, but the readings and vespers
    // are missing.
    ASSERT_EQ(b.kod, 1) << b.err.toStdString();
    const json j = plan(b);
    std::vector<std::string> kluce;
    for (const auto& [k, v] : j.items()) kluce.push_back(k);
    // The type ordered_json keeps keys as they were written, so this also fixes their order in the
    // output.
    EXPECT_EQ(kluce, (std::vector<std::string>{"datum", "nazov", "pripravene", "polozky"}));
    EXPECT_EQ(j["datum"], "2026-09-20");
    EXPECT_FALSE(j["nazov"].get<std::string>().empty());
    EXPECT_EQ(j["pripravene"], false);
    // The title is the first line of the song file that is not blank, trimmed: "\n  Pieseň 286
    // \n" becomes "Pieseň 286". Song 286 appears twice with different stanzas, and the missing
    // downloads still name the file they would be stored in.
    const json ocakavane = json::parse(R"([
        {"druh":"piesen","popis":"Úvodný spev","odporucane":"286, 1-2","subor":"286.txt","titul":"Pieseň 286","stav":"pripravene"},
        {"druh":"citania","popis":"Čítania","subor":"citania.txt","stav":"chyba"},
        {"druh":"zalm","popis":"Žalm","subor":"25C2.txt","stav":"pripravene"},
        {"druh":"piesen","popis":"Obetovanie","odporucane":"286, 3-4","subor":"286.txt","titul":"Pieseň 286","stav":"pripravene"},
        {"druh":"piesen","popis":"Prijímanie","odporucane":"248","subor":"248.txt","titul":"Pieseň 248","stav":"pripravene"},
        {"druh":"piesen","popis":"Poďakovanie","odporucane":"330","subor":"330.txt","titul":"Pieseň 330","stav":"pripravene"},
        {"druh":"piesen","popis":"Záverečný spev","odporucane":"302","subor":"302.txt","titul":"Pieseň 302","stav":"pripravene"},
        {"druh":"vespery","popis":"Vešpery","subor":"vespery.txt","stav":"chyba"}])");
    EXPECT_EQ(j["polozky"], ocakavane) << j["polozky"].dump(1);

    // Version B has no thanksgiving song and another offertory; a missing song names no file
    // and no title, but still says which song the directory asks for.
    const json b_plan = plan(spusti({QStringLiteral("2026-09-20"), QStringLiteral("--priecinok"), dir.path(),
                                     QStringLiteral("--verzia"), QStringLiteral("B")}));
    EXPECT_EQ(b_plan["polozky"].size(), 7u);
    EXPECT_EQ(b_plan["polozky"][3]["popis"], "Obetovanie");
    EXPECT_EQ(b_plan["polozky"][3]["odporucane"], "285, 3-4");
    // The keys have to be there with a null value; leaving them out would be a different format
    // for whoever reads the plan.
    EXPECT_TRUE(b_plan["polozky"][3]["subor"].is_null());
    EXPECT_TRUE(b_plan["polozky"][3]["titul"].is_null());
}

TEST_F(CliPriprava, DownloadMakesTheDayReady) {
    zapis(QStringLiteral("citania.txt"), CITANIA_INEHO_DNA);
    auto s = server(false);
    // Both sources lead to the same local server: the readings through --zdroj, the vespers
    // through the base address passed to spusti.
    const test::BehCli b = spusti({QStringLiteral("2026-09-20"), QStringLiteral("--priecinok"), dir.path(),
                                   QStringLiteral("--stiahnut"), QStringLiteral("--zdroj"), s->base_url()},
                                  s->base_url());
    ASSERT_EQ(b.kod, 0) << b.err.toStdString() << b.out.toStdString();
    const json j = plan(b);
    EXPECT_EQ(j["pripravene"], true);
    const QString citania = QString::fromUtf8(test::precitaj(dir.filePath(QStringLiteral("citania.txt"))));
    // Cut for projection: blocks, the date in the first one.
    EXPECT_TRUE(citania.startsWith(QStringLiteral("ČÍTANIA NA SVÄTÚ OMŠU\n20.09.2026"))) << citania.left(200).toStdString();
    // The rows of dashes that would separate parts in a plain text must not reach the projected
    // file.
    EXPECT_FALSE(citania.contains(QString(60, QLatin1Char('-'))));
    EXPECT_TRUE(test::precitaj(dir.filePath(QStringLiteral("vespery.txt"))).contains("20.09.2026"));
    // Only pages of that date were asked for.
    for (const auto& z : s->poziadavky())
        if (z.cesta.find("l.cgi") != std::string::npos) { EXPECT_NE(z.query_text.find("d=20&m=9&r=2026"), std::string::npos); }
}

// A download killed before its final rename leaves a hidden temporary file (megabytes of a
// day's readings); the next priprava sweeps it as tobrin-cli citania does. Another process's
// unfinished write stays.
TEST_F(CliPriprava, LeftoversOfAKilledDownloadAreSwept) {
    const QString mrtvy = QStringLiteral(".citania.txt.9999999999-abcDEF.tmp");  // no such process
    const QString mrtve_vespery = QStringLiteral(".vespery.txt.9999999998-abcDEF.tmp");
    // This process is alive while the command runs, so to the command the file belongs to somebody
    // else's unfinished write.
    const QString zivy = QStringLiteral(".citania.txt.%1-ghiJKL.tmp").arg(QCoreApplication::applicationPid());
    for (const QString& m : {mrtvy, mrtve_vespery, zivy}) zapis(m, QByteArray(2 * 1024 * 1024, 'x'));
    // Run without --stiahnut: the sweep belongs to every kind of run tested here, not just to one
    // that downloads. The code is still 1, as the readings and vespers are missing.
    const test::BehCli b = spusti({QStringLiteral("2026-09-20"), QStringLiteral("--priecinok"), dir.path()});
    EXPECT_EQ(b.kod, 1) << b.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(mrtvy)));
    EXPECT_FALSE(QFile::exists(dir.filePath(mrtve_vespery)));
    EXPECT_TRUE(QFile::exists(dir.filePath(zivy)));
}

TEST_F(CliPriprava, FailedDownloadKeepsTheOldFile) {
    zapis(QStringLiteral("citania.txt"), CITANIA_INEHO_DNA);
    auto s = server(true);
    const test::BehCli b = spusti({QStringLiteral("2026-09-20"), QStringLiteral("--priecinok"), dir.path(),
                                   QStringLiteral("--stiahnut"), QStringLiteral("--zdroj"), s->base_url()},
                                  s->base_url());
    // The vespers arrive, yet one failed download is enough to keep the day from being ready.
    EXPECT_EQ(b.kod, 1);
    EXPECT_TRUE(b.err.contains(QStringLiteral("Čítania sa nepodarilo stiahnuť"))) << b.err.toStdString();
    EXPECT_TRUE(b.err.contains(QStringLiteral("Pôvodný súbor zostal bez zmeny.")));
    // Compared byte for byte, so neither a partial write nor a new line ending would pass.
    EXPECT_EQ(test::precitaj(dir.filePath(QStringLiteral("citania.txt"))), CITANIA_INEHO_DNA);
    const json j = plan(b);
    // The kept file is for 13 September, so it is reported as being for another date, not as
    // missing.
    EXPECT_EQ(j["polozky"][1]["stav"], "iny_datum");
    EXPECT_EQ(j["polozky"][7]["stav"], "pripravene");  // the vespers came
}

}  // namespace
