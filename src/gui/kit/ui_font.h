#pragma once
// The interface font of every window (the family chosen at start, see text_measure).
#include <QFont>
#include <QString>

namespace tobrin {

// The interface family at `velkost` points.
QFont font_rozhrania(int velkost, bool tucny = false, bool kurziva = false);
// Style-sheet size of a font: the control window's style sheet sizes every label and button
// of the windows it owns, so each of ours states its own.
QString css_velkost(const QFont& font);

}  // namespace tobrin
