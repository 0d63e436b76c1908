// Automatic saving of the editable helper pages: debounce, immediate saves, closing, and a
// file rewritten by a download while its page is open.
#include "fake_clock.h"
#include "support/wait.h"
#include "foundation/atomic_write.h"
#include "tools/autosave.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <stdexcept>

namespace tobrin {
namespace {

std::atomic<int> g_zapisy{0};
std::atomic<bool> g_zlyhaj{false};

// Installed as the atomic write hook. Throwing here plays a full disk, and since the throw comes
// before the increment, failed attempts are not counted.
void pocitaj_zapisy(const QString&) {
    if (g_zlyhaj) throw ZapisChyba("disk je plný");
    ++g_zapisy;
}

// The marker text keeps a missing file apart from an existing empty one.
QString obsah(const QString& cesta) {
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<chýba>");
}

// Writes with plain QFile and so bypasses the hook: these writes play another program and do not
// show up in g_zapisy.
void zapis(const QString& cesta, const QByteArray& data) {
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A page is a plain string here; the window's text view plays this part in the program.
class Autosave : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    test::FalosneHodiny hodiny;
    std::unique_ptr<AutosaveSuborov> a;
    QString citania, vespery;
    QString stranka_c, stranka_v;
    QStringList otazky;
    // The answer given to every question: true keeps the page and overwrites the file, false takes
    // the text from disk.
    bool odpoved = false;

    // Only paths are set here. The pages are opened later by otvor(), so a test can first put
    // files in place or leave them missing.
    void SetUp() override {
        g_zapisy = 0;
        g_zlyhaj = false;
        nastav_atomic_write_hook(&pocitaj_zapisy);
        citania = tmp.filePath(QStringLiteral("citania.txt"));
        vespery = tmp.filePath(QStringLiteral("vespery.txt"));
    }
    // The hook is global, so it would go on counting or throwing in later tests if it stayed
    // installed.
    void TearDown() override { nastav_atomic_write_hook(nullptr); }

    // Builds a fresh AutosaveSuborov on the fake clock and registers both pages; a second call in
    // one test starts over from the files as they are then.
    void otvor() {
        a = std::make_unique<AutosaveSuborov>(hodiny.vyroba());
        auto pridaj = [&](const QString& cesta, QString& stranka) {
            std::optional<QString> text;
            if (QFile::exists(cesta)) text = AutosaveSuborov::precitaj(cesta);
            stranka = text.value_or(QString());
            // The callbacks refer to the fixture's own strings, not to the lambda's parameter, so
            // they stay valid after pridaj returns. The text is unset for a missing file, which
            // differs from an empty one.
            a->pridaj(cesta, {[&stranka] { return stranka; }, [&stranka](const QString& t) { stranka = t; }}, text);
        };
        pridaj(citania, stranka_c);
        pridaj(vespery, stranka_v);
        a->otazka = [this](const QString& cesta) {
            otazky << QFileInfo(cesta).fileName();
            return odpoved;
        };
    }
    // Types into the readings page one key at a time. The clock moves after each key, the last one
    // included; with the default of 0 all keys fall at the same instant.
    void pis(const QString& text, int ms_medzi_klavesmi = 0) {
        for (const QChar ch : text) {
            stranka_c += ch;
            a->zmena(citania);
            a->odloz(citania);  // key release
            hodiny.posun(ms_medzi_klavesmi);
        }
    }
};

// Compares the file now, the text last known from it, and the page. If only the page changed it is
// written, if only the file changed it is loaded, and if both changed it is a conflict, unless
// they ended up equal. A file missing from the start is written even for an empty page.
TEST(ZapisStrany, Decision) {
    const std::optional<QString> nic;
    const struct {
        std::optional<QString> disk, zname;
        QString stranka;
        ZapisStrany r;
    } pripady[] = {
        {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("ab"), ZapisStrany::Zapisat},
        {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a"), ZapisStrany::Nic},
        {nic, nic, QString(), ZapisStrany::Zapisat},  // closing creates the missing file
        {nic, nic, QStringLiteral("x"), ZapisStrany::Zapisat},
        {QStringLiteral("nové"), QStringLiteral("staré"), QStringLiteral("staré"), ZapisStrany::NacitatZDisku},
        {QStringLiteral("nové"), nic, QString(), ZapisStrany::NacitatZDisku},
        {QStringLiteral("nové"), QStringLiteral("staré"), QStringLiteral("staré!"), ZapisStrany::Konflikt},
        {QStringLiteral("nové"), QStringLiteral("staré"), QStringLiteral("nové"), ZapisStrany::Nic},
        {nic, QStringLiteral("staré"), QStringLiteral("staré"), ZapisStrany::NacitatZDisku},  // deleted meanwhile
        {nic, QStringLiteral("staré"), QStringLiteral("staré!"), ZapisStrany::Konflikt},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(rozhodni_zapis(p.disk, p.zname, p.stranka), p.r)
            << p.disk.value_or("-").toStdString() << " / " << p.zname.value_or("-").toStdString() << " / "
            << p.stranka.toStdString();
}

TEST_F(Autosave, ThreeQuickKeysWriteOnceHalfASecondAfterTheLast) {
    zapis(citania, "Prvé čítanie");
    otvor();
    pis(QStringLiteral("abc"), 100);  // keys at 0, 100, 200 ms; the clock stands at 300
    hodiny.posun(399);                // 699 ms: 499 ms after the last key
    EXPECT_EQ(g_zapisy, 0);
    EXPECT_EQ(obsah(citania), QStringLiteral("Prvé čítanie"));
    // Reaches 700 ms, exactly 500 ms after the key at 200. Each key restarts the delay, so the
    // three keys share one write.
    hodiny.posun(1);
    EXPECT_EQ(g_zapisy, 1);
    EXPECT_EQ(obsah(citania), QStringLiteral("Prvé čítanieabc"));
    EXPECT_FALSE(a->caka(citania));
    hodiny.posun(5000);
    EXPECT_EQ(g_zapisy, 1);
}

TEST_F(Autosave, ImmediateSaveCancelsThePendingOne) {
    otvor();
    pis(QStringLiteral("x"));
    ASSERT_TRUE(a->caka(citania));
    a->uloz_hned(citania);
    EXPECT_FALSE(a->caka(citania));
    EXPECT_EQ(obsah(citania), QStringLiteral("x"));
    hodiny.posun(1000);
    // The single write is the immediate one; the cancelled delay adds none although its time has
    // passed.
    EXPECT_EQ(g_zapisy, 1);
}

TEST_F(Autosave, ClosingWritesBothPagesAndCreatesMissingFiles) {
    otvor();
    pis(QStringLiteral("úprava"));
    ASSERT_FALSE(QFile::exists(vespery));
    a->uloz_vsetko();
    EXPECT_EQ(obsah(citania), QStringLiteral("úprava"));
    EXPECT_EQ(obsah(vespery), QString());  // created, empty like its page
    EXPECT_FALSE(a->caka(citania));
    hodiny.posun(1000);
    // One write for each page. The edit's own delay has run out by now and must not add a third.
    EXPECT_EQ(g_zapisy, 2);
}

TEST_F(Autosave, APageWithoutEditsTakesTheDownloadedFile) {
    zapis(citania, "Čítania na pondelok");
    otvor();
    zapis(citania, "Čítania na utorok");  // a download while the window is open
    // The page still equals the text read at opening, so the file is the only side that changed
    // and is loaded without asking.
    a->skontroluj_disk();
    EXPECT_EQ(stranka_c, QStringLiteral("Čítania na utorok"));
    // Closing afterwards leaves the downloaded text in place.
    a->uloz_vsetko();
    EXPECT_EQ(obsah(citania), QStringLiteral("Čítania na utorok"));
    EXPECT_TRUE(otazky.isEmpty());
}

TEST_F(Autosave, ClosingNeverPutsTheOlderPageOverANewerFile) {
    zapis(citania, "pondelok");
    otvor();
    zapis(citania, "utorok");
    // File "utorok", last known "pondelok", page "pondelok": the page has no edit of its own, so
    // it takes the newer text instead of being written.
    a->uloz_vsetko(false);  // no check ran in between, nobody can be asked
    EXPECT_EQ(obsah(citania), QStringLiteral("utorok"));
    EXPECT_EQ(stranka_c, QStringLiteral("utorok"));
}

TEST_F(Autosave, AnEditMeetingADownloadAsksWhichTextStays) {
    for (const bool prepisat : {false, true}) {
        SCOPED_TRACE(prepisat);
        otazky.clear();
        odpoved = prepisat;
        // The file must be back at "pondelok" before otvor() reads it, because the second round
        // would otherwise start from the result of the first.
        zapis(citania, "pondelok");
        otvor();
        pis(QStringLiteral("!"));
        zapis(citania, "utorok");  // lands inside the 500 ms
        a->skontroluj_disk();      // the edit waits for its save
        EXPECT_EQ(stranka_c, QStringLiteral("pondelok!"));
        // The delayed save now finds "utorok" on disk, "pondelok" as last known and "pondelok!" on
        // the page: both sides changed, so it has to ask.
        hodiny.posun(500);
        EXPECT_EQ(otazky, QStringList{QStringLiteral("citania.txt")});
        EXPECT_EQ(obsah(citania), prepisat ? QStringLiteral("pondelok!") : QStringLiteral("utorok"));
        EXPECT_EQ(stranka_c, prepisat ? QStringLiteral("pondelok!") : QStringLiteral("utorok"));
        // Settled: the next edit is saved without a question.
        pis(QStringLiteral("?"));
        hodiny.posun(500);
        // Either answer must also update the last known text; otherwise the next save would see a
        // changed file and ask again.
        EXPECT_EQ(otazky.size(), 1);
        EXPECT_EQ(obsah(citania), stranka_c);
    }
}

TEST_F(Autosave, AFailedWriteKeepsThePageAndTheNextSaveTriesAgain) {
    otvor();
    g_zlyhaj = true;
    pis(QStringLiteral("a"));
    hodiny.posun(500);
    // The write error does not escape from the timer step, and the typed text remains on the page.
    EXPECT_FALSE(QFile::exists(citania));
    EXPECT_EQ(stranka_c, QStringLiteral("a"));
    g_zlyhaj = false;
    pis(QStringLiteral("b"));
    hodiny.posun(500);
    // The second save writes the whole page, so the letter from the failed attempt is not lost.
    EXPECT_EQ(obsah(citania), QStringLiteral("ab"));
}

TEST_F(Autosave, Windows1250FilesAreReadAndTheirTextKept) {
    zapis(citania, QByteArray("\x8Atefan a \x9Eiaci"));  // "Štefan a žiaci" in Windows-1250
    otvor();
    EXPECT_EQ(stranka_c, QStringLiteral("Štefan a žiaci"));
    a->uloz_vsetko();
    EXPECT_EQ(g_zapisy, 1);  // only the missing vespers file; the unchanged readings stay as they were
    // Fourteen bytes is one per character. Rewritten as UTF-8 the file would have 16, since Š and
    // ž take two bytes each.
    EXPECT_EQ(QFile(citania).size(), 14);
}

TEST_F(Autosave, TheFolderWatchReloadsAPageAfterADownload) {
    zapis(citania, "pondelok");
    otvor();
    a->sleduj_priecinok(tmp.path());
    // A download writes through a temporary file and a rename.
    const QString docasny = tmp.filePath(QStringLiteral("citania.tmp"));
    zapis(docasny, "utorok");
    // QFile::rename does not replace an existing file, so the old one has to go first. The watch
    // may therefore see the file missing for a moment.
    ASSERT_TRUE(QFile::remove(citania));
    ASSERT_TRUE(QFile::rename(docasny, citania));
    // Folder notices arrive through the real event loop, so the fake clock cannot bring them. The
    // result is ignored because the comparison below fails with the actual text.
    test::pockaj([&] { return stranka_c == QStringLiteral("utorok"); }, 3000);
    EXPECT_EQ(stranka_c, QStringLiteral("utorok"));
}

}  // namespace
}  // namespace tobrin
