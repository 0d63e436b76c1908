/*
 * Checks the diagnostic log by reading its file back line by line, and the cleanup that deletes
 * old logs. The log's file, on/off switch and clock are global state, so the fixture points the
 * log at a fresh folder before each test and detaches it afterwards. Tests read the file straight
 * after logging, without any flush, so a record has to be on disk when the call returns. The
 * cleanup test needs no fixture: it only sets file times and looks at what is left.
 */
#include "foundation/diagnostics.h"
#include "foundation/log.h"
#include "foundation/log_cleanup.h"
#include "foundation/paths.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <stdexcept>
#include <thread>
#include <vector>

using namespace tobrin;

namespace {

class LogTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path;

    void SetUp() override {
        path = dir.filePath("diagnostika.txt");
        nastav_log_subor(path);
        nastav_diagnostiku(true);
    }
    // Switching on after an off writes a line of its own. Doing it while the log still points at
    // this test's file keeps that line out of the next test's counts. The path is cleared before
    // the folder is deleted along with the fixture.
    void TearDown() override {
        nastav_diagnostiku(true);
        nastav_log_subor(QString());
    }
    // Gives an empty list if the file cannot be read, so check the size before indexing. Empty
    // parts are skipped because the last newline would otherwise add one.
    QStringList riadky() const {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Replaces the file with exactly bajty bytes, without a newline.
    void napln(const QString& p, qint64 bajty) const {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bajty, 'x'));
    }
};

// One complete record on one line. It is anchored at both ends, so a line torn out of the middle
// of a record does not match; neither do the detail lines below an exception.
const QRegularExpression ZAZNAM(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \[(DEBUG|INFO|ERROR)\] .*$)");

}  // namespace

TEST_F(LogTest, RecordsHaveTheExactFormatAndUnknownLevelsBecomeInfo) {
    log_info("Spúšťam aplikáciu...");
    log_debug("ladenie");
    // A level outside the three known ones falls back to INFO but keeps its text; the next call
    // shows that case does not matter.
    _log("warning", "varovanie");
    _log("error", "malé písmená");
    const QStringList r = riadky();
    ASSERT_EQ(r.size(), 4);
    for (const QString& l : r) EXPECT_TRUE(ZAZNAM.match(l).hasMatch()) << l.toStdString();
    EXPECT_TRUE(r[0].endsWith(" [INFO] Spúšťam aplikáciu..."));
    EXPECT_TRUE(r[1].endsWith(" [DEBUG] ladenie"));
    EXPECT_TRUE(r[2].endsWith(" [INFO] varovanie"));
    EXPECT_TRUE(r[3].endsWith(" [ERROR] malé písmená"));
}

TEST_F(LogTest, ExceptionRecordEndsWithKindAndMessage) {
    try {
        throw std::runtime_error("disk je plný");
    } catch (...) {
        // No exception is passed, so the one being handled is used; this form belongs inside a
        // catch block.
        log_exception("Zápis zlyhal");
    }
    const QStringList r = riadky();
    // Only the first and last lines are fixed; more detail may stand between them.
    ASSERT_GE(r.size(), 2);
    EXPECT_TRUE(r.first().endsWith(" [ERROR] Zápis zlyhal"));
    EXPECT_EQ(r.last(), "chyba behu: disk je plný");  // the kind in the operator's words
}

TEST_F(LogTest, SwitchOffLogsItsOwnLineLastAndOnLogsItFirst) {
    nastav_diagnostiku(false);
    log_info("toto sa nezapíše");
    nastav_diagnostiku(false);
    nastav_diagnostiku(true);
    log_info("znova");
    const QStringList r = riadky();
    // The first off writes its line, the record after it is dropped, the second off changes
    // nothing and stays silent, then on and "znova" add one line each.
    ASSERT_EQ(r.size(), 3);
    EXPECT_TRUE(r[0].endsWith("Diagnostika vypnutá v nastaveniach."));
    EXPECT_TRUE(r[1].endsWith("Diagnostika zapnutá v nastaveniach."));
    EXPECT_TRUE(r[2].endsWith("znova"));
}

TEST_F(LogTest, RotationKeepsAtMostFourFiles) {
    // Each round: the log is just under the limit, one record pushes it over.
    for (int kolo = 1; kolo <= 5; ++kolo) {
        nastav_log_subor(path);
        // Ten bytes of room are less than the timestamp alone, so any record overflows. The log is
        // rotated before the write: the full file becomes .1 with its size unchanged and the
        // record opens a new file.
        napln(path, LOG_MAX_BYTES - 10);
        log_info(QString("kolo %1").arg(kolo));
        EXPECT_TRUE(riadky().last().endsWith(QString("kolo %1").arg(kolo)));
        EXPECT_EQ(QFileInfo(path + ".1").size(), LOG_MAX_BYTES - 10);
    }
    QStringList subory = QDir(dir.path()).entryList(QDir::Files);
    subory.sort();
    // Five rounds mean five rotations, which without a cap would have left files up to .5.
    EXPECT_EQ(subory, QStringList({"diagnostika.txt", "diagnostika.txt.1", "diagnostika.txt.2", "diagnostika.txt.3"}));
}

