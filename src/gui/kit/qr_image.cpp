/*
 * Paints a QR matrix as square modules of whole pixels.
 */
#include "gui/kit/qr_image.h"

#include <QPainter>

#include <algorithm>

namespace tobrin {

QImage vykresli_qr(const QrMatica& m, int strana) {
    const int modulov = m.velkost + 8;  // quiet zone of 4 modules on each side
    // For 21 modules in 540 pixels: 540 / 29 gives 18 per module, and the margin is (540 - 378) /
    // 2 = 81.
    const int modul = std::max(1, strana / modulov);
    const int okraj = (strana - modul * m.velkost) / 2;
    QImage obr(strana, strana, QImage::Format_RGB32);
    obr.fill(Qt::white);
    QPainter p(&obr);
    for (int y = 0; y < m.velkost; ++y)
        for (int x = 0; x < m.velkost; ++x)
            if (m.tmavy(x, y)) p.fillRect(okraj + x * modul, okraj + y * modul, modul, modul, Qt::black);
    return obr;
}

}  // namespace tobrin
