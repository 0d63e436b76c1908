/*
 * Paints a window's background through both a style-sheet rule and the palette. The object name
 * must be set beforehand, because the rule's selector is built from it here.
 */
#include "gui/kit/theme.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace tobrin {

void nastav_pozadie_okna(QWidget* okno, const QString& farba, const QString& dalsie_pravidla) {
    okno->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; }").arg(okno->objectName(), farba) +
                        dalsie_pravidla);
    okno->setAutoFillBackground(true);
    QPalette pal = okno->palette();
    pal.setColor(QPalette::Window, QColor(farba));
    okno->setPalette(pal);
}

}  // namespace tobrin
