#include "songs/text_decode.h"

#include "foundation/log.h"

#include <QFile>
#include <QStringDecoder>

namespace tobrin {

namespace {

// Windows-1250 leaves these bytes unassigned; a decoder may still map them silently.
bool ma_nedefinovany_bajt_1250(const QByteArray& data) {
    for (const char ch : data) {
        switch (static_cast<unsigned char>(ch)) {
            case 0x81:
            case 0x83:
            case 0x88:
            case 0x90:
            case 0x98:
                return true;
            default:
                break;
        }
    }
    return false;
}

// UTF-16 as Windows Notepad saves it ("Unicode") is recognised by its byte-order mark only.
std::optional<QStringDecoder::Encoding> utf16_podla_bom(const QByteArray& data) {
    if (data.size() < 2) return std::nullopt;
    const auto b0 = static_cast<unsigned char>(data[0]);
    const auto b1 = static_cast<unsigned char>(data[1]);
    if (b0 == 0xFF && b1 == 0xFE) return QStringDecoder::Utf16LE;
    if (b0 == 0xFE && b1 == 0xFF) return QStringDecoder::Utf16BE;
    return std::nullopt;
}

}  // namespace

QString zjednot_konce_riadkov(QString text) {
    if (!text.contains(QLatin1Char('\r'))) return text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::optional<DekodovanyText> dekoduj_text(const QByteArray& data) {
    if (const auto utf16 = utf16_podla_bom(data)) {
        if (data.size() % 2 != 0) return std::nullopt;
        QStringDecoder dec(*utf16, QStringDecoder::Flag::Stateless);
        QString text = dec.decode(QByteArrayView(data).sliced(2));
        // The decoder passes lone surrogates through; they are not text either.
        if (dec.hasError() || !QStringView(text).isValidUtf16() || text.contains(QChar(0))) return std::nullopt;
        return DekodovanyText{zjednot_konce_riadkov(std::move(text)), Kodovanie::Utf16};
    }
    // A NUL byte never occurs in a text file; UTF-16 without its mark and binary files have many.
    if (data.contains('\0')) return std::nullopt;
    {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(data);
        if (!utf8.hasError()) {
            // The decoder skips a leading BOM only with its default flags; drop it explicitly.
            if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
            return DekodovanyText{zjednot_konce_riadkov(std::move(text)), Kodovanie::Utf8};
        }
    }
    if (ma_nedefinovany_bajt_1250(data)) return std::nullopt;
    QStringDecoder cp1250("windows-1250", QStringDecoder::Flag::Stateless);
    if (!cp1250.isValid()) return std::nullopt;
    QString text = cp1250.decode(data);
    if (cp1250.hasError()) return std::nullopt;
    return DekodovanyText{zjednot_konce_riadkov(std::move(text)), Kodovanie::Windows1250};
}

CitanieSuboru precitaj_textovy_subor(const QString& cesta) {
    CitanieSuboru vysledok;
    try {
        QFile subor(cesta);
        if (!subor.open(QIODevice::ReadOnly)) {
            vysledok.stav = CitanieSuboru::Stav::ChybaCitania;
            return vysledok;
        }
        if (subor.size() > MAX_VELKOST_TEXTOVEHO_SUBORU) {
            vysledok.stav = CitanieSuboru::Stav::PrilisVelky;
            return vysledok;
        }
        const QByteArray data = subor.read(MAX_VELKOST_TEXTOVEHO_SUBORU + 1);
        if (data.size() > MAX_VELKOST_TEXTOVEHO_SUBORU) {  // grew while being read
            vysledok.stav = CitanieSuboru::Stav::PrilisVelky;
            return vysledok;
        }
        if (subor.error() != QFileDevice::NoError) {
            vysledok.stav = CitanieSuboru::Stav::ChybaCitania;
            return vysledok;
        }
        auto dekodovany = dekoduj_text(data);
        if (!dekodovany) {
            vysledok.stav = CitanieSuboru::Stav::NepodporovaneKodovanie;
            return vysledok;
        }
        vysledok.stav = CitanieSuboru::Stav::Ok;
        vysledok.text = std::move(dekodovany->text);
        vysledok.kodovanie = dekodovany->kodovanie;
    } catch (...) {
        log_exception(QStringLiteral("precitaj_textovy_subor: ") + cesta);
        vysledok.stav = CitanieSuboru::Stav::ChybaCitania;
        vysledok.text.clear();
    }
    return vysledok;
}

}  // namespace tobrin
