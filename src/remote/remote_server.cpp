#include "remote/remote_server.h"

#include "foundation/guarded.h"
#include "foundation/log.h"

#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

namespace tobrin {

namespace {

constexpr const char* VLASTNOST_WS = "tobrin_websocket";
constexpr const char* VLASTNOST_PRIJATE = "tobrin_prijate";
constexpr const char* VLASTNOST_OVERENE = "tobrin_overene";

// Hands each accepted socket to a check first; a refused one is closed at once.
class ObmedzenyTcpServer : public QTcpServer {
public:
    explicit ObmedzenyTcpServer(std::function<bool(QTcpSocket*)> prijmi, QObject* parent)
        : QTcpServer(parent), prijmi_(std::move(prijmi)) {}

protected:
    void incomingConnection(qintptr deskriptor) override {
        auto* s = new QTcpSocket(this);
        if (!s->setSocketDescriptor(deskriptor)) {
            delete s;
            return;
        }
        if (!prijmi_(s)) {
            s->abort();
            s->deleteLater();
            return;
        }
        addPendingConnection(s);
    }

private:
    std::function<bool(QTcpSocket*)> prijmi_;
};

QByteArray zdroj(const char* cesta) {
    QFile f(QString::fromLatin1(cesta));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QHttpServerResponse odpoved(const QByteArray& typ, const QByteArray& obsah) {
    QHttpServerResponse r(typ, obsah);
    // Only the program's own page, script and socket; nothing kept, nothing framed.
    r.setHeader("Content-Security-Policy",
                "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
                "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
    r.setHeader("X-Content-Type-Options", "nosniff");
    r.setHeader("Referrer-Policy", "no-referrer");
    r.setHeader("Cache-Control", "no-store");
    r.setHeader("Connection", "close");
    return r;
}

QString adresa(const QHostAddress& a) {
    bool ok = false;
    const QHostAddress v4(a.toIPv4Address(&ok));
    return ok ? v4.toString() : a.toString();
}

QString adresa(const QWebSocket* ws) {
    return adresa(ws->peerAddress());
}

}  // namespace

VzdialenyServer::VzdialenyServer(Parovanie& parovanie, Vykonavatel vykonaj, QObject* parent)
    : QObject(parent), parovanie_(parovanie), vykonaj_(std::move(vykonaj)) {
    stranka_ = zdroj(":/podium/podium.html");
    skript_ = zdroj(":/podium/podium.js");
    styl_ = zdroj(":/podium/podium.css");
}

VzdialenyServer::~VzdialenyServer() {
    blockSignals(true);  // nobody is told about pages of a server that is going away
    zastav();
}

bool VzdialenyServer::bezi() const {
    return tcp_ && tcp_->isListening();
}

int VzdialenyServer::pocet_spojeni() {
    spojenia_.removeIf([](const QPointer<QTcpSocket>& s) { return !s || s->state() == QAbstractSocket::UnconnectedState; });
    return static_cast<int>(spojenia_.size());
}

std::optional<QString> VzdialenyServer::spusti(quint16 port) {
    zastav();
    auto* http = new QHttpServer(this);
    auto* tcp = new ObmedzenyTcpServer([this](QTcpSocket* s) { return prijmi_spojenie(s); }, http);
    if (!tcp->listen(QHostAddress::Any, port)) {
        const QString dovod = tcp->serverError() == QAbstractSocket::AddressInUseError
                                  ? QStringLiteral("Port %1 už používa iný program. Zvoľte v nastaveniach iný port.").arg(port)
                                  : QStringLiteral("Na porte %1 sa nedá počúvať: %2").arg(port).arg(tcp->errorString());
        log_error(QStringLiteral("Vzdialený prístup: ") + dovod);
        delete http;
        return dovod;
    }
    const auto get = QHttpServerRequest::Method::Get;
    http->route(QStringLiteral("/"), get, [this] { return odpoved("text/html; charset=utf-8", stranka_); });
    http->route(QStringLiteral("/podium.js"), get,
                [this] { return odpoved("text/javascript; charset=utf-8", skript_); });
    http->route(QStringLiteral("/podium.css"), get, [this] { return odpoved("text/css; charset=utf-8", styl_); });
    // The page's WebSocket: the server upgrades a request it handled, so this route answers
    // only a plain request; an upgrade must get no HTTP answer of its own.
    http->route(QStringLiteral("/ws"), get, [](const QHttpServerRequest& r, QHttpServerResponder&& odpovedac) {
        if (r.value("upgrade").compare("websocket", Qt::CaseInsensitive) != 0)
            odpovedac.write(QHttpServerResponder::StatusCode::BadRequest);
    });
    http->bind(tcp);
    connect(http, &QHttpServer::newWebSocketConnection, this, [this] {
        guarded(QStringLiteral("Vzdialený prístup: nové spojenie stránky"), [this] { nova_stranka(); });
    });
    http_ = http;
    tcp_ = tcp;
    port_ = tcp->serverPort();
    log_info(QStringLiteral("Vzdialený prístup: počúva na porte %1").arg(port_));
    return std::nullopt;
}

void VzdialenyServer::zastav() {
    for (QWebSocket* ws : std::as_const(stranky_)) {
        ws->disconnect(this);
        ws->abort();
        ws->deleteLater();
    }
    const bool boli_stranky = !stranky_.isEmpty();
    stranky_.clear();
    for (const QPointer<QTcpSocket>& s : std::as_const(spojenia_))
        if (s) s->abort();
    spojenia_.clear();
    if (tcp_) {
        tcp_->close();  // the port is free again at once
        log_info(QStringLiteral("Vzdialený prístup: vypnutý"));
    }
    if (http_) http_->deleteLater();
    http_ = nullptr;
    tcp_ = nullptr;
    port_ = 0;
    if (boli_stranky) emit stranky_zmenene();
}

bool VzdialenyServer::prijmi_spojenie(QTcpSocket* s) {
    if (pocet_spojeni() >= MAX_SPOJENI) {
        log_info(QStringLiteral("Vzdialený prístup: odmietnuté spojenie z %1, otvorených je už %2")
                     .arg(adresa(s->peerAddress()))
                     .arg(MAX_SPOJENI));
        return false;
    }
    spojenia_.append(s);
    s->setProperty(VLASTNOST_PRIJATE, qint64(0));
    // A page load is small and quick; one that drags on or grows is cut off. A socket that
    // became a page's WebSocket is bounded by the WebSocket limits instead.
    connect(s, &QTcpSocket::readyRead, s, [s] {
        if (s->property(VLASTNOST_WS).toBool()) return;
        const qint64 spolu = s->property(VLASTNOST_PRIJATE).toLongLong() + s->bytesAvailable();
        s->setProperty(VLASTNOST_PRIJATE, spolu);
        if (spolu > MAX_HTTP_POZIADAVKA) {
            log_info(QStringLiteral("Vzdialený prístup: príliš veľká požiadavka z %1").arg(adresa(s->peerAddress())));
            s->abort();
        }
    });
    QTimer::singleShot(LIMIT_NECINNEHO_HTTP_MS, s, [s] {
        if (!s->property(VLASTNOST_WS).toBool()) s->abort();
    });
    return true;
}

void VzdialenyServer::nova_stranka() {
    while (http_ && http_->hasPendingWebSocketConnections()) {
        QWebSocket* ws = http_->nextPendingWebSocketConnection().release();
        ws->setParent(this);
        // The socket under it is now a page's: no longer bounded as a page load.
        for (const QPointer<QTcpSocket>& s : std::as_const(spojenia_))
            if (s && s->peerPort() == ws->peerPort() && s->peerAddress() == ws->peerAddress())
                s->setProperty(VLASTNOST_WS, true);
        ws->setMaxAllowedIncomingMessageSize(MAX_VELKOST_SPRAVY);
        ws->setMaxAllowedIncomingFrameSize(MAX_VELKOST_SPRAVY);

        // Only this program's own page may open it: another site loaded on a phone in the
        // church cannot reach the stage through the phone's browser.
        const QUrl ziadost = ws->requestUrl();
        const QUrl povod(ws->origin());
        const bool cudzi_povod = !ws->origin().isEmpty() &&
                                 (povod.host().compare(ziadost.host(), Qt::CaseInsensitive) != 0 ||
                                  povod.port(80) != ziadost.port(80));
        if (ziadost.path() != QStringLiteral("/ws") || cudzi_povod) {
            log_info(QStringLiteral("Vzdialený prístup: odmietnuté spojenie z %1 (cesta alebo pôvod stránky)").arg(adresa(ws)));
            ws->close(QWebSocketProtocol::CloseCodePolicyViolated);
            ws->deleteLater();
            continue;
        }
        stranky_.append(ws);
        connect(ws, &QWebSocket::textMessageReceived, this, [this, ws](const QString& text) {
            guarded(QStringLiteral("Vzdialený prístup: správa stránky"), [&] { na_spravu(ws, text); });
        });
        connect(ws, &QWebSocket::binaryMessageReceived, this, [this, ws] {
            odmietni(ws, QStringLiteral("Neznámy typ správy."), QStringLiteral("binárna správa"));
        });
        connect(ws, &QWebSocket::disconnected, this, [this, ws] {
            if (stranky_.removeOne(ws)) {
                ws->deleteLater();
                emit stranky_zmenene();
            }
        });
        QTimer::singleShot(LIMIT_NEPAROVANEHO_MS, ws, [this, ws] {
            if (!vidi_podium(ws)) ws->close(QWebSocketProtocol::CloseCodeNormal);
        });
        posli(ws, vidi_podium(ws) ? sprava_stavu(stav_) : sprava_parovanie_potrebne());
        emit stranky_zmenene();
    }
}

bool VzdialenyServer::vidi_podium(const QWebSocket* ws) const {
    return podium_bez_parovania_ || ws->property(VLASTNOST_OVERENE).toBool();
}

void VzdialenyServer::posli(QWebSocket* ws, const QByteArray& sprava) {
    ws->sendTextMessage(QString::fromUtf8(sprava));
    // Out now, not after the rest of the key's work (layout, painting) is done.
    ws->flush();
}

void VzdialenyServer::odmietni(QWebSocket* ws, const QString& dovod, const QString& do_logu) {
    log_info(QStringLiteral("Vzdialený prístup: odmietnuté od %1: %2").arg(adresa(ws), do_logu));
    posli(ws, sprava_chyba(dovod));
}

void VzdialenyServer::na_spravu(QWebSocket* ws, const QString& text) {
    const SpravaKlienta sprava = rozober_spravu(text.toUtf8());
    if (const auto* chyba = std::get_if<ChybnaSprava>(&sprava)) {
        odmietni(ws, chyba->dovod, chyba->dovod);
        return;
    }
    if (const auto* p = std::get_if<SpravaParovania>(&sprava)) {
        const bool kodom = p->jednorazovy.isEmpty();
        const Parovanie::VysledokParovania v =
            kodom ? parovanie_.sparuj_kodom(p->kod) : parovanie_.sparuj_tokenom(p->jednorazovy);
        switch (v.vysledok) {
        case Parovanie::Vysledok::Sparovane:
            ws->setProperty(VLASTNOST_OVERENE, true);
            log_info(QStringLiteral("Vzdialený prístup: spárované zariadenie %1 (%2)")
                         .arg(adresa(ws), kodom ? QStringLiteral("kódom") : QStringLiteral("QR kódom")));
            posli(ws, sprava_sparovane(v.token_relacie));
            posli(ws, sprava_stavu(stav_));
            emit stranky_zmenene();
            return;
        case Parovanie::Vysledok::Zamietnute:
            odmietni(ws, kodom ? QStringLiteral("Nesprávny kód.") : QStringLiteral("QR kód už neplatí. Zadajte kód."),
                     kodom ? QStringLiteral("nesprávny kód") : QStringLiteral("neplatný jednorazový token"));
            return;
        case Parovanie::Vysledok::Zamknute:
            odmietni(ws,
                     QStringLiteral("Priveľa nesprávnych kódov. Párovanie je zamknuté ešte %1 s.")
                         .arg((v.zamknute_este_ms + 999) / 1000),
                     QStringLiteral("párovanie zamknuté"));
            return;
        }
        return;
    }
    if (const auto* p = std::get_if<SpravaPrihlasenia>(&sprava)) {
        if (!parovanie_.over_relaciu(p->token)) {
            odmietni(ws, QStringLiteral("Zariadenie už nie je spárované. Zadajte nový kód."),
                     QStringLiteral("neplatný token relácie"));
            if (!vidi_podium(ws)) posli(ws, sprava_parovanie_potrebne());
            return;
        }
        ws->setProperty(VLASTNOST_OVERENE, true);
        log_info(QStringLiteral("Vzdialený prístup: prihlásené spárované zariadenie %1").arg(adresa(ws)));
        posli(ws, sprava_prihlasene());
        posli(ws, sprava_stavu(stav_));
        emit stranky_zmenene();
        return;
    }
    const auto& akcia = std::get<SpravaAkcie>(sprava);
    if (!ws->property(VLASTNOST_OVERENE).toBool()) {
        odmietni(ws, QStringLiteral("Ovládanie je len pre spárované zariadenia."), QStringLiteral("akcia bez párovania"));
        return;
    }
    // The action may open a dialog whose event loop lets this page go meanwhile.
    const QPointer<QWebSocket> stranka(ws);
    const QString dovod = vykonaj_ ? vykonaj_(akcia) : QString();
    if (!dovod.isEmpty() && stranka) posli(stranka, sprava_chyba(dovod));
}

void VzdialenyServer::nastav_podium_bez_parovania(bool povolene) {
    if (povolene == podium_bez_parovania_) return;
    podium_bez_parovania_ = povolene;
    for (QWebSocket* ws : std::as_const(stranky_)) {
        if (ws->property(VLASTNOST_OVERENE).toBool()) continue;
        posli(ws, povolene ? sprava_stavu(stav_) : sprava_parovanie_potrebne());
    }
}

void VzdialenyServer::posli_stav(const StavPodia& s) {
    if (s == stav_) return;
    stav_ = s;
    if (stranky_.isEmpty()) return;
    const QByteArray sprava = sprava_stavu(stav_);
    for (QWebSocket* ws : std::as_const(stranky_))
        if (vidi_podium(ws)) posli(ws, sprava);
}

void VzdialenyServer::odpoj_vsetkych() {
    const QList<QWebSocket*> stranky = stranky_;
    stranky_.clear();
    for (QWebSocket* ws : stranky) {
        ws->disconnect(this);
        ws->close(QWebSocketProtocol::CloseCodeNormal);
        ws->deleteLater();
    }
    if (!stranky.isEmpty()) {
        log_info(QStringLiteral("Vzdialený prístup: odpojené všetky zariadenia"));
        emit stranky_zmenene();
    }
}

}  // namespace tobrin
