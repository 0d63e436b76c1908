#pragma once
// Slovak counts: the noun (and its adjective) take one form for 1, another for 2 to 4 and a
// third for 0, 5 and more ("1 súbor uložený", "3 súbory uložené", "5 súborov uložených").
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tobrin {

struct TvaryPoctu {
    QString jeden;      // 1
    QString dva_styri;  // 2, 3, 4
    QString viac;       // 0, 5 and more
};

// The form that goes with `pocet`; a negative count takes the form of its size.
inline const QString& tvar_poctu(qint64 pocet, const TvaryPoctu& tvary) {
    const qint64 n = pocet < 0 ? -pocet : pocet;
    if (n == 1) return tvary.jeden;
    if (n >= 2 && n <= 4) return tvary.dva_styri;
    return tvary.viac;
}

// "`pocet` form", e.g. "4 súbory uložené".
inline QString pocet_s_tvarom(qint64 pocet, const TvaryPoctu& tvary) {
    return QString::number(pocet) + QLatin1Char(' ') + tvar_poctu(pocet, tvary);
}

// The forms written "jeden|dva_styri|viac" (as in message templates); a text without the
// two bars stands for all three.
inline TvaryPoctu tvary_z_textu(const QString& text) {
    const QStringList casti = text.split(QLatin1Char('|'));
    if (casti.size() != 3) return {text, text, text};
    return {casti[0], casti[1], casti[2]};
}

}  // namespace tobrin
