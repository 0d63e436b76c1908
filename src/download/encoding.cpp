#include "download/encoding.h"

#include "download/http_session.h"
#include "foundation/log.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace tobrin {

QString charset_z_content_type(const QByteArray& content_type) {
    static const QRegularExpression re(QStringLiteral(R"(charset\s*=\s*["']?\s*([A-Za-z0-9_.:\-]+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(content_type));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString odhad_kodovania(const QByteArray& telo) {
    bool ascii = true;
    for (const char c : telo) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) return QStringLiteral("ascii");
    // Valid UTF-8 survives a round trip unchanged.
    return QString::fromUtf8(telo).toUtf8() == telo ? QStringLiteral("utf-8") : QStringLiteral("iso-8859-1");
}

bool je_latin1_meno(const QString& kodovanie) {
    const QString k = kodovanie.toLower();
    return k == QLatin1String("iso-8859-1") || k == QLatin1String("latin-1");
}

QString _zisti_http_kodovanie(const HttpOdpoved& odpoved, const QString& kontext, const QString& fallback) {
    // 1. A charset declared by the server wins.
    if (QString::fromLatin1(odpoved.content_type).toLower().contains(QLatin1String("charset="))) {
        QString enc = charset_z_content_type(odpoved.content_type);
        if (enc.isEmpty()) enc = fallback;
        log_debug(QStringLiteral("[%1] Kódovanie z HTTP hlavičky: %2").arg(kontext, enc));
        return enc;
    }
    // 2. A charset= in the document's head.
    try {
        QString hlava;
        for (const char c : odpoved.telo.left(2048)) {
            if (static_cast<unsigned char>(c) < 0x80) hlava.append(QLatin1Char(c));
        }
        static const QRegularExpression re(QStringLiteral(R"(charset=["']?\s*([\w\-]+))"),
                                           QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(hlava);
        if (m.hasMatch()) {
            log_debug(QStringLiteral("[%1] Kódovanie nájdené v <meta charset>: %2").arg(kontext, m.captured(1)));
            return m.captured(1);
        }
    } catch (const std::exception& e) {
        log_debug(QStringLiteral("[%1] Hľadanie <meta charset> zlyhalo: %2").arg(kontext, QString::fromUtf8(e.what())));
    }
    // 3. The content-based guess, except the Latin-1 guess that is wrong for Central European text.
    QString odhad = odhad_kodovania(odpoved.telo);
    if (odhad.isEmpty()) return fallback;
    if (je_latin1_meno(odhad)) {
        log_debug(QStringLiteral("[%1] Odhad kódovania %2 nahrádzam za %3").arg(kontext, odhad, fallback));
        return fallback;
    }
    return odhad;
}

QString dekoduj(const QByteArray& telo, const QString& kodovanie) {
    QStringDecoder dec(kodovanie.toLatin1().constData());
    if (!dec.isValid()) {
        log_debug(QStringLiteral("Neznáme kódovanie '%1', dekódujem ako utf-8").arg(kodovanie));
        return QString::fromUtf8(telo);
    }
    return dec.decode(telo);
}

QString chyba_dekodovania(const QString& text, bool nahradne_znaky) {
    if (nahradne_znaky && text.contains(QChar(QChar::ReplacementCharacter))) return QStringLiteral("stránka obsahuje neplatné znaky (chybné kódovanie)");
    // A UTF-8 lead byte of Central European letters (0xC3-0xC5) read as Windows-1250 is
    // Ă, Ä or Ĺ, and its continuation byte (0x80-0xBF) one of the characters below.
    static const QString pokracovanie = QStringLiteral("€‚„…†‡‰Š‹ŚŤŽŹ‘’“”•–—™š›śťžź\u00A0ˇ˘Ł¤Ą¦§¨©Ş«¬\u00AD®Ż°±˛ł´µ¶·¸ąş»Ľ˝ľż");
    int dvojice = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const QChar c = text.at(i);
        if ((c == QChar(0x0102) || c == QChar(0x00C4) || c == QChar(0x0139)) && pokracovanie.contains(text.at(i + 1)))
            if (++dvojice >= 3) return QStringLiteral("stránka je v inom kódovaní, ako uvádza (UTF-8 čítané ako Windows-1250)");
    }
    return {};
}

}  // namespace tobrin
