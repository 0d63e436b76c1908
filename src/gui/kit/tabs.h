#pragma once
// The tab strip of the helper editor, the wizard and the about window with its stripes, tab
// display, swallowed clicks on read-only texts, zoom buttons.
#include "gui/kit/theme.h"
#include "gui/kit/ui_font.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <functional>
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

// The style sheet of a tab button: its colours, and a frame in the text colour while it has
// the keyboard focus (a frame in the background colour otherwise, so the size stays).
QString styl_karty(const QString& bg, const QString& fg, const QString& fg_stlacene, const QString& dalsie = {});

// The keyboard of a tab strip (or of any row of buttons of which one is chosen) in `okno`:
// Ctrl+Tab and Ctrl+PageDown choose the next one, Ctrl+Shift+Tab and Ctrl+PageUp the previous
// one, round, wherever the focus is in the window; Left/Right and Home/End move along the
// row while one of its buttons has the focus. The focus then stays on the chosen button.
// The buttons take the focus from the Tab key, not from a click (a click hands the keyboard
// where the window's own rule says). `aktualna` tells the chosen one, `zvol` chooses one (both
// numbered from 1).
void klavesnica_kariet(QWidget* okno, const std::vector<QPushButton*>& tlacidla, std::function<int()> aktualna,
                       std::function<void(int)> zvol);

// Shows page n (1-based): the others hidden, its stripe in the active colour, its caption bold.
void _show_tab(int n, const std::vector<QWidget*>& pages, const KartyHlavicky& karty, const QString& font_name,
               const QString& bg, const QString& active);

// Swallows mouse clicks, so a click on a read-only text never takes the keyboard focus; the
// wheel scrolls one line per 120 units.
class ClickBlocker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
};
// Installs the click blocker on a read-only text view (its viewport receives the clicks). The
// Tab key still reaches the text, so that it can be scrolled without the mouse.
void _zablokovat_klik(QAbstractScrollArea* text);

// A read-only text page of the dark windows in `rodic`'s layout: no frame, wrapped to the
// width, a 20-pixel margin, the slim dark scrollbar.
QTextEdit* tmava_stranka_textu(QWidget* rodic);

// "+", "−" and "Obnoviť" of the zoom panels: flat, bold 12 points, reached with Tab (with a
// frame then), never focused by a click.
QPushButton* zoom_tlacidlo(QWidget* parent, const QString& text, int znakov);
// A button pressed with the keyboard (Space on the focused button) keeps the keyboard in its
// window; a click hands it back where the window's rule says.
bool stlacene_klavesnicou(const QPushButton* tlacidlo);

}  // namespace tobrin
