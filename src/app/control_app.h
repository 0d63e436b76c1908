#pragma once
// The controller: owns the shared state, the control window and the download pool.
// Its operation groups (settings, songs, stanzas, projection, keys, main window,
// downloads, helper tools) work on the one AppState.
#include "app/app_state.h"

#include <QObject>
#include <functional>

namespace tobrin {

class ControlWindow;
struct Cesty;

inline constexpr int _STARTUP_FOCUS_DELAY_MS = 300;
inline constexpr int _STARTUP_PREVIEW_DELAY_MS = 600;
inline constexpr int _STARTUP_SAVE_DELAY_MS = 800;

class ControlApp : public QObject {
    Q_OBJECT
public:
    ControlApp(ControlWindow* master, const Cesty& cesty);
    ~ControlApp() override;

    AppState& state() { return s_; }
    const Cesty& cesty() const { return cesty_; }

    // Stops the pool without waiting; queued jobs are dropped. Never throws.
    void _shutdown_executor();
    // Close operation of a secondary window: reports its size, then destroys it.
    static std::function<void()> _vytvor_on_close_handler(QWidget* top, std::function<void(int, int)> on_close_callback);

    // Settings (config.json).
    void nacitat_nastavenia();
    void ulozit_nastavenia(bool obnovit_label = true);
    void _naplanuj_debounced_zapis(DelayedCall& after_id, std::function<void()> zapis_funkcia, const QString& kontext,
                                   int oneskorenie_ms = 500, bool okamzite = false);
    void aktualizovat_vzhlad();

    // Songs, projection, main window, keys, live preview.
    void vytvorit_projekcne_okno();
    void nacitaj_piesne_do_zoznamu_z_priecinka();
    void vytvorit_gui();
    void nastavit_globalne_skratky();
    void update_live_preview(const QString& text);
    void zamerat_manual_entry();
    void vycistit_stare_logy(int dni = 14, int minimalny_pocet = 2);
    // Cancels the start-up actions (the exit confirmation does this first).
    void zrusit_startovacie_akcie();

private:
    void _uloz_geometriu_hlavneho_okna();
    void naplanuj_startovacie_akcie();

    AppState s_;
    const Cesty& cesty_;
};

// Registers a process-exit hook that shuts `app`'s pool down.
void zaregistruj_shutdown_pri_ukonceni(ControlApp* app);

}  // namespace tobrin
