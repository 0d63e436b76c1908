#pragma once
// Where Tobrin keeps its files. Computed once, before anything else runs.
#include <QString>
#include <optional>
#include <utility>

namespace tobrin {

struct Cesty {
    bool IS_FROZEN = false;  // installed build (false: run from the build tree)
    QString BASE_DIR;
    QString INTERNAL_DIR;
    QString CONFIG_DIR;
    QString CONFIG_FILE_PATH;
    QString LOG_PATH;
    QString LOCAL_SONG_FOLDER;
    QString SYSTEM_SONG_FOLDER;
    QString DEFAULT_SONG_FOLDER;
    QString ICONS_DIR;
    QString APP_ICON;
    QString ICON_PNG;
    std::optional<QString> CONFIG_DIR_FALLBACK_INFO;
    std::optional<QString> SONG_FOLDER_FALLBACK_INFO;
};

// Inputs of the folder computation, so that tests can feed their own.
struct CestyVstup {
    QString exe_dir;          // folder holding the executable
    QString source_dir;       // repository root (development run)
    QString build_dir;        // build folder the binary was built into
    QString home;             // user's home folder
    QString localappdata;     // LOCALAPPDATA (Windows only; may be empty)
    QString resources_rel;    // installed resources relative to exe_dir ("../share/tobrin"); may be empty
    bool windows = false;
};

// Creates `cesta` (with parents); on failure falls back to <tmp>/<fallback_meno>,
// then to a fresh unique folder in tmp. Second value: description of the fallback taken.
// Throws std::runtime_error only when even the last fallback fails.
std::pair<QString, std::optional<QString>> _vytvor_adresar_s_fallbackom(
    const QString& cesta, const QString& popis, const QString& fallback_meno);

Cesty vypocitaj_cesty(const CestyVstup& vstup);

// Copies the ".txt" files of `zdroj` (with subfolders) into `ciel`, none over an existing file;
// the number copied.
int skopiruj_ukazkove_piesne(const QString& zdroj, const QString& ciel);

// Inputs of this process (executable folder, HOME, LOCALAPPDATA).
CestyVstup vstup_procesu();

// The process-wide folders, computed on first call.
const Cesty& cesty();
// Lets the song-folder fallback of the configuration load update the banner info.
void nastav_song_folder_fallback_info(const std::optional<QString>& info);

}  // namespace tobrin
