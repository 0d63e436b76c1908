/*
 * Filters invisible control and text direction characters out of a string, using one predicate
 * both to find the first such character and to drop the rest.
 */
#include "foundation/control_chars.h"

#include <algorithm>

namespace tobrin {

bool je_nezobrazitelny_znak(char16_t u) {
    if (u < 0x20) return u != u'\t' && u != u'\n' && u != u'\r';
    if (u < 0x7F) return false;
    if (u <= 0x9F) return true;  // DEL and C1
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString bez_riadiacich_znakov(const QString& text) {
    const auto prvy = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return je_nezobrazitelny_znak(c.unicode()); });
    if (prvy == text.cend()) return text;
    QString vysledok;
    vysledok.reserve(text.size());
    // Everything before the first hit is known to be good and is copied in one piece.
    vysledok.append(QStringView(text.cbegin(), prvy));
    for (auto it = prvy; it != text.cend(); ++it)
        if (!je_nezobrazitelny_znak(it->unicode())) vysledok.append(*it);
    return vysledok;
}

}  // namespace tobrin
