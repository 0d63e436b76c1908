/*
 * Issues the pairing code, the one-time token and the session tokens, and counts wrong attempts
 * per address and in total. Both pairing methods compare the secret first and hand the outcome to
 * sparuj, which applies the locks before it looks at that outcome. One non-recursive mutex guards
 * all changing state: public methods take it, and private helpers expect it to be held already.
 */
#include "remote/pairing.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

namespace tobrin {

// Differing bits are gathered with OR, so one mismatch keeps rozdiel nonzero while the loop still
// runs to the end.
bool rovnake_v_konstantnom_case(const QByteArray& a, const QByteArray& b) {
    // Tokens have a fixed length: a different length tells nothing worth hiding.
    if (a.size() != b.size()) return false;
    unsigned char rozdiel = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        rozdiel |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return rozdiel == 0;
}

namespace {

// Counts from the first call, so readings start near zero; the initial zamknute_do of -1 lies
// below them and means unlocked.
qint64 systemove_hodiny() {
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t.elapsed();
}

void systemova_nahoda(quint32* data, int n) {
    QRandomGenerator::system()->fillRange(data, n);
}

}  // namespace

Parovanie::Parovanie(Hodiny hodiny, Nahoda nahoda)
    : hodiny_(hodiny ? std::move(hodiny) : Hodiny(systemove_hodiny)),
      nahoda_(nahoda ? std::move(nahoda) : Nahoda(systemova_nahoda)) {
    // Draws from nahoda_, so it has to run after the initialisers.
    obnov();
}

qint64 Parovanie::teraz() const {
    return hodiny_();
}

QByteArray Parovanie::nahodne_bajty(int n) const {
    // Rounded up to whole words: 16 bytes take 4 words, 5 bytes take 2 and the spare 3 are
    // dropped.
    std::vector<quint32> slova(static_cast<std::size_t>((n + 3) / 4));
    nahoda_(slova.data(), static_cast<int>(slova.size()));
    QByteArray b(reinterpret_cast<const char*>(slova.data()), n);
    std::fill(slova.begin(), slova.end(), 0u);
    return b;
}

QString Parovanie::novy_kod() const {
    // Rejection sampling keeps the million codes equally likely.
    constexpr quint32 MILION = 1'000'000;
    // Comes to 4,294,000,000, a multiple of a million, so each code has exactly 4294 source
    // values; higher draws are repeated.
    constexpr quint32 HRANICA = 0xFFFFFFFFu - (0xFFFFFFFFu % MILION);
    quint32 x = 0;
    do {
        nahoda_(&x, 1);
    } while (x >= HRANICA);
    // Pads with zeros to six digits: 42 becomes "000042".
    return QStringLiteral("%1").arg(x % MILION, 6, 10, QLatin1Char('0'));
}

// Wrong attempts and running locks are left as they are, so renewing the code does not lift a
// lock.
void Parovanie::obnov() {
    std::lock_guard lock(mutex_);
    kod_ = novy_kod();
    jednorazovy_ = QString::fromLatin1(nahodne_bajty(BAJTY_TOKENU).toHex());
    relacie_.clear();
}

QString Parovanie::kod() const {
    std::lock_guard lock(mutex_);
    return kod_;
}

QString Parovanie::jednorazovy_token() const {
    std::lock_guard lock(mutex_);
    return jednorazovy_;
}

int Parovanie::pocet_relacii() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(relacie_.size());
}

bool Parovanie::zamknute(const QString& adresa) const {
    std::lock_guard lock(mutex_);
    const qint64 t = teraz();
    if (t < vsetky_.zamknute_do) return true;
    // constFind adds no entry, so asking about an unknown address does not use up room in the
    // table.
    const auto it = adresy_.constFind(adresa);
    return it != adresy_.cend() && t < it->zamknute_do;
}

// Times are appended in order, so the oldest is in front. An attempt exactly OKNO_POKUSOV_MS old
// is dropped.
void Parovanie::zabudni_stare(std::deque<qint64>& zle, qint64 t) {
    while (!zle.empty() && t - zle.front() >= OKNO_POKUSOV_MS) zle.pop_front();
}

