// tobrin-cli citania / vespery end to end over every real page, served from 127.0.0.1.
#include "download/local_server.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <random>

using namespace tobrin;

namespace {

// Serves tests/fixtures/sites by the query of each site's page address; 404 otherwise.
std::unique_ptr<test::LokalnyServer> server_stranok() {
    return std::make_unique<test::LokalnyServer>([](const httplib::Request& req, httplib::Response& res, int) {
        const QByteArray telo = test::stranka_z_fixtures(req);
        // An empty body stands for a page that isn't among the fixtures. The 404 is what the tests
        // of failed runs rely on.
        if (telo.isEmpty()) {
            res.status = 404;
            return;
        }
        // The header names no charset, so the program has to decode the pages without that hint,
        // unlike those served in PageOfAnotherDayIsRefusedAndTheOldFileKept.
        res.set_content(telo.toStdString(), "text/html");
    });
}

using Beh = test::BehCli;

// env is taken by value, so the defaults are added to a copy and the caller's map stays as it was.
Beh spusti(const QStringList& args, QMap<QString, QString> env = {}) {
    // Whatever a run does without --zdroj stays on this machine too.
    const QString mrtvy = QStringLiteral("http://127.0.0.1:%1").arg(test::volny_port());
    // An address the caller has set is kept; EnvironmentAddressIsUsedWithoutZdroj depends on this
    // to point TOBRIN_BREVIAR_URL at its own server.
    for (const char* kluc : {"TOBRIN_LC_KBS_URL", "TOBRIN_BREVIAR_URL"})
        if (!env.contains(QLatin1String(kluc))) env.insert(QLatin1String(kluc), mrtvy);
    if (!env.contains(QStringLiteral("TOBRIN_PROBE_HOSTS")))
        env.insert(QStringLiteral("TOBRIN_PROBE_HOSTS"), QStringLiteral("127.0.0.1:%1").arg(test::volny_port()));
    return test::spusti_cli(args, env);
}

// Gets the days to test from the names of the stored pages. The prefix is used for its length
// alone: "vespery-" has 8 characters, so "vespery-2025-12-14.html" gives the 10 characters from
// position 8, "2025-12-14". With an empty prefix the name has to begin with the date.
QStringList datumy(const QString& priecinok, const QString& predpona) {
    QStringList d;
    // A missing or empty folder gives an empty list, not an error.
    for (const QString& f : QDir(test::fixture(priecinok)).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
        d << f.mid(predpona.size(), 10);
    return d;
}

class CliStahovanie : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        server = server_stranok();
    }
    QString cesta(const QString& meno) const { return dir.filePath(meno); }
    // Reads the output as UTF-8, so the program has to write it in that encoding for the Slovak
    // texts below to match.
    QString citaj(const QString& meno) const { return QString::fromUtf8(test::precitaj(cesta(meno))); }
    QTemporaryDir dir;
    std::unique_ptr<test::LokalnyServer> server;
};

