/*
 * Applies cheap checks to raw connection data: a rate budget, a walk over WebSocket frame headers
 * and a strict reading of an HTTP request head. The budget and the frame walk keep state between
 * calls, so each needs its own object per counted stream, while the head parser is a plain
 * function. Time is passed in by the caller, and refusals come back as return values.
 */
#include "remote/connection_guard.h"

#include "remote/remote_protocol.h"

#include <QList>
#include <QSet>

#include <algorithm>

namespace tobrin {

// Refills before testing, and a refusal still keeps the refill: with 3 left, 2 per second and 500
// ms passed the bucket holds 4, so a cost of 5 is refused and 4 remain. A clock that ran backwards
// would make the refill negative.
bool Vedro::minie(double kolko, qint64 t, Rozpocet r) {
    zostatok_ = zostatok_ < 0 ? r.davka : std::min(r.davka, zostatok_ + double(t - cas_) * r.za_sekundu / 1000.0);
    cas_ = t;
    if (kolko > zostatok_) return false;
    zostatok_ -= kolko;
    return true;
}

// Headers and payloads may be split anywhere between calls; hlavicka_, mame_ and zvysok_ carry the
// position over.
SledovacRamcov::Vysledok SledovacRamcov::pridaj(const char* data, qint64 n) {
    Vysledok v;
    qint64 i = 0;
    while (i < n) {
        if (zvysok_ > 0) {
            const qint64 k = static_cast<qint64>(std::min<quint64>(zvysok_, static_cast<quint64>(n - i)));
            zvysok_ -= static_cast<quint64>(k);
            i += k;
            continue;
        }
        hlavicka_[mame_++] = static_cast<unsigned char>(data[i++]);
        if (mame_ < 2) continue;
        // The top bit of the second byte is the mask flag, the other seven are the length or its
        // marker.
        if (!(hlavicka_[1] & 0x80)) {
            v.chyba = QStringLiteral("nemaskovaný rámec");
            return v;
        }
        const int d7 = hlavicka_[1] & 0x7F;
        // A 7-bit length of 5 gives 6 bytes, 126 gives 8 and 127 gives 14, which is the full size
        // of hlavicka_. The last 4 are the masking key.
        const int dlzka_hlavicky = 2 + (d7 == 126 ? 2 : d7 == 127 ? 8 : 0) + 4;
        if (mame_ < dlzka_hlavicky) continue;
        quint64 dlzka = static_cast<quint64>(d7);
        if (d7 >= 126) {
            dlzka = 0;
            // The length is big-endian: bytes 0x01 0x2C give 300.
            for (int b = 2; b < dlzka_hlavicky - 4; ++b) dlzka = (dlzka << 8) | hlavicka_[b];
        }
        if (dlzka > static_cast<quint64>(MAX_VELKOST_SPRAVY)) {
            v.chyba = QStringLiteral("príliš veľký rámec");
            return v;
        }
        ++v.ramce;
        zvysok_ = dlzka;
        mame_ = 0;
    }
    return v;
}

Hlava rozober_hlavu(const QByteArray& hlava) {
    Hlava h;
    const QList<QByteArray> riadky = hlava.split('\n');
    const QList<QByteArray> prvy = riadky.value(0).trimmed().split(' ');
    if (prvy.size() != 3) {
        h.chyba = QStringLiteral("chybný riadok požiadavky");
        return h;
    }
    h.metoda = prvy[0];
    h.cesta = prvy[1].left(prvy[1].indexOf('?') < 0 ? prvy[1].size() : prvy[1].indexOf('?'));
    // A set, so the same length repeated counts once and only differing values are refused.
    QSet<QByteArray> dlzky;
    bool kodovanie = false;
    for (qsizetype i = 1; i < riadky.size(); ++i) {
        const QByteArray& r = riadky[i];
        const qsizetype dvojbodka = r.indexOf(':');
        // Refuses folded lines, lines without a name and empty lines, so the head must come
        // without its closing line break.
        if (r.startsWith(' ') || r.startsWith('\t') || dvojbodka <= 0) {
            h.chyba = QStringLiteral("chybná hlavička");
            return h;
        }
        const QByteArray meno = r.left(dvojbodka).trimmed().toLower();
        const QByteArray hodnota = r.mid(dvojbodka + 1).trimmed();
        if (meno == "content-length") dlzky.insert(hodnota);
        else if (meno == "transfer-encoding") kodovanie = true;
        else if (meno == "upgrade") h.upgrade = hodnota.toLower().contains("websocket");
    }
    // Two lengths, or a length beside chunks, is how requests are smuggled past a proxy;
    // no resource here takes a body in chunks.
    if (kodovanie) {
        h.chyba = dlzky.isEmpty() ? QStringLiteral("Transfer-Encoding") : QStringLiteral("Content-Length aj Transfer-Encoding");
        return h;
    }
    if (dlzky.size() > 1) {
        h.chyba = QStringLiteral("rôzne hodnoty Content-Length");
        return h;
    }
    if (!dlzky.isEmpty()) {
        bool ok = false;
        const QByteArray d = *dlzky.cbegin();
        h.telo = d.toLongLong(&ok);
        // toLongLong would accept a sign, as in "+5"; the digit check refuses it.
        if (!ok || h.telo < 0 || !std::all_of(d.cbegin(), d.cend(), [](char c) { return c >= '0' && c <= '9'; }))
            h.chyba = QStringLiteral("chybná hodnota Content-Length");
    }
    return h;
}

}  // namespace tobrin
