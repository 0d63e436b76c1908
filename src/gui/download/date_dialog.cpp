/*
 * Lets the user pick today or another day and starts a supplied action with that date. Both
 * buttons end in spusti, which clears the main window, closes the dialog and only then runs the
 * action. A date that cannot be read from the boxes stops earlier, with a message in the dialog,
 * and nothing is started.
 */
#include "gui/download/date_dialog.h"

#include "calendar/date_rules.h"
#include "gui/kit/dialog_style.h"
#include "download/download_messages.h"
#include "foundation/guarded.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tobrin {

YearSpinBox::YearSpinBox(QWidget* parent) : DarkSpinBox(parent) {
    // QSpinBox starts with a range of 0 to 99, so the wider range has to be set here, before the
    // dialog puts in the year; 2025 would otherwise be cut to 99.
    setRange(GREGORIANSKY_MIN_ROK, GREGORIANSKY_MAX_ROK);
    lineEdit()->setReadOnly(true);
}

namespace {

void nastav_spinbox(QSpinBox* s, int sirka_znakov) {
    s->setAlignment(Qt::AlignCenter);
    s->setFixedWidth(s->fontMetrics().horizontalAdvance(QString(sirka_znakov, QLatin1Char('0'))) + 44);
}

}  // namespace

DateDialog::DateDialog(QWidget* hlavne, const QString& titul, const QString& nadpis, std::function<void()> pred_startom,
                         std::function<void(const QDate&)> akcia, const QDate& dnes)
    : QDialog(hlavne), pred_startom_(std::move(pred_startom)), akcia_(std::move(akcia)), dnes_(dnes) {
    nastav_okno_dialogu(this, titul);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 16, 20, 16);
    v->setSpacing(10);
    v->addStretch();
    v->addWidget(nadpis_dialogu(nadpis, this));
    dnes_tl_ = tlacidlo_dialogu(QStringLiteral("Dnes"), this);
    // Enter then goes to the default button below even while this one has the focus.
    dnes_tl_->setAutoDefault(false);
    v->addWidget(dnes_tl_, 0, Qt::AlignHCenter);
    v->addWidget(sivy_text(QStringLiteral("── alebo vybrať dátum ──"), 10, this));

    auto* riadok = new QHBoxLayout();
    riadok->addStretch();
    den_ = new TwoDigitSpinBox(this);
    // The range does not follow the month, so 31 and 02 can stand together; the check comes only
    // when the download is asked for.
    den_->setRange(1, 31);
    den_->setValue(dnes.day());
    nastav_spinbox(den_, 2);
    mesiac_ = new TwoDigitSpinBox(this);
    mesiac_->setRange(1, 12);
    mesiac_->setValue(dnes.month());
    nastav_spinbox(mesiac_, 2);
    rok_ = new YearSpinBox(this);
    rok_->setValue(dnes.year());
    nastav_spinbox(rok_, 4);
    // The year takes no typing: outside the Tab order it shows no text cursor, so "14 Tab 12 Tab
    // 2025" never seems to set it; its arrows step it.
    rok_->setFocusPolicy(Qt::NoFocus);
    rok_->setToolTip(QStringLiteral("Rok sa mení šípkami pri ňom."));
    riadok->addWidget(den_);
    riadok->addWidget(sivy_text(QStringLiteral("."), 10, this));
    riadok->addWidget(mesiac_);
    riadok->addWidget(sivy_text(QStringLiteral("."), 10, this));
    riadok->addWidget(rok_);
    riadok->addStretch();
    v->addLayout(riadok);

    chyba_ = chybovy_riadok(this);
    v->addWidget(chyba_);
    stiahnut_tl_ = tlacidlo_dialogu(QStringLiteral("Stiahnuť vybraný dátum"), this);
    stiahnut_tl_->setDefault(true);  // Enter
    v->addWidget(stiahnut_tl_, 0, Qt::AlignHCenter);
    v->addStretch();

    connect(dnes_tl_, &QPushButton::clicked, this, [this] { stiahni_dnes(); });
    connect(stiahnut_tl_, &QPushButton::clicked, this, [this] { stiahni_vybrany_datum(); });

    setFixedSize(320, 290);
    vycentruj_na(this, hlavne);
    den_->setFocus(Qt::OtherFocusReason);
}

// Uses the date given to the constructor, so changes made in the boxes have no effect on this
// button.
void DateDialog::stiahni_dnes() {
    spusti(dnes_);
}

void DateDialog::stiahni_vybrany_datum() {
    const auto datum = datum_z_policok(den_->text(), mesiac_->text(), rok_->text());
    if (!datum) {
        chyba_->setText(QString::fromUtf8(TEXT_NEPLATNY_DATUM));
        return;
    }
    spusti(*datum);
}

void DateDialog::spusti(const QDate& datum) {
    // Guarded on its own, so a failed reset does not stop the download.
    if (pred_startom_) guarded(QStringLiteral("_zobraz_dialog_stiahnutia: reset_ui zlyhal"), pred_startom_);
    // A local copy, because the member goes away with the dialog while the action may still be
    // running.
    auto akcia = akcia_;
    close();  // deleted later; the action may open further dialogs
    if (akcia) guarded(QStringLiteral("_zobraz_dialog_stiahnutia: akcia zlyhala"), [&] { akcia(datum); });
}

}  // namespace tobrin