TEST_F(LogTest, RecordsFromManyThreadsNeverInterleave) {
    std::vector<std::thread> vlakna;
    for (int t = 0; t < 6; ++t)
        vlakna.emplace_back([t] {
            for (int i = 0; i < 200; ++i) log_info(QString("vlákno %1 záznam %2 ").arg(t).arg(i) + QString(50, 'z'));
        });
    for (auto& v : vlakna) v.join();
    const QStringList r = riadky();
    // The pattern accepts any text after the level, so two records run together on one line would
    // still match. The exact count, 6 threads times 200 records, catches that.
    ASSERT_EQ(r.size(), 1200);
    for (const QString& l : r) ASSERT_TRUE(ZAZNAM.match(l).hasMatch()) << l.toStdString();
}

TEST_F(LogTest, UnwritableLogNeverDisturbsTheCaller) {
    nastav_log_subor(dir.filePath("neexistuje/a/je/subor"));
    // A plain file now stands where the log's path needs a folder, so neither the folders nor the
    // log can be created.
    QFile blok(dir.filePath("neexistuje"));
    ASSERT_TRUE(blok.open(QIODevice::WriteOnly));
    blok.close();
    EXPECT_NO_THROW(log_info("nikam"));
    EXPECT_NO_THROW(log_exception("nikam", std::make_exception_ptr(std::runtime_error("x"))));
}

TEST_F(LogTest, BannerAndFirstRecords) {
    Cesty c;
    c.IS_FROZEN = false;
    c.BASE_DIR = dir.path();
    c.CONFIG_DIR = dir.path();
    c.DEFAULT_SONG_FOLDER = dir.filePath("piesne");
    // Only the config fallback is filled in; nothing is set for the songs, so their fallback line
    // must be absent.
    c.CONFIG_DIR_FALLBACK_INFO = QString("Konfiguracny adresar: fallback");
    spustit_startovaciu_diagnostiku(c, {"Adventné", "Vianočné"});
    const QStringList r = riadky();
    ASSERT_GE(r.size(), 12);
    EXPECT_EQ(r[0], QString(40, '='));
    EXPECT_TRUE(r[1].startsWith("Štart Tobrin v3.2 | "));
    EXPECT_EQ(r[2], "Kalendár: SK | Zdroje: lc.kbs.sk, breviar.sk");
    EXPECT_TRUE(r.contains("Režim: Script"));
    EXPECT_TRUE(r.contains("Config fallback: Konfiguracny adresar: fallback"));
    EXPECT_FALSE(r.join('\n').contains("Songs fallback"));
    EXPECT_TRUE(r.last().endsWith("[INFO] DIREKTORIUM_DATA načítané, sekcie: ['Adventné', 'Vianočné']"));
    EXPECT_TRUE(r.join('\n').contains("[INFO] Spúšťam aplikáciu..."));
}

TEST_F(LogTest, FailingProgressCallbackIsLoggedAndSwallowed) {
    QStringList prijate;
    update_progress([&](const QString& s, std::optional<int> a, std::optional<int> n) {
        // A missing number shows as -1, which keeps it apart from a real 0.
        prijate << QString("%1 %2/%3").arg(s).arg(a.value_or(-1)).arg(n.value_or(-1));
    }, "deň", 3, 10);
    EXPECT_EQ(prijate, QStringList{"deň 3/10"});
    // A throwing callback is caught and logged, and an empty one is accepted, so reporting
    // progress cannot stop the work that reports it.
    EXPECT_NO_THROW(update_progress([](auto&&...) { throw std::runtime_error("okno zmizlo"); }, "x"));
    EXPECT_NO_THROW(update_progress(nullptr, "x"));
    EXPECT_TRUE(riadky().join('\n').contains("[ERROR] [LC-KBS] Progress callback zlyhal"));
}

TEST(LogCleanup, DeletesOnlyOldCandidatesBeyondTheTwoNewest) {
    struct Pripad {
        QStringList stare;  // all older than 14 days
        QStringList ostanu;
    };
    // Files are listed from newest to oldest: 20, 21, then 22 days. The second row keeps both
    // although they are past 14 days, because the two newest always stay. In the third,
    // katalog.txt counts as a log too and goes as the oldest.
    const Pripad pripady[] = {
        {{"a_log.txt", "b_log.txt", "c_log.txt"}, {"a_log.txt", "b_log.txt"}},  // c is oldest
        {{"a_log.txt", "diagnostika_b.txt"}, {"a_log.txt", "diagnostika_b.txt"}},
        {{"a_log.txt", "b_log.txt", "katalog.txt"}, {"a_log.txt", "b_log.txt"}},
    };
    for (const Pripad& p : pripady) {
        QTemporaryDir dir;
        int vek = 20;
        for (const QString& meno : p.stare) {
            QFile f(dir.filePath(meno));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.setFileTime(QDateTime::currentDateTime().addDays(-vek++), QFileDevice::FileModificationTime);
        }
        for (const char* ine : {"diagnostika.txt.1", "piesne.txt", "config.json"}) {
            QFile f(dir.filePath(ine));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.setFileTime(QDateTime::currentDateTime().addDays(-100), QFileDevice::FileModificationTime);
        }
        vycistit_stare_logy(dir.path());
        QStringList zostali = QDir(dir.path()).entryList({"*.txt"}, QDir::Files);
        zostali.removeAll("piesne.txt");
        zostali.sort();
        EXPECT_EQ(zostali, p.ostanu);
        // The *.txt listing above cannot see a name ending in .1, so the rotated log gets its own
        // check.
        EXPECT_TRUE(QFile::exists(dir.filePath("diagnostika.txt.1")));
    }
    EXPECT_NO_THROW(vycistit_stare_logy("/neexistujuci/priecinok"));
}