Parovanie::VysledokParovania Parovanie::sparuj(bool zhoda, const QString& adresa) {
    VysledokParovania v;
    const qint64 t = teraz();
    if (adresy_.size() >= MAX_ADRIES && !adresy_.contains(adresa)) {
        // Forget addresses with nothing to hold against them; past the bound, strangers share one.
        adresy_.removeIf([t](const QHash<QString, Pokusy>::iterator it) {
            zabudni_stare(it->zle, t);
            return it->zle.empty() && t >= it->zamknute_do;
        });
    }
    // A new address in a full table falls back to the entry with the empty key. The reference
    // stays valid because nothing is inserted into adresy_ after this.
    Pokusy& moje = adresy_.size() < MAX_ADRIES || adresy_.contains(adresa) ? adresy_[adresa] : adresy_[QString()];
    const qint64 zamknute_do = std::max(moje.zamknute_do, vsetky_.zamknute_do);
    // Tested before zhoda, so even the right code is refused during a lock, and such attempts are
    // not counted.
    if (t < zamknute_do) {
        v.vysledok = Vysledok::Zamknute;
        v.zamknute_este_ms = zamknute_do - t;
        return v;
    }
    if (!zhoda) {
        zabudni_stare(moje.zle, t);
        zabudni_stare(vsetky_.zle, t);
        moje.zle.push_back(t);
        vsetky_.zle.push_back(t);
        if (static_cast<int>(vsetky_.zle.size()) >= MAX_ZLYCH_POKUSOV_SPOLU) {
            vsetky_.zamknute_do = t + ZAMKNUTIE_MS;
            vsetky_.zle.clear();
            v.zamknute_pre_vsetkych = true;
        }
        // The fifth wrong attempt within the window locks the address until t + 60,000 ms. The
        // list is emptied so that counting starts afresh after the lock.
        if (static_cast<int>(moje.zle.size()) >= MAX_ZLYCH_POKUSOV) {
            moje.zamknute_do = t + ZAMKNUTIE_MS;
            moje.zle.clear();
        }
        if (t < std::max(moje.zamknute_do, vsetky_.zamknute_do)) {
            v.vysledok = Vysledok::Zamknute;
            v.zamknute_este_ms = ZAMKNUTIE_MS;
        }
        return v;
    }
    v.vysledok = Vysledok::Sparovane;
    v.token_relacie = nahodne_bajty(BAJTY_TOKENU).toHex();
    relacie_.push_back(v.token_relacie);
    // The 65th session pushes out the first one, whose device then has to pair again.
    if (static_cast<int>(relacie_.size()) > MAX_RELACII) relacie_.erase(relacie_.begin());
    return v;
}

Parovanie::VysledokParovania Parovanie::sparuj_kodom(const QString& kod, const QString& adresa) {
    std::lock_guard lock(mutex_);
    // Spaces around a typed code are forgiven. The code stays valid after success, so several
    // devices can use it.
    return sparuj(rovnake_v_konstantnom_case(kod.trimmed().toUtf8(), kod_.toUtf8()), adresa);
}

// Comparison and replacement happen under one lock, so two devices cannot both pair with the same
// token. A failed attempt leaves the token unchanged.
Parovanie::VysledokParovania Parovanie::sparuj_tokenom(const QString& jednorazovy, const QString& adresa) {
    std::lock_guard lock(mutex_);
    const bool zhoda = rovnake_v_konstantnom_case(jednorazovy.toUtf8(), jednorazovy_.toUtf8());
    VysledokParovania v = sparuj(zhoda, adresa);
    if (v.vysledok == Vysledok::Sparovane)
        jednorazovy_ = QString::fromLatin1(nahodne_bajty(BAJTY_TOKENU).toHex());
    return v;
}

bool Parovanie::over_relaciu(const QByteArray& token) const {
    std::lock_guard lock(mutex_);
    // Every stored token is compared, so the time does not tell which one matched.
    bool najdene = false;
    for (const QByteArray& r : relacie_) najdene |= rovnake_v_konstantnom_case(token, r);
    return najdene;
}

}  // namespace tobrin
