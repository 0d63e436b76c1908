// config.json through the real controller (load, repair, apply, save) and the live preview.
#include "app_fixture.h"

#include "app/live_preview.h"
#include "app/settings_controller.h"
#include "app/stanza_controller.h"
#include "foundation/atomic_write.h"
#include "gui/projection/projection_window.h"
#include "projection/text_measure.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QLabel>

namespace tobrin {
namespace {

// An unreadable file gives a JSON null and malformed text gives a discarded value, since parsing
// here does not throw. Neither passes is_object(), so callers check that before they look up keys.
nlohmann::ordered_json precitaj_config(const QString& cesta) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    return nlohmann::ordered_json::parse(f.readAll().toStdString(), nullptr, false);
}

// A controller started over a given config.json.
class SConfigom : public Aplikacia {
protected:
    // A null array means no file is written and the application starts without a config. An empty
    // but non-null array would still create a file.
    QByteArray obsah_configu;
    // Runs inside the base SetUp, so a derived fixture has to fill obsah_configu before it calls
    // SConfigom::SetUp().
    void pred_spustenim() override {
        if (obsah_configu.isNull()) return;
        QFile f(c.CONFIG_FILE_PATH);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obsah_configu);
    }
    // Reads the disk again on every call, so the tests compare what was really saved and not the
    // settings in memory.
    nlohmann::ordered_json config() { return precitaj_config(c.CONFIG_FILE_PATH); }
};

class StoredSettings : public SConfigom {
protected:
    void SetUp() override {
        obsah_configu = R"({"preferred_monitor_index": 1, "fade_speed": "pomalé", "liturgical_season": "Adventné",
                            "font_size": 90, "zobrazovat_specialne_znaky": false, "direktorium_verzia": " b "})";
        SConfigom::SetUp();
    }
};

// Nothing is changed or saved between the start and these checks, so both the applied options and
// the rewritten file come from the start alone.
TEST_F(StoredSettings, AreAppliedToTheProjectionAndTheMissingKeysWrittenAtOnce) {
    EXPECT_EQ(pw()->moznosti().preferred_monitor_index, 1);
    EXPECT_EQ(pw()->moznosti().fade_speed, QStringLiteral("pomalé"));
    EXPECT_EQ(pw()->moznosti().font_size, 90);
    EXPECT_FALSE(pw()->moznosti().zobrazovat_specialne_znaky);
    // The season colour, since no custom colour is set.
    EXPECT_EQ(pw()->moznosti().target_text_color.toUpper(), QStringLiteral("#FF80FF"));
    // The stored " b " comes back trimmed and in upper case, and the file below holds the same
    // repaired value.
    EXPECT_EQ(s().nastavenia.direktorium_verzia, QStringLiteral("B"));

    const auto j = config();
    ASSERT_TRUE(j.is_object());
    // The input had six keys; a full count shows that the absent ones were filled in, with nothing
    // extra left over.
    EXPECT_EQ(j.size(), POCET_NASTAVENI);
    EXPECT_EQ(j["preferred_monitor_index"], 1);
    // The input had no text_color. The colour derived from "Adventné" is written back, not just
    // used for the projection.
    EXPECT_EQ(j["text_color"], "#FF80FF");
    EXPECT_EQ(j["direktorium_verzia"], "B");
    EXPECT_EQ(j["song_folder"], c.DEFAULT_SONG_FOLDER.toStdString());
}

// Ten ways to break the file: the start never fails and the file afterwards is valid.
class BrokenConfig : public SConfigom, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        obsah_configu = GetParam();
        SConfigom::SetUp();
    }
};

// The checks hold for every parameter, whatever was broken in it: a full set of keys, with font
// size, monitor index, colour and filter each in a usable form.
TEST_P(BrokenConfig, StartsAndRewritesAValidFile) {
    ASSERT_TRUE(okno);
    const auto j = config();
    ASSERT_TRUE(j.is_object()) << GetParam();
    EXPECT_EQ(j.size(), POCET_NASTAVENI);
    EXPECT_GE(j["font_size"].get<int>(), 20);
    EXPECT_LE(j["font_size"].get<int>(), 200);
    EXPECT_GE(j["preferred_monitor_index"].get<int>(), 0);
    // Seven characters is the length of "#RRGGBB"; the row with "red" would give three if it were
    // kept.
    EXPECT_EQ(j["text_color"].get<std::string>().size(), 7u);
    EXPECT_EQ(j["default_filter_obdobie"], "Cezročné C2");
    EXPECT_EQ(s().filter_var, QStringLiteral("Cezročné C2"));
    // Valid keys of a broken file survive.
    if (QByteArray(GetParam()).contains("\"bottom_margin\": 55")) {
        // The condition looks in the raw input, so the truncated, list and garbage rows skip this
        // check: they have no such key to save.
        EXPECT_EQ(j["bottom_margin"], 55);
    }
}

