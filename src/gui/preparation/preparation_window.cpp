/*
 * Shows the plan of a Mass for a chosen date and lets the operator load its items or download
 * missing ones. A change of date or Mass, a finished download and the window's activation lead to
 * obnov, which rebuilds plan_ from the services and has vykresli redraw the widgets from it.
 * pripravit starts downloads whose results return through stiahnutie_skoncilo, and vykresli_suhrn
 * combines their progress with the plan's state. Row 0 of the tree is the day itself, so row i
 * stands for item i - 1 of the plan. Services may be left empty; each is checked before it is
 * called.
 */
#include "gui/preparation/preparation_window.h"

#include "download/refrain_collections.h"
#include "foundation/guarded.h"
#include "gui/kit/dialog_style.h"
#include "gui/kit/secondary_window.h"
#include "gui/kit/theme.h"
#include "gui/kit/ui_font.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tobrin {

namespace {

const QString FARBA_PRIPRAVENE = QStringLiteral("#7ddc7d");
const QString FARBA_CHYBA = QStringLiteral("#ff6b6b");
const QString FARBA_INY_DATUM = QStringLiteral("#ffb347");
const QString FARBA_DNA = QStringLiteral("#aaddff");

// The state in words with a sign of its own, so it reads without colour too.
QString znak_stavu(StavPolozky stav) {
    switch (stav) {
    case StavPolozky::Pripravene: return QStringLiteral("✔ ");
    case StavPolozky::Chyba: return QStringLiteral("✖ ");
    case StavPolozky::InyDatum: return QStringLiteral("⚠ ");
    }
    return {};
}

// Must stay in step with znak_stavu, which gives the same state its sign. A value outside the
// cases gets the plain text colour.
QString farba_stavu(StavPolozky stav) {
    switch (stav) {
    case StavPolozky::Pripravene: return FARBA_PRIPRAVENE;
    case StavPolozky::Chyba: return FARBA_CHYBA;
    case StavPolozky::InyDatum: return FARBA_INY_DATUM;
    }
    return SVETLY_TEXT;
}

QString text_odporucania(const PolozkaPripravy& p) {
    switch (p.druh) {
    case DruhPolozky::Piesen: return p.odporucanie;
    // The psalm's own text follows its code when there is one: code "A" and text " b " give "A –
    // b", and an empty text leaves "A".
    case DruhPolozky::Zalm: return p.vstup.isEmpty() ? p.kod : p.kod + QStringLiteral(" – ") + p.vstup.trimmed();
    case DruhPolozky::Citania:
    case DruhPolozky::Vespery: return p.kod;
    }
    return {};
}

// The part of the Mass on its first row; an alternative or a further song of the same part
// says how it stands to the row above.
QString text_casti(const PolozkaPripravy& p) {
    // Tested before `dalsia`, so an item that is both reads as an alternative.
    if (p.moznost > 0) return QStringLiteral("  alebo");
    if (p.dalsia) return QStringLiteral("  potom");
    return p.popis;
}

// QTreeView asks a row's height without a width, so a wrapped text would keep one line: the
// height is asked here for the column's own width.
class WrappedRow : public QStyledItemDelegate {
public:
    explicit WrappedRow(QTreeView* strom) : QStyledItemDelegate(strom), strom_(strom) {}
    // Uses the column's width at the moment of asking, so the height goes stale when a column is
    // resized; the constructor therefore lays the items out again on sectionResized.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        // A valid rectangle: the style wraps only within one.
        o.rect = QRect(0, 0, strom_->header()->sectionSize(index.column()), QWIDGETSIZE_MAX);
        return QStyledItemDelegate::sizeHint(o, index);
    }

private:
    QTreeView* strom_;
};

QString nazov_zbierky(const QString& kluc) {
    const ZbierkaRefrenov* z = najdi_zbierku_refrenov(kluc);
    // An unknown key is shown as it is, so the hint about the psalm still names something.
    return z ? z->nazov() : kluc;
}

