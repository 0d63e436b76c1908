/*
 * Takes the settings file through its whole cycle: JSON is repaired into Nastavenia, built back
 * into an ordered object, written to disk and loaded again. oprav_config starts from an object in
 * memory, while nacitaj_config starts from a path and also deals with files that cannot be read or
 * parsed. ConfigTest gives a test its own temporary tree and context, and zaklad supplies a valid
 * object so that a test spoils only the keys it is about. The write hook and the log file outlive
 * a single test, so they have to be put back after use.
 */
#include "settings/config_file.h"

#include "foundation/atomic_write.h"
#include "foundation/log.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <set>
#include <limits>
#include <stdexcept>

#include <unistd.h>

using namespace tobrin;
using tobrin::test::precitaj;

namespace {

// Converts to UTF-8, both for failure messages and for putting a QString into a JSON value.
std::string u(const QString& s) { return s.toStdString(); }

// An ASSERT here leaves only this helper, so the calling test goes on after a failed write. The
// QFile closes on return, which means the caller can read the content straight away.
void zapis(const QString& cesta, const QByteArray& obsah) {
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Comparing the count catches a short write, which would otherwise look like a damaged file
    // made on purpose.
    ASSERT_EQ(f.write(obsah), obsah.size());
}

// Every value inside its rule: what a repaired load must always give.
void over_platnost(const Nastavenia& n) {
    // The limits are inclusive: the table below keeps a font size of 20 and turns 200.9 into a
    // valid 200.
    EXPECT_GE(n.font_size, 20);
    EXPECT_LE(n.font_size, 200);
    EXPECT_GE(n.bottom_margin, 0);
    EXPECT_LE(n.bottom_margin, 400);
    // Infinity would pass the lower limit and fail only the upper one; this check names the real
    // cause.
    EXPECT_TRUE(std::isfinite(n.reserved_vertical_ratio));
    EXPECT_GE(n.reserved_vertical_ratio, 0.1);
    EXPECT_LE(n.reserved_vertical_ratio, 0.4);
    EXPECT_TRUE(povolene_fade_speed().contains(n.fade_speed)) << u(n.fade_speed);
    // A season counts as valid when it has a colour, and the dereference further down relies on
    // that.
    EXPECT_TRUE(farba_obdobia(n.liturgical_season).has_value()) << u(n.liturgical_season);
    EXPECT_TRUE(povolene_filtre().contains(n.default_filter_obdobie)) << u(n.default_filter_obdobie);
    EXPECT_TRUE(n.direktorium_verzia == "A" || n.direktorium_verzia == "B");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^#[0-9A-Fa-f]{6}$")).match(n.text_color).hasMatch())
        << u(n.text_color);
    // With the custom colour off, the text colour is not a free value but follows the season, for
    // example #80FF00 for Cezročné.
    if (!n.pouzit_vlastnu_farbu) {
        EXPECT_EQ(n.text_color, *farba_obdobia(n.liturgical_season));
    }
    EXPECT_GE(n.pomocnik_font_size, 8);
    EXPECT_LE(n.pomocnik_font_size, 40);
    EXPECT_GE(n.about_font_size, 8);
    EXPECT_LE(n.about_font_size, 40);
    // The two tab settings start differently: 0 is a valid tab for pomocnik_last_tab, while
    // about_last_tab begins at 1.
    EXPECT_GE(n.pomocnik_last_tab, 0);
    EXPECT_LE(n.pomocnik_last_tab, 6);
    EXPECT_GE(n.about_last_tab, 1);
    EXPECT_LE(n.about_last_tab, 6);
    // There is no upper limit, since a load keeps index 3 without asking how many monitors are
    // connected.
    EXPECT_GE(n.preferred_monitor_index, 0);
    // The folder has to exist on disk after a load, not just have a well-formed path; the load may
    // have to create it.
    EXPECT_TRUE(QFileInfo(n.song_folder).isDir()) << u(n.song_folder);
}

// Holds the temporary tree, the load context and two ready paths. GoogleTest builds a new instance
// for each test, so files and changes to k do not leak into the next one.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // Only the program folder and the user's song folder are made here. The default song
        // folder is left missing on purpose, so that tests can see the load create it.
        QDir(tmp.path()).mkpath(QStringLiteral("base"));
        QDir(tmp.path()).mkpath(QStringLiteral("moje piesne"));
        k.base_dir = tmp.filePath(QStringLiteral("base"));
        k.default_song_folder = tmp.filePath(QStringLiteral("predvolene/piesne"));
        // The year comes from the context, not from the file: a stored "Z" loads as "C" and does
        // not ask for a rewrite.
        k.liturgical_year = QStringLiteral("C");
        // The load stores resolved paths, so the expected one is resolved too; otherwise a
        // temporary folder behind a symbolic link would compare unequal. The folder must exist
        // first, because canonicalFilePath gives an empty string for a missing one.
        piesne = QFileInfo(tmp.filePath(QStringLiteral("moje piesne"))).canonicalFilePath();
        cesta = tmp.filePath(QStringLiteral("cfg/config.json"));
        QDir(tmp.path()).mkpath(QStringLiteral("cfg"));
    }
    // Clears the hook even when an ASSERT has left the test early; a hook still set would make the
    // saves of later tests fail.
    void TearDown() override { nastav_atomic_write_hook(nullptr); }

    // A complete, valid file whose song folder exists, with `prepis` laid over it.
    ordered_json zaklad(const ordered_json& prepis = ordered_json::object()) const {
        // A real song folder replaces the default one, which does not exist yet. A missing folder
        // asks for a rewrite by itself and would hide what the spoiled key does to that flag.
        Nastavenia n = predvolene_nastavenia(k);
        n.song_folder = piesne;
        n.liturgical_year = QStringLiteral("C");
        ordered_json o = _zostav_config_dict(n);
        // A key that is already there keeps its position and gets the new value, and an unknown
        // key goes to the end. A null is stored as null, so a test can tell a null value from a
        // missing key.
        for (const auto& [kluc, v] : prepis.items()) o[kluc] = v;
        return o;
    }

    // Deletes the whole tree when the fixture is destroyed.
    QTemporaryDir tmp;
    KontextConfigu k;
    QString piesne;
    // Lies in a folder of its own, so a test can list that folder and notice a temporary file left
    // behind by a failed save.
    QString cesta;
};

// --- Load rules, key by key -------------------------------------------------------------

struct PripadPravidla {
    // Some rows lay down several keys because the rules interact: text_color depends on the custom
    // colour flag and on the season.
    const char* prepis;     // JSON object laid over a valid file
    const char* kluc;       // key to check after the load
    const char* ocakavane;  // loaded value as JSON
    // False even for many repaired values: a number out of range falls back quietly, whereas an
    // unknown name or a bad custom colour sets the flag.
    bool vynutene;          // load asks for an immediate rewrite
};

