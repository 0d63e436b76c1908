/*
 * Builds a window with season buttons, a coloured strip under each, a one-column table and a notes
 * panel that folds away. A season chosen by mouse or keyboard goes through apply_filter, which
 * stores it in filter_, recolours the buttons and gives the model freshly composed rows; the
 * model's reset then re-measures the column. tlacidla_ and pasiky_ are parallel: index i means the
 * same season in both, in the order of FILTRE_SLAVENI. A double click turns a row into a code for
 * on_select_, and closing passes the window's size to on_close_.
 */
#include "gui/viewers/slavnosti_app.h"

#include "gui/viewers/viewer_models.h"
#include "calendar/viewers/viewer_rows.h"
#include "gui/viewers/viewer_window.h"
#include "foundation/guarded.h"
#include "gui/kit/tabs.h"
#include "gui/kit/wrapped_label.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QFontMetrics>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tobrin {
namespace {

constexpr int SIRKA_PASIKA = 130;
constexpr int VYSKA_PASIKA = 4;
constexpr int VYSKA_RIADKU = 38;
constexpr int ZALAMOVANIE_POZNAMOK = 950;

// Emphasis is either bold or italic: the slant is the inverse of `tucny`, so a label never gets
// both. The width cap makes long notes wrap instead of stretching across a wide window.
QLabel* riadok_poznamky(const QString& text, bool tucny, const char* farba, QWidget* parent) {
    auto* l = new WrappedLabel(text, parent);
    QFont f = font_rozhrania(11, tucny);
    f.setItalic(!tucny);
    l->setFont(f);
    l->setWordWrap(true);
    l->setMaximumWidth(ZALAMOVANIE_POZNAMOK);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; border: none; }").arg(QLatin1String(farba)));
    return l;
}

// The object name limits the style to this frame. QLabel is itself a QFrame, so a plain QFrame
// selector would also draw the border around each note inside. The layout is created here because
// the caller adds its labels through layout().
QFrame* panel_poznamky(QWidget* parent) {
    auto* p = new QFrame(parent);
    p->setObjectName(QStringLiteral("PanelPoznamky"));
    p->setStyleSheet(QStringLiteral("QFrame#PanelPoznamky { background: #f3e7d3; border: 1px solid #d6c7b4; }"));
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(10, 8, 10, 8);
    l->setSpacing(2);
    return p;
}

}  // namespace

