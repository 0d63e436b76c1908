/*
 * Reduces text to forms that can be compared: a key of lower-case ASCII letters and digits, or
 * lower-case text without accents.
 */
#include "songs/normalize.h"

namespace tobrin {

QString normalize_alnum(const QString& s) {
    if (s.isEmpty()) return {};
    // Form KD splits "á" into "a" and a combining mark, which the filter below drops: "Á-1" gives
    // "a1". A letter with no decomposition, such as "ł", disappears.
    const QString rozlozeny = s.normalized(QString::NormalizationForm_KD);
    QString kluc;
    kluc.reserve(rozlozeny.size());
    for (const QChar c : rozlozeny) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            kluc.append(c);
        } else if (u >= u'a' && u <= u'z') {
            kluc.append(c);
        } else if (u >= u'A' && u <= u'Z') {
            kluc.append(QChar(u + (u'a' - u'A')));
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

}  // namespace tobrin
