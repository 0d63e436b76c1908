#pragma once
// The one shared state record of the controllers: each reads the fields it needs and writes its
// own. Plain data only: the widgets sit behind ControlView, the windows, timers, pool and locks
// belong to Application and the controllers that own them.
#include "settings/settings_table.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tobrin {

struct AppState {
    // Run state.
    bool _loading_settings = true;
    bool _closing = false;
    bool initializing = true;
    bool is_text_visible = false;
    bool _direktorium_open = false;
    bool _slavnosti_open = false;

    // The settings as loaded, repaired and changed since; config.json is written from them.
    Nastavenia nastavenia;
    // Title fading: the hand-added key default_use_fade, read once at start.
    bool default_use_fade = true;

    // Current song.
    QString aktualne_cislo_piesne = QStringLiteral("000");
    QString nazov_piesne;
    std::optional<QString> aktualny_subor_cesta;
    QStringList aktualne_strofy;
    int aktualny_index_strofa = 0;
    std::optional<QString> _aktualna_vigilia, _aktualna_vynechane;
    std::vector<std::pair<QString, QString>> zoznam_piesni_data;

    QString text_pola;                    // the song-number field as typed
    QString filter_var;                   // filter menu's value
    QString subor_var = QStringLiteral("—");  // file menu's value
    QStringList cele_hodnoty_comboboxu;   // song list with its header
    QString obsah_suboru_povodny;         // the file text as read (highlight searches it)
};

}  // namespace tobrin
