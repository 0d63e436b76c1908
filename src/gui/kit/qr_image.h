#pragma once
// The QR code as a picture: dark modules on white with a four-module quiet zone, as large as
// fits into `strana` pixels, centred.
#include "tools/qr_code.h"

#include <QImage>

namespace tobrin {

QImage vykresli_qr(const QrMatica& matica, int strana = 540);

}  // namespace tobrin
