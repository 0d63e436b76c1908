#pragma once
// config.json: the 45 remembered settings, their repair on load and their atomic save.
// Pure logic over files and values; the controller copies the values into its state and widgets.
#include "settings/settings_table.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <string>
#include <vector>

namespace tobrin {

// --- Loading -----------------------------------------------------------------------------

struct Oprava {
    std::string kluc;
    QString povodna;  // stored value in literal form
    QString nova;     // value used instead
    bool vynucuje_ulozenie = false;
};

struct VysledokNacitaniaConfigu {
    Nastavenia hodnoty;
    // The repaired object (the 45 keys first, then keys outside the table as found).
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

// Parses the file's content: UTF-8 (a leading byte-order mark dropped), blank text as an empty
// object. Throws when it does not decode or parse; a value other than an object is returned as is.
ordered_json parsuj_config(const QByteArray& obsah);
// Name of a JSON value's kind in log lines ("list" for an array).
QString nazov_typu_json(const ordered_json& v);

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

// The 45-key object in file order. Non-finite or out-of-type values never reach the file.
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
