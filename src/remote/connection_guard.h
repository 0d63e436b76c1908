#pragma once
// What the phone server checks on every connection before Qt's own HTTP and WebSocket code
// reads a byte: the few facts of a request head it relies on, the frame headers of a
// WebSocket stream, and the budgets that bound them. No sockets here.
#include <QByteArray>
#include <QString>

namespace tobrin {

// A token bucket: so many at once, refilled by so many a second.
struct Rozpocet {
    double davka;
    double za_sekundu;
};

class Vedro {
public:
    // Takes `kolko` at time `t` (ms) if the bucket holds that much.
    bool minie(double kolko, qint64 t, Rozpocet r);

private:
    double zostatok_ = -1;  // full at the first use
    qint64 cas_ = 0;
};

// The facts of a request head (without its final empty line) the server relies on; the HTTP
// parser does the rest.
struct Hlava {
    QByteArray metoda, cesta;
    QString chyba;  // set: refuse with 400
    qint64 telo = 0;
    bool upgrade = false;
};
Hlava rozober_hlavu(const QByteArray& hlava);

// Follows the frame headers of a client's WebSocket stream (the payloads are only skipped):
// what the server's own budget counts, and the client-side masking every frame must carry.
class SledovacRamcov {
public:
    struct Vysledok {
        int ramce = 0;   // frames whose header ended in the given bytes
        QString chyba;   // set: the stream breaks the protocol or the bounds
    };
    Vysledok pridaj(const char* data, qint64 n);

private:
    unsigned char hlavicka_[14] = {};
    int mame_ = 0;
    quint64 zvysok_ = 0;  // payload bytes still to skip
};

}  // namespace tobrin
