/*
 * Checks where vypocitaj_cesty puts the resources, songs, configuration and log of a run, and what
 * it creates or copies on disk on the way. Most tests build a throwaway tree with Instalacia, turn
 * it into a CestyVstup, adjust single fields and compare the resulting Cesty with paths in that
 * tree; one calls _vytvor_adresar_s_fallbackom directly. The calculation really creates folders,
 * so files must be laid out before the call, and a second call in the same tree sees what the
 * first one left.
 */
#include "foundation/paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace tobrin;

namespace {

// A fake installation: exe folder, source tree, build folder and home under one temp dir.
struct Instalacia {
    QTemporaryDir root;
    QString exe, src, build, home, tmp;
    // Read by the member initialiser, so before the constructor body replaces the variable. The
    // destructor body puts it back before root is destroyed and removes the tree.
    QByteArray old_tmpdir = qgetenv("TMPDIR");

    Instalacia() {
        exe = root.filePath("app");
        src = root.filePath("src");
        build = root.filePath("src/build");
        home = root.filePath("home");
        tmp = root.filePath("tmp");
        for (const QString& d : {exe, src, build, home, tmp}) QDir().mkpath(d);
        qputenv("TMPDIR", tmp.toUtf8());  // fallbacks stay inside the test folder
    }
    ~Instalacia() { qputenv("TMPDIR", old_tmpdir); }

    // Fills only the fields that every run needs; windows, localappdata and resources_rel keep
    // their defaults until a test sets them on the returned copy.
    CestyVstup vstup(const QString& exe_dir) const {
        CestyVstup v;
        v.exe_dir = exe_dir;
        v.source_dir = src;
        v.build_dir = build;
        v.home = home;
        return v;
    }
};

}  // namespace

TEST(Cesty, BuildTreeRunUsesRepositoryFoldersAndInstalledRunTheExecutableFolder) {
    Instalacia i;
    QDir().mkpath(i.src + "/piesne");

    // The executable folder equals build_dir here, and that makes it a build tree run: the base
    // becomes the source folder, not the build folder.
    const Cesty dev = vypocitaj_cesty(i.vstup(i.build));
    EXPECT_FALSE(dev.IS_FROZEN);
    // Compared in canonical form because the temporary folder may itself be reached through a
    // symbolic link. canonicalFilePath gives an empty string for a missing path, so the folder
    // must exist by now.
    EXPECT_EQ(dev.BASE_DIR, QFileInfo(i.src).canonicalFilePath());
    EXPECT_EQ(dev.ICONS_DIR, QFileInfo(i.src).canonicalFilePath() + "/icons");
    EXPECT_EQ(dev.DEFAULT_SONG_FOLDER, dev.LOCAL_SONG_FOLDER);
    // Has to stand before the installed run below, which uses the same home and creates its system
    // song folder.
    EXPECT_FALSE(QFileInfo::exists(dev.SYSTEM_SONG_FOLDER)) << "a local piesne folder must not create a second one";

    const Cesty inst = vypocitaj_cesty(i.vstup(i.exe));
    EXPECT_TRUE(inst.IS_FROZEN);
    EXPECT_EQ(inst.BASE_DIR, QFileInfo(i.exe).canonicalFilePath());
    EXPECT_EQ(inst.APP_ICON, inst.BASE_DIR + "/icons/Tobrin32.ico");
    EXPECT_EQ(inst.ICON_PNG, inst.BASE_DIR + "/icons/Tobrin_128r.png");
    // No piesne beside the executable: songs live in the per-user folder, created at once.
    EXPECT_EQ(inst.DEFAULT_SONG_FOLDER, inst.SYSTEM_SONG_FOLDER);
    EXPECT_TRUE(QFileInfo(inst.SYSTEM_SONG_FOLDER).isDir());
    EXPECT_EQ(inst.CONFIG_DIR, i.home + "/.config/Tobrin");
    EXPECT_EQ(inst.CONFIG_FILE_PATH, i.home + "/.config/Tobrin/config.json");
    EXPECT_EQ(inst.LOG_PATH, i.home + "/.config/Tobrin/diagnostika.txt");
    EXPECT_FALSE(inst.CONFIG_DIR_FALLBACK_INFO.has_value());
}