// Qt::Window makes this a top-level window although it has an owner. The order in the body
// matters: the buttons, strips, model and table must exist before the apply_filter call near the
// end, which uses them all.
SlavnostiApp::SlavnostiApp(QWidget* owner, int sirka, int vyska, ZatvorenieCallback on_close, TextCallback on_select,
                           int rok)
    : QWidget(owner, Qt::Window),
      rok_(rok > 0 ? rok : rok_datumu(dnesny_datum())),
      on_select_(std::move(on_select)),
      on_close_(std::move(on_close)) {
    const QFont font = font_rozhrania(11);

    auto* hlavny = new QVBoxLayout(this);
    hlavny->setContentsMargins(8, 8, 8, 8);
    hlavny->setSpacing(6);

    auto* lista = new QGridLayout;
    lista->setHorizontalSpacing(4);
    lista->setVerticalSpacing(0);
    const QFont font_filtra = font_rozhrania(12);
    for (int i = 0; i < FILTRE_SLAVENI().size(); ++i) {
        const QString nazov = FILTRE_SLAVENI()[i];
        auto* b = new QPushButton(nazov, this);
        b->setFont(font_filtra);
        b->setFlat(true);
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
        // Equal widths whatever the label: fourteen times the width of a zero in the button's
        // font, so a 9 px digit gives 126 px.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14);
        // The name is captured by value because the loop variable is gone by the time a click
        // arrives. The "everything" button is translated to an absent filter, the form filter_
        // keeps.
        connect(b, &QPushButton::clicked, this, [this, nazov] {
            apply_filter(nazov == FILTER_VSETKO ? std::nullopt : std::optional<QString>(nazov));
        });
        auto* pasik = new QFrame(this);
        pasik->setFixedSize(SIRKA_PASIKA, VYSKA_PASIKA);
        // The strip is painted from its palette's Window colour, which update_filter_button_colors
        // sets; without the fill that colour would not show.
        pasik->setAutoFillBackground(true);
        lista->addWidget(b, 0, i, Qt::AlignHCenter);
        lista->addWidget(pasik, 1, i, Qt::AlignHCenter);
        tlacidla_.push_back(b);
        pasiky_.push_back(pasik);
    }
    // The empty column after the last button takes the spare width, which keeps the buttons
    // together on the left.
    lista->setColumnStretch(FILTRE_SLAVENI().size(), 1);
    hlavny->addLayout(lista);
    // The season row is chosen like tabs: Tab reaches it, the arrows move along it, Ctrl+Tab
    // from anywhere in the window.
    klavesnica_kariet(
        this, tlacidla_,
        [this] { return static_cast<int>(FILTRE_SLAVENI().indexOf(filter_.value_or(FILTER_VSETKO))) + 1; },
        [this](int n) {
            // Positions count from 1 here, so 1 is list index 0; the function above that reports
            // the current position adds the 1 back.
            const QString nazov = FILTRE_SLAVENI().at(n - 1);
            apply_filter(nazov == FILTER_VSETKO ? std::nullopt : std::optional<QString>(nazov));
        });

    model_ = new SlavnostiModel(this);
    model_->nastav_font(font);
    tabulka_ = new QTableView(this);
    tabulka_->setModel(model_);
    tabulka_->setFont(font);
    tabulka_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabulka_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabulka_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabulka_->setShowGrid(false);
    tabulka_->setWordWrap(false);
    // Tab leaves the table for the next control instead of walking its rows.
    tabulka_->setTabKeyNavigation(false);
    tabulka_->verticalHeader()->hide();
    tabulka_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tabulka_->verticalHeader()->setDefaultSectionSize(VYSKA_RIADKU);
    auto* hlavicka = tabulka_->horizontalHeader();
    hlavicka->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // As wide as the longest line needs (the window scrolls then), wider with the window; a
    // fixed width used to give a scroll bar that revealed nothing.
    hlavicka->setStretchLastSection(false);
    // The width is set only by prisposob_sirku_stlpca; Fixed keeps the mouse and the header's own
    // sizing from changing it.
    hlavicka->setSectionResizeMode(QHeaderView::Fixed);
    // The viewport is watched rather than the window, because its width already excludes the
    // vertical scroll bar, which is always on.
    tabulka_->viewport()->installEventFilter(this);
    tabulka_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // One column: scrolling by items would never scroll sideways.
    tabulka_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tabulka_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    hlavny->addWidget(tabulka_, 1);
    prisposob_sirku_stlpca();
    // SlavnostiModel::nastav_riadky resets the model, so each change of filter measures the new
    // texts.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { prisposob_sirku_stlpca(); });
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { prisposob_sirku_stlpca(); });
    connect(tabulka_, &QTableView::doubleClicked, this, &SlavnostiApp::vyber_slavenie_z_kliknuteho_riadku);

    tlacidlo_poznamok_ = new QPushButton(QStringLiteral("Poznámky ▼"), this);
    tlacidlo_poznamok_->setFont(font);
    tlacidlo_poznamok_->setAutoDefault(false);
    hlavny->addWidget(tlacidlo_poznamok_);
    connect(tlacidlo_poznamok_, &QPushButton::clicked, this, &SlavnostiApp::toggle_notes);

    poznamky_ = new QWidget(this);
    auto* pl = new QVBoxLayout(poznamky_);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(6);
    auto* p1 = panel_poznamky(poznamky_);
    p1->layout()->addWidget(riadok_poznamky(
        QStringLiteral("Pozn. č. 1: Pohyblivé sviatky sú tie, ktoré nemajú stály dátum slávenia a takmer všetky závisia "
                       "od pohyblivého sviatku Veľká noc. Nicejský snem v roku 325 nariadil, že Veľká noc sa má sláviť "
                       "v nedeľu po prvom jarnom splne mesiaca."),
        false, "#5a4632", p1));
    p1->layout()->addWidget(riadok_poznamky(
        QStringLiteral("Veľkonočná nedeľa je teda prvá nedeľa po prvom splne po jarnej rovnodnovosti (po 21. marci),"),
        true, "#3d2f22", p1));
    p1->layout()->addWidget(riadok_poznamky(
        QStringLiteral("čo môže pripadnúť na jednu z nedieľ od 22. marca do 25. apríla. Termín sviatkov Veľkej noci je "
                       "pohyblivý a je závislý od lunárneho cyklu. Následne sú známe aj dátumy Zeleného štvrtka, "
                       "Veľkého piatku, Bielej soboty a Veľkonočného pondelka a tiež ostatných pohyblivých sviatkov."),
        false, "#5a4632", p1));
    auto* p2 = panel_poznamky(poznamky_);
    p2->layout()->addWidget(riadok_poznamky(
        QStringLiteral("Pozn. č. 2: Keď dátum 25. marca (slávnosť Zvestovania Pána) pripadne na niektorý deň Veľkého "
                       "týždňa alebo veľkonočnej oktávy, slávnosť sa presúva na najbližší deň po veľkonočnej oktáve."),
        false, "#5a4632", p2));
    pl->addWidget(p1);
    pl->addWidget(p2);
    // Hidden explicitly, to match the ▼ on the button: toggle_notes takes its direction from
    // isHidden, so the first click opens the panel.
    poznamky_->hide();
    hlavny->addWidget(poznamky_);

    // This sets WA_DeleteOnClose, so the window must be created with new and the caller's pointer
    // is dead after closing.
    nastav_okno_prehliadaca(this, SLAVNOSTI_TITUL, pociatocna_velkost_okna(sirka, vyska, {960, 680}));
    // The first fill of the table; it also gives the strips their first colours.
    apply_filter(std::nullopt);
    tabulka_->setFocus(Qt::OtherFocusReason);
}

