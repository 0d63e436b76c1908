/*
 * Shows the progress of a running batch in a small window that stays out of the operator's way.
 * otvor builds and shows it, then hands back callbacks through which states reach zobraz. Cancel,
 * Escape and the close button all end in skry, which only hides the window and reports that
 * through pri_skryti_; ukaz_znova brings it back.
 */
#include "gui/download/progress_window.h"

#include "gui/kit/dialog_style.h"
#include "foundation/guarded.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tobrin {

ProgressWindow::ProgressWindow(QWidget* hlavne, const NastaveniePriebehu& n, std::function<void()> pri_skryti)
    : QDialog(hlavne), hlavne_(hlavne), pri_skryti_(std::move(pri_skryti)) {
    nastav_okno_dialogu(this, n.titul, false);
    // The operator keeps typing song numbers and stepping stanzas in the main window meanwhile.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 14, 20, 12);
    v->setSpacing(8);
    stav_ = new QLabel(n.text, this);
    stav_->setStyleSheet(QStringLiteral("color: #ffffff; font-weight: bold; font-size: 11pt;"));
    stav_->setAlignment(Qt::AlignCenter);
    stav_->setWordWrap(true);
    stav_->setFixedWidth(n.zalomenie);
    v->addWidget(stav_, 0, Qt::AlignHCenter);
    pruh_ = new QProgressBar(this);
    pruh_->setRange(0, n.maximum);
    pruh_->setValue(0);
    pruh_->setTextVisible(false);
    pruh_->setFixedWidth(n.dlzka_pruhu);
    v->addWidget(pruh_, 0, Qt::AlignHCenter);
    pocet_ = sekundarny_text(QString(), this);
    v->addWidget(pocet_);
    zrusit_ = tlacidlo_dialogu(QStringLiteral("Zrušiť"), this);
    zrusit_->setMinimumWidth(zrusit_->fontMetrics().horizontalAdvance(QString(12, QLatin1Char('0'))) + 28);
    v->addWidget(zrusit_, 0, Qt::AlignHCenter);
    v->addWidget(sivy_text(QStringLiteral("Sťahovanie bude pokračovať na pozadí."), 8, this));

    connect(zrusit_, &QPushButton::clicked, this, [this] { skry(); });
    setFixedSize(n.sirka, n.vyska + 46);
    vycentruj_na(this, hlavne);
}

void ProgressWindow::zobraz(const StavPriebehu& s) {
    stav_->setText(s.text);
    // A maximum of 0 or less leaves the range alone.
    if (s.maximum > 0 && pruh_->maximum() != s.maximum) pruh_->setMaximum(s.maximum);
    // QProgressBar ignores a value above its maximum, so 13 of 12 is cut to 12; otherwise the bar
    // would stay at its previous value.
    pruh_->setValue(std::min(s.hodnota, pruh_->maximum()));
    pocet_->setText(s.pocet);
}

void ProgressWindow::skry() {
    // pri_skryti_ runs once per hiding; a second request on a hidden window does nothing.
    if (isHidden()) return;
    hide();
    if (pri_skryti_) guarded(QStringLiteral("ProgressWindow: skrytie zlyhalo"), pri_skryti_);
}

void ProgressWindow::ukaz_znova() {
    // The main window may have moved since the hiding. Neither show() with
    // WA_ShowWithoutActivating nor raise() asks for the keyboard.
    vycentruj_na(this, hlavne_);
    show();
    raise();
}

void ProgressWindow::closeEvent(QCloseEvent* e) {
    // While the application ends (main window closed or gone) the window really closes:
    // refusing would cancel the end of the event loop.
    if (!hlavne_ || !hlavne_->isVisible()) {
        e->accept();
        return;
    }
    e->ignore();
    skry();
}

void ProgressWindow::reject() {
    skry();
}

PriebehOkna ProgressWindow::otvor(QWidget* hlavne, const NastaveniePriebehu& n, std::function<void()> pri_skryti) {
    auto* okno = new ProgressWindow(hlavne, n, std::move(pri_skryti));
    okno->show();
    // The callbacks can outlive the window, which goes with its parent; the guarded pointer then
    // turns them into no-ops. h.okno is a plain pointer without that protection.
    QPointer<ProgressWindow> p(okno);
    PriebehOkna h;
    h.okno = okno;
    h.zobraz = [p](const StavPriebehu& s) {
        if (p) p->zobraz(s);
    };
    h.ukaz_znova = [p] {
        if (p) p->ukaz_znova();
    };
    return h;
}

}  // namespace tobrin
