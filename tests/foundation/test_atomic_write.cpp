/*
 * Runs the atomic text writer and the cleanup of its leftovers against real files in temporary
 * folders. Most tests write a target, provoke a refusal or a failure, then compare the target's
 * bytes and look for temporary files beside it. A hook called with the temporary file's path
 * before the replace lets a test throw at that point or record the name. The hook outlives the
 * test that sets it, so it has to be set back to nullptr each time. The cleanup tests forge
 * leftovers from a dead process id or an old file time and check which of them go.
 */
#include "foundation/atomic_write.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace tobrin;

namespace {

// Returns raw bytes, so a BOM or a wrong encoding shows up in the comparison. A file that cannot
// be opened gives "<chyba>" and not an empty array, which keeps it distinct from an empty file.
QByteArray obsah(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<chyba>");
}

// Temporary names start with a dot, which Unix treats as hidden. Without QDir::Hidden the list
// would be empty there even with leftovers present, and the isEmpty() checks would prove nothing.
QStringList docasne(const QString& dir) {
    return QDir(dir).entryList({"*.tmp"}, QDir::Files | QDir::Hidden);
}

void zlyhaj(const QString&) {
    throw ZapisChyba("simulovaný výpadok");
}

}  // namespace

TEST(AtomickyZapis, CreatesMissingFoldersAndWritesUtf8WithoutBom) {
    QTemporaryDir dir;
    const QString cesta = dir.filePath("nove/hlboko/citania.txt");
    _zapis_text_atomicky(cesta, "Čítanie z Knihy\nŽalm");
    EXPECT_EQ(obsah(cesta), QByteArray("Čítanie z Knihy\nŽalm"));
    _zapis_text_atomicky(cesta, "Druhá verzia", "windows-1250");
    // In windows-1250 "á" is the single byte E1, in UTF-8 the two bytes C3 A1, so this literal
    // matches only if the third argument was used.
    EXPECT_EQ(obsah(cesta), QByteArray("Druh\xe1 verzia"));
    EXPECT_TRUE(docasne(dir.filePath("nove/hlboko")).isEmpty());
}

// The bound every reader of the program applies: a text that would encode to more is refused
// before the disk is touched, the old file stays, and the bound itself is written.
TEST(AtomickyZapis, TextOverTheReadersBoundIsRefused) {
    QTemporaryDir dir;
    const QString cesta = dir.filePath("citania.txt");
    _zapis_text_atomicky(cesta, "pôvodný text");
    // Half the bound in characters is exactly the bound in UTF-8 bytes, so a check that counted
    // characters would let a longer text through. The one-byte "x" added below goes over by a
    // single byte.
    const QString prilis = QString(MAX_VELKOST_TEXTOVEHO_SUBORU / 2, QChar(0x017E));  // "ž": two bytes each
    try {
        _zapis_text_atomicky(cesta, prilis + QLatin1Char('x'));
        // Reached only if nothing was thrown; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "zapísaný text väčší ako hranica";
    } catch (const PrilisVelkyTextChyba& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("8 MB"))) << e.what();
    }
    EXPECT_EQ(obsah(cesta), QByteArray("pôvodný text"));
    EXPECT_TRUE(docasne(dir.path()).isEmpty());
    _zapis_text_atomicky(cesta, prilis);
    EXPECT_EQ(QFileInfo(cesta).size(), MAX_VELKOST_TEXTOVEHO_SUBORU);
}

TEST(AtomickyZapis, FailureLeavesOldFileAndNoTemporaryFile) {
    QTemporaryDir dir;
    const QString cesta = dir.filePath("vespery.txt");
    _zapis_text_atomicky(cesta, "pôvodný text");

    // Unencodable character: refused before the disk is touched.
    EXPECT_THROW(_zapis_text_atomicky(cesta, "漢字", "windows-1250"), ZapisChyba);
    // Lone surrogate cannot be UTF-8.
    EXPECT_THROW(_zapis_text_atomicky(cesta, QString(QChar(0xD800))), ZapisChyba);
    // Failure after the temporary file was written (power loss before the replace).
    nastav_atomic_write_hook(zlyhaj);
    // The hook throws the same type as the writer's own refusals. It must be removed before the
    // encoding check that follows, or that check could pass because of the hook.
    EXPECT_THROW(_zapis_text_atomicky(cesta, "nový text"), ZapisChyba);
    nastav_atomic_write_hook(nullptr);
    // Unknown encoding name.
    EXPECT_THROW(_zapis_text_atomicky(cesta, "x", "klingon"), ZapisChyba);

    // One look at the end covers all four failures, since none of them may change the file.
    EXPECT_EQ(obsah(cesta), QByteArray("pôvodný text"));
    EXPECT_TRUE(docasne(dir.path()).isEmpty());
}

