#pragma once
// The dark look of every window: one set of colours and the style-sheet pieces built on them.
#include <QString>

class QWidget;

namespace tobrin {

// Background of the control window, its panels and every dialog.
inline const QString TMAVE_POZADIE = QStringLiteral("#1e1e1e");
inline const QString SVETLY_TEXT = QStringLiteral("#ffffff");
// The helper editor, the wizard and the about window: a shade darker, softer text.
inline const QString NASTROJE_BG = QStringLiteral("#1C1C1C");
inline const QString NASTROJE_FG = QStringLiteral("#E0E0E0");
inline const QString NASTROJE_AKTIVNA = QStringLiteral("#F2F2F2");

// The slim dark vertical scrollbar (trough, thumb, no arrow buttons) of the quick-start
// wizard and the about window.
inline const QString TOBRIN_DARK_SCROLLBAR =
    QStringLiteral("QScrollBar:vertical { background: %1; width: 8px; border: 1px solid %1; margin: 0; }"
                   "QScrollBar::handle:vertical { background: #333333; min-height: 24px;"
                   " border-top: 1px solid #444444; border-left: 1px solid #444444;"
                   " border-bottom: 1px solid #222222; border-right: 1px solid #222222; }"
                   "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
                   "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: %1; }")
        .arg(TMAVE_POZADIE);

// A top-level window painted in `farba`: its own style-sheet rule (by object name, so child
// windows keep theirs), the palette and the background fill. `dalsie_pravidla` follows it.
void nastav_pozadie_okna(QWidget* okno, const QString& farba, const QString& dalsie_pravidla = {});

}  // namespace tobrin
