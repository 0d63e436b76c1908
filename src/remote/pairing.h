#pragma once
// Who may use the stage view and the remote: a six-digit code and a one-time token shown on
// the operator's screen, session tokens handed to paired devices and kept in memory only,
// and a lock after repeated wrong codes: for the address that sent them, and for everyone
// only when many addresses guess at once. No network and no files here; safe to call from
// the server's thread and the GUI thread alike.
#include <QByteArray>
#include <QString>

#include <QHash>

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace tobrin {

// Equal contents, compared without an early exit, so the time does not tell how many
// leading bytes matched.
bool rovnake_v_konstantnom_case(const QByteArray& a, const QByteArray& b);

class Parovanie {
public:
    static constexpr int MAX_ZLYCH_POKUSOV = 5;        // from one address within OKNO_POKUSOV_MS ...
    static constexpr int MAX_ZLYCH_POKUSOV_SPOLU = 20; // ... or from all addresses together ...
    static constexpr qint64 OKNO_POKUSOV_MS = 60'000;
    static constexpr qint64 ZAMKNUTIE_MS = 60'000;     // ... lock pairing (there, or for all) this long
    static constexpr int MAX_ADRIES = 1024;            // addresses remembered; more count as one
    static constexpr int MAX_RELACII = 64;             // the oldest session goes first
    static constexpr int BAJTY_TOKENU = 16;            // 128 bits

    // Milliseconds of a monotonic clock; fills `n` 32-bit words with random bits from a
    // cryptographic source. Empty: the system's clock and QRandomGenerator::system().
    using Hodiny = std::function<qint64()>;
    using Nahoda = std::function<void(quint32* data, int n)>;
    explicit Parovanie(Hodiny hodiny = {}, Nahoda nahoda = {});

    // New code and one-time token; every paired device must pair again.
    void obnov();

    QString kod() const;
    QString jednorazovy_token() const;

    enum class Vysledok { Sparovane, Zamietnute, Zamknute };
    struct VysledokParovania {
        Vysledok vysledok = Vysledok::Zamietnute;
        QByteArray token_relacie;  // set when paired
        qint64 zamknute_este_ms = 0;  // when locked: how long still
        bool zamknute_pre_vsetkych = false;  // this attempt locked pairing for every address
    };
    // A typed code or the QR's one-time token (used up on success, a new one takes its place),
    // sent from `adresa` (the device's network address).
    VysledokParovania sparuj_kodom(const QString& kod, const QString& adresa = QString());
    VysledokParovania sparuj_tokenom(const QString& jednorazovy, const QString& adresa = QString());

    // A session token handed out since the last renewal.
    bool over_relaciu(const QByteArray& token) const;
    int pocet_relacii() const;
    // Pairing refused now for `adresa` (its own lock or the lock for all).
    bool zamknute(const QString& adresa = QString()) const;

private:
    struct Pokusy {
        std::deque<qint64> zle;
        qint64 zamknute_do = -1;
    };
    VysledokParovania sparuj(bool zhoda, const QString& adresa);
    static void zabudni_stare(std::deque<qint64>& zle, qint64 t);
    QByteArray nahodne_bajty(int n) const;
    QString novy_kod() const;
    qint64 teraz() const;

    Hodiny hodiny_;
    Nahoda nahoda_;
    QString kod_;
    QString jednorazovy_;
    std::vector<QByteArray> relacie_;
    QHash<QString, Pokusy> adresy_;
    Pokusy vsetky_;
    mutable std::mutex mutex_;
};

}  // namespace tobrin
