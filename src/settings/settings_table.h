#pragma once
// The 45 remembered settings: their table, defaults and the season colours. Only the
// JSON library's declarations come with it, so the many files that hold settings do not
// compile the whole library; reading and writing config.json is config_file.h.
#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <optional>
#include <string_view>
#include <variant>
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

// What the defaults of the installation-dependent keys are, and today's cycle letter.
struct KontextConfigu {
    QString base_dir;             // BASE_DIR
    QString default_song_folder;  // DEFAULT_SONG_FOLDER
    QString liturgical_year;      // "A"/"B"/"C" for today; empty keeps the stored letter
};

// --- The 45 settings ---------------------------------------------------------------------

// What a stored value must be on load, and what takes its place when it is not.
enum class PravidloNacitania {
    CeleVRozsahu,      // whole number from min to max, else the default (silent)
    CeleOrezane,       // whole number clamped to min..max (silent)
    CeleAsponNula,     // whole number, negative becomes 0 (silent)
    CeleAkoJe,         // whole number as stored (silent)
    PomerVRozsahu,     // number or numeric text from 0.1 to 0.4, else the default (silent)
    PriecinokPiesni,   // an existing folder, else piesne beside the program, else the default folder
    JedenZoZoznamu,    // exactly one of `povolene`, else the default (logged, forces a save)
    VerziaDirektoria,  // "A" or "B" after trimming and upper-casing, else "A" (logged, forces a save)
    Pravdivost,        // truth value
    FarbaTextu,        // the season's colour unless a valid custom colour is on
    ZInstalacie,       // not read: always the installation's value
    LiturgickyRok,     // today's cycle letter; the stored text only when none was computed
};

// The one list of settings, in file order: type, key (the member of the same name), default
// (song_folder and base_dir take theirs from the installation), load rule, bounds, allowed texts.
// Adding a setting is adding a row here.
#define TOBRIN_NASTAVENIA(X)                                                                        \
    X(QString, text_color, QStringLiteral("#80FF00"), FarbaTextu, 0, 0, nullptr)                     \
    X(int, font_size, 75, CeleVRozsahu, 20, 200, nullptr)                                            \
    X(QString, song_folder, QString(), PriecinokPiesni, 0, 0, nullptr)                               \
    X(QString, base_dir, QString(), ZInstalacie, 0, 0, nullptr)                                      \
    X(QString, liturgical_season, QStringLiteral("Cezročné"), JedenZoZoznamu, 0, 0, nazvy_obdobi)    \
    X(QString, liturgical_year, QString(), LiturgickyRok, 0, 0, nullptr)                               \
    X(QString, default_filter_obdobie, QStringLiteral("Cezročné C2"), JedenZoZoznamu, 0, 0,          \
      povolene_filtre)                                                                               \
    X(bool, pouzit_vlastnu_farbu, false, Pravdivost, 0, 0, nullptr)                                  \
    X(int, bottom_margin, 40, CeleVRozsahu, 0, 400, nullptr)                                         \
    X(double, reserved_vertical_ratio, 0.2, PomerVRozsahu, 0, 0, nullptr)                            \
    X(bool, zobrazit_direktorium, false, Pravdivost, 0, 0, nullptr)                                  \
    X(QString, direktorium_verzia, QStringLiteral("A"), VerziaDirektoria, 0, 0, nullptr)             \
    X(bool, zobrazovat_live_preview, true, Pravdivost, 0, 0, nullptr)                                \
    X(bool, zobrazovat_specialne_znaky, true, Pravdivost, 0, 0, nullptr)                             \
    X(bool, zobrazovat_znaky_chorov, true, Pravdivost, 0, 0, nullptr)                                \
    X(bool, pouzit_modru_farbu_pri_veceradle, false, Pravdivost, 0, 0, nullptr)                      \
    X(bool, statusbar_tyzden_zaltara, true, Pravdivost, 0, 0, nullptr)                               \
    X(bool, statusbar_skratka_zalmu, true, Pravdivost, 0, 0, nullptr)                                \
    X(bool, statusbar_jks_piesne, true, Pravdivost, 0, 0, nullptr)                                   \
    X(bool, diagnostika_povolena, true, Pravdivost, 0, 0, nullptr)                                   \
    X(QString, fade_speed, QStringLiteral("mierne rýchle"), JedenZoZoznamu, 0, 0, povolene_fade_speed) \
    X(int, pomocnik_font_size, 14, CeleVRozsahu, 8, 40, nullptr)                                     \
    X(int, pomocnik_x, -1, CeleAkoJe, 0, 0, nullptr)                                                 \
    X(int, pomocnik_y, -1, CeleAkoJe, 0, 0, nullptr)                                                 \
    X(int, pomocnik_width, -1, CeleAkoJe, 0, 0, nullptr)                                             \
    X(int, pomocnik_height, -1, CeleAkoJe, 0, 0, nullptr)                                            \
    X(int, pomocnik_last_tab, 1, CeleOrezane, 0, 6, nullptr)                                         \
    X(int, main_window_x, -1, CeleAkoJe, 0, 0, nullptr)                                              \
    X(int, main_window_y, -1, CeleAkoJe, 0, 0, nullptr)                                              \
    X(int, main_window_width, -1, CeleAkoJe, 0, 0, nullptr)                                          \
    X(int, main_window_height, -1, CeleAkoJe, 0, 0, nullptr)                                         \
    X(int, settings_window_width, -1, CeleAkoJe, 0, 0, nullptr)                                      \
    X(int, settings_window_height, -1, CeleAkoJe, 0, 0, nullptr)                                     \
    X(int, direktorium_window_width, -1, CeleAkoJe, 0, 0, nullptr)                                   \
    X(int, direktorium_window_height, -1, CeleAkoJe, 0, 0, nullptr)                                  \
    X(int, slavnosti_window_width, -1, CeleAkoJe, 0, 0, nullptr)                                     \
    X(int, slavnosti_window_height, -1, CeleAkoJe, 0, 0, nullptr)                                    \
    X(int, about_window_width, -1, CeleAkoJe, 0, 0, nullptr)                                         \
    X(int, about_window_height, -1, CeleAkoJe, 0, 0, nullptr)                                        \
    X(int, about_last_tab, 1, CeleOrezane, 1, 6, nullptr)                                            \
    X(int, about_font_size, 12, CeleVRozsahu, 8, 40, nullptr)                                        \
    X(int, preferred_monitor_index, 0, CeleAsponNula, 0, 0, nullptr)                                 \
    X(bool, vzdialeny_pristup, false, Pravdivost, 0, 0, nullptr)                                     \
    X(int, vzdialeny_port, 8765, CeleVRozsahu, 1024, 65535, nullptr)                                 \
    X(bool, podium_bez_parovania, false, Pravdivost, 0, 0, nullptr)

