/*
 * Keeps the remote server in step with the settings and feeds it the projection's state. obnov()
 * builds the pairing first and the server on top of it, and drops them in the opposite order. The
 * remaining methods test these pointers before use, so they can be called while the setting is
 * off. A failed start stays in chyba_ until the next obnov(), and panel() turns it into the text
 * the settings window shows.
 */
#include "gui/control/remote_access.h"

#include "app/app_state.h"
#include "app/stanza_controller.h"
#include "foundation/guarded.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace tobrin {

// Takes the first matching address in the order Qt lists the interfaces, so on a computer with
// several active adapters the earliest one wins.
QString adresa_v_sieti() {
    for (const QNetworkInterface& rozhranie : QNetworkInterface::allInterfaces()) {
        const auto f = rozhranie.flags();
        if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning) || (f & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : rozhranie.addressEntries()) {
            const QHostAddress a = e.ip();
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() && !a.isLinkLocal()) return a.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

RemoteAccess::RemoteAccess(AppState& s, Zavislosti z) : s_(s), z_(std::move(z)) {}

RemoteAccess::~RemoteAccess() {
    server_.reset();  // before the pairing it checks against
}

std::optional<QString> RemoteAccess::obnov() {
    const Nastavenia& n = s_.nastavenia;
    // Cleared before anything else, so a failure from an earlier port does not stay in the panel
    // once access is off or running again.
    chyba_.reset();
    if (!n.vzdialeny_pristup) {
        server_.reset();
        parovanie_.reset();  // the next start pairs with a new code
        if (z_.pri_zmene) z_.pri_zmene();
        return std::nullopt;
    }
    // An existing pairing is reused, so a change of port keeps the same Parovanie object.
    if (!parovanie_) parovanie_ = std::make_unique<Parovanie>();
    if (!server_) {
        server_ = std::make_unique<VzdialenyServer>(*parovanie_, z_.vykonaj);
        QObject::connect(server_.get(), &VzdialenyServer::stranky_zmenene, server_.get(), [this] {
            if (z_.pri_zmene) z_.pri_zmene();
        });
    }
    server_->nastav_podium_bez_parovania(n.podium_bez_parovania);
    // A server already listening on the wanted port is left alone, so saving another setting does
    // not restart it.
    if (!server_->bezi() || server_->port() != n.vzdialeny_port) {
        chyba_ = server_->spusti(static_cast<quint16>(n.vzdialeny_port));
        // A freshly started server has no state yet; it gets the current one now instead of at the
        // next change.
        if (!chyba_) po_zmene_projekcie();
    }
    if (z_.pri_zmene) z_.pri_zmene();
    return chyba_;
}

void RemoteAccess::po_zmene_projekcie() {
    if (server_ && server_->bezi() && z_.stav) server_->posli_stav(z_.stav());
}

void RemoteAccess::po_zmene_projekcie(const Zobrazenie& z) {
    if (server_ && server_->bezi()) server_->posli_stav(stav_podia_zo_zobrazenia(z));
}

void RemoteAccess::odpojit_vsetky() {
    if (!parovanie_) return;
    // Renewed before the disconnect, so a page that comes straight back already meets the new
    // code.
    parovanie_->obnov();
    if (server_) server_->odpoj_vsetkych();
    log_info(QStringLiteral("Vzdialený prístup: nový kód párovania, všetky zariadenia odpojené"));
    if (z_.pri_zmene) z_.pri_zmene();
}

PanelVzdialeneho RemoteAccess::panel() const {
    PanelVzdialeneho p;
    // Tested first: after a failed start the server is not running, and the next test would report
    // it as merely switched off.
    if (chyba_) {
        p.stav = *chyba_;
        p.chyba = true;
        return p;
    }
    if (!server_ || !server_->bezi() || !parovanie_) {
        p.stav = QStringLiteral("Vzdialený prístup je vypnutý: program v sieti nič nepočúva.");
        return p;
    }
    const QString adresa = QStringLiteral("http://%1:%2/").arg(adresa_v_sieti()).arg(server_->port());
    p.stav = QStringLiteral("Zapnutý. Na mobile otvorte adresu alebo naskenujte QR kód a zadajte kód párovania.");
    p.adresa = adresa;
    // The token follows "#", a part of the address that a browser does not send with its request;
    // the plain address above goes without it.
    p.adresa_qr = adresa + QStringLiteral("#t=") + parovanie_->jednorazovy_token();
    p.kod = parovanie_->kod();
    p.pripojene = server_->pocet_stranok();
    return p;
}

}  // namespace tobrin
