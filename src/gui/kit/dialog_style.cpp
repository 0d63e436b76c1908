/*
 * Gives the download dialogs their common dark look and placement. nastav_okno_dialogu sets the
 * flags, name, style sheet and modality of a window, and the small factories create labels and
 * buttons to match. The style sheet finds its window by object name, so both take it from the same
 * constant. vycentruj_na works from the current size and therefore comes after the window has been
 * sized. DarkSpinBox adds the arrows that the styled buttons lack.
 */
#include "gui/kit/dialog_style.h"

#include "gui/kit/theme.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWidget>

#include <algorithm>

namespace tobrin {

QString styl_dialogu_stahovania() {
    // Only the dialog and its own widgets: a style sheet also reaches child windows, and the
    // question box owned by a year dialog must keep its standard look (dark text on light).
    QString styl = QStringLiteral("QDialog#@ { background: ") + TMAVE_POZADIE + QStringLiteral("; }"
        "#@ > QLabel { background: transparent; }"
        "#@ > QPushButton { background: #3a3a3a; color: #ffffff; border: none; font-weight: bold; font-size: 12pt;"
        "  padding: 6px 14px; }"
        "#@ > QPushButton:hover, #@ > QPushButton:pressed, #@ > QPushButton:focus { background: #555555; }"
        "#@ > QSpinBox { background: #2e2e2e; color: #ffffff; border: 1px solid #555555; font-weight: bold;"
        "  padding: 2px 4px; }"
        "#@ > QSpinBox:focus { border: 1px solid #aaaaaa; }"
        "#@ > QSpinBox::up-button, #@ > QSpinBox::down-button { background: #3a3a3a; border: none; width: 16px; }"
        "#@ > QSpinBox::up-button:hover, #@ > QSpinBox::down-button:hover { background: #555555; }"
        "#@ > QProgressBar { background: #2e2e2e; border: 1px solid #555555; color: transparent; }"
        "#@ > QProgressBar::chunk { background: #4a90d9; }");
    // Each '@' becomes the object name, so the sheet can't use that character for anything else.
    // The '>' selectors reach direct children only: a widget placed inside a nested frame gets
    // none of these rules.
    return styl.replace(QLatin1Char('@'), QLatin1String(MENO_DIALOGU_STAHOVANIA));
}

namespace {

QLabel* label(const QString& text, const QString& styl, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // The label's own sheet carries colour and size, since the dialog's sheet gives its labels
    // only a transparent background.
    l->setStyleSheet(styl);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

QLabel* nadpis_dialogu(const QString& text, QWidget* parent) {
    return label(text, QStringLiteral("color: #ffffff; font-weight: bold; font-size: 13pt;"), parent);
}

QLabel* sekundarny_text(const QString& text, QWidget* parent) {
    return label(text, QStringLiteral("color: #bbbbbb; font-size: 10pt;"), parent);
}

QLabel* chybovy_riadok(QWidget* parent) {
    return label(QString(), QStringLiteral("color: #ff6b6b; font-size: 9pt;"), parent);
}

QLabel* sivy_text(const QString& text, int velkost, QWidget* parent) {
    return label(text, QStringLiteral("color: #888888; font-size: %1pt;").arg(velkost), parent);
}

QPushButton* tlacidlo_dialogu(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Call this before the window is shown: setWindowFlags hides a visible window, and a change of
// modality takes effect only on the next show.
void nastav_okno_dialogu(QDialog* okno, const QString& titul, bool modalne) {
    okno->setWindowTitle(titul);
    // A title and a close button only: the dialogs have a fixed size.
    okno->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The name is set before the sheet, whose selectors depend on it.
    okno->setObjectName(QLatin1String(MENO_DIALOGU_STAHOVANIA));
    okno->setStyleSheet(styl_dialogu_stahovania());
    // Escape is the dialog's own reject; a modal one is gone once answered.
    okno->setModal(modalne);
    // A non-modal window survives closing, so its owner can show it again.
    if (modalne) okno->setAttribute(Qt::WA_DeleteOnClose);
}

void vycentruj_na(QWidget* okno, QWidget* hlavne) {
    QRect ram;
    // A hidden or absent main window gives no usable frame, so its screen is used, or else the
    // primary one. With no screen at all the rectangle stays empty and the window is not moved.
    if (hlavne && hlavne->isVisible()) {
        ram = hlavne->frameGeometry();
    } else if (QScreen* s = hlavne && hlavne->screen() ? hlavne->screen() : QGuiApplication::primaryScreen()) {
        ram = s->availableGeometry();
    }
    if (ram.isEmpty()) return;
    const QSize v = okno->size();
    // A frame at (100, 50) of 800 x 600 has its centre at (499, 349), so a 400 x 300 window goes
    // to (299, 199).
    okno->move(ram.center().x() - v.width() / 2, ram.center().y() - v.height() / 2);
}

void DarkSpinBox::paintEvent(QPaintEvent* e) {
    // The base class paints first; arrows drawn before it would be covered.
    QSpinBox::paintEvent(e);
    QStyleOptionSpinBox opt;
    initStyleOption(&opt);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const auto sipka = [&](QStyle::SubControl tlacidlo, bool hore, bool krok_mozny) {
        const QRectF r = style()->subControlRect(QStyle::CC_SpinBox, &opt, tlacidlo, this);
        // From this size up both half sizes below are at least 1, so the triangle can't collapse
        // or turn over.
        if (r.width() < 6 || r.height() < 4) return;
        const QPointF c = r.center();
        const qreal pol_sirky = std::min<qreal>(4.0, r.width() / 2 - 2);
        const qreal pol_vysky = std::min<qreal>(2.5, r.height() / 2 - 1);
        // The y axis points down: with a centre at y = 6 and a half height of 2.5, the up arrow
        // has its base at 8.5 and its tip at 3.5, and the down arrow the reverse.
        const qreal smer = hore ? 1 : -1;
        p.setBrush(QColor(krok_mozny ? QStringLiteral("#ffffff") : QStringLiteral("#777777")));
        p.drawPolygon(QPolygonF{{c.x() - pol_sirky, c.y() + smer * pol_vysky},
                                {c.x() + pol_sirky, c.y() + smer * pol_vysky},
                                {c.x(), c.y() - smer * pol_vysky}});
    };
    // At the maximum of a range without wrapping, only the up arrow turns grey.
    sipka(QStyle::SC_SpinBoxUp, true, opt.stepEnabled.testFlag(QAbstractSpinBox::StepUpEnabled));
    sipka(QStyle::SC_SpinBoxDown, false, opt.stepEnabled.testFlag(QAbstractSpinBox::StepDownEnabled));
}

}  // namespace tobrin