// Appended after the window's own background rule by nastav_pozadie_okna, so it applies to the
// child widgets too. The labels that need another colour set their own style sheet over it.
constexpr const char* STYL = R"(
QTreeWidget { background: #151515; color: #ffffff; border: 1px solid #373737; font-size: 12pt; }
QTreeWidget::item { padding: 4px 2px; }
QTreeWidget::item:selected { background: #2f4f6f; }
QHeaderView::section { background: #2a2a2a; color: #dddddd; border: none; padding: 4px; font-weight: bold; }
QDateEdit, QComboBox { background: #2a2a2a; color: #ffffff; border: 1px solid #555555; padding: 3px; font-size: 12pt; }
QLabel { color: #ffffff; }
QPushButton { background: #3a3a3a; color: #ffffff; border: none; font-weight: bold; font-size: 12pt; padding: 6px 14px; }
QPushButton:hover, QPushButton:pressed, QPushButton:focus { background: #555555; }
QPushButton:disabled { background: #2a2a2a; color: #777777; }
)";

}  // namespace

// Picks a place for the window in a fixed order: right of the control window, left of it, below
// the current text, above that text, and at last the screen's lower right corner. The result keeps
// the wanted size or shrinks to the room found. QRect's right() and bottom() are the last pixel
// inside, hence the + 1 and - 1 below.
QRect miesto_pripravy(const QRect& obrazovka, const QRect& ovladacie, const QRect& text, const QSize& velkost) {
    constexpr int MEDZERA = 8;
    // Narrower or lower than this the rows no longer read well.
    constexpr int NAJMENSIA_SIRKA = 560;
    constexpr int NAJMENSIA_VYSKA = 320;
    const QSize v = velkost.boundedTo(obrazovka.size());
    const auto na_vysku = [&](QRect r) {
        // The bottom is corrected first and the top last, so the top edge wins. The height is
        // already limited to the screen, so after both moves the window fits.
        if (r.bottom() > obrazovka.bottom()) r.moveBottom(obrazovka.bottom());
        if (r.top() < obrazovka.top()) r.moveTop(obrazovka.top());
        return r;
    };

    // The free width beside the control window, less the gap: on a screen from 0 to 1919 with the
    // control window ending at 1199, 1919 - 1199 - 8 = 712 pixels remain.
    const int vpravo = obrazovka.right() - ovladacie.right() - MEDZERA;
    const int vlavo = ovladacie.left() - obrazovka.left() - MEDZERA;
    // A window that wants less than 560 needs only its own width there, a larger one may be
    // narrowed down to 560.
    const int sirka_vedla = std::min(v.width(), NAJMENSIA_SIRKA);
    if (vpravo >= sirka_vedla) {
        const int w = std::min(v.width(), vpravo);
        // Starts right after the gap: in the example above 1920 - 712 = 1208, which is 8 pixels
        // past the control window's last column.
        return na_vysku(QRect(obrazovka.right() + 1 - vpravo, ovladacie.top(), w, v.height()));
    }
    if (vlavo >= sirka_vedla) {
        const int w = std::min(v.width(), vlavo);
        // Ends at the gap rather than at the screen's edge, so a window narrower than the free
        // space still stands next to the control window.
        return na_vysku(QRect(obrazovka.left() + vlavo - w, ovladacie.top(), w, v.height()));
    }

    // No room beside it: over the control window's lower part, at its right, the current
    // text above the plan still in view.
    const QRect plocha = obrazovka.intersected(ovladacie).isEmpty() ? obrazovka : obrazovka.intersected(ovladacie);
    // The first free row under the text and the gap, but not above the screen: a text ending at
    // row 499 gives 508. On a screen ending at 1079 that leaves 1080 - 508 = 572 rows, enough for
    // the minimum of 320.
    const int hore = std::max(text.bottom() + 1 + MEDZERA, obrazovka.top());
    const int pod_textom = obrazovka.bottom() + 1 - hore;
    if (!text.isEmpty() && pod_textom >= NAJMENSIA_VYSKA) {
        QRect r(0, hore, v.width(), std::min(v.height(), pod_textom));
        r.moveRight(plocha.right());
        // Aligning to the right can push a wide window off the left edge; the left edge then takes
        // precedence.
        if (r.left() < obrazovka.left()) r.moveLeft(obrazovka.left());
        return r;
    }
    // Nor below it: above it, else in the screen's lower right corner.
    const int nad_textom = text.top() - MEDZERA - obrazovka.top();
    if (!text.isEmpty() && nad_textom >= NAJMENSIA_VYSKA) {
        QRect r(0, 0, v.width(), std::min(v.height(), nad_textom));
        r.moveRight(plocha.right());
        // The last row lies just before the gap: for a text starting at 600 it is 591, and rows
        // 592 to 599 stay free.
        r.moveBottom(text.top() - MEDZERA - 1);
        if (r.left() < obrazovka.left()) r.moveLeft(obrazovka.left());
        return r;
    }
    QRect r(QPoint(), v);
    r.moveBottomRight(obrazovka.bottomRight());
    return r;
}

PreparationWindow::PreparationWindow(QWidget* hlavne, SluzbyPripravy sluzby)
    // A dialog window stays above the control window (its transient owner), so that a pick,
    // which raises the control window, never hides the plan; not modal.
    : QWidget(hlavne, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      sluzby_(std::move(sluzby)) {
    // Set before nastav_pozadie_okna, which builds its style rule from the object name.
    setObjectName(QStringLiteral("priprava_omse"));
    // Closing destroys the window, so a callback that may outlive it must not hold a bare pointer;
    // pripravit uses a QPointer for this.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Príprava omše"));
    nastav_pozadie_okna(this, TMAVE_POZADIE, QString::fromUtf8(STYL));
    resize(980, 600);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(12, 12, 12, 12);
    l->setSpacing(8);

    auto* hore = new QHBoxLayout;
    hore->addWidget(new QLabel(QStringLiteral("Dátum:"), this));
    datum_ = new QDateEdit(this);
    datum_->setObjectName(QStringLiteral("datum"));
    datum_->setCalendarPopup(true);
    datum_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    datum_->setDateRange(QDate(1584, 1, 1), QDate(9999, 12, 31));
    hore->addWidget(datum_);
    omsa_ = new QComboBox(this);
    omsa_->setObjectName(QStringLiteral("omsa"));
    // Stays hidden until vykresli finds that the plan offers a choice of Masses.
    omsa_->setVisible(false);
    hore->addWidget(omsa_);
    hore->addStretch(1);
    l->addLayout(hore);

    nazov_ = new QLabel(this);
    nazov_->setObjectName(QStringLiteral("nazov_dna"));
    nazov_->setWordWrap(true);
    nazov_->setStyleSheet(QStringLiteral("color: %1; font-size: 13pt; font-weight: bold;").arg(FARBA_DNA));
    l->addWidget(nazov_);

    riadky_ = new QTreeWidget(this);
    riadky_->setObjectName(QStringLiteral("riadky"));
    riadky_->setColumnCount(4);
    riadky_->setHeaderLabels({QStringLiteral("Časť omše"), QStringLiteral("Odporúčanie"), QStringLiteral("Súbor"),
                              QStringLiteral("Stav")});
    riadky_->setRootIsDecorated(false);
    // Long texts (the day's title, a reason) wrap in their column instead of ending in "…".
    riadky_->setWordWrap(true);
    riadky_->setUniformRowHeights(false);
    riadky_->setTextElideMode(Qt::ElideNone);
    riadky_->setItemDelegate(new WrappedRow(riadky_));
    riadky_->setAllColumnsShowFocus(true);
    riadky_->header()->setStretchLastSection(true);
    riadky_->setColumnWidth(0, 150);
    riadky_->setColumnWidth(1, 170);
    riadky_->setColumnWidth(2, 170);
    // Lets eventFilter take Enter on the rows before the tree handles it.
    riadky_->installEventFilter(this);
    // A wider or narrower column wraps its texts anew.
    connect(riadky_->header(), &QHeaderView::sectionResized, riadky_, [this] { riadky_->doItemsLayout(); });
    l->addWidget(riadky_, 1);

    suhrn_ = new QLabel(this);
    suhrn_->setObjectName(QStringLiteral("suhrn"));
    suhrn_->setWordWrap(true);
    l->addWidget(suhrn_);

    auto* zalm_riadok = new QHBoxLayout;
    zalm_ = new QLabel(this);
    zalm_->setObjectName(QStringLiteral("zalm"));
    zalm_->setWordWrap(true);
    zalm_->setStyleSheet(QStringLiteral("color: %1;").arg(FARBA_INY_DATUM));
    zalm_riadok->addWidget(zalm_, 1);
    zbierka_ = tlacidlo_dialogu(QStringLiteral("Otvoriť &zbierku refrénov…"), this);
    zbierka_->setObjectName(QStringLiteral("zbierka"));
    zalm_riadok->addWidget(zbierka_);
    l->addLayout(zalm_riadok);

    auto* napoveda = sivy_text(
        QStringLiteral("Dvojklik alebo Enter načíta položku; ďalší Enter v poli čísla piesne ju premietne."), 10, this);
    napoveda->setWordWrap(true);
    l->addWidget(napoveda);

    auto* dole = new QHBoxLayout;
    dole->addStretch(1);
    pripravit_ = tlacidlo_dialogu(QStringLiteral("&Pripraviť"), this);
    pripravit_->setObjectName(QStringLiteral("pripravit"));
    pripravit_->setToolTip(QStringLiteral("Stiahne chýbajúce čítania a vešpery pre zvolený dátum."));
    auto* zavriet = tlacidlo_dialogu(QStringLiteral("Zavrieť"), this);
    dole->addWidget(pripravit_);
    dole->addWidget(zavriet);
    l->addLayout(dole);

    connect(riadky_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { nacitaj_polozku(riadky_->indexOfTopLevelItem(item)); });
    connect(pripravit_, &QPushButton::clicked, this, [this] { pripravit(); });
    connect(zbierka_, &QPushButton::clicked, this, [this] { otvor_zbierku(); });
    connect(zavriet, &QPushButton::clicked, this, &QWidget::close);
    // activated is sent for the operator's choice and not for setCurrentIndex, so refilling the
    // box in vykresli does not come back here.
    connect(omsa_, &QComboBox::activated, this, [this](int i) {
        omsa_volba_ = i;
        obnov();
    });

    // The default day and Mass first; the signal then follows the operator's changes.
    const QDate predvoleny = predvoleny_datum_pripravy(teraz());
    omsa_volba_ = predvolena_omsa(predvoleny, teraz());
    // The date is set before dateChanged is connected; otherwise this line could already build the
    // plan, while the rest of the constructor is still to run.
    datum_->setDate(predvoleny);
    connect(datum_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        // A Mass chosen for one day means nothing on another, so each new date starts from its own
        // default.
        omsa_volba_ = predvolena_omsa(d, teraz());
        obnov();
    });

    // Not modal, and with no calls of its own: Escape and the close button simply close it. It
    // comes after the child widgets because they must exist by then.
    nastav_sekundarne_okno(this, SekundarneOkno{false, {}, {}, {}});
    obnov();
    // The keyboard starts on the rows, at the first one that loads: ↓ and Enter work at once
    // (in the date, ↓ would change the day).
    riadky_->setCurrentItem(riadky_->topLevelItem(std::min(1, riadky_->topLevelItemCount() - 1)));
    riadky_->setFocus(Qt::OtherFocusReason);
}

QDateTime PreparationWindow::teraz() const {
    // The clock can be supplied from outside, which makes the default date and Mass independent of
    // the real time.
    return sluzby_.teraz ? sluzby_.teraz() : QDateTime::currentDateTime();
}

void PreparationWindow::nastav_datum(const QDate& datum) {
    // Goes through the date field, so a new date rebuilds the plan by way of dateChanged; the date
    // already shown does nothing.
    datum_->setDate(datum);
}

void PreparationWindow::obnov() {
    // A call that arrives while the plan is being rebuilt is dropped, not queued.
    if (obnovuje_sa_) return;
    obnovuje_sa_ = true;
    guarded(QStringLiteral("PreparationWindow: plán sa nepodarilo zostaviť"), [this] {
        VstupPripravy v;
        v.datum = datum_->date();
        v.priecinok = sluzby_.priecinok ? sluzby_.priecinok() : QString();
        v.filter = sluzby_.filter ? sluzby_.filter() : QString();
        v.verzia = sluzby_.verzia ? sluzby_.verzia() : QString();
        // The Mass comes from omsa_volba_ and not from the box, because the box still lists the
        // Masses of the previous plan at this point.
        v.omsa = omsa_volba_;
        plan_ = zostav_plan_pripravy(v);
        vykresli();
    });
    obnovuje_sa_ = false;
}

void PreparationWindow::vykresli() {
    // Remembered as a row number because clear() below deletes the items. Without a current item
    // the index is -1 and becomes 0.
    const int vybrany = std::max(0, riadky_->indexOfTopLevelItem(riadky_->currentItem()));
    nazov_->setText(QStringLiteral("%1 — cyklus %2").arg(plan_.nazov, plan_.cyklus));

    omsa_->blockSignals(true);
    omsa_->clear();
    omsa_->addItems(plan_.omse);
    // Shows the Mass the plan was really built for, which is the plan's answer to omsa_volba_.
    omsa_->setCurrentIndex(plan_.omsa);
    omsa_->setVisible(!plan_.omse.isEmpty());
    omsa_->blockSignals(false);

    riadky_->clear();
    // An item created with the tree as parent appends itself. The day must come first, since
    // nacitaj_polozku counts on it being row 0.
    auto* den = new QTreeWidgetItem(riadky_, {QStringLiteral("Deň"), plan_.nazov,
                                              QStringLiteral("cyklus %1").arg(plan_.cyklus),
                                              QStringLiteral("kalendár (%1)").arg(plan_.kod)});
    for (int c = 0; c < 4; ++c) den->setForeground(c, QColor(FARBA_DNA));
    for (const PolozkaPripravy& p : plan_.polozky) {
        const QString stav = znak_stavu(p.stav) + text_stavu(p.stav) + QStringLiteral(" – ") + p.vysvetlenie;
        auto* r = new QTreeWidgetItem(riadky_, {text_casti(p), text_odporucania(p), p.subor.value_or(QStringLiteral("—")), stav});
        r->setForeground(3, QColor(farba_stavu(p.stav)));
        r->setToolTip(3, stav);
    }
    // A shorter plan moves the selection to its last row: a remembered row 5 with 4 rows left
    // becomes 3.
    riadky_->setCurrentItem(riadky_->topLevelItem(std::min(vybrany, riadky_->topLevelItemCount() - 1)));
    vykresli_suhrn();

    const PolozkaPripravy* zalm = nullptr;
    for (const PolozkaPripravy& p : plan_.polozky)
        if (p.druh == DruhPolozky::Zalm) zalm = &p;
    // The hint and the button appear only for a psalm that is not ready and names a collection
    // that can supply it. If the plan has several psalms, the last one decides.
    const bool chyba_zalmu = zalm && !zalm->pripravena() && !zalm->zbierka.isEmpty();
    zalm_->setVisible(chyba_zalmu);
    zbierka_->setVisible(chyba_zalmu);
    if (chyba_zalmu)
        zalm_->setText(QStringLiteral("Žalm: súbor %1 zapisuje zbierka „%2“ (Stiahnuť refrény žalmov) – spustite ju pre rok %3.")
                           .arg(zalm->subor.value_or(zalm->kod), nazov_zbierky(zalm->zbierka))
                           .arg(zalm->rok_zbierky));
    // Enabled while at least one item can be downloaded, the same test by which pripravit picks
    // its items.
    pripravit_->setEnabled(std::any_of(plan_.polozky.begin(), plan_.polozky.end(),
                                       [](const PolozkaPripravy& p) { return p.stiahnutelna(); }));
}

// Chooses one message by priority: the plain state if the last download was for another date, then
// running downloads, then failures followed by the state, else the plain state. It reads the plan
// and the download lists without changing the plan, so it can be called alone.
void PreparationWindow::vykresli_suhrn() {
    const auto nastav = [this](const QString& text, const QString& farba) {
        suhrn_->setText(text);
        suhrn_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(farba));
    };
    const QString stav = plan_.pripravene() ? QStringLiteral("✔ Všetko pripravené.")
                                            : QStringLiteral("✖ Chýba alebo je na iný dátum: %1.").arg(plan_.co_chyba());
    // The last "Pripraviť" speaks for its own date only.
    if (datum_stahovania_ != plan_.datum) {
        nastav(stav, plan_.pripravene() ? FARBA_PRIPRAVENE : FARBA_CHYBA);
        return;
    }
    // As long as one download runs, failures of the others wait; they appear once the list is
    // empty.
    if (!stahuje_sa_.isEmpty()) {
        nastav(QStringLiteral("⟳ Sťahujem: %1 na %2…")
                   .arg(stahuje_sa_.join(QStringLiteral(", ")), plan_.datum.toString(QStringLiteral("dd.MM.yyyy"))),
               FARBA_INY_DATUM);
        return;
    }
    if (zlyhania_.isEmpty()) {
        nastav(stav, plan_.pripravene() ? FARBA_PRIPRAVENE : FARBA_CHYBA);
        return;
    }
    // In the plan's order, whichever ended first; one reason for all ("no connection") is said once.
    std::stable_sort(zlyhania_.begin(), zlyhania_.end(), [this](const auto& a, const auto& b) {
        // spustene_ keeps the order in which the plan's items were started. The sort is stable, so
        // equal positions keep their order of arrival.
        return spustene_.indexOf(a.first) < spustene_.indexOf(b.first);
    });
    QStringList co, dovody;
    for (const auto& [nazov, dovod] : zlyhania_) {
        co << nazov;
        // Each reason is kept once and an empty one not at all, so the size of `dovody` tells
        // whether one reason can be said for the whole list.
        if (!dovod.isEmpty() && !dovody.contains(dovod)) dovody << dovod;
    }
    QString text = QStringLiteral("✖ Nepodarilo sa stiahnuť: %1").arg(co.join(QStringLiteral(", ")));
    if (dovody.size() == 1) {
        // With "a" and "b" both failing for reason "x" the text is "a, b – x".
        text += QStringLiteral(" – ") + dovody.front();
    } else if (dovody.size() > 1) {
        QStringList kazde;
        // With differing reasons each name carries its own: "a: x; b: y". A name without a reason
        // gets "?".
        for (const auto& [nazov, dovod] : zlyhania_) kazde << nazov + QStringLiteral(": ") + (dovod.isEmpty() ? QStringLiteral("?") : dovod);
        text = QStringLiteral("✖ Nepodarilo sa stiahnuť – %1").arg(kazde.join(QStringLiteral("; ")));
    }
    nastav(text + QStringLiteral(".\n") + stav, FARBA_CHYBA);
}

void PreparationWindow::stiahnutie_skoncilo(const QString& co, bool ok, const QString& dovod) {
    // `co` must be the same lower-case name that pripravit put on the list, since the entry is
    // found by its text.
    stahuje_sa_.removeAll(co);
    if (!ok) zlyhania_.append({co, dovod});
    // The whole plan is read again, not just the summary, so that a file just written turns its
    // row to ready.
    obnov();
}

void PreparationWindow::pripravit() {
    guarded(QStringLiteral("PreparationWindow: Pripraviť"), [this] {
        const QDate datum = plan_.datum;
        // Ties the lists below to this date. After a switch to another day the summary ignores
        // them, and on return it shows them again.
        datum_stahovania_ = datum;
        stahuje_sa_.clear();
        spustene_.clear();
        zlyhania_.clear();
        // A download may end after the window was closed and deleted; the pointer is then null and
        // the result is dropped.
        QPointer<PreparationWindow> ja(this);
        for (const PolozkaPripravy& p : plan_.polozky) {
            if (!p.stiahnutelna()) continue;
            const QString co = p.popis.toLower();
            // The readings have a service of their own; any other item that passed the test above
            // goes to the vespers service.
            const auto& stiahnut = p.druh == DruhPolozky::Citania ? sluzby_.stiahnut_citania : sluzby_.stiahnut_vespery;
            // Listed before the start: a run may report back before it returns.
            stahuje_sa_ << co;
            spustene_ << co;
            // An empty service counts as a download that did not start, the same as one returning
            // false.
            const bool spustene = stiahnut && stiahnut(datum, [ja, co](bool ok, const QString& dovod) {
                if (ja) ja->stiahnutie_skoncilo(co, ok, dovod);
            });
            // The name is still listed only if no result has arrived. A run that reported its
            // failure and then returned false is therefore not entered twice.
            if (!spustene && stahuje_sa_.removeAll(co) > 0) zlyhania_.append({co, QStringLiteral("sťahovanie sa nespustilo")});
        }
        // Needed even though each result redraws the window: until the first one arrives, this
        // line is what shows the downloads as running.
        vykresli_suhrn();
    });
}

void PreparationWindow::otvor_zbierku() {
    for (const PolozkaPripravy& p : plan_.polozky)
        if (p.druh == DruhPolozky::Zalm && !p.zbierka.isEmpty() && sluzby_.otvorit_zbierku)
            guarded(QStringLiteral("PreparationWindow: otvorenie zbierky"),
                    [&] { sluzby_.otvorit_zbierku(p.zbierka, p.rok_zbierky); });
}

void PreparationWindow::nacitaj_polozku(int i) {
    // Rejects the day's row 0 and also -1, which the tree gives when there is no current item.
    // With 3 items, rows 1 to 3 pass.
    if (i < 1 || i > static_cast<int>(plan_.polozky.size())) return;
    // A copy, because obnov replaces plan_ and a reference into it would not outlive that.
    const PolozkaPripravy p = plan_.polozky[static_cast<std::size_t>(i - 1)];
    if (!p.najdeny) {
        // Written straight into the summary label, so the message lasts until the next
        // vykresli_suhrn.
        suhrn_->setText(QStringLiteral("✖ %1: %2 – nie je čo načítať.").arg(p.popis, p.vysvetlenie));
        suhrn_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(FARBA_CHYBA));
        return;
    }
    if (sluzby_.nacitat) guarded(QStringLiteral("PreparationWindow: načítanie položky"), [&] { sluzby_.nacitat(p); });
}

void PreparationWindow::changeEvent(QEvent* e) {
    // The base class sees the event first. The check below then reacts to gaining activation and
    // not to losing it, which sends the same event type.
    QWidget::changeEvent(e);
    // Files written meanwhile (a refrain collection, another download) show when the operator comes back.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) obnov();
}

bool PreparationWindow::eventFilter(QObject* o, QEvent* e) {
    if (o == riadky_ && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true keeps the
        // press from the tree, so one press loads the item once.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            nacitaj_polozku(riadky_->indexOfTopLevelItem(riadky_->currentItem()));
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace tobrin
