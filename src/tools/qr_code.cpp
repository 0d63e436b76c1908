/*
 * Encodes a text with libqrencode and unpacks the result into one flag per module.
 */
#include "tools/qr_code.h"

#include <qrencode.h>

#include <memory>
#include <stdexcept>

namespace tobrin {

QrMatica vytvor_qr_maticu(const QString& text) {
    const QByteArray data = text.toUtf8();
    std::unique_ptr<QRcode, void (*)(QRcode*)> kod(
        QRcode_encodeData(static_cast<int>(data.size()), reinterpret_cast<const unsigned char*>(data.constData()), 0,
                          QR_ECLEVEL_M),
        QRcode_free);
    // The encoder returns null on failure, for example when the text is too long for the largest
    // symbol.
    if (!kod) throw std::runtime_error("QR kód sa nepodarilo vytvoriť");
    QrMatica m;
    m.velkost = kod->width;
    // Widened before multiplying; the row-by-row order matches tmavy().
    m.tmave.resize(static_cast<std::size_t>(m.velkost) * m.velkost);
    for (std::size_t i = 0; i < m.tmave.size(); ++i) m.tmave[i] = kod->data[i] & 1;  // bit 0: dark module
    return m;
}

}  // namespace tobrin