TEST(Cesty, WindowsConfigFolderFollowsLocalAppDataOrHome) {
    Instalacia i;
    CestyVstup v = i.vstup(i.exe);
    v.windows = true;
    // With localappdata unset the folder is built from home. The separators are normalised so that
    // the comparison also holds where the path comes back with backslashes.
    EXPECT_EQ(QDir::fromNativeSeparators(vypocitaj_cesty(v).CONFIG_DIR), i.home + "/AppData/Local/Tobrin");
    v.localappdata = i.root.filePath("lad");
    EXPECT_EQ(QDir::fromNativeSeparators(vypocitaj_cesty(v).CONFIG_DIR), i.root.filePath("lad") + "/Tobrin");
}

TEST(Cesty, BlockedConfigFolderFallsBackIntoTemporaryFolder) {
    Instalacia i;
    QDir().mkpath(i.home + "/.config");
    // A plain file under the folder's name makes creating the folder fail whatever rights the user
    // has.
    QFile blok(i.home + "/.config/Tobrin");  // a file where the folder should be
    ASSERT_TRUE(blok.open(QIODevice::WriteOnly));
    blok.close();

    const Cesty c = vypocitaj_cesty(i.vstup(i.exe));
    EXPECT_EQ(c.CONFIG_DIR, i.tmp + "/Tobrin");
    ASSERT_TRUE(c.CONFIG_DIR_FALLBACK_INFO.has_value());
    // Only the text around the parentheses is compared; the reason inside them depends on the
    // system.
    EXPECT_TRUE(c.CONFIG_DIR_FALLBACK_INFO->startsWith("Konfiguracny adresar: nepodarilo sa vytvorit " + i.home +
                                                       "/.config/Tobrin ("));
    EXPECT_TRUE(c.CONFIG_DIR_FALLBACK_INFO->endsWith("); pouzivam fallback " + i.tmp + "/Tobrin"));
}

TEST(Cesty, BothFallbacksBlockedGiveAFreshUniqueFolder) {
    Instalacia i;
    // Blocks the fixed fallback inside the redirected temporary folder; the second file blocks the
    // wanted path itself, so both attempts fail and a third has to succeed.
    QFile blok(i.tmp + "/Tobrin_piesne");
    ASSERT_TRUE(blok.open(QIODevice::WriteOnly));
    blok.close();
    QFile blok2(i.root.filePath("chcem"));
    ASSERT_TRUE(blok2.open(QIODevice::WriteOnly));
    blok2.close();

    const auto [cesta, info] = _vytvor_adresar_s_fallbackom(i.root.filePath("chcem"), "Systemovy priecinok piesni",
                                                             "Tobrin_piesne");
    EXPECT_TRUE(QFileInfo(cesta).isDir());
    // The unique folder keeps the fallback's name as its prefix, and the message must end with
    // exactly the path that was returned.
    EXPECT_TRUE(QFileInfo(cesta).fileName().startsWith("Tobrin_piesne_"));
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->contains("; pevny fallback zlyhal ("));
    EXPECT_TRUE(info->endsWith("); pouzivam " + cesta));
}

