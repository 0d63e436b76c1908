#pragma once
// The tab strip of the helper editor, the wizard and the about window with its stripes, tab
// display, swallowed clicks on read-only texts, zoom buttons.
#include "gui/kit/theme.h"
#include "gui/kit/ui_font.h"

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
class QTextEdit;

namespace tobrin {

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

// A read-only text page of the dark windows in `rodic`'s layout: no frame, wrapped to the
// width, a 20-pixel margin, the slim dark scrollbar.
QTextEdit* tmava_stranka_textu(QWidget* rodic);

// "+", "−" and "Reset" of the zoom panels: flat, never focused, bold 12 points.
QPushButton* zoom_tlacidlo(QWidget* parent, const QString& text, int znakov);

}  // namespace tobrin
