// Song directory recommendation for a loaded file's code.
#include "songs/song_library.h"

#include "calendar/directory.h"
#include "calendar/part_codes.h"
#include "foundation/log.h"

namespace tobrin {

namespace {

// The non-breaking hyphen after JKS is part of the text.
const QString POZNAMKA_1C = QStringLiteral(
    "DIREKTÓRIUM nemá samostatné JKS\u2011odporúčania pre 1. cezročnú nedeľu, lebo ju nahrádza sviatok Krstu Pána.");

}  // namespace

OdporucaniaDirektoria nacitaj_piesne_z_direktoria_pre_subor(const QString& kod) {
    OdporucaniaDirektoria vysledok;
    try {
        QString k = kod;
        // A single trailing digit is dropped before the lookup, so "1c2" and "1C" both end up as
        // "1C". The empty check comes first because back() needs at least one character.
        if (!k.isEmpty() && k.back().isDigit()) k.chop(1);
        k = k.toUpper();
        if (k == QStringLiteral("1C")) {
            vysledok.poznamka = POZNAMKA_1C;
            return vysledok;
        }
        const auto riadok = riadok_direktoria_pre_kod(k);
        // No row for the code is not an error: the result stays empty and the label shows nothing.
        if (!riadok) return vysledok;
        // A non-empty override for the code wins over the degree in the row.
        QString stupen = stupen_override(k);
        if (stupen.isEmpty()) stupen = riadok->stupen;
        vysledok.poznamka = riadok->poznamka;
        if (!stupen.isEmpty()) vysledok.sekcie.emplace_back(QStringLiteral("Stupeň"), stupen);
        // These five sections are added even when their text is empty, so a found row gives a
        // non-empty list; text_direktorium_labelu skips the blank ones.
        vysledok.sekcie.emplace_back(QStringLiteral("Úvod"), riadok->piesne.uvodny);
        vysledok.sekcie.emplace_back(QStringLiteral("Ofer."), riadok->piesne.ofertorium);
        vysledok.sekcie.emplace_back(QStringLiteral("Prijím."), riadok->piesne.prijimanie);
        vysledok.sekcie.emplace_back(QStringLiteral("Kant."), riadok->piesne.kant);
        vysledok.sekcie.emplace_back(QStringLiteral("Záver"), riadok->piesne.po_omsi);
    } catch (...) {
        log_exception(QStringLiteral("Chyba pri hľadaní liturgického dňa pre kód: ") + kod);
        // A fresh empty value is returned, so sections gathered before the failure are dropped.
        return {};
    }
    return vysledok;
}

QString text_direktorium_labelu(const OdporucaniaDirektoria& o) {
    if (!o.sekcie.empty()) {
        // A missing note and an empty one are treated alike: both give the plain heading.
        const QString poznamka = o.poznamka.value_or(QString());
        QString text = poznamka.isEmpty() ? QStringLiteral("  Odporúčané piesne:")
                                          : QStringLiteral("Odporúčané piesne: ") + poznamka;
        for (const auto& [sekcia, piesne] : o.sekcie) {
            if (piesne.isEmpty()) continue;
            text += QStringLiteral("\n  • ") + sekcia + QStringLiteral(": ") + piesne;
        }
        return text;
    }
    // Reached with a note but no sections, as for "1C".
    if (o.poznamka && !o.poznamka->isEmpty()) return QStringLiteral("Odporúčané piesne:\n") + *o.poznamka;
    return {};
}

QString text_direktoria_pre_subor(const QString& nazov_bez_ext) {
    try {
        return text_direktorium_labelu(nacitaj_piesne_z_direktoria_pre_subor(nazov_bez_ext));
    } catch (...) {
        log_exception(QStringLiteral("_aktualizuj_direktorium_pre_subor: chyba"));
        return {};
    }
}

}  // namespace tobrin
