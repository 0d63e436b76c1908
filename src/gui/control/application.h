#pragma once
// The application put together: owns the state, the download pool and the windows, builds
// the controllers over the state (lowest first) and wires the window side to them.
#include "app/app_state.h"
#include "app/dialogs.h"
#include "download/download_runner.h"
#include "foundation/delayed_call.h"
#include "foundation/worker_pool.h"
#include "gui/projection/projection_window.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace tobrin {

class ControlWindow;
class ControlViewWidgets;
struct Cesty;
class ControlWindowBuilder;
class SongFilesController;
class StanzaController;
class ProjectionControl;
class Shortcuts;
class KeyActions;
class ShortcutWindows;
class SettingsController;
class LivePreview;
class SettingsWindowController;
class HelperTools;
class DownloadDialogs;
class RemoteAccess;

inline constexpr int STARTUP_FOCUS_DELAY_MS = 300;
inline constexpr int STARTUP_PREVIEW_DELAY_MS = 600;
inline constexpr int STARTUP_SAVE_DELAY_MS = 800;
// A window that closes hands the keyboard back to the song number this much later, once the
// window manager has activated the control window again.
inline constexpr int FOKUS_PO_ZATVORENI_MS = 100;

// The windows the controller owns or keeps track of.
struct OknaAplikacie {
    QPointer<QWidget> master;  // the control window
    QPointer<ProjectionWindow> projection_window;  // a child of the control window
    QPointer<QWidget> direktorium_window, slavnosti_window;
    QPointer<QWidget> priprava_window;  // "Príprava omše", not modal
};

class Application : public QObject {
    Q_OBJECT
public:
    // `dialogy`: the operator's dialogs (tests pass their own); empty: message boxes.
    // `hodiny`: the clock of every delayed call (tests move theirs by hand); empty: the event loop's.
    // `projekcia_hned` false: a projection window on another monitor than the control window is
    // placed but shown only by zobrazit_projekcne_okno(), once the control window has its first frame.
    Application(ControlWindow* master, const Cesty& cesty, Dialogy dialogy = {}, VyrobaOdkladov hodiny = {},
                bool projekcia_hned = true);
    ~Application() override;
    void zobrazit_projekcne_okno();

    AppState& state() { return s_; }
    // One lock per download family, taken without waiting so a second start is refused.
    ZamkyStahovania& zamky_stahovania() { return zamky_stahovania_; }
    // Start-up steps still pending (focus, preview, first save).
    std::vector<std::unique_ptr<DelayedCall>>& startovacie_odklady() { return _startup_after_ids; }
    DelayedCall& odklad_geometrie_nastaveni() { return _settings_geom_after_id; }
    // The keyboard back to the song number after a viewer or "Príprava omše" closed.
    DelayedCall& odklad_fokusu_po_zatvoreni() { return _odklad_fokusu_po_zatvoreni; }
    OknaAplikacie& okna() { return okna_; }
    // The control window's view, owned by ControlWindowBuilder.
    ControlViewWidgets& view();
    const Cesty& cesty() const { return cesty_; }
    const Dialogy& dialogy() const { return dialogy_; }
    const VyrobaOdkladov& hodiny() const { return hodiny_; }

    // The operation groups working on the one state.
    ControlWindowBuilder& okno_ovladania() { return *okno_ovladania_; }
    SongFilesController& piesne() { return *piesne_; }
    StanzaController& strofy() { return *strofy_; }
    ProjectionControl& projekcia() { return *projekcia_; }
    Shortcuts& skratky() { return *skratky_; }
    KeyActions& akcie() { return *akcie_; }
    SettingsController& nastavenia() { return *nastavenia_; }
    LivePreview& nahlad() { return *nahlad_; }
    SettingsWindowController& nastavenia_okno() { return *nastavenia_okno_; }
    HelperTools& nastroje() { return *nastroje_; }
    DownloadDialogs& stahovanie() { return *stahovanie_; }
    RemoteAccess& vzdialeny() { return *vzdialeny_; }

    // Stops the pool without waiting (the destructor joins it); queued jobs are dropped. Never throws.
    void _shutdown_executor();

    // Settings (config.json).
    void ulozit_nastavenia(bool obnovit_label = true);
    void _naplanuj_debounced_zapis(DelayedCall& after_id, std::function<void()> zapis_funkcia, const QString& kontext,
                                   int oneskorenie_ms = 500, bool okamzite = false);
    void aktualizovat_vzhlad();

    // Songs, projection, main window, keys, live preview.
    void update_live_preview(const QString& text);
    void zamerat_manual_entry();
    // The control window active again (also without a window manager) and the song-number
    // field focused: after a pick in another window or when a dialog closes.
    void vratit_sa_do_ovladacieho_okna();
    // Cancels the start-up actions (the exit confirmation does this first).
    void zrusit_startovacie_akcie();

    // The directory and feast viewers (one of each kind at a time).
    void open_direktorium();
    void open_slavnosti();
    void open_pripravu_omse();

    // The toolbar's menu entries (ControlWindowBuilder::vytvor_toolbar connects each to one of these).
    void zobrazit_nastavenia();
    // Downloads of "Liturgické nástroje".
    void open_citanie();
    void open_vespery();
    void open_zbierku(const QString& kluc);  // a refrain collection of ZBIERKY_REFRENOV
    void otvorit_pomocnika();
    void zobraz_rychly_sprievodca();
    void zobrazit_o_aplikacii();

private:
    void _uloz_geometriu_hlavneho_okna();
    void naplanuj_startovacie_akcie();
    void vytvor_stahovanie();
    void spustit_vzdialeny_pristup();

    AppState s_;
    ZamkyStahovania zamky_stahovania_;
    std::unique_ptr<WorkerPool> _download_executor;
    std::vector<std::unique_ptr<DelayedCall>> _startup_after_ids;
    DelayedCall _main_geom_after_id, _settings_geom_after_id, _odklad_fokusu_po_zatvoreni;
    OknaAplikacie okna_;
    const Cesty& cesty_;
    Dialogy dialogy_;
    VyrobaOdkladov hodiny_;
    std::unique_ptr<ControlWindowBuilder> okno_ovladania_;
    std::unique_ptr<SongFilesController> piesne_;
    std::unique_ptr<StanzaController> strofy_;
    std::unique_ptr<ProjectionControl> projekcia_;
    std::unique_ptr<ShortcutWindows> okna_akcii_;
    std::unique_ptr<KeyActions> akcie_;
    std::unique_ptr<Shortcuts> skratky_;
    std::unique_ptr<SettingsController> nastavenia_;
    std::unique_ptr<LivePreview> nahlad_;
    std::unique_ptr<SettingsWindowController> nastavenia_okno_;
    std::unique_ptr<HelperTools> nastroje_;
    std::unique_ptr<DownloadDialogs> stahovanie_;
    std::unique_ptr<RemoteAccess> vzdialeny_;
};

}  // namespace tobrin
