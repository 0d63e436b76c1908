/*
 * Serves the stage page and its WebSocket from one port and turns messages from phones into
 * actions for the program. A new socket is judged by address and number, recorded as a Klient, and
 * its request head is peeked before QHttpServer or QWebSocketServer gets it. Once it is a page's
 * WebSocket, its bytes and frames are counted ahead of Qt's own reader and its messages go through
 * rozober_spravu. Jadro does this on the thread vlakno_; VzdialenyServer stays on its owner's
 * thread and reaches Jadro through posted calls, blocking where a result or completion is needed.
 * Actions travel the other way and come back through po_akcii. The outer object keeps the stage
 * state and the open-stage setting, and hands both over after each successful start.
 */
#include "remote/remote_server.h"

#include "remote/connection_guard.h"

#include "foundation/guarded.h"
#include "foundation/log.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <unordered_map>

namespace tobrin {

namespace {

// A resource that cannot be opened gives an empty array, the same as an empty file.
QByteArray zdroj(const char* cesta) {
    QFile f(QString::fromLatin1(cesta));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The 400 answer for /ws is built without this function and so lacks these headers.
QHttpServerResponse odpoved(const QByteArray& typ, const QByteArray& obsah) {
    QHttpServerResponse r(typ, obsah);
    // Only the program's own page, script and socket; nothing kept, nothing framed.
    r.setHeader("Content-Security-Policy",
                "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
                "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
    // The browser keeps to the declared type, so the routes must give the script and the
    // stylesheet their right types.
    r.setHeader("X-Content-Type-Options", "nosniff");
    r.setHeader("Referrer-Policy", "no-referrer");
    // A reload fetches the page this program carries, not a copy the phone kept.
    r.setHeader("Cache-Control", "no-store");
    // Goes with the one request per connection: over_hlavu ends the socket once the answer is
    // written.
    r.setHeader("Connection", "close");
    return r;
}

// Listening on Any can show an IPv4 peer in its IPv6-mapped form, ::ffff: and the address. Both
// forms become the same plain IPv4 text here, so the limits and penalties keyed by this text count
// one device once. Other IPv6 addresses keep their own text.
QString adresa(const QHostAddress& a) {
    bool ok = false;
    const QHostAddress v4(a.toIPv4Address(&ok));
    return ok ? v4.toString() : a.toString();
}

// The address is part of the log source, so entries about different devices come from different
// sources.
QString zdroj_logu(const QString& adresa) {
    return QStringLiteral("Vzdialený prístup %1").arg(adresa);
}

// Hands each accepted socket to a check first; a refused one is closed at once. An accepted
// one reaches the HTTP server only when the core has read its request head.
class ObmedzenyTcpServer : public QTcpServer {
public:
    // The check must be callable: incomingConnection calls it without testing it.
    explicit ObmedzenyTcpServer(std::function<bool(QTcpSocket*)> prijmi, QObject* parent)
        : QTcpServer(parent), prijmi_(std::move(prijmi)) {}
    // Makes the protected addPendingConnection reachable for over_hlavu, which counts on the HTTP
    // server having taken the socket when this returns.
    void predaj(QTcpSocket* s) { addPendingConnection(s); }

protected:
    // Unlike the base class, this does not queue the socket as pending, so the HTTP server does
    // not learn of it yet.
    void incomingConnection(qintptr deskriptor) override {
        auto* s = new QTcpSocket(this);
        if (!s->setSocketDescriptor(deskriptor)) {
            delete s;
            return;
        }
        // A refused socket has no Klient and no slot that would delete it, so it is aborted and
        // deleted here.
        if (!prijmi_(s)) {
            s->abort();
            s->deleteLater();
        }
    }

private:
    std::function<bool(QTcpSocket*)> prijmi_;
};

// A connection starts in Hlavicka and goes either to Http or through Handshake to WebSocket; it
// does not go back. na_data chooses by the phase what to do with incoming bytes.
enum class Faza { Hlavicka, Http, Handshake, WebSocket };

// One TCP connection from accept to its end.
struct Klient {
    // Turns null when Qt deletes the socket, so it is tested before use in slots that may run
    // late.
    QPointer<QTcpSocket> s;
    QString adresa;
    // Milliseconds of hodiny_ at accept; obet_pre finds the oldest connection by it.
    qint64 od = 0;
    Faza faza = Faza::Hlavicka;
    bool predane = false;  // the HTTP server has its one request
    // Null before the handshake is done and again after the page disconnects. Not owned by this
    // record.
    QWebSocket* ws = nullptr;
    bool overene = false;  // paired or logged in with a session token
    // Allowances for frames and bytes: minie takes an amount at a given time, and false ends the
    // connection.
    Vedro ramce, bajty;
    // Counts unreadable and binary messages, failed session logins and actions without pairing.
    // Wrong pairing codes are not added here; Parovanie answers those with its own lock.
    int chybne = 0;
    int akcie = 0;  // actions on their way to the GUI thread
    // Gets each new byte once and in order, so sleduj_ramce must not feed it bytes it has already
    // seen.
    SledovacRamcov sledovac;
    qint64 zostatok = 0;  // bytes the WebSocket left unread after the last round
    // Set before the socket is aborted or closed and not taken back, so that slots still running
    // for this connection leave it alone.
    bool zatvoreny = false;

    // Still holds a place: closed sockets wait a moment for their deletion.
    bool aktivny() const { return s && s->state() != QAbstractSocket::UnconnectedState && !zatvoreny; }
};

}  // namespace

// Everything that touches a socket, on the server's own thread.
class VzdialenyServer::Jadro : public QObject {
public:
    // Runs on the creator's thread before the move to vlakno_. The three resources are read once
    // and served from memory.
    Jadro(VzdialenyServer* predok, Parovanie& parovanie, std::shared_ptr<std::atomic<int>> stranok)
        : predok_(predok), parovanie_(parovanie), stranok_(std::move(stranok)) {
        stranka_ = zdroj(":/podium/podium.html");
        skript_ = zdroj(":/podium/podium.js");
        styl_ = zdroj(":/podium/podium.css");
        hodiny_.start();
    }
    // Must run on the core's own thread, where the sockets live, and while predok_ still exists,
    // because zastav may report a change of pages.
    ~Jadro() override { zastav(); }

    std::optional<QString> spusti(quint16 port, quint16& skutocny);
    void zastav();
    void nastav_podium_bez_parovania(bool povolene);
    void posli_stav(const StavPodia& s);
    void odpoj_vsetkych();
    int pocet_spojeni();
    void po_akcii(const QPointer<QWebSocket>& ws, const VysledokAkcie& v);

private:
    // Monotonic time since construction, so a change of the system clock neither shortens nor
    // prolongs penalties and limits.
    qint64 teraz() const { return hodiny_.elapsed(); }
    bool prijmi_spojenie(QTcpSocket* s);
    bool posud_spojenie(QTcpSocket* s, const QString& a, qint64 t);
    QHash<QString, int> nesparovane_podla_adries() const;
    Klient* obet_pre(const QString& adresa);
    void na_data(Klient& k);
    void po_spracovani(Klient& k);
    void over_hlavu(Klient& k);
    void odmietni_http(Klient& k, const char* stav, const QString& do_logu);
    void sleduj_ramce(Klient& k);
    void poruseny(Klient& k, const QString& dovod);
    void nova_stranka();
    void na_spravu(Klient& k, const QString& text);
    void posli(Klient& k, const QByteArray& sprava);
    // Covers viewing only. Actions test overene itself, so opening the stage to everybody does not
    // let unpaired devices control it.
    bool vidi_podium(const Klient& k) const { return podium_bez_parovania_ || k.overene; }
    void odmietni(Klient& k, const QString& dovod, const QString& do_logu);
    void zaznam(const QString& adresa, const QString& sprava, bool dolezity = false) {
        log_info_zo_zdroja(zdroj_logu(adresa), sprava, dolezity);
    }
    void zmena_stranok();
    Klient* klient(const QWebSocket* ws);

    // Lives on another thread: signals and actions are posted to it, not called directly.
    VzdialenyServer* predok_;
    // Used from the core's thread and must outlive the core.
    Parovanie& parovanie_;
    // Written here and held by the outer object too, so the page count can be read without waiting
    // for this thread.
    std::shared_ptr<std::atomic<int>> stranok_;
    QElapsedTimer hodiny_;
    QHttpServer* http_ = nullptr;
    ObmedzenyTcpServer* tcp_ = nullptr;
    QWebSocketServer* wss_ = nullptr;
    bool podium_bez_parovania_ = false;
    // The last state received, kept even with no page open, so that a page that connects or pairs
    // later gets it at once.
    StavPodia stav_;
    // Owns the records, keyed by socket. An entry stays after closing until the socket is
    // destroyed, so the size of the map is not the number of open connections.
    std::unordered_map<QTcpSocket*, std::unique_ptr<Klient>> klienti_;
    // Pages whose handshake was accepted. Whoever takes a page out of this list also deletes it
    // and reports the change.
    QList<QWebSocket*> stranky_;
    QHash<QString, qint64> trest_;  // address → refused until
    // Refusals counted since odmietnutia_od_, from all addresses together; too many of them pause
    // accepting.
    int odmietnutia_ = 0;
    qint64 odmietnutia_od_ = 0;
    bool pauza_ = false;
    QByteArray stranka_, skript_, styl_;
};

// Stops a running server first, so a restart on the same port finds it free. The members are set
// only after listening has succeeded; a failure leaves them null, leaves skutocny alone and
// returns the reason. With port 0 the system picks one, and skutocny tells which.
std::optional<QString> VzdialenyServer::Jadro::spusti(quint16 port, quint16& skutocny) {
    zastav();
    auto* http = new QHttpServer(this);
    auto* tcp = new ObmedzenyTcpServer([this](QTcpSocket* s) { return prijmi_spojenie(s); }, http);
    if (!tcp->listen(QHostAddress::Any, port)) {
        const QString dovod = tcp->serverError() == QAbstractSocket::AddressInUseError
                                  ? QStringLiteral("Port %1 už používa iný program. Zvoľte v nastaveniach iný port.").arg(port)
                                  : QStringLiteral("Na porte %1 sa nedá počúvať: %2").arg(port).arg(tcp->errorString());
        log_error(QStringLiteral("Vzdialený prístup: ") + dovod);
        // Deletes the TCP server too, which is its child; the reason was taken from it beforehand.
        delete http;
        return dovod;
    }
    const auto get = QHttpServerRequest::Method::Get;
    http->route(QStringLiteral("/"), get, [this] { return odpoved("text/html; charset=utf-8", stranka_); });
    http->route(QStringLiteral("/podium.js"), get,
                [this] { return odpoved("text/javascript; charset=utf-8", skript_); });
    http->route(QStringLiteral("/podium.css"), get, [this] { return odpoved("text/css; charset=utf-8", styl_); });
    // An upgrade never reaches the HTTP server; a plain request for the socket is wrong.
    http->route(QStringLiteral("/ws"), get, [] { return QHttpServerResponse(QHttpServerResponse::StatusCode::BadRequest); });
    http->bind(tcp);
    // Does not listen by itself: over_hlavu passes it the sockets that ask for an upgrade.
    auto* wss = new QWebSocketServer(QStringLiteral("Tobrin"), QWebSocketServer::NonSecureMode, http);
    wss->setMaxPendingConnections(MAX_SPOJENI);
    connect(wss, &QWebSocketServer::newConnection, this, [this] {
        guarded(QStringLiteral("Vzdialený prístup: nové spojenie stránky"), [this] { nova_stranka(); });
    });
    // Connections arrive through this thread's event loop, so none can be judged before these
    // pointers are set.
    http_ = http;
    tcp_ = tcp;
    wss_ = wss;
    skutocny = tcp->serverPort();
    log_info(QStringLiteral("Vzdialený prístup: počúva na porte %1").arg(skutocny));
    return std::nullopt;
}

// May be called when nothing runs. Pages go first, then the remaining sockets, then the servers;
// penalties are forgotten as well.
void VzdialenyServer::Jadro::zastav() {
    const bool boli_stranky = !stranky_.isEmpty();
    for (QWebSocket* ws : std::as_const(stranky_)) {
        // Without this, abort would run the disconnected slot, which removes the page from the
        // list being walked.
        ws->disconnect(this);
        ws->abort();
        ws->deleteLater();
    }
    stranky_.clear();
    // Moved out first, so that nothing the aborts set off can change the map during the loop.
    auto klienti = std::move(klienti_);
    klienti_.clear();
    for (auto& [s, k] : klienti)
        if (k->s) {
            // Cuts the slots aimed at the core. The one that calls deleteLater has the socket
            // itself as receiver and stays, so the aborted socket is still deleted.
            k->s->disconnect(this);
            k->s->abort();
        }
    klienti.clear();
    trest_.clear();
    // The timer that ends a pause belongs to the old TCP server and goes with it. Left true, this
    // would keep the next server from ever pausing.
    pauza_ = false;
    if (tcp_) {
        tcp_->close();  // the port is free again at once
        log_info(QStringLiteral("Vzdialený prístup: vypnutý"));
    }
    // Takes the TCP and WebSocket servers with it as its children when the event loop gets to it.
    // The pointers are cleared now, so slots that run before then see null.
    if (http_) http_->deleteLater();
    http_ = nullptr;
    tcp_ = nullptr;
    wss_ = nullptr;
    if (boli_stranky) zmena_stranok();
}

// Counts the active records, not the map: a connection just aborted to make room gives up its
// place at once, though its record waits for the socket's deletion.
int VzdialenyServer::Jadro::pocet_spojeni() {
    int n = 0;
    for (const auto& [s, k] : klienti_)
        if (k->aktivny()) ++n;
    return n;
}

// The page must not be null: connections without a WebSocket hold null there and would match.
// Returns null when the page has no record any more.
Klient* VzdialenyServer::Jadro::klient(const QWebSocket* ws) {
    for (auto& [s, k] : klienti_)
        if (k->ws == ws) return k.get();
    return nullptr;
}

// The oldest unpaired connection of the address that holds the most, when that is not the
// newcomer's and holds more than one: a device that fills the table cannot keep phones out.
QHash<QString, int> VzdialenyServer::Jadro::nesparovane_podla_adries() const {
    QHash<QString, int> pocty;
    // Paired devices do not count against their address, so several phones behind one shared
    // address can stay connected once they are paired.
    for (const auto& [s, k] : klienti_)
        if (!k->overene && k->aktivny()) ++pocty[k->adresa];
    return pocty;
}

// Example: one address holds three unpaired connections, another two, and a third address knocks.
// The count n rises from 1 to 3 and the oldest of the three is returned. If the newcomer comes
// from the first address, the result is null and it is refused. With one connection per address
// nothing exceeds the starting 1, so nobody is dropped.
Klient* VzdialenyServer::Jadro::obet_pre(const QString& adresa) {
    const QHash<QString, int> pocty = nesparovane_podla_adries();
    QString najviac;
    int n = 1;
    for (auto it = pocty.cbegin(); it != pocty.cend(); ++it)
        if (it.value() > n) {
            n = it.value();
            najviac = it.key();
        }
    if (najviac.isEmpty() || najviac == adresa) return nullptr;
    Klient* obet = nullptr;
    // The count leaves out paired connections, and so must the choice: a paired device does not
    // lose its place to a newcomer.
    for (const auto& [s, k] : klienti_)
        if (!k->overene && k->aktivny() && k->adresa == najviac && (!obet || k->od < obet->od)) obet = k.get();
    return obet;
}

bool VzdialenyServer::Jadro::prijmi_spojenie(QTcpSocket* s) {
    const QString a = adresa(s->peerAddress());
    const qint64 t = teraz();
    const bool prijate = posud_spojenie(s, a, t);
    if (!prijate) {
        // Refusals are counted in windows as long as the pause itself; the first refusal after a
        // window has run out starts a new one.
        if (t - odmietnutia_od_ >= PAUZA_PRIJIMANIA_MS) {
            odmietnutia_od_ = t;
            odmietnutia_ = 0;
        }
        // The count rises before the comparison, so refusal number MAX_ODMIETNUTI + 1 within a
        // window starts the pause.
        if (++odmietnutia_ > MAX_ODMIETNUTI && tcp_ && !pauza_) {
            pauza_ = true;
            // Holds up every address, not just the offender. The port stays open, so new
            // connections wait in the system's queue until accepting resumes.
            tcp_->pauseAccepting();
            log_info_zo_zdroja(QStringLiteral("Vzdialený prístup"),
                               QStringLiteral("priveľa odmietnutých spojení, prijímanie na chvíľu pozastavené"));
            // Bound to the TCP server, so the timer is dropped when that server is deleted.
            QTimer::singleShot(PAUZA_PRIJIMANIA_MS, tcp_, [this] {
                pauza_ = false;
                odmietnutia_ = 0;
                odmietnutia_od_ = teraz();
                if (tcp_) tcp_->resumeAccepting();
            });
        }
    }
    return prijate;
}

// Checks the penalty, then the address's own limit, then the total, so a connection is dropped to
// make room only for a newcomer that passed the first two. On true the socket has its record and
// slots; on false the caller disposes of it.
bool VzdialenyServer::Jadro::posud_spojenie(QTcpSocket* s, const QString& a, qint64 t) {
    if (const auto it = trest_.constFind(a); it != trest_.cend()) {
        // The end itself is no longer refused: a penalty until 5000 refuses at 4999 and is erased
        // at 5000.
        if (t < it.value()) {
            zaznam(a, QStringLiteral("odmietnuté spojenie (adresa zahlcovala server)"));
            return false;
        }
        trest_.erase(it);
    }
    const int z_adresy = nesparovane_podla_adries().value(a);
    if (z_adresy >= MAX_NEPAROVANYCH_Z_ADRESY) {
        zaznam(a, QStringLiteral("odmietnuté spojenie, z tejto adresy je otvorených už %1").arg(z_adresy));
        return false;
    }
    if (pocet_spojeni() >= MAX_SPOJENI) {
        Klient* obet = obet_pre(a);
        if (!obet) {
            zaznam(a, QStringLiteral("odmietnuté spojenie, otvorených je už %1").arg(MAX_SPOJENI));
            return false;
        }
        zaznam(obet->adresa, QStringLiteral("zatvorené nespárované spojenie, miesto dostane iné zariadenie"));
        // Set before abort, so the place counts as free at once. The record stays valid here
        // because the socket is only marked for deletion.
        obet->zatvoreny = true;
        if (obet->s) obet->s->abort();
    }
    auto k = std::make_unique<Klient>();
    k->s = s;
    k->adresa = a;
    k->od = t;
    klienti_.emplace(s, std::move(k));
    // This slot comes before every other reader of the socket: it sees each byte first.
    connect(s, &QTcpSocket::readyRead, this, [this, s] {
        guarded(QStringLiteral("Vzdialený prístup: príjem"), [&] {
            // Looked up by socket on each signal instead of keeping a reference, since the record
            // may be gone by then.
            if (const auto it = klienti_.find(s); it != klienti_.end()) na_data(*it->second);
        });
    });
    // The socket is half destroyed at this point, so its pointer serves only as a key.
    connect(s, &QObject::destroyed, this, [this, s] { klienti_.erase(s); });
    connect(s, &QTcpSocket::disconnected, s, [s] { s->deleteLater(); });
    // A page load is small and quick; one that drags on is cut off. A socket that became a
    // page's WebSocket is bounded by the WebSocket limits instead.
    QTimer::singleShot(LIMIT_NECINNEHO_HTTP_MS, s, [this, s] {
        // Only a completed WebSocket is spared: a socket that is still sending its head or is
        // stuck in the handshake is cut off as well.
        const auto it = klienti_.find(s);
        if (it == klienti_.end() || it->second->faza != Faza::WebSocket) s->abort();
    });
    return true;
}

// Runs for each readyRead before Qt's own readers see the data.
void VzdialenyServer::Jadro::na_data(Klient& k) {
    if (k.zatvoreny || !k.s) return;
    switch (k.faza) {
    case Faza::Hlavicka:
        over_hlavu(k);
        return;
    case Faza::Http:
        // One request per connection, answered with "Connection: close": whatever follows it
        // is not answered.
        if (k.predane && k.s->bytesAvailable() > 0) {
            zaznam(k.adresa, QStringLiteral("ďalšia požiadavka v spojení, ktoré sa zatvára"));
            k.zatvoreny = true;
            k.s->abort();
        }
        return;
    // The bytes are left alone here; nova_stranka refuses the page if any remain unread once the
    // handshake is done.
    case Faza::Handshake:
        return;
    case Faza::WebSocket:
        sleduj_ramce(k);
        return;
    }
}

// Writes the answer straight to the socket, because no HTTP server has it yet. The status is the
// code with its phrase, such as "400 Bad Request". disconnectFromHost sends what is waiting before
// it closes, which abort would not.
void VzdialenyServer::Jadro::odmietni_http(Klient& k, const char* stav, const QString& do_logu) {
    zaznam(k.adresa, QStringLiteral("odmietnutá požiadavka: ") + do_logu);
    k.zatvoreny = true;
    k.s->write(QByteArray("HTTP/1.1 ") + stav + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    k.s->disconnectFromHost();
}

// Runs again with each arrival until the whole request is here. It only peeks, so the server that
// gets the socket reads the request from its start.
void VzdialenyServer::Jadro::over_hlavu(Klient& k) {
    QTcpSocket* s = k.s;
    const qint64 k_dispozicii = s->bytesAvailable();
    // Checked before the copy, so a head that never ends cannot make it grow without bound.
    if (k_dispozicii > MAX_HTTP_POZIADAVKA) {
        odmietni_http(k, "431 Request Header Fields Too Large", QStringLiteral("príliš veľká požiadavka"));
        return;
    }
    const QByteArray data = s->peek(k_dispozicii);
    const qsizetype koniec = data.indexOf("\r\n\r\n");
    if (koniec < 0) return;  // the head is not all here yet
    const Hlava h = rozober_hlavu(data.left(koniec));
    if (!h.chyba.isEmpty()) {
        odmietni_http(k, "400 Bad Request", h.chyba);
        return;
    }
    // Head, blank line and body: a head of 200 bytes with a body of 50 makes 200 + 4 + 50 = 254.
    // With 253 bytes the method waits, with 254 it goes on, with 255 it refuses.
    const qint64 dlzka = koniec + 4 + h.telo;
    if (dlzka > MAX_HTTP_POZIADAVKA) {
        odmietni_http(k, "413 Content Too Large", QStringLiteral("príliš veľké telo požiadavky"));
        return;
    }
    if (k_dispozicii < dlzka) return;
    // Extra bytes would be a second request that reaches a server without having passed these
    // checks.
    if (k_dispozicii > dlzka) {
        odmietni_http(k, "400 Bad Request", QStringLiteral("viac požiadaviek naraz"));
        return;
    }
    if (h.upgrade) {
        if (h.cesta != "/ws" || h.telo > 0) {
            odmietni_http(k, "404 Not Found", QStringLiteral("spojenie na inej ceste"));
            return;
        }
        // Set before the handover, because nova_stranka looks for its connection among those in
        // this phase.
        k.faza = Faza::Handshake;
        wss_->handleConnection(s);
        return;
    }
    k.faza = Faza::Http;
    // The answer says "Connection: close": once it is out, the connection ends.
    connect(s, &QTcpSocket::bytesWritten, s, [s] {
        if (s->bytesToWrite() == 0) s->disconnectFromHost();
    });
    tcp_->predaj(s);
    // Also runs na_data again, now in phase Http. It must let this request pass, so predane is set
    // only afterwards; bytes found later then belong to another request.
    emit s->readyRead();  // the HTTP server reads what is already here
    k.predane = true;
}

// Ends this connection and bars new ones from its address for TREST_MS; other open connections of
// the address go on. The early return keeps one violation from being punished twice.
void VzdialenyServer::Jadro::poruseny(Klient& k, const QString& dovod) {
    if (k.zatvoreny) return;
    zaznam(k.adresa, QStringLiteral("zatvorené spojenie: ") + dovod);
    k.zatvoreny = true;
    trest_.insert(k.adresa, teraz() + TREST_MS);
    // An entry otherwise goes when its address connects again after the penalty, or when the
    // server stops. Above 1024 the expired ones are swept out; those still running stay.
    if (trest_.size() > 1024) {
        const qint64 t = teraz();
        trest_.removeIf([t](const QHash<QString, qint64>::iterator it) { return it.value() <= t; });
    }
    if (k.s) k.s->abort();
}

// Counts only what is new since the WebSocket last read. Example: 30 bytes were left unread and
// 100 are available now, so 70 are new; 100 are peeked and the tracker gets those from offset 30
// on.
void VzdialenyServer::Jadro::sleduj_ramce(Klient& k) {
    QTcpSocket* s = k.s;
    const qint64 k_dispozicii = s->bytesAvailable();
    const qint64 nove = k_dispozicii - k.zostatok;
    if (nove <= 0) return;
    const qint64 t = teraz();
    // Bytes are charged before the data is copied or examined, by the allowance for paired or
    // unpaired devices.
    if (!k.bajty.minie(double(nove), t, k.overene ? BAJTY_SPAROVANE : BAJTY_NEPAROVANE)) {
        poruseny(k, QStringLiteral("priveľa dát"));
        return;
    }
    const QByteArray data = s->peek(k_dispozicii);
    const SledovacRamcov::Vysledok v = k.sledovac.pridaj(data.constData() + (k_dispozicii - nove), nove);
    if (!v.chyba.isEmpty()) {
        poruseny(k, v.chyba);
        return;
    }
    if (v.ramce > 0 && !k.ramce.minie(v.ramce, t, k.overene ? RAMCE_SPAROVANE : RAMCE_NEPAROVANE))
        poruseny(k, QStringLiteral("priveľa správ"));
}

// Runs after the WebSocket's reader in the same round. The remainder noted here is what
// sleduj_ramce subtracts next time; without it, those bytes would be charged and parsed twice.
void VzdialenyServer::Jadro::po_spracovani(Klient& k) {
    if (k.zatvoreny || !k.s) return;
    k.zostatok = k.s->bytesAvailable();
    // Catches replies the WebSocket writes by itself, such as pongs, which do not go through
    // posli.
    if (k.s->bytesToWrite() > MAX_NEODOSLANYCH) poruseny(k, QStringLiteral("neodoberá odpovede"));
}

// Takes each finished handshake, finds its Klient by the peer's address and port, and either
// refuses it or wires it up as a page.
void VzdialenyServer::Jadro::nova_stranka() {
    while (wss_ && wss_->hasPendingConnections()) {
        QWebSocket* ws = wss_->nextPendingConnection();
        // The core takes over ownership, so the page's life no longer hangs on the WebSocket
        // server.
        ws->setParent(this);
        Klient* k = nullptr;
        for (auto& [s, kl] : klienti_)
            if (kl->faza == Faza::Handshake && s->peerPort() == ws->peerPort() && s->peerAddress() == ws->peerAddress())
                k = kl.get();
        // Only this program's own page may open it: another site loaded on a phone in the
        // church cannot reach the stage through the phone's browser.
        const QUrl ziadost = ws->requestUrl();
        // Host and port must both match the requested ones; a missing port counts as 80 on either
        // side.
        const QUrl povod(ws->origin());
        const bool cudzi_povod = !ws->origin().isEmpty() &&
                                 (povod.host().compare(ziadost.host(), Qt::CaseInsensitive) != 0 ||
                                  povod.port(80) != ziadost.port(80));
        const QString a = adresa(ws->peerAddress());
        if (!k || k->zatvoreny || cudzi_povod || k->s->bytesAvailable() > 0) {
            // Frames before the handshake's answer are not a browser's either.
            zaznam(a, QStringLiteral("odmietnuté spojenie (pôvod stránky)"));
            // The record no longer counts as a connection, although the closing handshake may
            // still take a moment.
            if (k) k->zatvoreny = true;
            ws->close(QWebSocketProtocol::CloseCodePolicyViolated);
            ws->deleteLater();
            continue;
        }
        k->faza = Faza::WebSocket;
        k->ws = ws;
        // Nothing can be left over: a connection with unread bytes was refused above.
        k->zostatok = 0;
        // Both limits are needed, since one message may come in several frames.
        ws->setMaxAllowedIncomingMessageSize(MAX_VELKOST_SPRAVY);
        ws->setMaxAllowedIncomingFrameSize(MAX_VELKOST_SPRAVY);
        // After the WebSocket's own reader: what it left unread is not new next time.
        QTcpSocket* s = k->s;
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            if (const auto it = klienti_.find(s); it != klienti_.end()) po_spracovani(*it->second);
        });
        stranky_.append(ws);
        connect(ws, &QWebSocket::textMessageReceived, this, [this, ws](const QString& text) {
            guarded(QStringLiteral("Vzdialený prístup: správa stránky"), [&] {
                if (Klient* kl = klient(ws); kl && !kl->zatvoreny) na_spravu(*kl, text);
            });
        });
        connect(ws, &QWebSocket::binaryMessageReceived, this, [this, ws] {
            if (Klient* kl = klient(ws); kl && !kl->zatvoreny) {
                // Raised before odmietni, which compares the count with the limit.
                ++kl->chybne;
                odmietni(*kl, QStringLiteral("Neznámy typ správy."), QStringLiteral("binárna správa"));
            }
        });
        connect(ws, &QWebSocket::disconnected, this, [this, ws] {
            // The record lives until its TCP socket is destroyed, so it must not keep a pointer to
            // the page.
            if (Klient* kl = klient(ws)) kl->ws = nullptr;
            // Deletes and reports only a page still in the list, so this is done once for each
            // page.
            if (stranky_.removeOne(ws)) {
                ws->deleteLater();
                zmena_stranok();
            }
        });
        // Looks once, when the time is up: a page that has paired by then, or may watch the open
        // stage, stays.
        QTimer::singleShot(LIMIT_NEPAROVANEHO_MS, ws, [this, ws] {
            Klient* kl = klient(ws);
            if (kl && !vidi_podium(*kl)) ws->close(QWebSocketProtocol::CloseCodeNormal);
        });
        posli(*k, vidi_podium(*k) ? sprava_stavu(stav_) : sprava_parovanie_potrebne());
        zmena_stranok();
    }
}

// The count is stored before the signal is posted, so a receiver reads the new number. Pairing and
// login call this too, although the number of pages stays the same.
void VzdialenyServer::Jadro::zmena_stranok() {
    stranok_->store(static_cast<int>(stranky_.size()));
    VzdialenyServer* predok = predok_;
    QMetaObject::invokeMethod(predok, [predok] { emit predok->stranky_zmenene(); }, Qt::QueuedConnection);
}

// Messages for a page that is gone or being closed are dropped silently.
void VzdialenyServer::Jadro::posli(Klient& k, const QByteArray& sprava) {
    if (!k.ws || k.zatvoreny) return;
    k.ws->sendTextMessage(QString::fromUtf8(sprava));
    k.ws->flush();  // out now, not after the next round of the loop
    // The flush may end the connection and clear the pointer, so it is tested again. A phone that
    // stops reading is cut off instead of letting its messages pile up.
    if (k.ws && k.ws->bytesToWrite() > MAX_NEODOSLANYCH) poruseny(k, QStringLiteral("neodoberá správy"));
}

// The caller has already counted the mistake, if it counts as one. Up to MAX_CHYBNYCH_SPRAV the
// page gets the Slovak reason; one more closes the connection and penalises the address.
void VzdialenyServer::Jadro::odmietni(Klient& k, const QString& dovod, const QString& do_logu) {
    zaznam(k.adresa, QStringLiteral("odmietnuté: ") + do_logu);
    if (k.chybne > MAX_CHYBNYCH_SPRAV) {
        poruseny(k, QStringLiteral("opakovane chybné správy"));
        return;
    }
    posli(k, sprava_chyba(dovod));
}

// Handles one kind of message after another, each ending in a return, so only an action remains
// for the std::get near the end.
void VzdialenyServer::Jadro::na_spravu(Klient& k, const QString& text) {
    const SpravaKlienta sprava = rozober_spravu(text.toUtf8());
    if (const auto* chyba = std::get_if<ChybnaSprava>(&sprava)) {
        ++k.chybne;
        odmietni(k, chyba->dovod, chyba->dovod);
        return;
    }
    // Answered without pairing, so a page still waiting for a code can tell that the program runs.
    if (std::holds_alternative<SpravaOzvaSa>(sprava)) {
        posli(k, sprava_som_tu());
        return;
    }
    if (const auto* p = std::get_if<SpravaParovania>(&sprava)) {
        // When a one-time token is present it is used, and a code sent along with it is ignored.
        const bool kodom = p->jednorazovy.isEmpty();
        const Parovanie::VysledokParovania v = kodom ? parovanie_.sparuj_kodom(p->kod, k.adresa)
                                                     : parovanie_.sparuj_tokenom(p->jednorazovy, k.adresa);
        if (v.zamknute_pre_vsetkych)
            log_info_zo_zdroja(QStringLiteral("Vzdialený prístup"),
                               QStringLiteral("priveľa nesprávnych kódov z rôznych adries, párovanie zamknuté pre všetkých na %1 s")
                                   .arg(Parovanie::ZAMKNUTIE_MS / 1000));
        switch (v.vysledok) {
        case Parovanie::Vysledok::Sparovane:
            // Set before the answers. The token goes out first and the current state follows, so
            // the page need not wait for the next change.
            k.overene = true;
            zaznam(k.adresa, QStringLiteral("spárované zariadenie (%1)").arg(kodom ? QStringLiteral("kódom") : QStringLiteral("QR kódom")),
                   true);
            posli(k, sprava_sparovane(v.token_relacie));
            posli(k, sprava_stavu(stav_));
            zmena_stranok();
            return;
        case Parovanie::Vysledok::Zamietnute:
            odmietni(k, kodom ? QStringLiteral("Nesprávny kód.") : QStringLiteral("QR kód už neplatí. Zadajte kód."),
                     kodom ? QStringLiteral("nesprávny kód") : QStringLiteral("neplatný jednorazový token"));
            return;
        case Parovanie::Vysledok::Zamknute:
            // Rounded up to whole seconds: 1 ms gives 1, 1500 ms gives 2 and 2000 ms stays 2, so
            // the page does not show 0 while the lock holds.
            odmietni(k,
                     QStringLiteral("Priveľa nesprávnych kódov. Párovanie je zamknuté ešte %1 s.")
                         .arg((v.zamknute_este_ms + 999) / 1000),
                     QStringLiteral("párovanie zamknuté"));
            return;
        }
        return;
    }
    if (const auto* p = std::get_if<SpravaPrihlasenia>(&sprava)) {
        if (!parovanie_.over_relaciu(p->token)) {
            ++k.chybne;
            odmietni(k, QStringLiteral("Zariadenie už nie je spárované. Zadajte nový kód."),
                     QStringLiteral("neplatný token relácie"));
            // On an open stage the page may go on watching, so it is not sent to the pairing
            // screen. If odmietni has just closed the connection, posli drops this.
            if (!vidi_podium(k)) posli(k, sprava_parovanie_potrebne());
            return;
        }
        k.overene = true;
        zaznam(k.adresa, QStringLiteral("prihlásené spárované zariadenie"), true);
        posli(k, sprava_prihlasene());
        posli(k, sprava_stavu(stav_));
        zmena_stranok();
        return;
    }
    const auto& akcia = std::get<SpravaAkcie>(sprava);
    if (!k.overene) {
        ++k.chybne;
        odmietni(k, QStringLiteral("Ovládanie je len pre spárované zariadenia."), QStringLiteral("akcia bez párovania"));
        return;
    }
    // Limits the actions still waiting for their result; po_akcii frees the place.
    if (k.akcie >= MAX_AKCII_NARAZ) {
        odmietni(k, QStringLiteral("Priveľa príkazov naraz. Skúste znova."), QStringLiteral("priveľa akcií naraz"));
        return;
    }
    ++k.akcie;
    // The action runs on the GUI thread; a refusal comes back here for the page.
    const QPointer<QWebSocket> stranka(k.ws);
    const QPointer<Jadro> jadro(this);
    // Copied on this thread, so the posted call carries its own executor.
    const Vykonavatel vykonaj = predok_->vykonaj_;
    QMetaObject::invokeMethod(
        predok_,
        [vykonaj, akcia, stranka, jadro] {
            // The answer the page gets if guarded returns without the action having delivered its
            // result.
            VysledokAkcie v{QStringLiteral("Príkaz sa nepodarilo vykonať."), {}};
            // Without an executor the empty result counts as done.
            guarded(QStringLiteral("Vzdialený prístup: akcia"), [&] { v = vykonaj ? vykonaj(akcia) : VysledokAkcie{}; });
            // The action may open a dialog whose event loop stops the server meanwhile.
            if (jadro)
                QMetaObject::invokeMethod(jadro, [jadro, stranka, v] { jadro->po_akcii(stranka, v); },
                                          Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

// The page may have gone while the action ran; its result is then dropped.
void VzdialenyServer::Jadro::po_akcii(const QPointer<QWebSocket>& ws, const VysledokAkcie& v) {
    if (!ws) return;
    Klient* k = klient(ws);
    if (!k) return;
    k->akcie = std::max(0, k->akcie - 1);
    // After the state the action pushed: the page confirms what it already shows.
    posli(*k, v.chyba.isEmpty() ? sprava_hotovo(v.hlasenie) : sprava_chyba(v.chyba));
}

// Only unpaired pages are told, since paired ones see the stage either way. When viewing is
// withdrawn they are asked to pair, and posli_stav then passes them over.
void VzdialenyServer::Jadro::nastav_podium_bez_parovania(bool povolene) {
    if (povolene == podium_bez_parovania_) return;
    podium_bez_parovania_ = povolene;
    for (QWebSocket* ws : std::as_const(stranky_)) {
        Klient* k = klient(ws);
        if (!k || k->overene) continue;
        posli(*k, povolene ? sprava_stavu(stav_) : sprava_parovanie_potrebne());
    }
}

void VzdialenyServer::Jadro::posli_stav(const StavPodia& s) {
    // Stored even when nobody is connected, for pages that come later.
    stav_ = s;
    if (stranky_.isEmpty()) return;
    const QByteArray sprava = sprava_stavu(stav_);
    // Walks a copy, because posli may cut off a page whose disconnected slot removes it from
    // stranky_.
    for (QWebSocket* ws : QList<QWebSocket*>(stranky_))
        if (Klient* k = klient(ws); k && vidi_podium(*k)) posli(*k, sprava);
}

// Closes the pages but keeps listening, and does not touch the pairings themselves. The list is
// emptied and the slots cut first, so the change is reported once here and not for each page.
void VzdialenyServer::Jadro::odpoj_vsetkych() {
    const QList<QWebSocket*> stranky = stranky_;
    stranky_.clear();
    for (QWebSocket* ws : stranky) {
        if (Klient* k = klient(ws)) k->zatvoreny = true;
        ws->disconnect(this);
        ws->close(QWebSocketProtocol::CloseCodeNormal);
        ws->deleteLater();
    }
    if (!stranky.isEmpty()) {
        log_info(QStringLiteral("Vzdialený prístup: odpojené všetky zariadenia"));
        zmena_stranok();
    }
}

// --- The GUI thread's side: every call goes to the core on its thread.

VzdialenyServer::VzdialenyServer(Parovanie& parovanie, Vykonavatel vykonaj, QObject* parent)
    : QObject(parent), vykonaj_(std::move(vykonaj)), stranok_(std::make_shared<std::atomic<int>>(0)) {
    // Created without a parent, because Qt does not move an object that has one to another thread.
    jadro_ = new Jadro(this, parovanie, stranok_);
    vlakno_.setObjectName(QStringLiteral("TobrinVzdialeny"));
    // The servers are created later, in Jadro::spusti, and so belong to the worker thread from the
    // start.
    jadro_->moveToThread(&vlakno_);
    vlakno_.start();
}

VzdialenyServer::~VzdialenyServer() {
    blockSignals(true);  // nobody is told about pages of a server that is going away
    Jadro* jadro = jadro_;
    // The core is deleted on its own thread while that thread's loop still runs; after quit this
    // blocking call would wait forever.
    QMetaObject::invokeMethod(jadro, [jadro] { delete jadro; }, Qt::BlockingQueuedConnection);
    vlakno_.quit();
    vlakno_.wait();
}

// Waits for the core, so the locals captured by reference stay valid. Like the other blocking
// calls here, it must not come from the worker thread, which would wait for itself.
std::optional<QString> VzdialenyServer::spusti(quint16 port) {
    std::optional<QString> chyba;
    quint16 skutocny = 0;
    Jadro* jadro = jadro_;
    QMetaObject::invokeMethod(jadro, [&] { chyba = jadro->spusti(port, skutocny); }, Qt::BlockingQueuedConnection);
    // Zero stands for a server that is not running.
    port_ = chyba ? 0 : skutocny;
    if (!chyba) {
        // The new core starts from what this side knows.
        const StavPodia s = stav_;
        const bool bez = podium_bez_parovania_;
        // Posted with copies, since it runs after this function may have returned.
        QMetaObject::invokeMethod(jadro, [jadro, s, bez] {
            jadro->posli_stav(s);
            jadro->nastav_podium_bez_parovania(bez);
        }, Qt::QueuedConnection);
    }
    return chyba;
}

// On return the port is free and the connections are cut.
void VzdialenyServer::zastav() {
    Jadro* jadro = jadro_;
    QMetaObject::invokeMethod(jadro, [jadro] { jadro->zastav(); }, Qt::BlockingQueuedConnection);
    port_ = 0;
}

// Remembered here too, so a setting changed while the server is off applies at the next start.
void VzdialenyServer::nastav_podium_bez_parovania(bool povolene) {
    podium_bez_parovania_ = povolene;
    Jadro* jadro = jadro_;
    QMetaObject::invokeMethod(jadro, [jadro, povolene] { jadro->nastav_podium_bez_parovania(povolene); },
                              Qt::QueuedConnection);
}

void VzdialenyServer::posli_stav(const StavPodia& s) {
    // An unchanged state is not sent again; the comparison covers every field of StavPodia.
    if (s == stav_) return;
    stav_ = s;
    Jadro* jadro = jadro_;
    QMetaObject::invokeMethod(jadro, [jadro, s] { jadro->posli_stav(s); }, Qt::QueuedConnection);
}

// Waits until the core has closed the pages.
void VzdialenyServer::odpoj_vsetkych() {
    Jadro* jadro = jadro_;
    QMetaObject::invokeMethod(jadro, [jadro] { jadro->odpoj_vsetkych(); }, Qt::BlockingQueuedConnection);
}

// Counts connections still loading the page as well as open pages, so it may exceed the page count
// in stranok_.
int VzdialenyServer::pocet_spojeni() {
    int n = 0;
    Jadro* jadro = jadro_;
    QMetaObject::invokeMethod(jadro, [&] { n = jadro->pocet_spojeni(); }, Qt::BlockingQueuedConnection);
    return n;
}

}  // namespace tobrin
