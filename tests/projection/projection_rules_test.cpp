// Monitor choice, wrap widths, fitting box, fade colours and colour parsing.
#include "projection/projection_rules.h"

#include <gtest/gtest.h>

namespace tobrin {
namespace {

// An index that exists in the list wins even when it points at the primary monitor; the other
// rules matter only when it does not. The result is a position in the list as passed, so swapping
// hlavny and druhy turns the answer for index 5 from 1 into 0.
TEST(MonitorChoice, FollowsIndexThenNonPrimaryThenLargest) {
    const Monitor hlavny{0, 0, 1920, 1080, true};
    const Monitor druhy{1920, 0, 1280, 720, false};
    // An unset primary flag differs from false: with neither monitor known to be non-primary, area
    // decides, 800 * 600 = 480000 against 2560 * 1440 = 3686400.
    const Monitor neznamy_maly{0, 0, 800, 600, std::nullopt};
    const Monitor neznamy_velky{800, 0, 2560, 1440, std::nullopt};
    struct Pripad {
        const char* nazov;
        std::vector<Monitor> monitory;
        int index;
        std::optional<std::size_t> ocakavany;
    };
    const Pripad pripady[] = {
        {"empty list: full screen", {}, 0, std::nullopt},
        {"one monitor, default index", {hlavny}, 0, 0},
        {"one monitor, stale index", {hlavny}, 3, 0},
        {"two monitors, default index takes the first", {hlavny, druhy}, 0, 0},
        {"two monitors, index 1", {hlavny, druhy}, 1, 1},
        {"vanished index goes to the non-primary", {hlavny, druhy}, 5, 1},
        {"non-primary listed first", {druhy, hlavny}, 5, 0},
        {"negative index counts as missing", {hlavny, druhy}, -1, 1},
        {"nothing reported: largest area", {neznamy_maly, neznamy_velky}, 7, 1},
        {"all primary: largest area, first of equal", {hlavny, hlavny}, 2, 0},
    };
    for (const auto& p : pripady) EXPECT_EQ(vyber_monitor(p.monitory, p.index), p.ocakavany) << p.nazov;
}

TEST(WrapWidth, MarginsMinimumUltrawideCutsAndCap) {
    struct Pripad {
        int w, h, screen_w, screen_h, ocakavany;
    };
    // The margins fit 6% per side, cut to whole pixels before doubling: 1280 * 0.06 = 76.8 gives
    // 76, hence 152. In the 250 row, 250 - 30 = 220 rises to 240 and 240 * 0.75 = 180; with the
    // cut first, the minimum would give 240.
    const Pripad pripady[] = {
        {5120, 1440, 5120, 1440, 1600},  // 32:9: (5120-614)*0.6 = 2703, capped
        {3840, 1080, 3840, 1080, 1600},  // 32:9: 2028, capped
        {2560, 1080, 2560, 1080, 1600},  // 21:9: (2560-306)*0.75 = 1690, capped
        {2400, 1080, 2400, 1080, 1584},  // 21:9: (2400-288)*0.75 = 1584
        {1920, 1080, 1920, 1080, 1600},  // 1920-230 = 1690, capped
        {1280, 720, 1280, 720, 1128},    // 1280-152
        {300, 1000, 1920, 1080, 264},    // narrow but laid out
        {100, 10, 1280, 720, 1128},      // not laid out yet: screen size
        {250, 100, 250, 100, 180},       // minimum 240 first, then the 21:9 cut
        {600, 200, 600, 200, 316},       // 32:9: (600-72)*0.6
    };
    for (const auto& p : pripady)
        EXPECT_EQ(vypocitaj_wraplength(p.w, p.h, p.screen_w, p.screen_h), p.ocakavany) << p.w << "x" << p.h;
}

TEST(FitBox, ReservedShareAndResizeSizes) {
    // The reserved share comes off the height: 1080 * 0.8 = 864.
    const ProjekcnyBox b = projekcny_box(1920, 1080, 0.2);
    EXPECT_EQ(b.sirka, 1804);
    EXPECT_EQ(b.vyska, 864);
    EXPECT_EQ(projekcny_box(1280, 720, 0.0).vyska, 720);
    EXPECT_EQ(velkost_po_zmene_okna(75, 1920), 75);
    // Sizes scale from a width of 1920: 75 * 1280 / 1920 = 50. The next case would scale to 6, so
    // 18 is the lower limit.
    EXPECT_EQ(velkost_po_zmene_okna(75, 1280), 50);
    EXPECT_EQ(velkost_po_zmene_okna(20, 640), 18);
    EXPECT_EQ(velkost_titulku(75), 31);
    EXPECT_EQ(velkost_titulku(20), 14);
}

TEST(Fade, PresetsAndColourSteps) {
    struct Pripad {
        const char* nazov;
        int trvanie_ms;
    };
    const Pripad pripady[] = {{"rýchle", 90},  {"mierne rýchle", 285}, {"mierne stredné", 680},
                              {"stredné", 1475}, {"pomalé", 2670},      {"veľmi pomalé", 4165}};
    for (const auto& p : pripady) {
        // The names hold accented letters, so they must be decoded as UTF-8; a mangled name would
        // get the fallback preset.
        const FadePreset& f = fade_preset(QString::fromUtf8(p.nazov));
        // A fade of n steps has n - 1 pauses. The preset with 0 steps does not fit this formula
        // and is checked apart.
        EXPECT_EQ((f.kroky - 1) * f.oneskorenie_ms, p.trvanie_ms) << p.nazov;
    }
    EXPECT_EQ(fade_preset(QStringLiteral("vypnuté")).kroky, 0);
    EXPECT_EQ(fade_preset(QStringLiteral("bleskové")).nazov, QStringLiteral("mierne rýchle"));
    EXPECT_EQ(FADE_PRESETS().size(), 7u);

    const Rgb ciel = _get_safe_rgb(QStringLiteral("#80ff00"));
    const Rgb pozadie = _get_safe_rgb(BACKGROUND_COLOR);
    // With 20 steps, step 0 is the background and step 19 the target. Step 1 truncates each
    // channel: 30 + 98/19 = 35 (23), 30 + 225/19 = 41 (29), 30 - 30/19 = 28 (1c).
    const std::pair<int, const char*> kroky[] = {
        {0, "#1e1e1e"}, {1, "#23291c"}, {2, "#28351a"}, {18, "#7af301"}, {19, "#80ff00"}};
    for (const auto& [krok, farba] : kroky)
        EXPECT_EQ(farba_kroku_fade(ciel, pozadie, krok, 20), QString::fromLatin1(farba)) << krok;
}

TEST(Colour, ParsesHexAndNamesFallsBackToWhite) {
    const std::pair<const char*, Rgb> pripady[] = {
        {"#80ff00", {128, 255, 0}}, {"red", {255, 0, 0}},        {"#1e1e1e", {30, 30, 30}},
        {"", {255, 255, 255}},      {"nonsense", {255, 255, 255}}, {"#12", {255, 255, 255}},
    };
    // A failed parse returns an ordinary white, so a caller cannot tell it from a requested one.
    for (const auto& [vstup, rgb] : pripady) EXPECT_EQ(_get_safe_rgb(QString::fromLatin1(vstup)), rgb) << vstup;
}

}  // namespace
}  // namespace tobrin
