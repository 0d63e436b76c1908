/*
 * Checks how the main window's rectangle is chosen from the screen size and the four main_window_
 * values in config.json, and how a stored rectangle is fitted to the screens present. The reading
 * tests write a real file into a temporary folder, and unusable content is expected to give the
 * same rectangle as predvolena_geometria for that screen. Fitting is tested apart from reading, on
 * plain rectangles, so it needs no real displays. Log messages are checked by sending the log to a
 * file for a while.
 */
#include "app/early_geometry.h"
#include "gui/control/startup.h"
#include "foundation/log.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tobrin;

namespace {

// Each call overwrites the same config.json, so cases do not affect one another. The file is
// closed before the read so that buffered bytes are on disk.
QRect z_configu(const QTemporaryDir& dir, const QByteArray& obsah, QSize obrazovka = {1920, 1080}) {
    const QString cesta = dir.filePath("config.json");
    QFile f(cesta);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(obsah);
    f.close();
    return nacitaj_skoru_geometriu(cesta, obrazovka);
}

}  // namespace

// For 1920x1080 the width is 0.8 * 1920 = 1536 and x is (1920 - 1536) / 2 = 192. The height is 900
// and y is (1080 - 900) / 2 - 40 = 50.
TEST(SkoraGeometria, DefaultIsEightyPercentWideCentredFortyPixelsUp) {
    EXPECT_EQ(predvolena_geometria({1920, 1080}), QRect(192, 50, 1536, 900));
    // Small screens: never taller than usable, never above the top edge, never below 700.
    EXPECT_EQ(predvolena_geometria({1280, 720}), QRect(128, 0, 1024, 700));
    // 80 % of 1366 is 1092.8, cut to 1092. Centring gives y = (768 - 700) / 2 - 40 = -6, which is
    // raised to 0.
    EXPECT_EQ(predvolena_geometria({1366, 768}), QRect(137, 0, 1092, 700));
    EXPECT_EQ(predvolena_geometria({2560, 1440}), QRect(256, 230, 2048, 900));
}

TEST(SkoraGeometria, StoredValuesOnlyWhenAllFourAreValid) {
    QTemporaryDir dir;
    // Must use the same screen size as the default of z_configu, or the fallback cases could not
    // match.
    const QRect def = predvolena_geometria({1920, 1080});
    struct Pripad {
        const char* obsah;
        QRect ocakavane;
    };
    // One unusable value discards all four, even when the other three are good. Fractions are cut,
    // not rounded: 10.9 gives 10. An x of -1 counts as not stored.
    const Pripad pripady[] = {
        {R"({"main_window_x": 10, "main_window_y": 20, "main_window_width": 800, "main_window_height": 700})",
         QRect(10, 20, 800, 700)},
        {R"({"main_window_x": 10.9, "main_window_y": 20, "main_window_width": 800.5, "main_window_height": 700})",
         QRect(10, 20, 800, 700)},
        {R"({"main_window_x": -1, "main_window_y": 20, "main_window_width": 800, "main_window_height": 700})", def},
        {R"({"main_window_y": 20, "main_window_width": 800, "main_window_height": 700})", def},
        {R"({"main_window_x": "vľavo", "main_window_y": 20, "main_window_width": 800, "main_window_height": 700})",
         def},
        {R"({"main_window_x": null, "main_window_y": 20, "main_window_width": 800, "main_window_height": 700})", def},
        {R"([1, 2, 3])", def},
        {"42", def},
        {R"("text")", def},
        {"null", def},
        {R"({"main_window_x": 10, "main_wi)", def},
        {"", def},
        {"   \n", def},
        {"\xff\xfe garbage", def},
    };
    for (const Pripad& p : pripady) EXPECT_EQ(z_configu(dir, p.obsah), p.ocakavane) << p.obsah;
    // A file that does not exist is treated like an unusable one.
    EXPECT_EQ(nacitaj_skoru_geometriu(dir.filePath("chyba.json"), {1920, 1080}), def);
}

