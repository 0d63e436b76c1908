/*
 * Derives the other forms of a stanza text by removing or replacing characters, each function
 * working on its own copy. The patterns are compiled once, on first use. text_projekcie builds on
 * remove_special_chars, while format_typography and _normalize stand alone.
 */
#include "songs/typography.h"

#include "foundation/control_chars.h"

#include <QRegularExpression>

namespace tobrin {

namespace {

const QRegularExpression& re_jednopismenove() {
    // Lookbehind, so "a i Pán" joins both words: the space after "a" is still whitespace for "i".
    static const QRegularExpression re(QStringLiteral("(?<!\\S)([vzuoiksayVZUOIKSAY])\\s+"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression& re_znacka_chorov() {
    // The trailing \s* also matches line breaks, so a mark alone on its line disappears together
    // with that line and the next one moves up.
    static const QRegularExpression re(QStringLiteral("^\\[[LP]\\]\\s*"),
                                       QRegularExpression::MultilineOption |
                                           QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression& re_osamely_koniec_strofy() {
    // The lookahead leaves an underscore inside a word alone.
    static const QRegularExpression re(QStringLiteral("[ \\t]+_(?=\\s|$)"));
    return re;
}

}  // namespace

QString format_typography(const QString& text) {
    if (text.isEmpty()) return {};
    // A file typed by hand may hold control or direction characters too; none is drawn.
    QString vysledok = bez_riadiacich_znakov(text);
    vysledok.replace(re_jednopismenove(), QStringLiteral("\\1") + NEZLOMITELNA_MEDZERA);
    return vysledok;
}

QString _normalize(const QString& text) {
    QString vysledok = text;
    vysledok.remove(ZNAK_OFERTORIUM);
    vysledok.remove(QLatin1Char('_'));
    // Trimming comes last because removing the mark from "Amen _" leaves a trailing space.
    return vysledok.trimmed();
}

QString remove_special_chars(const QString& text, bool zobrazovat_znaky_chorov, bool zobrazovat_specialne_znaky) {
    QString vysledok = text;
    if (!zobrazovat_znaky_chorov) vysledok.remove(re_znacka_chorov());
    if (!zobrazovat_specialne_znaky) {
        vysledok.remove(ZNAK_OFERTORIUM);
        vysledok.remove(QLatin1Char('_'));
    }
    return vysledok;
}

QString text_projekcie(const QString& text, bool zobrazovat_znaky_chorov, bool zobrazovat_specialne_znaky) {
    QString vysledok = remove_special_chars(text, zobrazovat_znaky_chorov, zobrazovat_specialne_znaky);
    // Runs after the removal, so with special marks hidden there is no "_" left to tie.
    vysledok.replace(re_osamely_koniec_strofy(), QString(NEZLOMITELNA_MEDZERA) + QLatin1Char('_'));
    return vysledok;
}

}  // namespace tobrin