namespace {
// Time in milliseconds as the log sees it, moved by hand. It is global because the log takes a
// plain function, and it keeps its value after a test.
qint64 HODINY_TESTU = 0;
qint64 hodiny_testu() {
    return HODINY_TESTU;
}
}  // namespace

// A flood from outside leaves a bounded trace: so many lines per source and window, then one
// summary line; a source that behaves keeps its own lines; one huge record is cut.
TEST_F(LogTest, RecordsFromOutsideAreRateLimitedAndHugeRecordsAreCut) {
    HODINY_TESTU = 0;
    // With the clock standing still, all records below fall into one window however long the loops
    // take.
    nastav_hodiny_logu(&hodiny_testu);
    for (int i = 0; i < 100'000; ++i) log_info_zo_zdroja(QStringLiteral("Vzdialený prístup 10.0.0.9"), QStringLiteral("chybná správa %1").arg(i));
    // Logged before the many addresses use up the shared ceiling, so only the per-source limit
    // could affect it.
    log_info_zo_zdroja(QStringLiteral("Vzdialený prístup 10.0.0.7"), QStringLiteral("spárované zariadenie"));
    // Many addresses share one ceiling.
    for (int a = 0; a < 500; ++a)
        for (int i = 0; i < 3; ++i) log_info_zo_zdroja(QStringLiteral("Vzdialený prístup 10.1.%1").arg(a), QStringLiteral("odmietnuté"));
    log_info(QStringLiteral("vlastný záznam programu"));
    QStringList r = riadky();
    EXPECT_EQ(r.filter(QStringLiteral("10.0.0.9: chybná správa")).size(), LOG_LIMIT_ZDROJA);
    EXPECT_EQ(r.filter(QStringLiteral("10.0.0.7: spárované")).size(), 1);
    // Three records per address stay under the limit of one source, so only the shared ceiling can
    // stop these 1500. The extra one is the program's own record, which is not limited.
    EXPECT_LE(r.size(), LOG_LIMIT_ZDROJOV_SPOLU + 1);
    EXPECT_TRUE(r.last().endsWith(QStringLiteral("vlastný záznam programu")));

    // After the window, one summary per source and the source may write again.
    HODINY_TESTU = LOG_OKNO_ZDROJA_MS;
    // The window ends at exactly its length. The summary of dropped records comes out when the
    // source writes again, ahead of the new record.
    log_info_zo_zdroja(QStringLiteral("Vzdialený prístup 10.0.0.9"), QStringLiteral("znova"));
    r = riadky();
    // 100000 records less the 10 that were written.
    const QStringList zhrnutie = r.filter(QStringLiteral("10.0.0.9: ďalších 99990 podobných záznamov vynechaných"));
    EXPECT_EQ(zhrnutie.size(), 1) << r.join('\n').toStdString();
    EXPECT_TRUE(r.last().endsWith(QStringLiteral("10.0.0.9: znova")));
    // Records dropped by the shared ceiling are summed up in one joint line, not one per address.
    EXPECT_EQ(r.filter(QStringLiteral("ďalšie zdroje: ďalších")).size(), 1);
    for (const QString& l : r) EXPECT_TRUE(ZAZNAM.match(l).hasMatch()) << l.toStdString();

    // A 1 MB message is one short line, its diacritics intact.
    const qint64 pred = QFileInfo(path).size();
    log_debug(QStringLiteral("stránka: ") + QString(1'000'000, QChar(0x010D)));
    EXPECT_LT(QFileInfo(path).size() - pred, 3 * LOG_MAX_ZNAKOV_ZAZNAMU);
    // The total counts characters, not bytes: 9 in "stránka: " plus 1000000. Ending on a whole
    // "č", two bytes in UTF-8, shows that the cut did not split a character.
    EXPECT_TRUE(riadky().last().endsWith(QStringLiteral("čč … (skrátené, spolu 1000009 znakov)")));
    // TearDown does not touch the clock, so the test has to detach its own.
    nastav_hodiny_logu(nullptr);
}
