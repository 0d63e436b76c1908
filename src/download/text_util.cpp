/*
 * Reshapes plain strings for the extractions: comparison, counting, decoding, trimming and filling
 * of templates. The functions share no state and leave their input unchanged.
 */
#include "download/text_util.h"

#include "download/html.h"

namespace tobrin {

// Decomposition splits "Č" into "C" and a combining caron; the mark is dropped and the rest
// lowered, giving "c".
QString porovnavacia_forma(const QString& text) {
    const QString nfd = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(nfd.size());
    for (const QChar c : nfd) {
        const auto cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing) continue;
        out.append(c);
    }
    return out.toLower();
}

qsizetype dlzka_znakov(const QString& text) {
    const QChar* z = text.constData();
    const qsizetype velkost = text.size();
    qsizetype n = velkost;
    // A character outside the basic plane takes two UTF-16 units, so one is taken off per
    // surrogate pair: a letter and an emoji have size 3 and count as 2.
    for (qsizetype i = 1; i < velkost; ++i)
        if (z[i].isLowSurrogate() && z[i - 1].isHighSurrogate()) --n;
    return n;
}

QString dekoduj_html_entity(const QString& text) {
    if (!text.contains(QLatin1Char('&'))) return text;
    // gumbo decodes references inside text; markup characters are escaped first so that
    // nothing of the input is taken as a tag.
    QString bezpecny = text;
    // "<b>&amp;" goes in as "&lt;b>&amp;" and comes out as "<b>&".
    bezpecny.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    HtmlDokument dok(QStringLiteral("<!DOCTYPE html><html><head></head><body><div>") + bezpecny +
                     QStringLiteral("</div></body></html>"));
    const auto divy = vyber_tagy(dok, {QStringLiteral("div")});
    if (divy.empty()) return text;
    return text_kusky(dok, divy.front(), BieleZnaky::Povodne).join(QString());
}

// "HYMNUS 1" is true; "123" and an empty text are false, having no cased letter.
bool je_cele_velkymi(const QString& text) {
    bool pismeno = false;
    for (const QChar c : text) {
        if (c.isLower()) return false;
        if (c.isUpper() || c.isTitleCase()) pismeno = true;
    }
    return pismeno;
}

// Trimming stops at a line break: "a \n  " becomes "a \n".
QString orez_vpravo(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace() && text.at(n - 1) != QLatin1Char('\n')) --n;
    return text.left(n);
}

QString vypln_sablonu(const QString& vzor, const HodnotaSablony& hodnota) {
    QString vysledok;
    vysledok.reserve(vzor.size());
    qsizetype i = 0;
    while (i < vzor.size()) {
        const qsizetype zaciatok = vzor.indexOf(QLatin1Char('{'), i);
        const qsizetype koniec = zaciatok < 0 ? -1 : vzor.indexOf(QLatin1Char('}'), zaciatok);
        // A brace without its closing partner ends the search; the rest is copied as written after
        // the loop.
        if (koniec < 0) break;
        vysledok += QStringView(vzor).mid(i, zaciatok - i);
        const QStringView miesto = QStringView(vzor).mid(zaciatok + 1, koniec - zaciatok - 1);
        const qsizetype dvojbodka = miesto.indexOf(QLatin1Char(':'));
        const std::optional<QString> h =
            dvojbodka < 0 ? hodnota(miesto, {}) : hodnota(miesto.left(dvojbodka), miesto.mid(dvojbodka + 1));
        vysledok += h ? *h : QStringView(vzor).mid(zaciatok, koniec - zaciatok + 1).toString();
        i = koniec + 1;
    }
    vysledok += QStringView(vzor).mid(i);
    return vysledok;
}

}  // namespace tobrin
