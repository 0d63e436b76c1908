#pragma once
// The dark look shared by the helper editor, the wizard and the about window: the tab strip
// with its stripes, tab display, swallowed clicks on read-only texts, zoom buttons.
#include <QFont>
#include <QObject>
#include <QString>
#include <utility>
#include <vector>

class QAbstractScrollArea;
class QFrame;
class QPushButton;
class QWidget;

class QTextDocument;

namespace tobrin {

inline const QString NASTROJE_BG = QStringLiteral("#1C1C1C");
inline const QString NASTROJE_FG = QStringLiteral("#E0E0E0");
inline const QString NASTROJE_AKTIVNA = QStringLiteral("#F2F2F2");

// "TobrinDark": the slim dark vertical scrollbar (trough, thumb, no arrow buttons) of the
// quick-start wizard and the about window.
inline const QString TOBRIN_DARK_SCROLLBAR = QStringLiteral(
    "QScrollBar:vertical { background: #1e1e1e; width: 8px; border: 1px solid #1e1e1e; margin: 0; }"
    "QScrollBar::handle:vertical { background: #333333; min-height: 24px;"
    " border-top: 1px solid #444444; border-left: 1px solid #444444;"
    " border-bottom: 1px solid #222222; border-right: 1px solid #222222; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: #1e1e1e; }");

// The interface font at `velkost` points.
QFont font_nastrojov(int velkost, bool bold = false, bool italic = false);
// Style-sheet size of a font: the control window's style sheet sizes every label and button
// of the windows it owns, so each of ours states its own.
QString css_velkost(const QFont& font);
// Tab distance that puts the text after the tabs of "key\t\tmeaning" lines in one column.
qreal tab_stop_stlpca(const QString& text, const QFont& font);
// Key lines ("• KEY \t\tmeaning") wrap under their meaning, never into the key column:
// a hanging indent at the second tab stop.
void odsad_riadky_klavesov(QTextDocument* dokument, qreal tab_stop);

// Buttons and stripes of a tab strip; tab n is element n - 1.
struct KartyHlavicky {
    std::vector<QPushButton*> tlacidla;
    std::vector<QFrame*> pruhy;
    QPushButton* tlacidlo(int n) const { return tlacidla.at(static_cast<std::size_t>(n - 1)); }
    QFrame* pruh(int n) const { return pruhy.at(static_cast<std::size_t>(n - 1)); }
};

// Flat buttons of the given caption and width in characters in grid row 0 of `parent`
// (which gets a grid layout), each with `medzera` pixels on each side and a 3-pixel
// stripe under it in row 1.
KartyHlavicky _build_info_tabs_header(QWidget* parent, const QString& font_name, const QString& bg,
                                      const QString& fg, const std::vector<std::pair<QString, int>>& tab_specs,
                                      int medzera = 2);

// Shows page n (1-based): the others hidden, its stripe in the active colour, its caption bold.
void _show_tab(int n, const std::vector<QWidget*>& pages, const KartyHlavicky& karty, const QString& font_name,
               const QString& bg, const QString& active);

// Swallows mouse clicks, so a read-only text never takes the keyboard focus; the wheel
// scrolls one line per 120 units.
class ZablokovatKlik : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
};
// Installs the click blocker on a read-only text view (its viewport receives the clicks).
void _zablokovat_klik(QAbstractScrollArea* text);

// "+", "−" and "Reset" of the zoom panels: flat, never focused, bold 12 points.
QPushButton* zoom_tlacidlo(QWidget* parent, const QString& text, int znakov);

}  // namespace tobrin