TEST(AtomickyZapis, TemporaryFileIsHiddenBesideTheTarget) {
    QTemporaryDir dir;
    // Static, so that the lambda can store the path without a capture and still convert to a plain
    // function pointer.
    static QString videny;
    nastav_atomic_write_hook([](const QString& t) { videny = t; });
    _zapis_text_atomicky(dir.filePath("config.json"), "{}");
    nastav_atomic_write_hook(nullptr);
    // A rename replaces a file in one step only within one file system, hence the demand for the
    // target's own folder.
    EXPECT_EQ(QFileInfo(videny).absolutePath(), dir.path());
    EXPECT_TRUE(QFileInfo(videny).fileName().startsWith(".config.json."));
    EXPECT_TRUE(videny.endsWith(".tmp"));
    EXPECT_FALSE(QFile::exists(videny));
}

TEST(AtomickyZapis, TemporaryNameCarriesTheWritersProcessId) {
    QTemporaryDir dir;
    static QString videny;
    nastav_atomic_write_hook([](const QString& t) { videny = t; });
    _zapis_text_atomicky(dir.filePath("citania.txt"), "text");
    nastav_atomic_write_hook(nullptr);
    QString ciel;
    qint64 pid = -1;
    // Parses the name back into target and process id, the id being what tells a killed writer
    // from a running one during cleanup. ASSERT stops here because the two outputs mean nothing if
    // the name was not recognised.
    ASSERT_TRUE(je_docasny_subor_zapisu(QFileInfo(videny).fileName(), &ciel, &pid));
    EXPECT_EQ(ciel, "citania.txt");
    EXPECT_EQ(pid, QCoreApplication::applicationPid());
}

#ifndef Q_OS_WIN
// umask is process-wide; these tests run on the main thread with no writer running.
TEST(AtomickyZapis, ReplacedFileKeepsItsModeAndNewFileFollowsTheUmask) {
    struct Pripad {
        const char* nazov;
        int povodny;  // -1: no file yet
        mode_t umask_hodnota;
        int ocakavany;
    };
    // An existing file keeps its mode whatever the umask: 0644 under 077 must not shrink to 0600.
    // A new file gets 0666 without the umask bits: 022 gives 0644, 077 gives 0600, 002 gives 0664.
    const Pripad pripady[] = {
        {"shared song file stays readable", 0644, 077, 0644},
        {"private config stays private", 0600, 022, 0600},
        {"group-readable file keeps its group bit", 0640, 022, 0640},
        {"read-only file is still replaced", 0444, 022, 0444},
        {"new file with umask 022", -1, 022, 0644},
        {"new file with umask 077", -1, 077, 0600},
        {"new file with umask 002", -1, 002, 0664},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazov);
        // A new folder for each row, so that the rows with -1 really start without a file.
        QTemporaryDir dir;
        const QString cesta = dir.filePath("config.json");
        if (p.povodny >= 0) {
            _zapis_text_atomicky(cesta, "{}");
            // chmod ignores the umask, so the starting mode is exactly the one in the table.
            ASSERT_EQ(::chmod(QFile::encodeName(cesta).constData(), static_cast<mode_t>(p.povodny)), 0);
        }
        // umask() can only be read by setting it; the returned value is put back right after the
        // write, before any check can leave the test.
        const mode_t stary_umask = ::umask(p.umask_hodnota);
        _zapis_text_atomicky(cesta, "{\"font_size\": 80}");
        ::umask(stary_umask);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(cesta).constData(), &st), 0);
        // st_mode also holds the file type; the mask leaves just the permission and special bits.
        EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(p.ocakavany));
        EXPECT_EQ(obsah(cesta), QByteArray("{\"font_size\": 80}"));
    }
}
#endif

