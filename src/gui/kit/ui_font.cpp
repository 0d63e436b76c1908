/*
 * Builds interface fonts and their style-sheet size. css_velkost needs a font sized in points:
 * pointSize() is -1 for a pixel-sized one.
 */
#include "gui/kit/ui_font.h"

#include "projection/text_measure.h"

namespace tobrin {

QFont font_rozhrania(int velkost, bool tucny, bool kurziva) {
    QFont f(font_name_or_default());
    f.setPointSize(velkost);
    f.setBold(tucny);
    f.setItalic(kurziva);
    return f;
}

QString css_velkost(const QFont& font) {
    return QStringLiteral(" font-size: %1pt;").arg(font.pointSize());
}

}  // namespace tobrin