// filter_ is stored first because the recolouring and the row composition both read it. Choosing
// the active season again rebuilds the rows too, and the model reset drops the table's selection.
void SlavnostiApp::apply_filter(const std::optional<QString>& obdobie) {
    filter_ = obdobie;
    update_filter_button_colors();
    model_->nastav_riadky(zostav_riadky_slaveni(filter_, rok_));
}

void SlavnostiApp::update_filter_button_colors() {
    // The active button is found by its text, so the labels must stay identical to the filter
    // names.
    const QString aktivny = filter_.value_or(FILTER_VSETKO);
    // Inactive strips take the window's own colour: they disappear from sight but keep their
    // height, so the row doesn't jump when the season changes.
    const QColor pozadie = palette().color(QPalette::Window);
    for (std::size_t i = 0; i < tlacidla_.size(); ++i) {
        const bool je_aktivny = tlacidla_[i]->text() == aktivny;
        // The active button keeps its look under the pointer; the others light up.
        tlacidla_[i]->setStyleSheet(
            QStringLiteral("QPushButton { border: 1px solid transparent; background: transparent; color: black;"
                           " padding: 3px; }"
                           "QPushButton:focus { border: 1px dotted black; }") +
            (je_aktivny ? QString() : QStringLiteral("QPushButton:hover { background: #e6e6e6; }")));
        QPalette p = pasiky_[i]->palette();
        p.setColor(QPalette::Window, je_aktivny ? QColor(farba_pasika_filtra(aktivny)) : pozadie);
        pasiky_[i]->setPalette(p);
    }
}

void SlavnostiApp::toggle_notes() {
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while the
    // whole window is not yet shown, and the toggle would then go the wrong way.
    const bool zobrazit = poznamky_->isHidden();
    poznamky_->setVisible(zobrazit);
    tlacidlo_poznamok_->setText(zobrazit ? QStringLiteral("Poznámky ▲") : QStringLiteral("Poznámky ▼"));
}

bool SlavnostiApp::poznamky_zobrazene() const { return !poznamky_->isHidden(); }

void SlavnostiApp::vyber_slavenie_z_kliknuteho_riadku(const QModelIndex& index) {
    if (!on_select_) return;
    // Qt does not support exceptions leaving a slot, so the lookup and the callback both run
    // inside guarded.
    guarded(QStringLiteral("SlavnostiApp: výber slávenia z tabuľky zlyhal"), [&] {
        // An invalid index means the current row, so the method also works without a clicked cell.
        const QModelIndex i = index.isValid() ? index : tabulka_->currentIndex();
        if (!i.isValid()) return;
        // The lookup gets the whole list and the row number, not just the clicked row. When it
        // yields no code, the callback is not called.
        if (const auto kod = kod_z_dvojkliku(model_->riadky(), i.row())) on_select_(*kod);
    });
}

// Returns null for a name that is no button's text; the button stays owned by the window.
QPushButton* SlavnostiApp::tlacidlo_filtra(const QString& nazov) const {
    for (auto* b : tlacidla_)
        if (b->text() == nazov) return b;
    return nullptr;
}

// Finds the button by its text and returns the strip at the same index, so the two vectors must be
// filled together.
QFrame* SlavnostiApp::pasik_filtra(const QString& nazov) const {
    for (std::size_t i = 0; i < tlacidla_.size(); ++i)
        if (tlacidla_[i]->text() == nazov) return pasiky_[i];
    return nullptr;
}

void SlavnostiApp::prisposob_sirku_stlpca() {
    // Measured in bold, the widest face a row may take, plus the cell's margins.
    QFont tucne = tabulka_->font();
    tucne.setBold(true);
    const QFontMetrics fm(tucne);
    // With no rows this stays 0 and the viewport's width normally decides.
    int potrebna = 0;
    for (int r = 0; r < model_->rowCount(); ++r)
        potrebna = std::max(potrebna, fm.horizontalAdvance(model_->index(r, 0).data(Qt::DisplayRole).toString()));
    potrebna += 24;
    // With a longest line of 700 px the need is 724: a 900 px viewport gives a 900 px column,
    // while a 600 px one gives 724 and a horizontal scroll bar.
    tabulka_->horizontalHeader()->resizeSection(0, std::max(potrebna, tabulka_->viewport()->width()));
}

bool SlavnostiApp::eventFilter(QObject* obj, QEvent* e) {
    // Only reacts to the resize and does not consume it; the event goes on to the viewport through
    // the base class's answer.
    if (obj == tabulka_->viewport() && e->type() == QEvent::Resize) prisposob_sirku_stlpca();
    return QWidget::eventFilter(obj, e);
}

void SlavnostiApp::closeEvent(QCloseEvent* e) {
    // The size is read while the window still exists; accepting the close afterwards lets
    // WA_DeleteOnClose destroy it.
    zatvor_okno_prehliadaca(this, on_close_, "SlavnostiApp: uloženie veľkosti okna zlyhalo");
    e->accept();
}

}  // namespace tobrin