// Each row that parses as an object also carries "bottom_margin": 55 as its healthy key. Keep that
// exact spelling, space included, or the survival check is silently skipped.
INSTANTIATE_TEST_SUITE_P(
    Subory, BrokenConfig,
    ::testing::Values(R"({"font_size": 80, "bottom_ma)",                                   // truncated
                      R"([1, 2, 3])",                                                    // a list
                      R"({"font_size": "veľké", "bottom_margin": 55})",                  // text for a number
                      R"({"font_size": 5000, "bottom_margin": 55})",                     // out of range
                      R"({"pouzit_vlastnu_farbu": true, "text_color": "red", "bottom_margin": 55})",
                      R"({"default_filter_obdobie": "Letné", "bottom_margin": 55})",     // unknown filter
                      R"({"preferred_monitor_index": -3, "bottom_margin": 55})",
                      R"({"fade_speed": 7, "liturgical_season": null, "bottom_margin": 55})",
                      "\xef\xbb\xbf\xff\xfe{not json",                                  // garbage bytes
                      R"({"reserved_vertical_ratio": "NaN", "pomocnik_last_tab": "x", "bottom_margin": 55,
                          "main_window_x": {"a": 1}, "neznamy_kluc": [1]})"));

class NoConfig : public SConfigom {
protected:
    // obsah_configu stays null, so there is no file. The clock flag is set before the base SetUp
    // starts the application.
    void SetUp() override {
        na_falosnych_hodinach = true;
        SConfigom::SetUp();
    }
};

TEST_F(NoConfig, FreshInstallationProjectsOnTheSecondMonitor) {
    EXPECT_EQ(s().nastavenia.preferred_monitor_index, 1);
    EXPECT_EQ(config()["preferred_monitor_index"], 1);
    EXPECT_EQ(pw()->moznosti().preferred_monitor_index, 1);
}

// Zero is a legitimate monitor index and must not be taken for a missing value, which would become
// 1 as in a fresh installation.
class MonitorZero : public SConfigom {
protected:
    void SetUp() override {
        obsah_configu = R"({"preferred_monitor_index": 0})";
        SConfigom::SetUp();
    }
};

TEST_F(MonitorZero, AStoredChoiceIsKept) {
    EXPECT_EQ(pw()->moznosti().preferred_monitor_index, 0);
    EXPECT_EQ(config()["preferred_monitor_index"], 0);
}

TEST_F(NoConfig, WindowGeometryIsSavedAfterTheDebounceAndSettingsAfterChanges) {
    okno->setGeometry(100, 120, 1300, 800);
    QCoreApplication::processEvents();
    // The debounce is 500 ms on the fake clock: at 499 the old width is still in the file, and one
    // more millisecond writes it.
    hodiny.posun(499);
    EXPECT_NE(config()["main_window_width"], 1300);  // the debounce still waits
    hodiny.posun(1);
    EXPECT_EQ(config()["main_window_width"], 1300);
    const auto j = config();
    // The position is compared with what the window actually got, so the test does not depend on
    // the platform honouring 100 and 120 exactly.
    EXPECT_EQ(j["main_window_x"], okno->geometry().x());
    EXPECT_EQ(j["main_window_y"], okno->geometry().y());
    EXPECT_EQ(j["main_window_height"], 800);

    s().nastavenia.fade_speed = QStringLiteral("stredné");
    // The clock is not moved after this call, so the file and the projection must both have the
    // new value by the time it returns.
    app->ulozit_nastavenia();
    EXPECT_EQ(config()["fade_speed"], "stredné");
    EXPECT_EQ(pw()->moznosti().fade_speed, QStringLiteral("stredné"));
}

