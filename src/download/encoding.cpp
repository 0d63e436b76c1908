#include "download/encoding.h"

#include "download/http_session.h"
#include "foundation/log.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <vector>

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

namespace {

// UTF-8 read with a single-byte charset: the lead byte of a Central European letter (0xC3-0xC5)
// becomes one of three characters, and its continuation byte (0x80-0xBF) one of 64 others
// ("hodĂ­n" read as Windows-1250, "hodÃ­n" as Windows-1252 or Latin-1).
struct Mojibake {
    QString meno;
    QString vedenie;       // 0xC3, 0xC4, 0xC5 in that charset
    QString pokracovanie;  // 0x80-0xBF in that charset
};

std::vector<Mojibake> mojibake_tabulka() {
    std::vector<Mojibake> t;
    // ISO-8859-2 needs no table of its own: its letters at those places are a subset of Windows-1250's.
    for (const char* meno : {"windows-1250", "windows-1252"}) {
        QStringDecoder dec(meno);
        if (!dec.isValid()) continue;
        QByteArray pokracovanie;
        for (int b = 0x80; b <= 0xBF; ++b) pokracovanie.append(static_cast<char>(b));
        Mojibake m{QString::fromLatin1(meno), QString(dec.decode(QByteArray("\xC3\xC4\xC5"))), {}};
        // Bytes a charset leaves undefined or maps to C1 controls are caught as such.
        for (const QChar c : QString(dec.decode(pokracovanie)))
            if (c.unicode() > 0x9F && c != QChar(QChar::ReplacementCharacter)) m.pokracovanie.append(c);
        t.push_back(std::move(m));
    }
    return t;
}

}  // namespace

QString chyba_dekodovania(const QString& text, bool nahradne_znaky) {
    static const std::vector<Mojibake> tabulka = mojibake_tabulka();
    std::vector<int> dvojice(tabulka.size(), 0);
    const QChar* z = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = z[i].unicode();
        if (u < 0x80) continue;
        if (nahradne_znaky) {
            if (u == QChar::ReplacementCharacter) return QStringLiteral("stránka obsahuje neplatné znaky (chybné kódovanie)");
            // A Windows-1250 page read as ISO-8859-2 turns š, ť, ž and the quotation marks into these.
            if (u <= 0x9F) return QStringLiteral("stránka obsahuje riadiace znaky namiesto písmen (chybné kódovanie)");
        }
        if (i + 1 >= n) break;
        for (std::size_t k = 0; k < tabulka.size(); ++k) {
            const Mojibake& m = tabulka[k];
            if (m.vedenie.contains(z[i]) && m.pokracovanie.contains(z[i + 1]) && ++dvojice[k] >= 3)
                return QStringLiteral("stránka je v inom kódovaní, ako uvádza (UTF-8 čítané ako %1)").arg(m.meno);
        }
    }
    return {};
}

}  // namespace tobrin