namespace {

// A process id no system hands out (above every pid_max).
constexpr qint64 MRTVY_PID = 2000000000;

// Makes a fake leftover whose modification time lies vek_s seconds back; 0 leaves the current
// time. A failed ASSERT here leaves only this helper, not the calling test.
void vytvor(const QString& cesta, int vek_s = 0) {
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << cesta.toStdString();
    f.write("polovica");
    f.flush();  // a later flush would set the time again
    if (vek_s > 0) { ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-vek_s), QFileDevice::FileModificationTime)); }
}

}  // namespace

TEST(AtomickyZapis, StaleTemporaryFilesOfKilledSavesAreRemovedAndRunningOnesKept) {
    QTemporaryDir dir;
    const QString vlastny = QString::number(QCoreApplication::applicationPid());
    const QString mrtvy = QString::number(MRTVY_PID);
    struct Subor {
        QString meno;
        int vek_s;
        bool zostane;
    };
    // A dead writer's file goes even at age 0, while one with our own id stays only as long as it
    // is young. The "poskodeny" row shows that the target's name may itself contain several dots.
    const Subor subory[] = {
        {".config.json." + mrtvy + "-a1B2c3.tmp", 0, false},       // writer was killed
        {".config.json." + vlastny + "-a1B2c3.tmp", 0, true},      // a save of this process is running
        {".config.json." + vlastny + "-zzzzzz.tmp", 3600, false},  // same pid, but far too old: reused pid
        {".citania.txt.Q9w8E7.tmp", 0, true},                     // older form without pid: only age counts
        {".citania.txt.Q9w8E6.tmp", 3600, false},
        {".config.json.poskodeny." + mrtvy + "-abcdef.tmp", 0, false},
        {"config.json", 3600, true},                               // not of the pattern
        {"poznamky.tmp", 3600, true},
        {".skryty.tmp", 3600, true},
        {".config.json.abc.tmp", 3600, true},
        {".config.json." + mrtvy + "-abcdef.tmp.bak", 3600, true},
    };
    for (const Subor& s : subory) vytvor(dir.filePath(s.meno), s.vek_s);
    ASSERT_TRUE(QDir(dir.path()).mkdir(".vespery.txt." + mrtvy + "-abcdef.tmp"));  // a folder is never removed

    // The second folder does not exist, and the cleanup has to get past it. The result holds bare
    // file names, not paths.
    const QStringList odstranene = vycisti_stare_docasne_subory(QStringList{dir.path(), dir.filePath("neexistuje")});
    for (const Subor& s : subory) {
        EXPECT_EQ(QFile::exists(dir.filePath(s.meno)), s.zostane) << s.meno.toStdString();
        EXPECT_EQ(odstranene.contains(s.meno), !s.zostane) << s.meno.toStdString();
    }
    EXPECT_TRUE(QFileInfo(dir.filePath(".vespery.txt." + mrtvy + "-abcdef.tmp")).isDir());
}

TEST(AtomickyZapis, CleanupOfOneTargetLeavesOtherTargetsAlone) {
    QTemporaryDir dir;
    const QString mrtvy = QString::number(MRTVY_PID);
    vytvor(dir.filePath(".citania.txt." + mrtvy + "-abcdef.tmp"));
    vytvor(dir.filePath(".vespery.txt." + mrtvy + "-abcdef.tmp"));
    // The argument is the path of the target, which need not exist: here only its leftover does.
    // Both leftovers are equally dead, so the target's name alone decides.
    EXPECT_EQ(vycisti_stare_docasne_subory_ciela(dir.filePath("citania.txt")),
              QStringList{".citania.txt." + mrtvy + "-abcdef.tmp"});
    EXPECT_EQ(docasne(dir.path()), QStringList{".vespery.txt." + mrtvy + "-abcdef.tmp"});
}