TEST_F(NoConfig, FailedSaveKeepsTheOldFileAndOffersSaveAs) {
    app->ulozit_nastavenia(false);
    // Both sides are parsed and dumped the same way, so the comparison covers values and key order
    // but not whitespace.
    const QByteArray stary = precitaj_config(c.CONFIG_FILE_PATH).dump().c_str();
    // The hook makes the write fail with an exception, which the save must handle itself: one that
    // escaped would fail the test. It is cleared right after the save so that later writes work
    // again.
    nastav_atomic_write_hook([](const QString&) { throw ZapisChyba("disk plný"); });
    s().nastavenia.font_size = 120;
    app->ulozit_nastavenia(false);
    nastav_atomic_write_hook(nullptr);
    EXPECT_EQ(QByteArray(precitaj_config(c.CONFIG_FILE_PATH).dump().c_str()), stary);
    // A failed write must not leave its temporary file behind either.
    EXPECT_TRUE(QDir(c.CONFIG_DIR).entryList({"*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
}

// The preview's delayed renders on a clock the test moves: "nothing more happens" is decided,
// not waited for.
class Preview : public Aplikacia {
protected:
    void SetUp() override {
        na_falosnych_hodinach = true;
        Aplikacia::SetUp();
    }
    QLabel* label() { return v().live_preview_label; }
    QFrame* box() { return v().preview_container; }
};

TEST_F(Preview, ShowsTheProjectedStanzaWithoutMarksScaledIntoTheBox) {
    napis(QStringLiteral("15"));
    QTest::keyClick(pole(), Qt::Key_Return);
    QTest::keyClick(pole(), Qt::Key_Plus);
    QTest::keyClick(pole(), Qt::Key_Plus);  // "Svätý_·"
    // Waiting for the first render makes the next check meaningful: the label has to change from a
    // text already shown.
    ASSERT_TRUE(posun_kym([&] { return !label()->text().isEmpty(); }));
    // The settings change hands the preview the text as the projector now shows it.
    s().nastavenia.zobrazovat_specialne_znaky = false;
    app->ulozit_nastavenia(false);
    ASSERT_TRUE(posun_kym([&] { return label()->text() == QStringLiteral("Svätý"); })) << label()->text().toStdString();
    EXPECT_GE(label()->font().pointSize(), PREVIEW_FONT_MIN);
    EXPECT_LE(label()->font().pointSize(), PREVIEW_FONT_INIT);

    // A stanza far too long for the box stays at the smallest size.
    const QString dlhy = QString(QStringLiteral("Pane zmiluj sa nad nami ")).repeated(80);
    // One line of 24 × 80 = 1920 characters. The count rises by exactly one, so trying out font
    // sizes does not count as further renders, and it happens without moving the clock.
    const int pred = app->nahlad().pocet_vykresleni();
    app->update_live_preview(dlhy);
    EXPECT_EQ(app->nahlad().pocet_vykresleni(), pred + 1);
    EXPECT_EQ(label()->font().pointSize(), PREVIEW_FONT_MIN);

    // Projection off: the box stays, empty.
    QTest::keyClick(pole(), Qt::Key_Backspace);
    // The projection state decides, not the argument: a non-empty text still leaves the label
    // empty.
    app->update_live_preview(QStringLiteral("Prvá"));
    EXPECT_TRUE(label()->text().isEmpty());
    EXPECT_TRUE(box()->isVisible());
}

TEST_F(Preview, TwoRequestsWithinTheDebounceRenderOnceTheLaterText) {
    app->zrusit_startovacie_akcie();  // on a slow machine the start-up render would land in the count
    s().is_text_visible = true;
    LivePreview& n = app->nahlad();
    // Layout needs the real event loop, hence pockaj and not the fake clock. A box without a size
    // would put the render off and spoil the count.
    ASSERT_TRUE(pockaj([&] { return app->view().rozmer_nahladu().width() > 10; }));  // laid out
    const int pred = n.pocet_vykresleni();
    n._schedule_live_preview(QStringLiteral("prvý"));
    n._schedule_live_preview(QStringLiteral("druhý"));
    // Both requests fall at the same fake instant, so the single render is due exactly
    // PREVIEW_RETRY_MS later and not a millisecond sooner.
    hodiny.posun(PREVIEW_RETRY_MS - 1);
    EXPECT_EQ(n.pocet_vykresleni(), pred);
    hodiny.posun(1);
    EXPECT_EQ(n.pocet_vykresleni(), pred + 1);
    EXPECT_EQ(label()->text(), QStringLiteral("druhý"));
    // Nothing of the first request is left to come: no call pending, and none runs later.
    EXPECT_FALSE(app->nahlad().odklad().pending());
    hodiny.posun(2 * PREVIEW_RETRY_MS);
    EXPECT_EQ(n.pocet_vykresleni(), pred + 1);
    EXPECT_EQ(label()->text(), QStringLiteral("druhý"));
}

TEST_F(Preview, SettingOffHidesTheBoxAndSchedulesNothing) {
    // With the projection on, only the setting can be the reason for the hidden box and empty
    // label.
    s().is_text_visible = true;
    s().nastavenia.zobrazovat_live_preview = false;
    app->update_live_preview(QStringLiteral("text"));
    EXPECT_FALSE(box()->isVisible());
    EXPECT_TRUE(label()->text().isEmpty());
    EXPECT_FALSE(app->nahlad().odklad().pending());
}

TEST_F(Preview, BoxWithoutASizeRetriesUntilLaidOutButNotWhileMinimised) {
    s().is_text_visible = true;
    // A 5 × 5 box is too small to render into, so the request is kept as a pending retry. After
    // the box grows, the text must arrive through that retry, as nothing asks for it again.
    box()->setFixedSize(5, 5);
    app->update_live_preview(QStringLiteral("neskôr"));
    EXPECT_TRUE(app->nahlad().odklad().pending());
    box()->setFixedSize(350, 160);
    EXPECT_TRUE(posun_kym([&] { return label()->text() == QStringLiteral("neskôr"); }, PREVIEW_RETRY_MS));

    box()->setFixedSize(5, 5);
    // The window is minimised before the request, because the choice to retry or give up is made
    // during the call. A retry here would have no layout to wait for.
    okno->showMinimized();
    app->update_live_preview(QStringLiteral("nikdy"));
    EXPECT_FALSE(app->nahlad().odklad().pending());
}

}  // namespace
}  // namespace tobrin
