#pragma once
// The stage view and the remote over the parish network: a small HTTP server (the page from
// the program's resources) and WebSocket push, on the GUI thread's event loop. Off until
// started; touches no file; every client is bounded (connections, idle time, request and
// message size) and nothing but the listed actions is accepted.
#include "remote/pairing.h"
#include "remote/remote_protocol.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QHttpServer;
class QTcpServer;
class QTcpSocket;
class QWebSocket;

namespace tobrin {

class VzdialenyServer : public QObject {
    Q_OBJECT
public:
    static constexpr int MAX_SPOJENI = 16;                  // open TCP connections, pages included
    static constexpr int LIMIT_NECINNEHO_HTTP_MS = 10'000;  // a page load that never finishes
    static constexpr int LIMIT_NEPAROVANEHO_MS = 120'000;   // a page that shows nothing, unpaired
    static constexpr qint64 MAX_HTTP_POZIADAVKA = 16 * 1024;

    // Carries out a paired device's action; a Slovak reason when it is refused, else empty.
    using Vykonavatel = std::function<QString(const SpravaAkcie&)>;

    VzdialenyServer(Parovanie& parovanie, Vykonavatel vykonaj, QObject* parent = nullptr);
    ~VzdialenyServer() override;

    // Listens on every address of this computer; the Slovak reason when it cannot.
    std::optional<QString> spusti(quint16 port);
    void zastav();
    bool bezi() const;
    quint16 port() const { return port_; }

    // Unpaired pages see the stage view (never the remote).
    void nastav_podium_bez_parovania(bool povolene);
    // The new state to every page allowed to see it (unchanged state: nothing is sent).
    void posli_stav(const StavPodia& s);
    // Closes every page (after a new code, all must pair again).
    void odpoj_vsetkych();

    int pocet_spojeni();  // open TCP connections
    int pocet_stranok() const { return static_cast<int>(stranky_.size()); }

signals:
    void stranky_zmenene();  // a page connected, paired or left

private:
    bool prijmi_spojenie(QTcpSocket* socket);
    void nova_stranka();
    void na_spravu(QWebSocket* ws, const QString& text);
    void posli(QWebSocket* ws, const QByteArray& sprava);
    bool vidi_podium(const QWebSocket* ws) const;
    void odmietni(QWebSocket* ws, const QString& dovod, const QString& do_logu);

    Parovanie& parovanie_;
    Vykonavatel vykonaj_;
    QHttpServer* http_ = nullptr;
    QTcpServer* tcp_ = nullptr;
    quint16 port_ = 0;
    bool podium_bez_parovania_ = false;
    StavPodia stav_;
    QList<QPointer<QTcpSocket>> spojenia_;
    QList<QWebSocket*> stranky_;
    QByteArray stranka_, skript_, styl_;
};

}  // namespace tobrin
