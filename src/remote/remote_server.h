#pragma once
// The stage view and the remote over the parish network: a small HTTP server (the page from
// the program's resources) and WebSocket push. Off until started; touches no file. It runs on
// a thread of its own, so no traffic from the network delays the operator's keys: the GUI
// thread only hands it the state and carries out a paired device's actions. Every client is
// bounded: connections (per address too), idle time, request and message size, a budget of
// frames and bytes, unsent data, invalid messages; nothing but the listed actions is accepted.
#include "remote/connection_guard.h"
#include "remote/pairing.h"
#include "remote/remote_protocol.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace tobrin {

class VzdialenyServer : public QObject {
    Q_OBJECT
public:
    static constexpr int MAX_SPOJENI = 16;                  // open TCP connections, pages included
    static constexpr int MAX_NEPAROVANYCH_Z_ADRESY = 6;     // a phone loading the page needs ~4
    static constexpr int LIMIT_NECINNEHO_HTTP_MS = 10'000;  // a page load that never finishes
    static constexpr int LIMIT_NEPAROVANEHO_MS = 120'000;   // a page that shows nothing, unpaired
    static constexpr qint64 MAX_HTTP_POZIADAVKA = 16 * 1024;
    static constexpr qint64 MAX_NEODOSLANYCH = 256 * 1024;  // a page that does not read is closed
    static constexpr int MAX_CHYBNYCH_SPRAV = 5;            // then the connection is closed
    static constexpr int MAX_AKCII_NARAZ = 4;               // a device's actions not yet done
    static constexpr qint64 TREST_MS = 10'000;              // an address closed for abuse is refused
    // More refusals than this in one pause's time: new connections wait in the system's queue
    // for a pause, so a reconnecting flood costs this program next to nothing.
    static constexpr int MAX_ODMIETNUTI = 20;
    static constexpr int PAUZA_PRIJIMANIA_MS = 250;

    // Budgets of one connection (see Vedro).
    static constexpr Rozpocet RAMCE_NEPAROVANE{20, 2};  // frames, pings included
    static constexpr Rozpocet RAMCE_SPAROVANE{60, 20};
    static constexpr Rozpocet BAJTY_NEPAROVANE{16 * 1024, 4 * 1024};
    static constexpr Rozpocet BAJTY_SPAROVANE{128 * 1024, 32 * 1024};

    // Carries out a paired device's action on the GUI thread: a Slovak reason when it is
    // refused, else what the page may tell about it.
    using Vykonavatel = std::function<VysledokAkcie(const SpravaAkcie&)>;

    VzdialenyServer(Parovanie& parovanie, Vykonavatel vykonaj, QObject* parent = nullptr);
    ~VzdialenyServer() override;

    // Listens on every address of this computer; the Slovak reason when it cannot.
    std::optional<QString> spusti(quint16 port);
    void zastav();
    bool bezi() const { return port_ != 0; }
    quint16 port() const { return port_; }

    // Unpaired pages see the stage view (never the remote).
    void nastav_podium_bez_parovania(bool povolene);
    // The new state to every page allowed to see it (unchanged state: nothing is sent).
    void posli_stav(const StavPodia& s);
    // Closes every page (after a new code, all must pair again).
    void odpoj_vsetkych();

    int pocet_spojeni();  // open TCP connections (asks the server's thread)
    int pocet_stranok() const { return stranok_->load(); }

signals:
    void stranky_zmenene();  // a page connected, paired or left

private:
    class Jadro;  // the server's own thread
    Vykonavatel vykonaj_;
    QThread vlakno_;
    Jadro* jadro_ = nullptr;
    std::shared_ptr<std::atomic<int>> stranok_;
    quint16 port_ = 0;
    bool podium_bez_parovania_ = false;
    StavPodia stav_;
};

}  // namespace tobrin