// Where the resources and songs of each kind of run are, with the data folder of an
// installation at <prefix>/share/tobrin beside <prefix>/bin.
TEST(Cesty, ResourcesOfInstalledPortableAndBuildTreeRuns) {
    struct Pripad {
        const char* nazov;
        const char* exe;            // relative to the test root
        bool share_tobrin;          // <prefix>/share/tobrin exists
        bool piesne_pri_exe;        // a piesne folder beside the executable
        bool frozen;
        const char* internal;       // expected INTERNAL_DIR, relative to the test root
        bool lokalne_piesne;        // DEFAULT_SONG_FOLDER is LOCAL_SONG_FOLDER
    };
    // In the first row usr/bin plus ../share/tobrin gives usr/share/tobrin, which exists and
    // becomes INTERNAL_DIR. In the portable row the same step from prenosny leads to a folder that
    // was not made, so the executable folder serves instead.
    const Pripad pripady[] = {
        {"installed", "usr/bin", true, false, true, "usr/share/tobrin", false},
        {"installed with piesne beside it", "usr/bin", true, true, true, "usr/share/tobrin", true},
        {"portable copy without a data folder", "prenosny", false, false, true, "prenosny", false},
        {"build tree ignores an installed data folder", "src/build", true, false, false, "src", true},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazov);
        // A new tree for each row, so a song folder created by one row cannot change the choice in
        // the next.
        Instalacia i;
        // Present in every row, yet only the build tree run may pick it; the installed and
        // portable rows show that it is otherwise ignored.
        QDir().mkpath(i.src + "/piesne");
        const QString exe = i.root.filePath(p.exe);
        QDir().mkpath(exe);
        if (p.share_tobrin) QDir().mkpath(QDir::cleanPath(exe + "/../share/tobrin/icons"));
        if (p.piesne_pri_exe) QDir().mkpath(exe + "/piesne");
        CestyVstup v = i.vstup(exe);
        v.resources_rel = "../share/tobrin";

        const Cesty c = vypocitaj_cesty(v);
        const QString internal = QFileInfo(i.root.filePath(p.internal)).canonicalFilePath();
        EXPECT_EQ(c.IS_FROZEN, p.frozen);
        // BASE_DIR stays at the executable even when the resources come from the share folder.
        if (p.frozen) { EXPECT_EQ(c.BASE_DIR, QFileInfo(exe).canonicalFilePath()); }
        EXPECT_EQ(c.INTERNAL_DIR, internal);
        EXPECT_EQ(c.ICONS_DIR, internal + "/icons");
        EXPECT_EQ(c.APP_ICON, internal + "/icons/Tobrin32.ico");
        EXPECT_EQ(c.ICON_PNG, internal + "/icons/Tobrin_128r.png");
        EXPECT_EQ(c.DEFAULT_SONG_FOLDER, p.lokalne_piesne ? c.LOCAL_SONG_FOLDER : c.SYSTEM_SONG_FOLDER);
        // The system song folder may exist only when it is the chosen one, since choosing it is
        // what creates it.
        EXPECT_EQ(QFileInfo::exists(c.SYSTEM_SONG_FOLDER), !p.lokalne_piesne);
    }
}

TEST(Cesty, FirstStartCopiesTheSampleSongsIntoANewSongFolderOnly) {
    // A fresh installation once greeted the operator with "no .txt files" before any window.
    Instalacia i;
    const QString exe = i.root.filePath("usr/bin");
    const QString ukazky = i.root.filePath("usr/share/tobrin/piesne");
    QDir().mkpath(exe);
    QDir().mkpath(ukazky + "/Večeradlo");
    // One song at the top, one in a subfolder and one file that is not .txt: the first two must be
    // copied with their relative paths, the third must not.
    for (const QString& f : {QString("001.txt"), QString("Večeradlo/701.txt"), QString("poznamka.md")}) {
        QFile s(ukazky + "/" + f);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write("Pieseň\n");
    }
    CestyVstup v = i.vstup(exe);
    v.resources_rel = "../share/tobrin";

    const Cesty prva = vypocitaj_cesty(v);
    ASSERT_EQ(prva.DEFAULT_SONG_FOLDER, prva.SYSTEM_SONG_FOLDER);
    // isWritable is also false for a missing file, so this covers both the copy and the right to
    // edit it.
    EXPECT_TRUE(QFileInfo(prva.SYSTEM_SONG_FOLDER + "/001.txt").isWritable());
    EXPECT_TRUE(QFileInfo::exists(prva.SYSTEM_SONG_FOLDER + "/Večeradlo/701.txt"));
    EXPECT_FALSE(QFileInfo::exists(prva.SYSTEM_SONG_FOLDER + "/poznamka.md"));

    // The parish deleted a sample: a later start never brings it back.
    QFile::remove(prva.SYSTEM_SONG_FOLDER + "/001.txt");
    // The song folder is still there and still holds Večeradlo/701.txt, so this start must not
    // treat it as new.
    const Cesty druha = vypocitaj_cesty(v);
    EXPECT_FALSE(QFileInfo::exists(druha.SYSTEM_SONG_FOLDER + "/001.txt"));
}