TEST(SkoraGeometria, NonObjectConfigIsLoggedWithItsType) {
    QTemporaryDir dir;
    nastav_log_subor(dir.filePath("diagnostika.txt"));
    // The returned rectangles do not matter here, only the lines each call leaves in the log. 42
    // and 2.5 are both JSON numbers but must be named differently, as int and float.
    for (const char* obsah : {"[1, 2]", "42", "2.5", R"("text")", "null", "true"}) z_configu(dir, obsah);
    z_configu(dir, R"({"main_window_x": "x"})");
    // The empty path ends logging to the file before it is read and before its folder is removed.
    nastav_log_subor(QString());
    QFile log(dir.filePath("diagnostika.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    for (const char* typ : {"list", "int", "float", "str", "NoneType", "bool"})
        EXPECT_TRUE(text.contains(QStringLiteral("Predčasné načítanie geometrie: config.json nie je JSON objekt (") +
                                  QLatin1String(typ) + QStringLiteral("), používam predvolenú geometriu.")))
            << typ;
    // A value that is JSON is never reported as a failed read.
    EXPECT_FALSE(text.contains("Predčasné načítanie geometrie z configu zlyhalo"));
    EXPECT_TRUE(text.contains("Predčasné načítanie geometrie: neplatná hodnota 'main_window_x', používam -1."));
}

TEST(KritickaChyba, DialogTextNamesTheLogAndTheError) {
    EXPECT_EQ(text_kritickej_chyby("/home/u/.config/Tobrin/diagnostika.txt", "priečinok sa nedá vytvoriť"),
              "Aplikáciu Tobrin nebolo možné spustiť.\n\nPodrobnosti nájdete v súbore:\n"
              "/home/u/.config/Tobrin/diagnostika.txt\n\nChyba: priečinok sa nedá vytvoriť");
}

TEST(SkoraGeometria, StoredGeometryIsKeptOnTheScreens) {
    // Primary 1920x1080 at 0,0 (a 40 px panel below), the projector 1280x720 to its right.
    const QList<QRect> obrazovky = {QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 720)};
    struct Pripad {
        const char* popis;
        QRect ulozene;
        QRect ocakavane;
    };
    // A rectangle off both screens is centred on the first: x = (1920 - 800) / 2 = 560, y = (1040
    // - 700) / 2 = 170. One that hangs over the bottom is only pushed up, to 1040 - 700 = 340, and
    // keeps its x. One larger than its screen is cut to the size of that screen.
    const Pripad pripady[] = {
        {"na obrazovke", QRect(100, 50, 800, 700), QRect(100, 50, 800, 700)},
        {"ďaleko vľavo", QRect(-100000, 20, 800, 700), QRect(560, 170, 800, 700)},
        {"najväčšie rozmery", QRect(0, 0, 2147483647, 2147483647), QRect(0, 0, 1920, 1040)},
        {"presahuje dolu", QRect(100, 900, 800, 700), QRect(100, 340, 800, 700)},
        {"na projektore", QRect(2000, 100, 800, 500), QRect(2000, 100, 800, 500)},
        {"väčšie než projektor", QRect(2000, 100, 1600, 900), QRect(1920, 0, 1280, 720)},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.popis);
        const QRect r = prisposob_obrazovkam(p.ulozene, obrazovky);
        EXPECT_EQ(r, p.ocakavane);
        // Holds whatever the table says: the result must lie wholly on one screen, not across two.
        EXPECT_TRUE(obrazovky[0].contains(r) || obrazovky[1].contains(r));
    }
    // With no screens known there is nothing to fit to, so the rectangle comes back unchanged.
    EXPECT_EQ(prisposob_obrazovkam(QRect(5, 5, 10, 10), {}), QRect(5, 5, 10, 10));
}
