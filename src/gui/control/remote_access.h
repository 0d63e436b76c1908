#pragma once
// The stage/remote server as the program runs it: started, stopped and restarted from the
// settings, fed every change of the projection, its pairing shown in the settings window.
// Nothing of it exists while the setting is off.
#include "app/display_value.h"
#include "remote/pairing.h"
#include "remote/remote_server.h"
#include "settings/settings_window_logic.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tobrin {

struct AppState;

class RemoteAccess {
public:
    struct Zavislosti {
        std::function<StavPodia()> stav;                        // what the projection shows
        std::function<VysledokAkcie(const SpravaAkcie&)> vykonaj;  // a paired device's action
        std::function<void()> pri_zmene;                        // redraw the settings section
    };
    RemoteAccess(AppState& s, Zavislosti z);
    ~RemoteAccess();

    // Brings the server in line with the settings; the Slovak reason when it cannot listen.
    std::optional<QString> obnov();
    // The projection changed: every page that may see it gets the new state, worked out from
    // the state or, after a stanza change, from the value the projector got.
    void po_zmene_projekcie();
    void po_zmene_projekcie(const Zobrazenie& z);
    // A new code and QR token; every device must pair again.
    void odpojit_vsetky();
    PanelVzdialeneho panel() const;

    VzdialenyServer* server() const { return server_.get(); }
    Parovanie* parovanie() const { return parovanie_.get(); }

private:
    AppState& s_;
    Zavislosti z_;
    std::unique_ptr<Parovanie> parovanie_;
    std::unique_ptr<VzdialenyServer> server_;
    std::optional<QString> chyba_;
};

// This computer's addresses in the local network (IPv4, loopback last), for the phone to open.
QString adresa_v_sieti();

}  // namespace tobrin
