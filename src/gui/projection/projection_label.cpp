#include "gui/projection/projection_label.h"

#include <QFontMetrics>
#include <QPainter>

namespace tobrin {

ProjectionLabel::ProjectionLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void ProjectionLabel::setText(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    updateGeometry();
    update();
}

void ProjectionLabel::setTextFont(const QFont& f) {
    font_ = f;
    updateGeometry();
    update();
}

void ProjectionLabel::setWraplength(int px) {
    wrap_ = px;
    update();
}

void ProjectionLabel::setTextColor(const QColor& c) {
    if (farba_ == c) return;
    farba_ = c;
    update();
}

void ProjectionLabel::setBackground(const QColor& c) {
    pozadie_ = c;
    update();
}

void ProjectionLabel::setAnchorTop(bool top) {
    hore_ = top;
    update();
}

QSize ProjectionLabel::sizeHint() const {
    const QFontMetrics fm(font_);
    return {100, fm.lineSpacing()};
}

void ProjectionLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), pozadie_);
    // The first step of a fade writes in the background colour: nothing to see, and large type
    // is drawn glyph by glyph as paths, which would hold back the frame that clears the old text.
    if (text_.isEmpty() || farba_ == pozadie_) return;
    p.setFont(font_);
    p.setPen(farba_);
    const int sirka = wrap_ > 0 ? std::min(wrap_, width()) : width();
    const QRect r((width() - sirka) / 2, 0, sirka, height());
    p.drawText(r, Qt::AlignHCenter | (hore_ ? Qt::AlignTop : Qt::AlignVCenter) | Qt::TextWordWrap, text_);
}

}  // namespace tobrin
