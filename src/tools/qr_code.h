#pragma once
// QR code of a text as a square matrix of dark and light modules (libqrencode).
#include <QString>
#include <vector>

namespace tobrin {

struct QrMatica {
    int velkost = 0;             // modules per side, without the quiet zone
    std::vector<bool> tmave;     // row by row
    bool tmavy(int x, int y) const { return tmave[static_cast<std::size_t>(y) * velkost + x]; }
};

// Byte mode, UTF-8, error correction level M. Throws std::runtime_error on failure.
QrMatica vytvor_qr_maticu(const QString& text);

}  // namespace tobrin
