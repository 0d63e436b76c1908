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

    const Cesty dev = vypocitaj_cesty(i.vstup(i.build));
    EXPECT_FALSE(dev.IS_FROZEN);
    EXPECT_EQ(dev.BASE_DIR, QFileInfo(i.src).canonicalFilePath());
    EXPECT_EQ(dev.ICONS_DIR, QFileInfo(i.src).canonicalFilePath() + "/icons");
    EXPECT_EQ(dev.DEFAULT_SONG_FOLDER, dev.LOCAL_SONG_FOLDER);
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
    EXPECT_EQ(QDir::fromNativeSeparators(vypocitaj_cesty(v).CONFIG_DIR), i.home + "/AppData/Local/Tobrin");
    v.localappdata = i.root.filePath("lad");
    EXPECT_EQ(QDir::fromNativeSeparators(vypocitaj_cesty(v).CONFIG_DIR), i.root.filePath("lad") + "/Tobrin");
}

TEST(Cesty, BlockedConfigFolderFallsBackIntoTemporaryFolder) {
    Instalacia i;
    QDir().mkpath(i.home + "/.config");
    QFile blok(i.home + "/.config/Tobrin");  // a file where the folder should be
    ASSERT_TRUE(blok.open(QIODevice::WriteOnly));
    blok.close();

    const Cesty c = vypocitaj_cesty(i.vstup(i.exe));
    EXPECT_EQ(c.CONFIG_DIR, i.tmp + "/Tobrin");
    ASSERT_TRUE(c.CONFIG_DIR_FALLBACK_INFO.has_value());
    EXPECT_TRUE(c.CONFIG_DIR_FALLBACK_INFO->startsWith("Konfiguracny adresar: nepodarilo sa vytvorit " + i.home +
                                                       "/.config/Tobrin ("));
    EXPECT_TRUE(c.CONFIG_DIR_FALLBACK_INFO->endsWith("); pouzivam fallback " + i.tmp + "/Tobrin"));
}

TEST(Cesty, BothFallbacksBlockedGiveAFreshUniqueFolder) {
    Instalacia i;
    QFile blok(i.tmp + "/Tobrin_piesne");
    ASSERT_TRUE(blok.open(QIODevice::WriteOnly));
    blok.close();
    QFile blok2(i.root.filePath("chcem"));
    ASSERT_TRUE(blok2.open(QIODevice::WriteOnly));
    blok2.close();

    const auto [cesta, info] = _vytvor_adresar_s_fallbackom(i.root.filePath("chcem"), "Systemovy priecinok piesni",
                                                             "Tobrin_piesne");
    EXPECT_TRUE(QFileInfo(cesta).isDir());
    EXPECT_TRUE(QFileInfo(cesta).fileName().startsWith("Tobrin_piesne_"));
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->contains("; pevny fallback zlyhal ("));
    EXPECT_TRUE(info->endsWith("); pouzivam " + cesta));
}