// Numbers are cut to an integer before the range check, so 80.7 gives 80 and 200.9 gives 200. Text
// must be a whole integer: " +12 " gives 12, but "80.5" falls back to 75. Outside the range most
// sizes return to their default (250 gives 75), while tab numbers are clamped (9 gives 6, -3 gives
// 0). Flags go by emptiness, so the text "false" counts as true, and [] or "" as false. Names must
// match in case, except that direktorium_verzia is trimmed and upper-cased first.
const PripadPravidla PRAVIDLA[] = {
    {R"({"font_size": 250})", "font_size", "75", false},
    {R"({"font_size": 5000})", "font_size", "75", false},
    {R"({"font_size": "80"})", "font_size", "80", false},
    {R"({"font_size": " -0 "})", "font_size", "75", false},
    {R"({"font_size": 80.7})", "font_size", "80", false},
    {R"({"font_size": 20})", "font_size", "20", false},
    {R"({"font_size": 200.9})", "font_size", "200", false},
    {R"({"font_size": 19})", "font_size", "75", false},
    {R"({"font_size": "80.5"})", "font_size", "75", false},
    {R"({"font_size": "veľa"})", "font_size", "75", false},
    {R"({"font_size": null})", "font_size", "75", false},
    {R"({"font_size": [80]})", "font_size", "75", false},
    {R"({"font_size": 99999999999999999999})", "font_size", "75", false},
    {R"({"bottom_margin": 0})", "bottom_margin", "0", false},
    {R"({"bottom_margin": " +12 "})", "bottom_margin", "12", false},
    {R"({"bottom_margin": 401})", "bottom_margin", "40", false},
    {R"({"bottom_margin": -1})", "bottom_margin", "40", false},
    {R"({"bottom_margin": true})", "bottom_margin", "1", false},
    {R"({"reserved_vertical_ratio": 0.4})", "reserved_vertical_ratio", "0.4", false},
    {R"({"reserved_vertical_ratio": 0.1})", "reserved_vertical_ratio", "0.1", false},
    {R"({"reserved_vertical_ratio": 0.41})", "reserved_vertical_ratio", "0.2", false},
    {R"({"reserved_vertical_ratio": "0.3"})", "reserved_vertical_ratio", "0.3", false},
    {R"({"reserved_vertical_ratio": "0,3"})", "reserved_vertical_ratio", "0.2", false},
    {R"({"reserved_vertical_ratio": "nan"})", "reserved_vertical_ratio", "0.2", false},
    {R"({"reserved_vertical_ratio": 0})", "reserved_vertical_ratio", "0.2", false},
    {R"({"pomocnik_font_size": 41})", "pomocnik_font_size", "14", false},
    {R"({"pomocnik_font_size": 8})", "pomocnik_font_size", "8", false},
    {R"({"about_font_size": 7})", "about_font_size", "12", false},
    {R"({"about_font_size": "40"})", "about_font_size", "40", false},
    {R"({"pomocnik_last_tab": 9})", "pomocnik_last_tab", "6", false},
    {R"({"pomocnik_last_tab": -3})", "pomocnik_last_tab", "0", false},
    {R"({"pomocnik_last_tab": "x"})", "pomocnik_last_tab", "1", false},
    {R"({"about_last_tab": 0})", "about_last_tab", "1", false},
    {R"({"about_last_tab": 7})", "about_last_tab", "6", false},
    {R"({"preferred_monitor_index": -2})", "preferred_monitor_index", "0", false},
    {R"({"preferred_monitor_index": 3})", "preferred_monitor_index", "3", false},
    {R"({"preferred_monitor_index": "1"})", "preferred_monitor_index", "1", false},
    {R"({"preferred_monitor_index": "druhý"})", "preferred_monitor_index", "0", false},
    {R"({"main_window_x": -500})", "main_window_x", "-500", false},
    {R"({"main_window_y": 12.9})", "main_window_y", "12", false},
    {R"({"main_window_width": "abc"})", "main_window_width", "-1", false},
    {R"({"about_window_height": {}})", "about_window_height", "-1", false},
    {R"({"pomocnik_width": 1e12})", "pomocnik_width", "-1", false},
    {R"({"fade_speed": "pomalé"})", "fade_speed", R"("pomalé")", false},
    {R"({"fade_speed": "turbo"})", "fade_speed", R"("mierne rýchle")", true},
    {R"({"fade_speed": 3})", "fade_speed", R"("mierne rýchle")", true},
    {R"({"fade_speed": "Pomalé"})", "fade_speed", R"("mierne rýchle")", true},
    {R"({"liturgical_season": "Pôstne"})", "liturgical_season", R"("Pôstne")", false},
    {R"({"liturgical_season": "Zimné"})", "liturgical_season", R"("Cezročné")", true},
    {R"({"default_filter_obdobie": "Ruženec"})", "default_filter_obdobie", R"("Ruženec")", false},
    {R"({"default_filter_obdobie": "Leto"})", "default_filter_obdobie", R"("Cezročné C2")", true},
    {R"({"default_filter_obdobie": "mládež"})", "default_filter_obdobie", R"("Cezročné C2")", true},
    {R"({"direktorium_verzia": " b "})", "direktorium_verzia", R"("B")", false},
    {R"({"direktorium_verzia": "X"})", "direktorium_verzia", R"("A")", true},
    {R"({"direktorium_verzia": ""})", "direktorium_verzia", R"("A")", true},
    {R"({"direktorium_verzia": null})", "direktorium_verzia", R"("A")", true},
    {R"({"pouzit_vlastnu_farbu": "false", "text_color": "#12ab9F"})", "pouzit_vlastnu_farbu", "true", false},
    {R"({"pouzit_vlastnu_farbu": "false", "text_color": "#12ab9F"})", "text_color", R"("#12ab9F")", false},
    {R"({"pouzit_vlastnu_farbu": 0, "text_color": "#123456"})", "pouzit_vlastnu_farbu", "false", false},
    {R"({"pouzit_vlastnu_farbu": [], "text_color": "#123456"})", "text_color", R"("#80FF00")", false},
    {R"({"pouzit_vlastnu_farbu": false, "liturgical_season": "Adventné", "text_color": "#123456"})", "text_color",
     R"("#FF80FF")", false},
    {R"({"pouzit_vlastnu_farbu": true, "text_color": "#abc"})", "text_color", R"("#80FF00")", true},
    {R"({"pouzit_vlastnu_farbu": true, "text_color": "#abc"})", "pouzit_vlastnu_farbu", "false", true},
    {R"({"pouzit_vlastnu_farbu": true, "text_color": "red", "liturgical_season": "Vianočné"})", "text_color",
     R"("#FFCC33")", true},
    {R"({"pouzit_vlastnu_farbu": true, "text_color": "#12345g"})", "text_color", R"("#80FF00")", true},
    {R"({"pouzit_vlastnu_farbu": true, "text_color": "#123456\n"})", "text_color", R"("#80FF00")", true},
    {R"({"pouzit_vlastnu_farbu": 1, "text_color": 123456})", "pouzit_vlastnu_farbu", "false", true},
    {R"({"pouzit_vlastnu_farbu": true, "text_color": "#FfFf00", "liturgical_season": "Zimné"})", "text_color",
     R"("#FfFf00")", true},
    {R"({"zobrazovat_live_preview": false})", "zobrazovat_live_preview", "false", false},
    {R"({"zobrazovat_live_preview": null})", "zobrazovat_live_preview", "false", false},
    {R"({"zobrazovat_live_preview": ""})", "zobrazovat_live_preview", "false", false},
    {R"({"zobrazit_direktorium": 2})", "zobrazit_direktorium", "true", false},
    {R"({"zobrazit_direktorium": {"a": 1}})", "zobrazit_direktorium", "true", false},
    {R"({"diagnostika_povolena": 0.0})", "diagnostika_povolena", "false", false},
    {R"({"statusbar_jks_piesne": false})", "statusbar_jks_piesne", "false", false},
    {R"({"liturgical_year": "Z"})", "liturgical_year", R"("C")", false},
};

TEST_F(ConfigTest, KazdyKlucPodlaSvojhoPravidla) {
    for (const auto& p : PRAVIDLA) {
        // Names the row in the failures, including those reported inside over_platnost.
        SCOPED_TRACE(std::string(p.prepis) + " -> " + p.kluc);
        const VysledokNacitaniaConfigu r = oprav_config(zaklad(ordered_json::parse(p.prepis)), k);
        // Going back through the save format lets one comparison serve booleans, numbers and
        // texts, and also checks that the repaired value is what a save would write.
        const ordered_json ulozene = _zostav_config_dict(r.hodnoty);
        EXPECT_EQ(ulozene[p.kluc], ordered_json::parse(p.ocakavane));
        EXPECT_EQ(r.treba_ulozit, p.vynutene);
        // The in-memory object carries the repaired value too.
        EXPECT_EQ(r.config[p.kluc], ordered_json::parse(p.ocakavane));
        // Repairing one key must not push another out of its rule, so the whole result is checked
        // for each row.
        over_platnost(r.hodnoty);
    }
}

// A round trip through a real file. Many values sit on a limit, such as margin 400, font sizes 40
// and 8 and tabs 0 and 6, so a range check that is too strict by one would show as a lost value.
TEST_F(ConfigTest, PlatneHodnotySaNestratia) {
    Nastavenia n = predvolene_nastavenia(k);
    n.text_color = QStringLiteral("#a1B2c3");
    // Must be on for the colour above to survive; with it off the load would replace the colour
    // with #FFCC33, the one for Veľkonočné.
    n.pouzit_vlastnu_farbu = true;
    n.font_size = 133;
    n.song_folder = piesne;
    n.liturgical_season = QStringLiteral("Veľkonočné");
    // Has to equal the year in the context, because the load overrides the stored one.
    n.liturgical_year = QStringLiteral("C");
    n.default_filter_obdobie = QStringLiteral("Mládež");
    n.bottom_margin = 400;
    n.reserved_vertical_ratio = 0.35;
    n.zobrazit_direktorium = true;
    n.direktorium_verzia = QStringLiteral("B");
    n.zobrazovat_live_preview = false;
    n.zobrazovat_specialne_znaky = false;
    n.zobrazovat_znaky_chorov = false;
    n.pouzit_modru_farbu_pri_veceradle = true;
    n.statusbar_tyzden_zaltara = false;
    n.statusbar_skratka_zalmu = false;
    n.statusbar_jks_piesne = false;
    n.diagnostika_povolena = false;
    n.fade_speed = QStringLiteral("veľmi pomalé");
    n.pomocnik_font_size = 40;
    // Negative positions are real ones, as on a monitor to the left of the main one, so only the
    // default -1 may look like "not set".
    n.pomocnik_x = -1280;
    n.pomocnik_y = 5;
    n.pomocnik_width = 900;
    n.pomocnik_height = 700;
    n.pomocnik_last_tab = 0;
    n.main_window_x = 1920;
    n.main_window_y = 0;
    n.main_window_width = 1280;
    n.main_window_height = 720;
    n.settings_window_width = 640;
    n.settings_window_height = 480;
    // Small values that all differ, so that two window keys swapped in the table would be noticed.
    n.direktorium_window_width = 1;
    n.direktorium_window_height = 2;
    n.slavnosti_window_width = 3;
    n.slavnosti_window_height = 4;
    n.about_window_width = 500;
    n.about_window_height = 400;
    n.about_last_tab = 6;
    n.about_font_size = 8;
    n.preferred_monitor_index = 1;

    ASSERT_EQ(_zapis_config_na_disk(cesta, _zostav_config_dict(n)).stav, StavZapisu::Ulozene);
    const VysledokNacitaniaConfigu r = nacitaj_config(cesta, k);
    // Compares the whole struct at once, so a setting lost on the way in or out fails here without
    // a check of its own.
    EXPECT_EQ(r.hodnoty, n);
    EXPECT_TRUE(r.opravy.empty());
    EXPECT_TRUE(r.chybajuce_kluce.isEmpty());
    EXPECT_FALSE(r.treba_ulozit);
    EXPECT_FALSE(r.chyba_suboru.has_value());
}

TEST_F(ConfigTest, OpravyHlasiaPovodnuANovuHodnotu) {
    const VysledokNacitaniaConfigu r = oprav_config(
        zaklad(ordered_json::parse(R"({"fade_speed": "turbo", "font_size": 250, "direktorium_verzia": " b "})")), k);
    // Three keys are odd, but only two repairs are reported: " b " is accepted as "B" and does not
    // count as one. The order is that of the file's keys, not that of the overlay.
    ASSERT_EQ(r.opravy.size(), 2u);
    EXPECT_EQ(r.opravy[0].kluc, "font_size");
    // The old value is shown with its type, a bare 250 against a quoted 'turbo', while the new
    // value is plain text in both cases.
    EXPECT_EQ(r.opravy[0].povodna, "250");
    EXPECT_EQ(r.opravy[0].nova, "75");
    EXPECT_FALSE(r.opravy[0].vynucuje_ulozenie);
    EXPECT_EQ(r.opravy[1].kluc, "fade_speed");
    EXPECT_EQ(r.opravy[1].povodna, "'turbo'");
    EXPECT_EQ(r.opravy[1].nova, "mierne rýchle");
    EXPECT_TRUE(r.opravy[1].vynucuje_ulozenie);
}

TEST_F(ConfigTest, ChybajuceKluceACudzieKluce) {
    // "foo" and default_use_fade are outside the settings table. The two erased keys are taken out
    // in the reverse of their file order, which the check of the missing list makes use of.
    ordered_json o = zaklad(ordered_json::parse(R"({"foo": [1, "á"], "default_use_fade": "False"})"));
    o.erase("about_font_size");
    o.erase("text_color");
    const VysledokNacitaniaConfigu r = oprav_config(o, k);
    EXPECT_EQ(r.chybajuce_kluce, (QStringList{"text_color", "about_font_size"}));
    // Missing keys ask for a rewrite even though the load has already filled in their values, so
    // that the file on disk becomes complete.
    EXPECT_TRUE(r.treba_ulozit);
    EXPECT_EQ(r.hodnoty.about_font_size, 12);
    // Keys outside the table stay in memory until the next save.
    EXPECT_EQ(r.config["foo"], ordered_json::parse(R"([1, "á"])"));
    // The text "False" switches the fade off; a plain non-empty test would have taken it for true.
    EXPECT_FALSE(default_use_fade(r.config));
    EXPECT_EQ(config_ako_variant_map(r.config).value(QStringLiteral("foo")).toList().value(1).toString(),
              QStringLiteral("á"));
    // A save is built from the settings alone, which is why keys outside the table are gone from
    // it.
    const ordered_json novy = _zostav_config_dict(r.hodnoty);
    EXPECT_FALSE(novy.contains("foo"));
    // The sizes must agree before the loop walks KLUCE_CONFIGU by index, or it could run past the
    // end.
    ASSERT_EQ(novy.size(), KLUCE_CONFIGU.size());
    size_t i = 0;
    for (const auto& [kluc, v] : novy.items()) EXPECT_EQ(kluc, KLUCE_CONFIGU[i++]);
    // Table keys come first in file order, the others after them.
    EXPECT_EQ(r.config.begin().key(), "text_color");
}

// A missing key means true. Otherwise the value is judged by its text, in any case, so the number
// 1 is not true here, unlike in the flags of the settings table.
TEST(DefaultUseFade, TextTrueVLubovolnejVelkosti) {
    const struct {
        const char* config;
        bool ocakavane;
    } pripady[] = {
        {R"({})", true},
        {R"({"default_use_fade": true})", true},
        {R"({"default_use_fade": "TRUE"})", true},
        {R"({"default_use_fade": false})", false},
        {R"({"default_use_fade": "no"})", false},
        {R"({"default_use_fade": 1})", false},
    };
    for (const auto& p : pripady) EXPECT_EQ(default_use_fade(ordered_json::parse(p.config)), p.ocakavane) << p.config;
}

TEST_F(ConfigTest, RiadkyOpravVDenniku) {
    const QString dennik = tmp.filePath(QStringLiteral("diagnostika.txt"));
    // The log target is shared by the whole process, so the earlier one is kept and put back at
    // the end.
    const QString povodny = log_subor();
    nastav_log_subor(dennik);
    nastav_diagnostiku(true);
    // For direktorium_verzia the logged old value is 'X' although the file holds " x ", because it
    // is trimmed and upper-cased before it is judged.
    const struct {
        QByteArray obsah;
        const char* riadok;
    } pripady[] = {
        {R"({"fade_speed": "turbo"})", "[INFO] Oprava: fade_speed 'turbo' -> 'mierne rýchle'"},
        {R"({"liturgical_season": "Zimné"})", "[INFO] Oprava: liturgical_season 'Zimné' -> 'Cezročné'"},
        {R"({"default_filter_obdobie": "Leto"})", "[INFO] Oprava: default_filter_obdobie 'Leto' -> 'Cezročné C2'"},
        {R"({"direktorium_verzia": " x "})", "[INFO] Oprava: direktorium_verzia 'X' -> 'A'"},
        {R"({"pouzit_vlastnu_farbu": true, "text_color": "red"})",
         "[INFO] nacitat_nastavenia: neplatná vlastná farba 'red' → fallback na liturgickú farbu '#80FF00'"},
        {"[1]", "[INFO] nacitat_nastavenia: config.json nie je JSON objekt (list), používam predvolené nastavenia."},
        {"{", "[ERROR] nacitat_nastavenia: chyba pri čítaní alebo dekódovaní JSON"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.riadok);
        // Only what is appended after this point is searched, so a line left by an earlier row
        // cannot satisfy a later one.
        const qsizetype od = precitaj(dennik).size();
        zapis(cesta, p.obsah);
        (void)nacitaj_config(cesta, k);
        const QByteArray nove = precitaj(dennik).mid(od);
        EXPECT_TRUE(QString::fromUtf8(nove).contains(QString::fromUtf8(p.riadok))) << nove.toStdString();
    }
    nastav_log_subor(povodny);
}

// --- Song folder ---------------------------------------------------------------------------

TEST_F(ConfigTest, PriecinokPiesni) {
    QDir(tmp.path()).mkpath(QStringLiteral("ciel"));
    const QString ciel = QFileInfo(tmp.filePath(QStringLiteral("ciel"))).canonicalFilePath();
    // On Unix this makes a symbolic link. The load has to store the target instead of the link,
    // and that change alone does not ask for a rewrite.
    ASSERT_TRUE(QFile::link(ciel, tmp.filePath(QStringLiteral("odkaz"))));
    // The folder next to the program is tried before the default one, as the row with a deleted
    // folder and this one present shows.
    const QString vedla = k.base_dir + QStringLiteral("/piesne");
    const QString predvoleny = k.default_song_folder;

    const struct {
        const char* popis;
        QString ulozene;
        bool piesne_vedla;
        QString ocakavane;
        bool vynutene;
    } pripady[] = {
        {"existujúci", piesne, false, piesne, false},
        {"odkaz sa rozrieši", tmp.filePath(QStringLiteral("odkaz")), false, ciel, false},
        {"zmazaný, piesne vedľa programu", tmp.filePath(QStringLiteral("zmazany")), true, vedla, true},
        {"zmazaný, nič vedľa", tmp.filePath(QStringLiteral("zmazany")), false, predvoleny, true},
        {"prázdny", QString(), false, predvoleny, true},
        {"súbor namiesto priečinka", cesta, false, predvoleny, true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        // The rows share one tree, so this folder is made or removed each time; one left from an
        // earlier row would win over the default folder.
        if (p.piesne_vedla) QDir().mkpath(vedla);
        else QDir(vedla).removeRecursively();
        // The load creates the default folder, so it is removed again to make each row prove the
        // creation itself.
        QDir(predvoleny).removeRecursively();
        // The last row stores the path of a file as its song folder, so that file has to exist.
        // Its content does not matter, since oprav_config gets its object from memory.
        zapis(cesta, "{}");
        ordered_json o = zaklad();
        o["song_folder"] = u(p.ulozene);
        const VysledokNacitaniaConfigu r = oprav_config(o, k);
        // The expected path can be resolved only after the load: until the default folder has been
        // created, canonicalFilePath returns an empty string.
        EXPECT_EQ(r.hodnoty.song_folder, QFileInfo(p.ocakavane).canonicalFilePath());
        EXPECT_TRUE(QFileInfo(r.hodnoty.song_folder).isDir());
        EXPECT_EQ(r.treba_ulozit, p.vynutene);
        // Falling back to a regular folder is not reported here; the report is kept for the case
        // where even the default folder cannot be made.
        EXPECT_FALSE(r.song_folder_fallback_info.has_value());
    }
}

TEST_F(ConfigTest, PriecinokPiesniSoZaloznymRiesenim) {
    // A file blocks the default folder: the temporary fallback is taken and reported.
    zapis(tmp.filePath(QStringLiteral("blok")), "x");
    // A folder cannot be created beneath a regular file, and unlike missing rights this stops root
    // as well.
    k.default_song_folder = tmp.filePath(QStringLiteral("blok/piesne"));
    ordered_json o = zaklad();
    o["song_folder"] = u(tmp.filePath(QStringLiteral("nie je")));
    const VysledokNacitaniaConfigu r = oprav_config(o, k);
    ASSERT_TRUE(r.song_folder_fallback_info.has_value());
    EXPECT_TRUE(r.treba_ulozit);
    EXPECT_TRUE(QFileInfo(r.hodnoty.song_folder).isDir());
}

// --- Broken files ----------------------------------------------------------------------

struct PoskodenySubor {
    const char* popis;
    QByteArray obsah;
    // Set when the bytes do not give a JSON object at all. An object with wrong values leaves it
    // unset, and so does an empty file, which counts as one with no keys.
    bool chyba_suboru;
    // Key whose valid value must survive the repair ("" when nothing valid was there).
    const char* zachovany_kluc;
    // JSON text, so a string value carries its own quotes.
    const char* zachovana_hodnota;
};

// Twenty thousand opening brackets that are never closed: the text is invalid, and a parser that
// recurses for each level would also use a lot of stack on it.
QByteArray hlboko_vnorene() {
    QByteArray b(20000, '[');
    return b;
}

// The rows mark where a broken file ends and a broken value begins. NaN, 1e400, comments and
// invalid UTF-8 reject the whole file, while an integer of twenty-three digits is parsed and only
// its own setting falls back. A leading byte order mark is skipped, and of two equal keys the
// later one wins, so 90 and then 100 gives 100. Where the file is readable, one bad key must not
// take the valid ones with it.
const PoskodenySubor POSKODENE[] = {
    {"useknutý JSON", R"({"font_size": 80, "fade_speed": "pom)", true, "", ""},
    {"zoznam", "[1, 2, 3]", true, "", ""},
    {"null", "null", true, "", ""},
    {"číslo", "42", true, "", ""},
    {"text", R"("config")", true, "", ""},
    {"prázdny súbor", "", false, "", ""},
    {"len medzery", " \r\n\t ", false, "", ""},
    {"texty namiesto čísel",
     R"({"font_size": "veľa", "bottom_margin": "x", "reserved_vertical_ratio": "y",
        "preferred_monitor_index": "z", "pomocnik_x": "w", "fade_speed": "pomalé"})",
     false, "fade_speed", R"("pomalé")"},
    {"písmo 5000", R"({"font_size": 5000, "bottom_margin": 12})", false, "bottom_margin", "12"},
    {"farba red", R"({"pouzit_vlastnu_farbu": true, "text_color": "red", "font_size": 90})", false, "font_size",
     "90"},
    {"neznámy filter", R"({"default_filter_obdobie": "Leto", "zobrazit_direktorium": true})", false,
     "zobrazit_direktorium", "true"},
    {"záporný monitor", R"({"preferred_monitor_index": -2, "about_last_tab": 3})", false, "about_last_tab", "3"},
    {"neplatné UTF-8", "{\"fade_speed\": \"\xff\xfe\"}", true, "", ""},
    {"NaN", R"({"reserved_vertical_ratio": NaN})", true, "", ""},
    {"pretečenie čísla", R"({"font_size": 1e400, "reserved_vertical_ratio": -1e400})", true, "", ""},
    {"obrovské celé čísla", R"({"font_size": 99999999999999999999999, "main_window_x": -99999999999999999999})",
     false, "", ""},
    {"objekty a zoznamy všade",
     R"({"text_color": [1], "font_size": {"a": 1}, "song_folder": 7, "liturgical_season": ["Pôstne"],
        "default_filter_obdobie": {}, "fade_speed": null, "direktorium_verzia": [], "pouzit_vlastnu_farbu": {"x": 0},
        "reserved_vertical_ratio": [0.3], "about_last_tab": [], "preferred_monitor_index": {}})",
     false, "", ""},
    {"BOM na začiatku", "\xef\xbb\xbf{\"font_size\": 90}", false, "font_size", "90"},
    {"zdvojený kľúč", R"({"font_size": 90, "font_size": 100})", false, "font_size", "100"},
    {"hlboké vnorenie", hlboko_vnorene(), true, "", ""},
    {"komentár", "{\"font_size\": 90 // veľké\n}", true, "", ""},
};

TEST_F(ConfigTest, PoskodenySuborSaNacitaAUlozi) {
    for (const auto& p : POSKODENE) {
        SCOPED_TRACE(p.popis);
        QFile::remove(cesta);
        // A copy from the previous row must be gone, so that the one compared below was surely
        // made by this load.
        QFile::remove(cesta + QStringLiteral(".poskodeny"));
        zapis(cesta, p.obsah);

        const VysledokNacitaniaConfigu r = nacitaj_config(cesta, k);
        over_platnost(r.hodnoty);
        EXPECT_TRUE(r.subor_existoval);
        EXPECT_EQ(r.chyba_suboru.has_value(), p.chyba_suboru);
        // Every broken file here lacks keys, so the load asks for a rewrite.
        EXPECT_TRUE(r.treba_ulozit);
        // Tests the first character, so an empty key name means there is nothing to compare.
        if (*p.zachovany_kluc) {
            EXPECT_EQ(_zostav_config_dict(r.hodnoty)[p.zachovany_kluc], ordered_json::parse(p.zachovana_hodnota));
        }
        if (p.chyba_suboru) {
            // The copy has to match byte for byte, because the save below replaces the original.
            EXPECT_EQ(precitaj(r.zaloha_poskodeneho), p.obsah);
        }

        ASSERT_EQ(_zapis_config_na_disk(cesta, _zostav_config_dict(r.hodnoty)).stav, StavZapisu::Ulozene);
        const QByteArray novy = precitaj(cesta);
        // The parse throws on invalid text, which fails the test; the size then shows that the
        // rewritten file holds the full set of keys.
        const ordered_json j = ordered_json::parse(novy.toStdString());
        EXPECT_EQ(j.size(), KLUCE_CONFIGU.size());
        // A repaired file has to be stable: the second load finds nothing to repair and asks for
        // no rewrite, otherwise each start would write the file again.
        const VysledokNacitaniaConfigu znova = nacitaj_config(cesta, k);
        EXPECT_FALSE(znova.treba_ulozit);
        EXPECT_TRUE(znova.opravy.empty());
        EXPECT_EQ(znova.hodnoty, r.hodnoty);
    }
}

// Valid JSON nested a million levels deep, once in an array and once in objects.
QByteArray hlboke_platne(bool objekty) {
    // The arrays make a text of about 2 MB and the objects one of about 6 MB. Both are well under
    // the 17 MB case in the test below, so it is the depth that counts here.
    constexpr int N = 1000000;
    QByteArray b("{\"font_size\": ");
    for (int i = 0; i < N; ++i) b += objekty ? QByteArrayLiteral("{\"a\":") : QByteArrayLiteral("[");
    b += "1";
    // Closing every level keeps the text valid JSON, so a refusal cannot be put down to a syntax
    // error.
    for (int i = 0; i < N; ++i) b += objekty ? '}' : ']';
    return b + "}";
}

TEST_F(ConfigTest, HlbokyAleboObrovskySuborJePoskodenyANechaKopiu) {
    // Deep files once crashed every start; a huge one was replaced without a copy.
    QByteArray obrovsky("{\"font_size\": 90, \"x\": \"");
    // The object is valid and its font_size is fine; only the size of the file speaks against it.
    obrovsky += QByteArray(17 * 1024 * 1024, 'a');
    obrovsky += "\"}";
    const std::pair<const char*, QByteArray> pripady[] = {
        {"pole", hlboke_platne(false)},
        {"objekty", hlboke_platne(true)},
        {"17 MB", obrovsky},
    };
    for (const auto& [popis, obsah] : pripady) {
        SCOPED_TRACE(popis);
        QFile::remove(cesta + QStringLiteral(".poskodeny"));
        zapis(cesta, obsah);
        const VysledokNacitaniaConfigu r = nacitaj_config(cesta, k);
        over_platnost(r.hodnoty);
        EXPECT_TRUE(r.chyba_suboru.has_value());
        // The valid 90 in the huge file is not rescued either: a file refused as a whole gives the
        // defaults for everything.
        EXPECT_EQ(r.hodnoty.font_size, predvolene_nastavenia(k).font_size);
        ASSERT_EQ(r.zaloha_poskodeneho, cesta + QStringLiteral(".poskodeny"));
        // Even at 17 MB the copy must be complete, not cut at some limit.
        EXPECT_EQ(precitaj(r.zaloha_poskodeneho), obsah);
    }
}

TEST_F(ConfigTest, ChybajuciANeciatelnySubor) {
    // Neither the file nor its folders exist. That is an ordinary first start: all settings are
    // reported missing and a rewrite is asked for.
    const VysledokNacitaniaConfigu r = nacitaj_config(tmp.filePath(QStringLiteral("nie/je/config.json")), k);
    EXPECT_FALSE(r.subor_existoval);
    EXPECT_TRUE(r.treba_ulozit);
    EXPECT_EQ(r.chybajuce_kluce.size(), POCET_NASTAVENI);
    Nastavenia ocakavane = predvolene_nastavenia(k);
    // Must stay after the load, which creates this folder; before that the resolved path would be
    // empty.
    ocakavane.song_folder = QFileInfo(k.default_song_folder).canonicalFilePath();
    ocakavane.liturgical_year = QStringLiteral("C");
    EXPECT_EQ(r.hodnoty, ocakavane);

    // A folder where the file should be cannot be read: defaults, no crash.
    QDir().mkpath(tmp.filePath(QStringLiteral("adresar/config.json")));
    const VysledokNacitaniaConfigu d = nacitaj_config(tmp.filePath(QStringLiteral("adresar/config.json")), k);
    // Something is there but cannot be read as a file, so this counts as a file error, unlike the
    // missing file above.
    EXPECT_TRUE(d.chyba_suboru.has_value());
    EXPECT_TRUE(d.treba_ulozit);
    over_platnost(d.hodnoty);
}

// --- Saving ------------------------------------------------------------------------------

TEST_F(ConfigTest, PresnyTextSuboru) {
    // Built without the context, so no temporary path gets into the expected text.
    Nastavenia n;
    n.text_color = QStringLiteral("#FFCC33");
    n.song_folder = QStringLiteral("/srv/Piesne čšž");
    n.base_dir = QStringLiteral("/opt/tobrin");
    n.liturgical_season = QStringLiteral("Vianočné");
    n.liturgical_year = QStringLiteral("C");
    n.fade_speed = QStringLiteral("veľmi pomalé");
    n.reserved_vertical_ratio = 0.25;
    n.main_window_x = -1280;
    ASSERT_EQ(_zapis_config_na_disk(cesta, _zostav_config_dict(n)).stav, StavZapisu::Ulozene);
    // Pins the file byte for byte: the key order, an indent of four spaces, letters with
    // diacritics written as they are and no newline after the closing brace. A new setting or a
    // changed default has to be entered here as well.
    const QByteArray ocakavane = R"({
    "text_color": "#FFCC33",
    "font_size": 75,
    "song_folder": "/srv/Piesne čšž",
    "base_dir": "/opt/tobrin",
    "liturgical_season": "Vianočné",
    "liturgical_year": "C",
    "default_filter_obdobie": "Cezročné C2",
    "pouzit_vlastnu_farbu": false,
    "bottom_margin": 40,
    "reserved_vertical_ratio": 0.25,
    "zobrazit_direktorium": false,
    "direktorium_verzia": "A",
    "zobrazovat_live_preview": true,
    "zobrazovat_specialne_znaky": true,
    "zobrazovat_znaky_chorov": true,
    "pouzit_modru_farbu_pri_veceradle": false,
    "statusbar_tyzden_zaltara": true,
    "statusbar_skratka_zalmu": true,
    "statusbar_jks_piesne": true,
    "diagnostika_povolena": true,
    "fade_speed": "veľmi pomalé",
    "pomocnik_font_size": 14,
    "pomocnik_x": -1,
    "pomocnik_y": -1,
    "pomocnik_width": -1,
    "pomocnik_height": -1,
    "pomocnik_last_tab": 1,
    "main_window_x": -1280,
    "main_window_y": -1,
    "main_window_width": -1,
    "main_window_height": -1,
    "settings_window_width": -1,
    "settings_window_height": -1,
    "direktorium_window_width": -1,
    "direktorium_window_height": -1,
    "slavnosti_window_width": -1,
    "slavnosti_window_height": -1,
    "about_window_width": -1,
    "about_window_height": -1,
    "about_last_tab": 1,
    "about_font_size": 12,
    "preferred_monitor_index": 0,
    "vzdialeny_pristup": false,
    "vzdialeny_port": 8765,
    "podium_bez_parovania": false
})";
    EXPECT_EQ(precitaj(cesta), ocakavane);
}

TEST_F(ConfigTest, NeplatneHodnotyNikdyNepokaziaSubor) {
    // JSON has no form for NaN or infinity, and a lone surrogate has none in UTF-8. The writer
    // must still produce a file that the loader accepts, so these values are put into the struct
    // directly, past the load rules.
    const struct {
        const char* popis;
        double pomer;
        QString text;
    } pripady[] = {
        {"NaN", std::numeric_limits<double>::quiet_NaN(), QStringLiteral("/a")},
        {"nekonečno", std::numeric_limits<double>::infinity(), QStringLiteral("/a")},
        {"osamotená náhrada", 0.3, QStringLiteral("/a") + QChar(0xD800) + QStringLiteral("b")},
        {"riadiace znaky", 0.3, QStringLiteral("/a\n\"\\") + QChar(0) + QStringLiteral("b")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        Nastavenia n;
        n.reserved_vertical_ratio = p.pomer;
        n.song_folder = p.text;
        ASSERT_EQ(_zapis_config_na_disk(cesta, _zostav_config_dict(n)).stav, StavZapisu::Ulozene);
        const QByteArray obsah = precitaj(cesta);
        // The stateful decoder remembers invalid bytes, which a plain conversion to QString would
        // quietly replace.
        QStringDecoder dekoder(QStringConverter::Utf8);
        (void)dekoder.decode(obsah);
        EXPECT_FALSE(dekoder.hasError());
        const VysledokNacitaniaConfigu r = nacitaj_config(cesta, k);
        EXPECT_FALSE(r.chyba_suboru.has_value());
        // An unusable value must not drop its key; the key is written and the load then repairs
        // the value.
        EXPECT_TRUE(r.chybajuce_kluce.isEmpty());
        // A finite ratio comes back unchanged, while NaN and infinity end as the default 0.2.
        EXPECT_DOUBLE_EQ(r.hodnoty.reserved_vertical_ratio, std::isfinite(p.pomer) ? p.pomer : 0.2);
    }
}

// Stands in for a failure in the middle of a save; the exception must come out of
// _zapis_config_na_disk as a status, not reach the caller.
void zlyhaj(const QString&) { throw ZapisChyba("simulovaný výpadok"); }

TEST_F(ConfigTest, ZlyhanyZapisNechaStarySubor) {
    Nastavenia stare;
    stare.song_folder = piesne;
    ASSERT_EQ(_zapis_config_na_disk(cesta, _zostav_config_dict(stare)).stav, StavZapisu::Ulozene);
    // The bytes of a good save, against which the file is compared after the failed one and again
    // after the save elsewhere.
    const QByteArray pred = precitaj(cesta);

    Nastavenia nove = stare;
    nove.font_size = 111;
    nastav_atomic_write_hook(&zlyhaj);
    const VysledokZapisu z = _zapis_config_na_disk(cesta, _zostav_config_dict(nove));
    // Cleared straight after the failed save, because the save elsewhere further down has to
    // succeed.
    nastav_atomic_write_hook(nullptr);

    EXPECT_EQ(z.stav, StavZapisu::Chyba);
    EXPECT_FALSE(z.chyba.isEmpty());
    EXPECT_EQ(precitaj(cesta), pred);
    // Hidden files are listed too, so a temporary file whose name starts with a dot would also be
    // found.
    EXPECT_EQ(QDir(QFileInfo(cesta).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("config.json")});

    // Save-as writes the same text elsewhere; config.json is left alone.
    const QString ine = tmp.filePath(QStringLiteral("ine/moje nastavenia.json"));
    // The failed save still hands back the text it meant to write, so it can be stored elsewhere
    // without being built again. The folder "ine" does not exist yet and is created on the way.
    ASSERT_TRUE(uloz_alternativne(ine, z.obsah));
    EXPECT_EQ(precitaj(ine), serializuj_config(_zostav_config_dict(nove)));
    EXPECT_EQ(precitaj(cesta), pred);
    // The copy is a full settings file that loads by itself, with the new 111 that never reached
    // config.json.
    EXPECT_EQ(nacitaj_config(ine, k).hodnoty.font_size, 111);
}

TEST_F(ConfigTest, PriecinokSaNedaVytvorit) {
    zapis(tmp.filePath(QStringLiteral("subor")), "x");
    // The parent of the target is a regular file. This has to end as a general error, not as
    // denied access, which is a status of its own.
    const VysledokZapisu z =
        _zapis_config_na_disk(tmp.filePath(QStringLiteral("subor/config.json")), DEFAULT_CONFIG(k));
    EXPECT_EQ(z.stav, StavZapisu::Chyba);
    // The save elsewhere fails for the same reason and reports it by returning false.
    EXPECT_FALSE(uloz_alternativne(tmp.filePath(QStringLiteral("subor/iny.json")), z.obsah));
}

TEST_F(ConfigTest, PristupZamietnuty) {
    // The system's refusal, injected at the write so that the test runs as root (CI) too.
    nastav_atomic_write_hook([](const QString&) { throw PristupZamietnutyChyba("prístup zamietnutý"); });
    // This exception type gets its own status, apart from the general error that ZapisChyba leads
    // to.
    const VysledokZapisu injektovany = _zapis_config_na_disk(cesta, DEFAULT_CONFIG(k));
    nastav_atomic_write_hook(nullptr);
    EXPECT_EQ(injektovany.stav, StavZapisu::PristupZamietnuty);
    EXPECT_FALSE(QFileInfo::exists(cesta));

    if (::geteuid() == 0) return;  // root passes over the folder's rights
    const QString priecinok = QFileInfo(cesta).absolutePath();
    // Without the write right no new file can be made in the folder. The execute right stays, so
    // the path can still be walked and the refusal comes from the creation.
    ASSERT_TRUE(QFile::setPermissions(priecinok, QFile::ReadOwner | QFile::ExeOwner));
    const VysledokZapisu z = _zapis_config_na_disk(cesta, DEFAULT_CONFIG(k));
    // The rights come back before the checks, so that the temporary tree can be deleted whatever
    // their result.
    QFile::setPermissions(priecinok, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(z.stav, StavZapisu::PristupZamietnuty);
    EXPECT_FALSE(QFileInfo::exists(cesta));
}

// --- Colours ----------------------------------------------------------------------------

TEST(Farby, ObdobiaAProjekcia) {
    const struct {
        const char* obdobie;
        const char* farba;
    } obdobia[] = {{"Adventné", "#FF80FF"}, {"Vianočné", "#FFCC33"}, {"Pôstne", "#FF80FF"},
                   {"Veľkonočné", "#FFCC33"}, {"Cezročné", "#80FF00"}};
    // Stops the test before the loop reads the list by index; the rows above also fix the order in
    // which the seasons are offered.
    ASSERT_EQ(nazvy_obdobi().size(), 5);
    for (size_t i = 0; i < std::size(obdobia); ++i) {
        EXPECT_EQ(nazvy_obdobi()[static_cast<int>(i)], QString::fromUtf8(obdobia[i].obdobie));
        EXPECT_EQ(farba_obdobia(QString::fromUtf8(obdobia[i].obdobie)), QString::fromUtf8(obdobia[i].farba));
    }
    // Season names are matched by case: the lower-case form has no colour, which is also why a
    // load would treat it as unknown.
    EXPECT_FALSE(farba_obdobia(QStringLiteral("cezročné")).has_value());

    // Blue is used only when the flag is on and the filter is exactly "Večeradlo"; each other row
    // breaks one of these conditions and must give back the colour passed in.
    const struct {
        bool modra;
        const char* filter;
        const char* ocakavane;
    } projekcia[] = {
        {true, "Večeradlo", "#66B2FF"},
        {false, "Večeradlo", "#123456"},
        {true, "Mládež", "#123456"},
        {true, "večeradlo", "#123456"},
        {true, "", "#123456"},
    };
    for (const auto& p : projekcia)
        EXPECT_EQ(_farba_textu_pre_projekciu(QStringLiteral("#123456"), p.modra, QString::fromUtf8(p.filter)),
                  QString::fromUtf8(p.ocakavane))
            << p.filter;
}

}  // namespace

// --- The settings table ------------------------------------------------------------------

// Each row reaches its own member: a changed value set through the row is read back through it,
// written under its key and survives a load, and no other setting moves.
TEST_F(ConfigTest, EveryRowReadsAndWritesItsOwnSettingThroughSaveAndLoad) {
    // Insertion reports a key that is already there, so two rows under one name are found even
    // though both would read and write.
    std::set<std::string_view> kluce;
    for (const DefiniciaNastavenia& d : DEFINICIE_NASTAVENI) {
        EXPECT_TRUE(kluce.insert(d.kluc).second) << d.kluc;
        // The load takes these values from the context, the disk or the season, so a changed value
        // would not come back as it was set.
        if (d.pravidlo == PravidloNacitania::ZInstalacie || d.pravidlo == PravidloNacitania::LiturgickyRok ||
            d.pravidlo == PravidloNacitania::PriecinokPiesni || d.pravidlo == PravidloNacitania::FarbaTextu)
            continue;
        // The starting point has been through a load itself, so later differences come from the
        // changed setting and not from the repair of the base object.
        const Nastavenia povodne = oprav_config(zaklad(), k).hodnoty;
        Nastavenia n = povodne;
        QVariant iny;
        switch (d.hodnota(n).typeId()) {
            case QMetaType::Bool: iny = !d.hodnota(n).toBool(); break;
            // Moves the value by 3 and keeps it in range, so a font size of 75 becomes 78. A max
            // of 0 is read here as no upper limit, with 999 standing in.
            case QMetaType::Int: iny = std::clamp(d.hodnota(n).toInt() + 3, d.min, d.max == 0 ? 999 : d.max); break;
            // Lies inside 0.1 to 0.4 and differs from the default 0.2.
            case QMetaType::Double: iny = 0.35; break;
            default: {
                // A row without a list of allowed names gets "B", which differs from the default
                // "A" of direktorium_verzia.
                const QStringList povolene = d.povolene ? d.povolene() : QStringList{QStringLiteral("B")};
                // Takes the last allowed name, or the first when the last is already set, so the
                // value does change.
                iny = povolene.last() == d.hodnota(n).toString() ? povolene.first() : povolene.last();
            }
        }
        ASSERT_TRUE(d.nastav(n, iny)) << d.kluc;
        EXPECT_EQ(d.hodnota(n), iny) << d.kluc;
        // Guards the test itself: if the new value equalled the old one, the checks below would
        // pass without proving anything.
        EXPECT_NE(n, povodne) << d.kluc;
        // The projected colour follows the season while the custom colour is off.
        const bool farba_sa_meni = d.kluc == "liturgical_season";
        // Setting the season through its row does not touch the colour, but the load derives it
        // again; without this step the comparison of whole structs would fail.
        if (farba_sa_meni) n.text_color = *farba_obdobia(n.liturgical_season);

        const ordered_json o = _zostav_config_dict(n);
        EXPECT_EQ(o.at(std::string(d.kluc)), d.do_json(n)) << d.kluc;
        const Nastavenia nacitane = oprav_config(o, k).hodnoty;
        EXPECT_EQ(nacitane, n) << d.kluc;
        // Compares each other row with the starting point, so a row wired to a neighbour's member
        // is named in the failure. Rows are told apart by address, not by key.
        for (const DefiniciaNastavenia& ina : DEFINICIE_NASTAVENI)
            if (&ina != &d && !(farba_sa_meni && ina.kluc == "text_color")) {
                EXPECT_EQ(ina.hodnota(nacitane), ina.hodnota(povodne)) << d.kluc << " moved " << ina.kluc;
            }
    }
    // Together with the uniqueness check this shows that the table has as many rows as the file
    // has keys.
    EXPECT_EQ(kluce.size(), KLUCE_CONFIGU.size());
    EXPECT_EQ(najdi_definiciu("font_size")->predvolena(k), QVariant(75));
    // A default may depend on the context, so it is asked for with k and not read as a constant.
    EXPECT_EQ(najdi_definiciu("song_folder")->predvolena(k), QVariant(k.default_song_folder));
    // An unknown key gives a null pointer, so a caller with a key from outside has to check before
    // using the result.
    EXPECT_EQ(najdi_definiciu("nie_je"), nullptr);
}
