#include "foundation/sites.h"

namespace tobrin {

QString kalendar_zdroje() {
    return QString::fromLatin1(LC_KBS_HOST) + QStringLiteral(", ") + QString::fromLatin1(BREVIAR_HOST);
}

}  // namespace tobrin
