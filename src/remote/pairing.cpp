#include "remote/pairing.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

namespace tobrin {

bool rovnake_v_konstantnom_case(const QByteArray& a, const QByteArray& b) {
    // Tokens have a fixed length: a different length tells nothing worth hiding.
    if (a.size() != b.size()) return false;
    unsigned char rozdiel = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        rozdiel |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return rozdiel == 0;
}

namespace {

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
    obnov();
}

qint64 Parovanie::teraz() const {
    return hodiny_();
}

QByteArray Parovanie::nahodne_bajty(int n) const {
    std::vector<quint32> slova(static_cast<std::size_t>((n + 3) / 4));
    nahoda_(slova.data(), static_cast<int>(slova.size()));
    QByteArray b(reinterpret_cast<const char*>(slova.data()), n);
    std::fill(slova.begin(), slova.end(), 0u);
    return b;
}

QString Parovanie::novy_kod() const {
    // Rejection sampling keeps the million codes equally likely.
    constexpr quint32 MILION = 1'000'000;
    constexpr quint32 HRANICA = 0xFFFFFFFFu - (0xFFFFFFFFu % MILION);
    quint32 x = 0;
    do {
        nahoda_(&x, 1);
    } while (x >= HRANICA);
    return QStringLiteral("%1").arg(x % MILION, 6, 10, QLatin1Char('0'));
}

void Parovanie::obnov() {
    kod_ = novy_kod();
    jednorazovy_ = QString::fromLatin1(nahodne_bajty(BAJTY_TOKENU).toHex());
    relacie_.clear();
}

bool Parovanie::zamknute() const {
    return zamknute_do_ >= 0 && teraz() < zamknute_do_;
}

Parovanie::VysledokParovania Parovanie::sparuj(bool zhoda) {
    VysledokParovania v;
    const qint64 t = teraz();
    if (zamknute()) {
        v.vysledok = Vysledok::Zamknute;
        v.zamknute_este_ms = zamknute_do_ - t;
        return v;
    }
    if (!zhoda) {
        while (!zle_pokusy_.empty() && t - zle_pokusy_.front() >= OKNO_POKUSOV_MS) zle_pokusy_.pop_front();
        zle_pokusy_.push_back(t);
        if (static_cast<int>(zle_pokusy_.size()) >= MAX_ZLYCH_POKUSOV) {
            zamknute_do_ = t + ZAMKNUTIE_MS;
            zle_pokusy_.clear();
            v.vysledok = Vysledok::Zamknute;
            v.zamknute_este_ms = ZAMKNUTIE_MS;
            return v;
        }
        return v;
    }
    v.vysledok = Vysledok::Sparovane;
    v.token_relacie = nahodne_bajty(BAJTY_TOKENU).toHex();
    relacie_.push_back(v.token_relacie);
    if (static_cast<int>(relacie_.size()) > MAX_RELACII) relacie_.erase(relacie_.begin());
    return v;
}

Parovanie::VysledokParovania Parovanie::sparuj_kodom(const QString& kod) {
    return sparuj(rovnake_v_konstantnom_case(kod.trimmed().toUtf8(), kod_.toUtf8()));
}

Parovanie::VysledokParovania Parovanie::sparuj_tokenom(const QString& jednorazovy) {
    const bool zhoda = rovnake_v_konstantnom_case(jednorazovy.toUtf8(), jednorazovy_.toUtf8());
    VysledokParovania v = sparuj(zhoda);
    if (v.vysledok == Vysledok::Sparovane)
        jednorazovy_ = QString::fromLatin1(nahodne_bajty(BAJTY_TOKENU).toHex());
    return v;
}

bool Parovanie::over_relaciu(const QByteArray& token) const {
    // Every stored token is compared, so the time does not tell which one matched.
    bool najdene = false;
    for (const QByteArray& r : relacie_) najdene |= rovnake_v_konstantnom_case(token, r);
    return najdene;
}

}  // namespace tobrin
