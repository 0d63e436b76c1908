#include "foundation/normalize.h"

#include <algorithm>
#include <array>

namespace tobrin {

namespace {

void pridaj_ascii_alnum(QString& kluc, char16_t u) {
    if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z')) {
        kluc.append(QChar(u));
    } else if (u >= u'A' && u <= u'Z') {
        kluc.append(QChar(u + (u'a' - u'A')));
    }
}

// Key contribution of each character below U+0250 (Latin letters of Slovak and its neighbours),
// taken from Qt's own compatibility decomposition once. Decomposition works per character, and
// the key keeps only ASCII, so mark reordering never changes the result.
constexpr char16_t ROZSAH = 0x0250;

const std::array<QString, ROZSAH>& tabulka_klucov() {
    static const std::array<QString, ROZSAH> tabulka = [] {
        std::array<QString, ROZSAH> t;
        for (char16_t u = 0; u < ROZSAH; ++u) {
            const QString rozlozeny = QString(QChar(u)).normalized(QString::NormalizationForm_KD);
            for (const QChar c : rozlozeny) pridaj_ascii_alnum(t[u], c.unicode());
        }
        return t;
    }();
    return tabulka;
}

}  // namespace

QString normalize_alnum(const QString& s) {
    if (s.isEmpty()) return {};
    const auto& tabulka = tabulka_klucov();
    QString kluc;
    kluc.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            pridaj_ascii_alnum(kluc, u);
        } else if (u < ROZSAH) {
            kluc.append(tabulka[u]);
        } else {
            // Rare characters (and surrogate pairs): decompose the whole text the slow way.
            QString pomaly;
            for (const QChar d : s.normalized(QString::NormalizationForm_KD)) pridaj_ascii_alnum(pomaly, d.unicode());
            return pomaly;
        }
    }
    return kluc;
}

QString normalize_diacritics(const QString& text) {
    if (text.isEmpty()) return {};
    const QString rozlozeny = text.normalized(QString::NormalizationForm_D);
    QString vysledok;
    vysledok.reserve(rozlozeny.size());
    for (const QChar c : rozlozeny) {
        if (c.category() != QChar::Mark_NonSpacing) vysledok.append(c);
    }
    return vysledok.toLower();
}

bool su_len_cislice(const QString& s) {
    return !s.isEmpty() &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; });
}

QString bez_uvodnych_nul(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char('0')) ++i;
    return s.mid(i);
}

}  // namespace tobrin
