#pragma once
// config.json: the 42 remembered settings, their repair on load and their atomic save.
// Pure logic over files and values; the controller copies the values into its state and widgets.
#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace tobrin {

using ordered_json = nlohmann::ordered_json;

// --- Season colours and the projected colour -------------------------------------------

struct LiturgickeObdobie {
    const char* nazov;  // UTF-8
    const char* farba;
};
// Season name -> projection text colour, in menu order.
extern const std::array<LiturgickeObdobie, 5> LITURGICKE_OBDOBIA;
inline constexpr const char* VECERADLO_PROJEKCIA_MODRA = "#66B2FF";

// Colour of a season, or nothing for an unknown name (exact match).
std::optional<QString> farba_obdobia(const QString& obdobie);
QStringList nazvy_obdobi();

// The colour actually projected: fixed blue while the Večeradlo filter is active and the
// option is on, otherwise the base colour unchanged.
QString _farba_textu_pre_projekciu(const QString& base_color, bool pouzit_modru_farbu_pri_veceradle,
                                   const QString& aktualny_filter);

// Names accepted for `fade_speed` and `default_filter_obdobie`, in their menu order.
QStringList povolene_fade_speed();
QStringList povolene_filtre();

// --- The 42 keys -------------------------------------------------------------------------

// Key order of the file.
extern const std::array<std::string_view, 42> KLUCE_CONFIGU;

struct Nastavenia {
    QString text_color = QStringLiteral("#80FF00");
    int font_size = 75;
    QString song_folder;
    QString base_dir;
    QString liturgical_season = QStringLiteral("Cezročné");
    QString liturgical_year;
    QString default_filter_obdobie = QStringLiteral("Cezročné C2");
    bool pouzit_vlastnu_farbu = false;
    int bottom_margin = 40;
    double reserved_vertical_ratio = 0.2;
    bool zobrazit_direktorium = false;
    QString direktorium_verzia = QStringLiteral("A");
    bool zobrazovat_live_preview = true;
    bool zobrazovat_specialne_znaky = true;
    bool zobrazovat_znaky_chorov = true;
    bool pouzit_modru_farbu_pri_veceradle = false;
    bool statusbar_tyzden_zaltara = true;
    bool statusbar_skratka_zalmu = true;
    bool statusbar_jks_piesne = true;
    bool diagnostika_povolena = true;
    QString fade_speed = QStringLiteral("mierne rýchle");
    int pomocnik_font_size = 14;
    int pomocnik_x = -1, pomocnik_y = -1, pomocnik_width = -1, pomocnik_height = -1;
    int pomocnik_last_tab = 1;
    int main_window_x = -1, main_window_y = -1, main_window_width = -1, main_window_height = -1;
    int settings_window_width = -1, settings_window_height = -1;
    int direktorium_window_width = -1, direktorium_window_height = -1;
    int slavnosti_window_width = -1, slavnosti_window_height = -1;
    int about_window_width = -1, about_window_height = -1;
    int about_last_tab = 1;
    int about_font_size = 12;
    int preferred_monitor_index = 0;

    bool operator==(const Nastavenia&) const = default;
};

// What the defaults of the installation-dependent keys are, and today's cycle letter.
struct KontextConfigu {
    QString base_dir;             // BASE_DIR
    QString default_song_folder;  // DEFAULT_SONG_FOLDER
    QString liturgical_year;      // "A"/"B"/"C" for today; empty keeps the stored letter
};

// DEFAULT_CONFIG as values and as the 42-key object (key order of the file).
Nastavenia predvolene_nastavenia(const KontextConfigu& k);
ordered_json DEFAULT_CONFIG(const KontextConfigu& k);

// --- Loading -----------------------------------------------------------------------------

struct Oprava {
    std::string kluc;
    QString povodna;  // stored value in literal form
    QString nova;     // value used instead
    bool vynucuje_ulozenie = false;
};

struct VysledokNacitaniaConfigu {
    Nastavenia hodnoty;
    // The repaired object (the 42 keys first, then keys outside the table as found).
    ordered_json config = ordered_json::object();
    bool subor_existoval = false;
    // The file could not be read or parsed, or held no object; description of why.
    std::optional<QString> chyba_suboru;
    // Where the unusable content was copied before the rewrite (empty when no copy was made).
    QString zaloha_poskodeneho;
    QStringList chybajuce_kluce;
    std::vector<Oprava> opravy;
    // The file must be rewritten at once (missing file or keys, named repairs).
    bool treba_ulozit = false;
    // Set when the song folder had to fall back to a temporary folder.
    std::optional<QString> song_folder_fallback_info;
};

// Reads, parses and repairs `cesta`. Never throws; every failure ends in valid values.
// A file that exists but cannot be used is copied to "<cesta>.poskodeny" first.
VysledokNacitaniaConfigu nacitaj_config(const QString& cesta, const KontextConfigu& k);
// The same rules over content already read (`existoval` false: as if no file).
VysledokNacitaniaConfigu nacitaj_config_z_obsahu(const QByteArray& obsah, bool existoval, const KontextConfigu& k);
// The repair rules over a parsed object.
VysledokNacitaniaConfigu oprav_config(const ordered_json& zo_suboru, const KontextConfigu& k);

// Title fading: the optional hand-added key `default_use_fade`; on unless it reads "true" otherwise.
bool default_use_fade(const ordered_json& config);

// --- Saving ------------------------------------------------------------------------------

// The 42-key object in file order. Non-finite or out-of-type values never reach the file.
ordered_json _zostav_config_dict(const Nastavenia& n);
// File text: 4-space indentation, ": ", non-ASCII as is, no newline after the brace.
// Invalid UTF-8 inside a value is replaced, never written raw.
QByteArray serializuj_config(const ordered_json& config);

enum class StavZapisu { Ulozene, PristupZamietnuty, Chyba };

struct VysledokZapisu {
    StavZapisu stav = StavZapisu::Chyba;
    QByteArray obsah;  // the serialised file, for the save-as fallback
    QString chyba;
};

// Atomic write of `config` to `cesta` (folder created when missing). Never throws;
// failures are logged and reported so that the caller can offer the save-as fallback.
VysledokZapisu _zapis_config_na_disk(const QString& cesta, const ordered_json& config);

// Texts of the fallback dialogs shown by the controller.
inline constexpr const char* TITULOK_PRISTUP_ZAMIETNUTY = "Tobrin: Prístup zamietnutý";
inline constexpr const char* OTAZKA_PRISTUP_ZAMIETNUTY =
    "Aplikácia nemá práva na zápis do konfiguračného priečinka.\nChcete nastavenia uložiť do iného súboru?";
inline constexpr const char* TITULOK_ULOZIT_AKO = "Uložiť nastavenia ako";
inline constexpr const char* FILTER_ULOZIT_AKO = "JSON súbory (*.json);;Všetky súbory (*)";
inline constexpr const char* NAVRHOVANY_NAZOV = "config.json";

// Writes the already serialised file to the path chosen in the save-as dialog.
// Returns false (and logs) on failure. config.json and the in-memory object stay as they were.
bool uloz_alternativne(const QString& cesta, const QByteArray& obsah);

// The object as a Qt map (the controller's `config` field).
QVariantMap config_ako_variant_map(const ordered_json& config);

}  // namespace tobrin
