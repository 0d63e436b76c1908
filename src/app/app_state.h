#pragma once
// The one shared state record of the controller: every operation group reads and writes it.
#include "foundation/delayed_call.h"
#include "foundation/worker_pool.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace tobrin {

class ProjectionWindow;
class OptionMenu;
class ProjekcnyIndikator;

struct AppState {
    // Run state.
    bool _loading_settings = true;
    bool _closing = false;
    bool initializing = true;
    bool is_text_visible = false;
    bool _suppress_vymazat = false;
    bool _live_preview_updating = false;
    bool _direktorium_open = false;
    bool _slavnosti_open = false;

    // One lock per download family; taken with try_lock so a second start is refused.
    std::mutex _citania_lock;
    std::mutex _vespery_lock;
    std::mutex _refreny_lock;
    std::mutex _cezrocne_tyzdenne_lock;
    std::mutex _liturgicke_tyzdne_lock;
    std::unique_ptr<WorkerPool> _download_executor;

    // Windows.
    QPointer<QWidget> master;
    QPointer<QWidget> projection_window_root;
    ProjectionWindow* projection_window = nullptr;
    QPointer<QWidget> pomocnik_okno, settings_window, about_window, direktorium_window, slavnosti_window,
        wizard_window;

    // Pending delayed calls, one per purpose.
    std::vector<std::unique_ptr<DelayedCall>> _startup_after_ids;
    DelayedCall _main_geom_after_id, _pomocnik_geom_after_id, _settings_geom_after_id, _about_geom_after_id,
        _direktorium_geom_after_id, _slavnosti_geom_after_id;
    DelayedCall _live_preview_after_id;
    DelayedCall _auto_nacitanie_after_id;

    // Settings mirrors (config.json overwrites them at load).
    int font_size = 75;
    QString font_family = QStringLiteral("Arial");
    QString fade_speed = QStringLiteral("mierne rýchle");
    int bottom_margin = 40;
    double reserved_vertical_ratio = 0.2;
    QString text_color = QStringLiteral("#ffffff");
    QString default_filter = QStringLiteral("Cezročné C2");
    QString obdobie;
    bool pouzit_vlastnu_farbu = false;
    QString liturgical_year;
    QString aktualna_liturgicka_cast;
    bool zobrazit_direktorium = false;
    bool zobrazovat_live_preview = true;
    bool zobrazovat_specialne_znaky = true;
    bool zobrazovat_znaky_chorov = true;
    bool pouzit_modru_farbu_pri_veceradle = false;
    bool statusbar_tyzden_zaltara = true;
    bool statusbar_skratka_zalmu = true;
    bool statusbar_jks_piesne = true;  // kept and written back; nothing reads it
    bool diagnostika_povolena = true;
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
    QString direktorium_verzia = QStringLiteral("A");
    QString song_folder_path;
    QVariant default_use_fade = true;
    QVariantMap config;
    QString liturgical_season;
    QString default_filter_obdobie;
    int preferred_monitor_index = 0;

    // Current song.
    QString aktualne_cislo_piesne = QStringLiteral("000");
    QString nazov_piesne;
    std::optional<QString> aktualny_subor_cesta;
    QStringList aktualne_strofy;
    int aktualny_index_strofa = 0;
    std::optional<QString> posledny_nazov_v_labeli;
    std::optional<QString> _aktualna_vigilia, _aktualna_vynechane;
    std::vector<std::pair<QString, QString>> zoznam_piesni_data;

    // Widgets of the main window (null until it is built).
    QPointer<QTextEdit> strofa_label;
    QPointer<QLabel> nazov_label;
    QPointer<QTextEdit> obsah_suboru_text;
    QPointer<QLabel> popis_label;
    QPointer<QLabel> direktorium_label;
    QPointer<QLineEdit> manual_entry;
    QPointer<QLabel> manual_entry_hint;
    QPointer<QComboBox> song_combobox;
    QPointer<QFrame> status_bar_frame;
    QPointer<QLabel> status_bar_zaltar_label;
    QPointer<QLabel> live_preview_label;
    QPointer<QFrame> preview_container;
    QPointer<OptionMenu> filter_menu;
    QPointer<OptionMenu> subor_menu;
    QPointer<ProjekcnyIndikator> indikator_ziarovka;
    QString filter_var;                   // filter menu's value
    QString subor_var = QStringLiteral("—");  // file menu's value
    QStringList cele_hodnoty_comboboxu;   // song list with its header
    QStringList subory_zoznam;            // stems found by the folder check
    QString obsah_suboru_povodny;         // the file text as read (highlight searches it)
};

}  // namespace tobrin