struct Nastavenia {
#define TOBRIN_CLEN_NASTAVENI(typ, kluc, predvolena, pravidlo, min, max, povolene) typ kluc = predvolena;
    TOBRIN_NASTAVENIA(TOBRIN_CLEN_NASTAVENI)
#undef TOBRIN_CLEN_NASTAVENI

    bool operator==(const Nastavenia&) const = default;
};

// One row of the table: enough to read, write, repair and show a setting without naming it.
struct DefiniciaNastavenia {
    using Pole = std::variant<QString Nastavenia::*, int Nastavenia::*, double Nastavenia::*, bool Nastavenia::*>;

    std::string_view kluc;
    Pole pole;
    PravidloNacitania pravidlo;
    int min = 0, max = 0;           // bounds of the whole-number rules
    QStringList (*povolene)() = nullptr;  // allowed texts of JedenZoZoznamu

    // The value in `n` (QString, int, double or bool).
    QVariant hodnota(const Nastavenia& n) const;
    // Stores `v` converted to the setting's type; false (and `n` unchanged) when it does not convert.
    bool nastav(Nastavenia& n, const QVariant& v) const;
    // The default value for this installation.
    QVariant predvolena(const KontextConfigu& k) const;
    // The value as the file holds it.
    ordered_json do_json(const Nastavenia& n) const;
};

inline constexpr std::size_t POCET_NASTAVENI = 45;
extern const std::array<DefiniciaNastavenia, POCET_NASTAVENI> DEFINICIE_NASTAVENI;
// The row of a key, or null.
const DefiniciaNastavenia* najdi_definiciu(std::string_view kluc);

// Key order of the file.
extern const std::array<std::string_view, POCET_NASTAVENI> KLUCE_CONFIGU;

// Whole number as a stored value is read: a JSON number (fraction cut toward zero, booleans as
// 1/0) or a text holding an optionally signed decimal integer; nothing when it is neither.
std::optional<int> cele_cislo(const ordered_json& v);
// The same rule applied to one whole-number setting, its range rule included; the default when unreadable.
int cele_cislo_nastavenia(const DefiniciaNastavenia& d, const ordered_json& v);

// DEFAULT_CONFIG as values and as the 45-key object (key order of the file).
Nastavenia predvolene_nastavenia(const KontextConfigu& k);
ordered_json DEFAULT_CONFIG(const KontextConfigu& k);

}  // namespace tobrin
