/*
 * Shows the directory in a table that is filtered while the user types. The model holds the rows
 * of the current version and the filter chooses which are shown, so a search only changes the
 * query, while a version switch refills the model and applies the query again. Column widths are
 * measured from the model and refitted whenever it resets or the table's viewport changes size.
 * Selection, version change and closing are reported through callbacks given to the constructor.
 */
#include "gui/viewers/direktorium_app.h"

#include "gui/viewers/viewer_models.h"
#include "calendar/viewers/viewer_rows.h"
#include "gui/viewers/viewer_window.h"
#include "foundation/guarded.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace tobrin {

DirektoriumApp::DirektoriumApp(QWidget* owner, const std::shared_ptr<const Direktorium>& data, const QString& verzia,
                               TextCallback on_verzia, int sirka, int vyska, ZatvorenieCallback on_close,
                               TextCallback on_select)
    : QWidget(owner, Qt::Window),
      verzia_(normalizuj_verziu(verzia)),
      on_verzia_(std::move(on_verzia)),
      on_select_(std::move(on_select)),
      on_close_(std::move(on_close)) {
    const QFont font = font_rozhrania(11);

    auto* hlavny = new QVBoxLayout(this);
    hlavny->setContentsMargins(8, 8, 0, 0);
    hlavny->setSpacing(6);

    auto* horny = new QHBoxLayout;
    horny->setContentsMargins(0, 0, 8, 0);
    auto* popis = new QLabel(QStringLiteral("Vyhľadaj:"), this);
    popis->setFont(font);
    horny->addWidget(popis);
    hladaj_ = new QLineEdit(this);
    hladaj_->setFont(font);
    horny->addWidget(hladaj_, 1);
    auto* tlacidlo_hladaj = new QPushButton(QStringLiteral("Hľadaj"), this);
    auto* tlacidlo_reset = new QPushButton(QStringLiteral("Obnoviť"), this);
    for (auto* b : {tlacidlo_hladaj, tlacidlo_reset}) {
        b->setFont(font);
        b->setAutoDefault(false);
        horny->addWidget(b);
    }
    horny->addSpacing(15);
    tlacidlo_verzie_ = new QPushButton(this);
    tlacidlo_verzie_->setFont(font);
    tlacidlo_verzie_->setAutoDefault(false);
    // Room for twelve digits plus 16 pixels, fixed so that a new label after a version switch does
    // not shift the row; with 8-pixel digits that is 112 pixels.
    tlacidlo_verzie_->setFixedWidth(tlacidlo_verzie_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12 + 16);
    horny->addWidget(tlacidlo_verzie_);
    hlavny->addLayout(horny);

    model_ = new DirektoriumModel(this);
    model_->nastav_font(font);
    // A null pointer gives an empty table, not an error.
    model_->nastav_data(data ? *data : Direktorium{});
    filter_ = new DirektoriumFilter(model_, this);

    tabulka_ = new QTableView(this);
    tabulka_->setModel(filter_);
    tabulka_->setFont(font);
    tabulka_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabulka_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabulka_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabulka_->setShowGrid(false);
    tabulka_->setWordWrap(false);
    tabulka_->setTextElideMode(Qt::ElideRight);
    tabulka_->verticalHeader()->hide();
    tabulka_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tabulka_->verticalHeader()->setDefaultSectionSize(tabulka_->fontMetrics().height() + 8);
    auto* hlavicka = tabulka_->horizontalHeader();
    hlavicka->setStretchLastSection(false);
    hlavicka->setSectionsMovable(false);
    hlavicka->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int i = 0; i < DIREKTORIUM_STLPCE; ++i) {
        hlavicka->setSectionResizeMode(i, QHeaderView::Fixed);
        hlavicka->resizeSection(i, DIREKTORIUM_SIRKY_STLPCOV()[i]);
    }
    tabulka_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tabulka_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // With the vertical bar always present, the viewport keeps its width when a search shortens
    // the table, so the columns do not jump.
    tabulka_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    hlavny->addWidget(tabulka_, 1);
    // The viewport is watched, not the window, because its width is what the columns have to fill.
    // The fit below is only a first one; later resizes repeat it.
    tabulka_->viewport()->installEventFilter(this);
    prisposob_sirky_stlpcov();
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { prisposob_sirky_stlpcov(); });

    // Typing already filters; Enter and the search button apply the same text again.
    connect(hladaj_, &QLineEdit::textChanged, this, &DirektoriumApp::vyhladaj);
    connect(hladaj_, &QLineEdit::returnPressed, this, &DirektoriumApp::search);
    connect(tlacidlo_hladaj, &QPushButton::clicked, this, &DirektoriumApp::search);
    connect(tlacidlo_reset, &QPushButton::clicked, this, [this] {
        hladaj_->clear();
        // clear() signals a change only when the field held text, so the explicit reset covers a
        // field that was already empty.
        reset();
    });
    connect(tlacidlo_verzie_, &QPushButton::clicked, this, &DirektoriumApp::prepnut_verziu);
    connect(tabulka_, &QTableView::doubleClicked, this, &DirektoriumApp::vyber_piesen_z_kliknutej_bunky);

    aktualizuj_tlacidlo_verzie();
    nastav_okno_prehliadaca(this, DIREKTORIUM_TITUL, pociatocna_velkost_okna(sirka, vyska, {1000, 660}));
    hladaj_->setFocus(Qt::OtherFocusReason);
}

