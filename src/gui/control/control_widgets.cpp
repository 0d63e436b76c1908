/*
 * Implements the small widgets of the control window and the layout helper for its text panels. An
 * OptionMenu rebuilds its popup from the stored entries and separators whenever either list
 * changes, and a choice first sets the button's text and then runs the callback under guarded().
 * The layout helper turns pixel values into one document margin plus block formats, and the
 * indicator repaints when its colour is set.
 */
#include "gui/control/control_widgets.h"

#include "foundation/guarded.h"

#include <QMenu>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace tobrin {

OptionMenu::OptionMenu(QWidget* parent) : QPushButton(parent), menu_(new QMenu(this)) {
    setMenu(menu_);
    setFocusPolicy(Qt::NoFocus);
    // Dark like the toolbar's menus and never narrower than the button that opens it.
    menu_->setStyleSheet(QString::fromLatin1(STYL_TMAVEHO_MENU));
    connect(menu_, &QMenu::aboutToShow, this, [this] { menu_->setMinimumWidth(width()); });
}

void OptionMenu::nastav_polozky(const QStringList& polozky, std::function<void(const QString&)> akcia) {
    polozky_ = polozky;
    akcia_ = std::move(akcia);
    _prestav_menu();
}

// The name is kept even if no entry matches it yet; nastav_polozky() leaves these names alone, so
// it also applies to later lists that contain it.
void OptionMenu::pridaj_oddelovac_pred(const QString& polozka) {
    oddelovace_.append(polozka);
    _prestav_menu();
}

void OptionMenu::_prestav_menu() {
    menu_->clear();
    for (const QString& p : polozky_) {
        if (oddelovace_.contains(p)) menu_->addSeparator();
        menu_->addAction(p, this, [this, p] { vyber(p); });
    }
}

// Puts each entry on the button in turn, because sizeHint() then includes the style sheet's font
// and padding. ensurePolished() has the style applied before the first measurement.
int OptionMenu::sirka_pre_polozky() {
    ensurePolished();
    const QString povodny = text();
    int sirka = sizeHint().width();
    for (const QString& p : polozky_) {
        setText(p);
        sirka = std::max(sirka, sizeHint().width());
    }
    setText(povodny);
    return sirka;
}

void OptionMenu::vyber(const QString& polozka) {
    setText(polozka);
    if (akcia_) guarded(QStringLiteral("OptionMenu: voľba zlyhala (") + polozka + QLatin1Char(')'), [&] { akcia_(polozka); });
}

void pouzi_rozlozenie(QTextEdit* view, const RozlozenieTextu& r) {
    if (!view) return;
    QTextDocument* doc = view->document();
    // The document margin is one value for all sides; the blocks add the wider sides.
    doc->setDocumentMargin(r.okraj_y);
    QTextBlockFormat f;
    // For the stanza panel the document margin is 10 and the block adds 20 - 10 = 10, which makes
    // 20 at the sides.
    f.setLeftMargin(r.okraj_x - r.okraj_y);
    f.setRightMargin(r.okraj_x - r.okraj_y);
    f.setTopMargin(0);
    f.setBottomMargin(r.pod_riadkom);
    if (r.medzi_riadkami > 0)
        f.setLineHeight(r.medzi_riadkami, QTextBlockFormat::LineDistanceHeight);
    else
        f.setLineHeight(0, QTextBlockFormat::SingleHeight);
    QTextCursor c(doc);
    c.select(QTextCursor::Document);
    c.mergeBlockFormat(f);
}

ProjectionIndicator::ProjectionIndicator(QWidget* parent) : QWidget(parent) {
    setFixedSize(50, 52);
    setFocusPolicy(Qt::NoFocus);
}

void ProjectionIndicator::nastav_farbu(const QColor& c) {
    farba_ = c;
    update();
}

void ProjectionIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(8, 8, 34, 34), farba_);
}

}  // namespace tobrin