TEST_F(CliStahovanie, EveryReadingsPageGivesCompleteReadings) {
    const QStringList dni = datumy(QStringLiteral("sites/lc-kbs"), QString());
    // Without this check an empty folder would skip the loop and the test would pass. The number
    // has to be raised when a page is added to the fixtures.
    ASSERT_EQ(dni.size(), 4);
    // A heading is one line between two rules of exactly 60 dashes. MultilineOption makes ^ and $
    // match at line ends inside the text, and [^\n]* keeps the title from running over into the
    // next line.
    static const QRegularExpression nadpis(QStringLiteral("^-{60}\\n(ČÍTANIE Z|ČÍTANIE ZO|ZAČIATOK)[^\\n]*\\n-{60}$"),
                                           QRegularExpression::MultilineOption);
    for (const QString& d : dni) {
        SCOPED_TRACE(d.toStdString());
        // Each day has an output file of its own, so the text of one day can't be read as that of
        // another.
        const Beh b = spusti({QStringLiteral("citania"), d, QStringLiteral("--vystup"), cesta(d + QStringLiteral(".txt")),
                              QStringLiteral("--zdroj"), server->base_url()});
        ASSERT_EQ(b.kod, 0) << b.err.toStdString();
        const QString t = citaj(d + QStringLiteral(".txt"));
        // The date is turned from the form of the argument to the printed one: 2026-09-20 has to
        // appear as 20.09.2026 right below the title.
        EXPECT_TRUE(t.startsWith(QString(60, QLatin1Char('=')) + QStringLiteral("\nČÍTANIA NA SVÄTÚ OMŠU\n") +
                                 QDate::fromString(d, Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy"))));
        int citania = 0;
        // The iterator is advanced in the loop header, as the text of each match isn't needed,
        // just their number.
        for (auto it = nadpis.globalMatch(t); it.hasNext(); it.next()) ++citania;
        EXPECT_GE(citania, 3) << t.toStdString();
        EXPECT_GE(t.count(QStringLiteral("\nREFRÉN ŽALMU\n")), 1);
        // A lower bound, because the number of readings differs from day to day.
        EXPECT_GE(t.count(QStringLiteral("Počuli sme Božie slovo.")), 2);
        // Menu and settings texts of the site must not get into the readings. The last two entries
        // catch HTML entities left undecoded; "&#" covers the numeric ones in general.
        for (const char* cudzie : {"meniny", "Nastavenia", "Predchádzajúci deň", "Informácie", "Zobrazenie čítania", "&#", "&nbsp;"})
            EXPECT_FALSE(t.contains(QString::fromUtf8(cudzie))) << cudzie;
    }
}

TEST_F(CliStahovanie, ReadingsForProjectionPlaceTheRefrainAfterTheFirstReading) {
    for (const QString& d : datumy(QStringLiteral("sites/lc-kbs"), QString())) {
        SCOPED_TRACE(d.toStdString());
        // The same p.txt is written again for each day, so the exit code is asserted before the
        // file is read; otherwise the previous day's text could be examined.
        const Beh b = spusti({QStringLiteral("citania"), d, QStringLiteral("--vystup"), cesta(QStringLiteral("p.txt")),
                              QStringLiteral("--zdroj"), server->base_url(), QStringLiteral("--pre-projekciu")});
        ASSERT_EQ(b.kod, 0) << b.err.toStdString();
        // In this format an empty line separates the blocks, so each element is one block of text
        // and a block may have several lines.
        const QStringList bloky = citaj(QStringLiteral("p.txt")).split(QStringLiteral("\n\n"));
        ASSERT_GT(bloky.size(), 10);
        EXPECT_TRUE(bloky.first().startsWith(QStringLiteral("ČÍTANIA NA SVÄTÚ OMŠU\n")));
        // Looks for a block that is exactly this sentence, not for one that contains it. The
        // result is -1 when there is none, and 0 would be the title, so a position above 0 is
        // required.
        const qsizetype prve = bloky.indexOf(QStringLiteral("Počuli sme Božie slovo."));
        ASSERT_GT(prve, 0);
        // value gives an empty string past the end of the list where operator[] would be out of
        // range, so a text that is too short fails the comparison instead of crashing the test.
        EXPECT_EQ(bloky.value(prve + 1), QStringLiteral("REFRÉN ŽALMU"));
        EXPECT_TRUE(bloky.value(prve + 2).startsWith(QStringLiteral("R.: ")));
        for (const QString& blok : bloky) {
            // Two empty lines in a row or an empty line at the end would give an empty block after
            // the split.
            EXPECT_FALSE(blok.trimmed().isEmpty());
            EXPECT_FALSE(blok.contains(QStringLiteral("-----")));
            EXPECT_FALSE(blok.contains(QStringLiteral("slovo Pánovo")));
            // Every cut block keeps within the limit unless it is a single long sentence.
            if (blok.size() > 180) { EXPECT_FALSE(blok.contains(QRegularExpression(QStringLiteral("[.!?] \\S")))) << blok.toStdString(); }
        }
    }
}

TEST_F(CliStahovanie, EveryVespersPageGivesAllSectionsWithAlternatingChoirs) {
    const QStringList dni = datumy(QStringLiteral("sites/breviar"), QStringLiteral("vespery-"));
    // As with the readings, a fixed count keeps the loop from being skipped unnoticed and has to
    // follow the number of stored pages.
    ASSERT_EQ(dni.size(), 5);
    for (const QString& d : dni) {
        SCOPED_TRACE(d.toStdString());
        const Beh b = spusti({QStringLiteral("vespery"), d, QStringLiteral("--vystup"), cesta(QStringLiteral("v.txt")),
                              QStringLiteral("--zdroj"), server->base_url()});
        ASSERT_EQ(b.kod, 0) << b.err.toStdString();
        const QString t = citaj(QStringLiteral("v.txt"));
        // Split into lines, because the checks below need whole lines and the order in which they
        // follow each other.
        const QStringList r = t.split(QLatin1Char('\n'));
        EXPECT_EQ(r.value(0), QStringLiteral("VEŠPERY  –  VEČERNÁ CHVÁLA"));
        EXPECT_EQ(r.value(1), QDate::fromString(d, Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy")));
        // count compares whole lines, so the section name inside a longer line doesn't add to it,
        // while a section printed twice fails.
        for (const char* s : {"HYMNUS", "PSALMÓDIA", "KRÁTKE ČÍTANIE", "KRÁTKE RESPONZÓRIUM", "EVANJELIOVÝ CHVÁLOSPEV", "PROSBY"})
            EXPECT_EQ(r.count(QString::fromUtf8(s)), 1) << s;
        // The star closes the first half of a verse and the second half has to start on the very
        // next line.
        EXPECT_TRUE(t.contains(QStringLiteral("Velebí *\nmoja duša Pána")));
        EXPECT_TRUE(t.contains(QStringLiteral("Mocnárov zosadil z trónov *")));
        // Searched for anywhere in the text, in contrast to the menu words below, which are
        // compared with whole lines because such a word may also occur within a proper sentence.
        for (const char* cudzie : {"MODLITBA", "Otče náš", "navrch", "-->", "(zobraziť", "hymnus:", "©"})
            EXPECT_FALSE(t.contains(QString::fromUtf8(cudzie))) << cudzie;
        for (const char* menu : {"Dnes", "Téma", "Jazyk", "Texty", "Download"}) EXPECT_FALSE(r.contains(QString::fromUtf8(menu))) << menu;
        // Marks alternate within each section, starting with [L].
        QString ocakavana = QStringLiteral("[L]");
        for (const QString& riadok : r) {
            // The three places where the alternation starts anew. After a hymn with [L], [P], [L]
            // the next mark would be [P], but the first one under PSALMÓDIA has to be [L] again.
            if (riadok == QStringLiteral("HYMNUS") || riadok == QStringLiteral("PSALMÓDIA") ||
                riadok.startsWith(QStringLiteral("Ant. na Magnifikat")))
                ocakavana = QStringLiteral("[L]");
            if (riadok.startsWith(QStringLiteral("[L]")) || riadok.startsWith(QStringLiteral("[P]"))) {
                EXPECT_EQ(riadok.left(3), ocakavana) << riadok.toStdString();
                // Flips the expected mark, not the one that was found. If one mark is missing, the
                // marks after it fail too until the next restart, so the first reported line is
                // the one to look at.
                ocakavana = ocakavana == QStringLiteral("[L]") ? QStringLiteral("[P]") : QStringLiteral("[L]");
            }
        }
        // Both halves of a verse stay on one screen; the responsory alternates V./R.
        for (qsizetype i = 0; i + 1 < r.size(); ++i)
            if (r[i].endsWith(QLatin1Char('*'))) { EXPECT_FALSE(r[i + 1].isEmpty()) << r[i].toStdString(); }
        // The opening verse is expected two lines below the title. value covers the case where the
        // text ends before that.
        const qsizetype kr = r.indexOf(QStringLiteral("KRÁTKE RESPONZÓRIUM"));
        EXPECT_TRUE(r.value(kr + 2).startsWith(QStringLiteral("R. ")) || r.value(kr + 2).startsWith(QStringLiteral("V. ")));
    }
}

TEST_F(CliStahovanie, EnvironmentAddressIsUsedWithoutZdroj) {
    // No --zdroj is given, so the page can come from the test server only through the environment
    // variable, and a filled file proves that it was read.
    const Beh b = spusti({QStringLiteral("vespery"), QStringLiteral("2026-08-15"), QStringLiteral("--vystup"), cesta(QStringLiteral("e.txt"))},
                         {{QStringLiteral("TOBRIN_BREVIAR_URL"), server->base_url()}});
    EXPECT_EQ(b.kod, 0) << b.err.toStdString();
    EXPECT_TRUE(citaj(QStringLiteral("e.txt")).contains(QStringLiteral("PSALMÓDIA")));
}

TEST_F(CliStahovanie, FailedRunsExitOneAndKeepTheOldFile) {
    // The server has no page for this day and answers 404. Both forms of citania are tried, with
    // and without the option for projection.
    const QStringList prikazy[] = {
        {QStringLiteral("citania"), QStringLiteral("2030-01-01")},
        {QStringLiteral("citania"), QStringLiteral("2030-01-01"), QStringLiteral("--pre-projekciu")},
        {QStringLiteral("vespery"), QStringLiteral("2030-01-01")},
    };
    for (const QStringList& prikaz : prikazy) {
        SCOPED_TRACE(prikaz.join(QLatin1Char(' ')).toStdString());
        // Written anew for each command, so damage done by one run can't affect the check of the
        // next.
        QFile f(cesta(QStringLiteral("stary.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("starý obsah\n");
        // Closed explicitly so that the content is on disk before the program starts; f itself
        // lives until the end of the loop body.
        f.close();
        const Beh b = spusti(prikaz + QStringList{QStringLiteral("--vystup"), cesta(QStringLiteral("stary.txt")),
                                                  QStringLiteral("--zdroj"), server->base_url()});
        EXPECT_EQ(b.kod, 1);
        EXPECT_TRUE(b.err.contains(QStringLiteral("Nepodarilo sa stiahnuť"))) << b.err.toStdString();
        // The message has to name the host, so the user can tell which site failed.
        EXPECT_TRUE(b.err.contains(QStringLiteral("127.0.0.1")));
        EXPECT_EQ(test::precitaj(cesta(QStringLiteral("stary.txt"))), QByteArray("starý obsah\n"));
    }
}

// A site that answers with the page of another day: refused with the reason, the old file kept.
TEST_F(CliStahovanie, PageOfAnotherDayIsRefusedAndTheOldFileKept) {
    // stranka is the fixture served whatever day is asked for, and dovod is the part of the error
    // message that names both the day found and the day wanted.
    struct Pripad {
        QStringList prikaz;
        const char* stranka;
        const char* dovod;
    };
    const Pripad pripady[] = {
        {{QStringLiteral("vespery"), QStringLiteral("2026-12-20")}, "sites/breviar/vespery-2025-12-14.html",
         "stránka obsahuje texty na iný deň (14. 12. 2025), nie na 20. 12. 2026"},
        {{QStringLiteral("citania"), QStringLiteral("2026-12-20")}, "sites/lc-kbs/2026-09-20.html",
         "stránka obsahuje texty na iný deň (20. 9. 2026), nie na 20. 12. 2026"},
        {{QStringLiteral("citania"), QStringLiteral("2026-12-20"), QStringLiteral("--pre-projekciu")},
         "sites/zalomene/lc-kbs/2026-09-20.html", "stránka obsahuje texty na iný deň (20. 9. 2026), nie na 20. 12. 2026"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.prikaz.join(QLatin1Char(' ')).toStdString());
        // The handler holds a reference to this string, so it has to be declared before the
        // server: locals are destroyed in reverse order and the server goes first.
        const std::string telo = test::precitaj(test::fixture(QString::fromUtf8(p.stranka))).toStdString();
        test::LokalnyServer iny_den([&](const httplib::Request&, httplib::Response& res, int) {
            res.set_content(telo, "text/html; charset=utf-8");
        });
        const QByteArray stary("starý obsah\n");
        QFile f(cesta(QStringLiteral("stary.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(stary);
        f.close();
        const Beh b = spusti(p.prikaz + QStringList{QStringLiteral("--vystup"), cesta(QStringLiteral("stary.txt")),
                                                    QStringLiteral("--zdroj"), iny_den.base_url()});
        EXPECT_EQ(b.kod, 1);
        EXPECT_TRUE(b.err.contains(QString::fromUtf8(p.dovod))) << b.err.toStdString();
        EXPECT_EQ(test::precitaj(cesta(QStringLiteral("stary.txt"))), stary);
        // Apart from the old file the folder has to be empty, so a file with partial results
        // beside it fails as well.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("stary.txt")});
    }
}

TEST_F(CliStahovanie, BadArgumentsExitTwo) {
    const QString v = cesta(QStringLiteral("x.txt"));
    const QStringList pripady[] = {
        {QStringLiteral("citania")},
        {QStringLiteral("citania"), QStringLiteral("2026-02-30"), QStringLiteral("--vystup"), v},
        {QStringLiteral("citania"), QStringLiteral("1500-01-01"), QStringLiteral("--vystup"), v},
        {QStringLiteral("citania"), QStringLiteral("2026-02-18")},
        {QStringLiteral("citania"), QStringLiteral("2026-02-18"), QStringLiteral("--vystup")},
        {QStringLiteral("citania"), QStringLiteral("2026-02-18"), QStringLiteral("--vystup"), v, QStringLiteral("--zdroj"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("citania"), QStringLiteral("2026-02-18"), QStringLiteral("--vystup"), v, QStringLiteral("--neznama")},
        {QStringLiteral("vespery"), QStringLiteral("2026-02-18"), QStringLiteral("--vystup"), v, QStringLiteral("--pre-projekciu")},
        {QStringLiteral("vespery"), QStringLiteral("2026-02-18"), QStringLiteral("2026-02-19"), QStringLiteral("--vystup"), v},
        {QStringLiteral("vespery"), QStringLiteral("2026-02-18"), QStringLiteral("--vystup"), dir.path()},
    };
    for (const QStringList& args : pripady) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const Beh b = spusti(args);
        EXPECT_EQ(b.kod, 2);
        // The wording is left open here; it is enough that the user is told something.
        EXPECT_FALSE(b.err.trimmed().isEmpty());
    }
    // The cases share this path, so one look after the loop shows whether any of them created the
    // file.
    EXPECT_FALSE(QFile::exists(v));
    EXPECT_TRUE(server->poziadavky().empty());
}

}  // namespace

// tobrin-cli citania killed at random moments: the output is always the old or the complete
// file, and the next normal run leaves nothing behind, neither beside it nor in TMPDIR.
TEST_F(CliStahovanie, KilledRunsLeaveTheOldOrCompleteFileAndNoLeftovers) {
    // A temporary folder for the program alone, so that whatever it leaves there can be listed at
    // the end without files of other processes.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString vystup = cesta(QStringLiteral("citania.txt"));
    const QStringList args = {QStringLiteral("citania"), QStringLiteral("2026-09-20"), QStringLiteral("--vystup"), vystup,
                              QStringLiteral("--zdroj"), server->base_url(), QStringLiteral("--pre-projekciu")};
    // The process is driven directly through QProcess, as spusti returns only when the run is over
    // and leaves nothing to kill. The addresses it would set are therefore repeated here.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    const QString mrtvy = QStringLiteral("http://127.0.0.1:%1").arg(test::volny_port());
    env.insert(QStringLiteral("TOBRIN_LC_KBS_URL"), mrtvy);
    env.insert(QStringLiteral("TOBRIN_BREVIAR_URL"), mrtvy);
    env.insert(QStringLiteral("TOBRIN_PROBE_HOSTS"), QStringLiteral("127.0.0.1:%1").arg(test::volny_port()));

    // The complete file and how long one run takes.
    QElapsedTimer hodiny;
    hodiny.start();
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(test::binarka(QStringLiteral("tobrin-cli")), args);
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    // Measured with process start included, as that is part of the time in which a kill may
    // strike. The lower bound of 50 ms keeps the random range from shrinking to almost nothing on
    // a fast machine.
    const qint64 trvanie_ms = std::max<qint64>(hodiny.elapsed(), 50);
    // The reference for all later comparisons, which works because the server gives the same page
    // each time.
    const QByteArray uplny = test::precitaj(vystup);
    ASSERT_FALSE(uplny.isEmpty());
    const QByteArray stary("starý obsah\n");

    const unsigned seed = std::random_device{}();
    // The seed is random but is printed with a failure, so the same series of delays can be tried
    // again by putting it in.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 gen(seed);
    // Reaches a fifth beyond the measured time: with 500 ms the delays run from 0 to 600 ms. Kills
    // thus fall into each phase, the final write included, and some runs are left to finish.
    std::uniform_int_distribution<qint64> kedy(0, trvanie_ms + trvanie_ms / 5);
    int zabite = 0;
    for (int i = 0; i < 30; ++i) {
        // Even runs start from the old content and odd ones from whatever the run before left, so
        // a complete file being overwritten is tested too. The inner block closes the file before
        // the program starts.
        if (i % 2 == 0) {
            QFile f(vystup);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(stary);
        }
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(test::binarka(QStringLiteral("tobrin-cli")), args);
        // Without waiting for the start, a delay of 0 could hit a process that doesn't run yet.
        ASSERT_TRUE(p.waitForStarted());
        // A false result means that the time ran out with the program still working, and just
        // those runs are killed and counted.
        if (!p.waitForFinished(static_cast<int>(kedy(gen)))) {
            // On Unix this sends SIGKILL, which can't be caught, so the program gets no chance to
            // tidy up. The wait that follows makes sure it is gone before the file is read.
            p.kill();
            ++zabite;
            ASSERT_TRUE(p.waitForFinished(60000));
        }
        const QByteArray teraz = test::precitaj(vystup);
        // Anything between the two contents, such as a file cut short or emptied, fails. The run
        // number and the first 200 bytes are printed to show what was there.
        EXPECT_TRUE(teraz == stary || teraz == uplny) << "beh " << i << ": " << teraz.left(200).toStdString();
    }
    // Guards the test itself: if most runs finished before their kill, it would prove little. With
    // runs as long as the measured one, about 25 of the 30 are expected to be killed.
    EXPECT_GT(zabite, 10);

    // This run is left to finish. It has to work in spite of what the killed ones left behind and
    // also remove it, which the two listings below check.
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(test::binarka(QStringLiteral("tobrin-cli")), args);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(test::precitaj(vystup), uplny);
    // Hidden entries are included because temporary files often have names that begin with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("citania.txt")});
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}