// Measures every row of the model, not just the filtered ones, so the widths do not depend on the
// search. The cost grows with the whole table at each viewport resize.
void DirektoriumApp::prisposob_sirky_stlpcov() {
    // The cell's margins and the focus frame around the text.
    constexpr int OKRAJ = 12;
    std::array<int, DIREKTORIUM_STLPCE> sirky{};
    for (int c = 0; c < DIREKTORIUM_STLPCE; ++c) {
        const QFont f = model_->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>();
        sirky[c] = QFontMetrics(f).horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString()) + OKRAJ;
    }
    for (int r = 0; r < model_->rowCount(); ++r) {
        // The font of the first column stands for the whole row, which spares a font lookup per
        // cell; a row with mixed fonts would be measured wrongly.
        const QFont f = model_->index(r, 0).data(Qt::FontRole).value<QFont>();
        const QFontMetrics fm(f);
        for (int c = 0; c < DIREKTORIUM_STLPCE; ++c)
            sirky[c] = std::max(sirky[c], fm.horizontalAdvance(model_->index(r, c).data().toString()) + OKRAJ);
    }
    // Room the texts leave goes to the day names, so the table fills the window as before;
    // the usual widths hold while the window is wide enough for them.
    int spolu = 0, zvycajne = 0;
    for (int c = 0; c < DIREKTORIUM_STLPCE; ++c) {
        spolu += sirky[c];
        zvycajne += std::max(sirky[c], DIREKTORIUM_SIRKY_STLPCOV()[c]);
    }
    const int miesto = tabulka_->viewport()->width();
    // Example with two columns, texts needing 90 and 300, usual widths 120 and 250. In a view of
    // 500 the larger values, 120 and 300, fit with 420, and the first column takes the other 80
    // and becomes 200. In a view of 400 they do not fit, so the measured 90 and 300 stay and the
    // first column grows by 10. Below 390 nothing is added and the table scrolls.
    if (zvycajne <= miesto) {
        for (int c = 0; c < DIREKTORIUM_STLPCE; ++c) sirky[c] = std::max(sirky[c], DIREKTORIUM_SIRKY_STLPCOV()[c]);
        spolu = zvycajne;
    }
    if (spolu < miesto) sirky[0] += miesto - spolu;
    for (int c = 0; c < DIREKTORIUM_STLPCE; ++c) tabulka_->horizontalHeader()->resizeSection(c, sirky[c]);
}

// Only observes: the event goes on to the base class, so the viewport still handles its own
// resize.
bool DirektoriumApp::eventFilter(QObject* obj, QEvent* e) {
    if (obj == tabulka_->viewport() && e->type() == QEvent::Resize) prisposob_sirky_stlpcov();
    return QWidget::eventFilter(obj, e);
}

void DirektoriumApp::reset() { filter_->nastav_dotaz(QString()); }

void DirektoriumApp::search() { vyhladaj(hladaj_->text()); }

void DirektoriumApp::vyhladaj(const QString& text) { filter_->nastav_dotaz(text); }

void DirektoriumApp::prepnut_verziu() {
    guarded(QStringLiteral("DirektoriumApp: prepnutie verzie direktória zlyhalo"), [&] {
        // Any version other than B switches to B. The value returned by the switch is adopted, not
        // the one requested, so the button and the callback report what is really in force.
        verzia_ = prepni_verziu_direktoria(verzia_ == QLatin1String("B") ? QStringLiteral("A") : QStringLiteral("B"));
        aktualizuj_tlacidlo_verzie();
        // The switch publishes a new table; the model re-reads it and keeps the current query.
        model_->nastav_data(*direktorium_data());
        // A field holding only spaces counts as empty and shows the whole table.
        if (hladaj_->text().trimmed().isEmpty()) reset();
        else search();
        if (on_verzia_) on_verzia_(verzia_);
    });
}

void DirektoriumApp::vyber_piesen_z_kliknutej_bunky(const QModelIndex& index) {
    if (!on_select_) return;
    guarded(QStringLiteral("DirektoriumApp: výber piesne z tabuľky zlyhal"), [&] {
        // The index belongs to the filter, not to the model, so it must come from the shown table.
        // Without a valid one the current row is used with column 1; a row that yields no number
        // calls nothing.
        QModelIndex i = index.isValid() ? index : tabulka_->currentIndex();
        if (!i.isValid()) return;
        const auto* riadok = filter_->riadok(i);
        if (!riadok) return;
        const int stlpec = index.isValid() ? index.column() : 1;
        if (const auto cislo = piesen_z_dvojkliku(*riadok, stlpec)) on_select_(*cislo);
    });
}

void DirektoriumApp::aktualizuj_tlacidlo_verzie() {
    const auto f = farby_tlacidla_verzie(verzia_);
    tlacidlo_verzie_->setText(text_tlacidla_verzie(verzia_));
    tlacidlo_verzie_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border: 1px solid #888888;"
                                                   " padding: 4px 6px; }"
                                                   "QPushButton:pressed { background: %2; }")
                                        .arg(f.pozadie, f.stlacene));
}

// The close is accepted once the helper returns; nothing here lets the window refuse it.
void DirektoriumApp::closeEvent(QCloseEvent* e) {
    zatvor_okno_prehliadaca(this, on_close_, "DirektoriumApp: uloženie veľkosti okna zlyhalo");
    e->accept();
}

}  // namespace tobrin
