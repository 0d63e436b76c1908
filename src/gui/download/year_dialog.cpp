/*
 * Asks for the year of one refrain collection and starts its download after a confirmation. The
 * constructor builds the rows from the ZbierkaRefrenov entry, and aktualizuj_riadky refills the
 * year-dependent ones on each change of the text. The button leads to _potvrd_a_spusti_stiahnutie,
 * which checks the year, asks, closes the dialog and only then calls the action. The entry is held
 * by reference, so it must outlive the dialog.
 */
#include "gui/download/year_dialog.h"

#include "gui/download/date_dialog.h"
#include "gui/kit/dialog_style.h"
#include "foundation/guarded.h"

#include <algorithm>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tobrin {

QSpinBox* _vytvor_rok_spinbox(QWidget* parent, int rok) {
    auto* s = new YearSpinBox(parent);
    s->setValue(rok);
    s->setAlignment(Qt::AlignCenter);
    QFont f = s->font();
    f.setBold(true);
    f.setPointSize(14);
    s->setFont(f);
    // A font size from an ancestor's style sheet would win over setFont, so the size is repeated
    // in the box's own sheet. The width below is measured with f, so the two sizes must agree.
    s->setStyleSheet(QStringLiteral("font-size: 14pt;"));
    s->setFixedWidth(QFontMetrics(f).horizontalAdvance(QStringLiteral("000000")) + 40);
    return s;
}

namespace {

// A wrapped label spans the whole row and keeps its wrap width through side margins: the
// layout asks its height for the row's width, so a narrower fixed or maximum width would get
// one line's height and the other lines cut off.
QLabel* zalomeny(QLabel* l, int sirka, int riadok) {
    l->setWordWrap(true);
    if (sirka > 0 && sirka < riadok) {
        // For a row of 421 and a wrap width of 360 the margins are 30 and 31: the right one takes
        // the odd pixel, so exactly 360 remain for the text. A width of 0 means no extra margins.
        const int okraj = (riadok - sirka) / 2;
        l->setContentsMargins(okraj, 0, riadok - sirka - okraj, 0);
    }
    return l;
}

}  // namespace

YearDialog::YearDialog(QWidget* hlavne, const ZbierkaRefrenov& zbierka, Otazka otazka, std::function<void(int)> akcia,
                     int rok, const QString& text_tlacidla)
    : QDialog(hlavne), zbierka_(zbierka), otazka_(std::move(otazka)), akcia_(std::move(akcia)) {
    nastav_okno_dialogu(this, zbierka.titul_dialogu);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 16, 20, 16);
    v->setSpacing(10);
    // The two side margins of 20 are taken off; the framed information below loses another 20 for
    // its own margins.
    const int vnutri = zbierka.sirka_dialogu - 40;
    v->addStretch();
    v->addWidget(zalomeny(nadpis_dialogu(zbierka.nadpis, this), zbierka.zalomenie_nadpisu, vnutri));
    // Without a text for this row nad_ stays null, and likewise pod_ below; aktualizuj_riadky
    // tests for that.
    if (!zbierka.nad_rokom.isEmpty()) {
        nad_ = new QLabel(this);
        nad_->setStyleSheet(QStringLiteral("color: #8fd0ff; font-weight: bold; font-size: 10pt;"));
        nad_->setAlignment(Qt::AlignCenter);
        v->addWidget(zalomeny(nad_, 0, vnutri));
    }
    rok_ = _vytvor_rok_spinbox(this, rok);
    v->addWidget(rok_, 0, Qt::AlignHCenter);
    if (!zbierka.pod_rokom.isEmpty()) {
        pod_ = zalomeny(sekundarny_text(QString(), this), 0, vnutri);
        v->addWidget(pod_);
    }
    if (!zbierka.informacia.isEmpty()) {
        QLabel* info = sekundarny_text(zbierka.informacia, this);
        if (zbierka.informacia_vlavo) {
            info->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            auto* ram = new QFrame(this);
            auto* rv = new QVBoxLayout(ram);
            rv->setContentsMargins(10, 4, 10, 4);
            info->setParent(ram);
            rv->addWidget(zalomeny(info, zbierka.zalomenie_informacie, vnutri - 20));
            v->addWidget(ram);
        } else {
            v->addWidget(zalomeny(info, zbierka.zalomenie_informacie, vnutri));
        }
    }
    chyba_ = chybovy_riadok(this);
    v->addWidget(chyba_);
    tlacidlo_ = tlacidlo_dialogu(text_tlacidla, this);
    tlacidlo_->setDefault(true);  // Enter
    v->addWidget(tlacidlo_, 0, Qt::AlignHCenter);
    v->addStretch();

    connect(tlacidlo_, &QPushButton::clicked, this, [this] { _potvrd_a_spusti_stiahnutie(); });
    connect(rok_, &QSpinBox::textChanged, this, [this] { aktualizuj_riadky(); });
    // The year was set before the signal was connected, so the rows need this first fill. It also
    // has to precede the measuring below, which counts their text.
    aktualizuj_riadky();

    // The collection's height unless this machine's fonts need more for the whole text
    // (measured with the style sheet's fonts, hence polished first).
    ensurePolished();
    // Drops size hints cached before polishing. With a collection height of 300 and a need of 340,
    // the dialog becomes 340 high.
    v->invalidate();
    const int potrebna = v->hasHeightForWidth() ? v->totalHeightForWidth(zbierka.sirka_dialogu)
                                                : v->totalSizeHint().height();
    setFixedSize(zbierka.sirka_dialogu, std::max(zbierka.vyska_dialogu, potrebna));
    vycentruj_na(this, hlavne);
    rok_->setFocus(Qt::OtherFocusReason);
}

void YearDialog::aktualizuj_riadky() {
    std::optional<int> rok;
    try {
        rok = rok_z_policka(rok_->text());
    } catch (const std::exception&) {
        // A year still being typed: the rows show no year yet.
    }
    if (nad_) nad_->setText(zbierka_.riadok_nad_rokom(rok));
    if (pod_) pod_->setText(zbierka_.riadok_pod_rokom(rok));
}

bool YearDialog::_potvrd_a_spusti_stiahnutie() {
    const auto rok = rok_na_stiahnutie(rok_->text());
    // Both a year that cannot be used and a refused confirmation keep the dialog open for another
    // try.
    if (!rok) {
        chyba_->setText(QString::fromUtf8(TEXT_NEPLATNY_ROK));
        return false;
    }
    chyba_->clear();
    // Without a question callback the answer counts as no, so nothing starts unconfirmed.
    const bool ano = otazka_ && otazka_(this, QStringLiteral("Potvrdiť stiahnutie"), zbierka_.text_potvrdenia(*rok));
    if (!ano) return false;
    // The dialog is set to delete itself on closing, so the action is called from a local copy,
    // not from the member. Closing first also takes the modal dialog away before the action opens
    // windows of its own.
    auto akcia = akcia_;
    close();
    if (akcia) guarded(zbierka_.operacia() + QStringLiteral(": spustenie zlyhalo"), [&] { akcia(*rok); });
    return true;
}

}  // namespace tobrin
