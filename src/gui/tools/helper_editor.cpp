/*
 * Builds the Pomocník window: one text page per entry of the tab table, with pages, paths and tabs
 * tied together by the same position. Files are read once in the constructor; after that the
 * autosave object moves text both ways, taking page text through one callback and putting changed
 * file content back through another. Edits reach it as text changes and key events, and a plain
 * Backspace is saved immediately. Tab, font size and geometry go into the settings shared with
 * HelperTools, which also does the closing. The constructor leaves all pages hidden, so ukaz_kartu
 * has to be called before the window is shown.
 */
#include "gui/tools/helper_editor.h"
#include "gui/kit/secondary_window.h"

#include "foundation/guarded.h"
#include "foundation/log.h"
#include "projection/text_measure.h"
#include "gui/tools/helper_tools.h"
#include "tools/tools_rules.h"
#include "tools/tools_texts.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tobrin {

// The order matters: tab n is entry n - 1 here, and the constructor fills stranky_ and cesty_ in
// the same order. An entry with an empty subor takes its text from text_skratky_zalmov and gets an
// empty path.
const std::vector<KartaPomocnika>& KARTY_POMOCNIKA() {
    static const std::vector<KartaPomocnika> k = {
        {QStringLiteral("1 Poznámky"), QStringLiteral("1 Poznámky.txt"), false},
        {QStringLiteral("2 Poznámky"), QStringLiteral("2 Poznámky.txt"), false},
        {QStringLiteral("Večeradlo"), QStringLiteral("Večeradlo.txt"), false},
        {QStringLiteral("Čítania 🖉"), QStringLiteral("citania.txt"), true},
        {QStringLiteral("Vešpery 🖉"), QStringLiteral("vespery.txt"), true},
        {QStringLiteral("Skratky žalmov"), QString(), false},
    };
    return k;
}

// Static, because the autosave callback uses it with just a page pointer. toPlainText would turn
// no-break spaces into ordinary ones, so a save would alter the file even where nobody typed.
QString HelperEditor::text_stranky(const QPlainTextEdit* stranka) {
    // The raw text keeps no-break spaces, which the typography of the downloads puts in.
    QString t = stranka->document()->toRawText();
    // Raw text marks line ends with Unicode separators: U+2029 between paragraphs and U+2028 for a
    // break inside one. Both become a newline, so two paragraphs "a" and "b" come out as "a\nb".
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return t;
}

HelperEditor::HelperEditor(HelperTools& nastroje, const QString& priecinok, QWidget* owner)
    : QWidget(owner, Qt::Window), nastroje_(nastroje) {
    setWindowTitle(QStringLiteral("Pomocník"));
    setObjectName(QStringLiteral("HelperEditor"));
    setStyleSheet(QStringLiteral("QWidget#HelperEditor { background: %1; }").arg(NASTROJE_BG));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(NASTROJE_BG));
    setPalette(pal);
    velkost_ = nastroje_.nastavenia().pomocnik_font_size;

    autosave_ = new AutosaveSuborov(nastroje_.kontext().odklady, AUTOSAVE_ONESKORENIE_MS, this);
    // Answers false without asking when there is no question handler. By the wording of the
    // dialog, that means the file stays as it is and the page takes its new content.
    autosave_->otazka = [this](const QString& cesta) {
        const auto& k = nastroje_.kontext();
        return k.dialogy.otazka && k.dialogy.otazka(this, QStringLiteral("Pomocník: súbor sa zmenil"),
                                    QStringLiteral("Súbor %1 sa medzitým zmenil na disku (napríklad novým stiahnutím).\n"
                                                   "Prepísať ho textom z pomocníka?\n\n"
                                                   "Nie = ponechať súbor a zobraziť jeho nový obsah.")
                                        .arg(QFileInfo(cesta).fileName()));
    };

    auto* hlavny = new QVBoxLayout(this);
    hlavny->setContentsMargins(0, 10, 0, 10);
    hlavny->setSpacing(0);

    // Header row: tab strip, then the zoom panel.
    auto* hlavicka = new QWidget(this);
    auto* hl = new QHBoxLayout(hlavicka);
    hl->setContentsMargins(10, 0, 10, 5);
    hl->setSpacing(5);
    auto* pas = new QWidget(hlavicka);
    std::vector<std::pair<QString, int>> karty_pasu;
    for (const auto& k : KARTY_POMOCNIKA()) karty_pasu.emplace_back(k.popis, 12);
    karty_ = _build_info_tabs_header(pas, font_name_or_default(), NASTROJE_BG, NASTROJE_FG, karty_pasu, 2);
    hl->addWidget(pas);
    plus_ = zoom_tlacidlo(hlavicka, QStringLiteral("+"), 3);
    minus_ = zoom_tlacidlo(hlavicka, QStringLiteral("−"), 3);
    reset_ = zoom_tlacidlo(hlavicka, QStringLiteral("Obnoviť"), 8);
    hl->addWidget(plus_);
    hl->addWidget(minus_);
    hl->addSpacing(5);
    hl->addWidget(reset_);
    // The Ignored policy is what lets the layout shrink the row below the width its buttons ask
    // for.
    hl->addStretch(1);
    // The window may be narrower than its tab strip, which is then cut at the right.
    hlavicka->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    hlavny->addWidget(hlavicka);

    auto* obsah = new QWidget(this);
    auto* ol = new QVBoxLayout(obsah);
    ol->setContentsMargins(0, 0, 0, 0);
    hlavny->addWidget(obsah, 1);

    const QString styl = QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %1;"
                                        " selection-background-color: #3a3a3a; }"
                                        "QPlainTextEdit:focus { border: 1px dotted %2; }")
                             .arg(NASTROJE_BG, NASTROJE_FG);
    // Each pass adds one page and one path, also for tabs without a file, so the indexes stay in
    // step with the table. A read that throws leaves the constructor, and otvorit_pomocnika
    // reports it.
    for (const KartaPomocnika& k : KARTY_POMOCNIKA()) {
        const QString cesta = k.subor.isEmpty() ? QString() : QDir(priecinok).filePath(k.subor);
        // Stays empty when the file does not exist. The page then shows nothing, but autosave_ is
        // handed the missing value itself and can tell it from a file that exists with no text.
        std::optional<QString> text;
        if (k.subor.isEmpty())
            text = text_skratky_zalmov();
        else if (QFileInfo::exists(cesta))
            text = AutosaveSuborov::precitaj(cesta);

        auto* p = new QPlainTextEdit(obsah);
        p->setStyleSheet(styl);
        p->setFrameShape(QFrame::NoFrame);
        p->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        p->setFont(font_rozhrania(velkost_));
        p->document()->setDocumentMargin(10);
        QPalette pp = p->palette();
        pp.setColor(QPalette::Text, QColor(NASTROJE_FG));
        pp.setColor(QPalette::Base, QColor(NASTROJE_BG));
        p->setPalette(pp);
        p->setPlainText(text.value_or(QString()));
        if (k.subor.isEmpty()) p->setTabStopDistance(80);
        if (k.editovatelna) {
            p->setUndoRedoEnabled(true);
            p->installEventFilter(this);
            // The first callback supplies the text to save, the second puts new file content into
            // the page. The last argument is the text as just read, the state that the page starts
            // from.
            autosave_->pridaj(cesta,
                              {[p] { return text_stranky(p); },
                               [this, p](const QString& novy) {
                                   // setPlainText moves the cursor to the start and the view to
                                   // the top, so both positions are kept and put back afterwards.
                                   const int pozicia = p->textCursor().position();
                                   const int posun = p->verticalScrollBar()->value();
                                   // Without this flag the textChanged handler would report the
                                   // reloaded text to autosave_ as if the user had typed it.
                                   nacitavam_ = true;
                                   p->setPlainText(novy);
                                   nacitavam_ = false;
                                   QTextCursor c = p->textCursor();
                                   // characterCount includes the closing paragraph mark, so the
                                   // last valid position is one less. If the new text is "abc",
                                   // the count is 4 and an old position of 10 becomes 3; with
                                   // empty text it becomes 0.
                                   c.setPosition(std::min(pozicia, static_cast<int>(p->document()->characterCount()) - 1));
                                   p->setTextCursor(c);
                                   p->verticalScrollBar()->setValue(posun);
                               }},
                              text);
            // Connected after the first setPlainText, so filling the page does not count as an
            // edit.
            connect(p, &QPlainTextEdit::textChanged, this, [this, cesta] {
                if (!nacitavam_) autosave_->zmena(cesta);
            });
        } else {
            p->setReadOnly(true);
            p->setTextInteractionFlags(Qt::NoTextInteraction);
            _zablokovat_klik(p);
        }
        p->hide();
        ol->addWidget(p);
        stranky_.push_back(p);
        cesty_.push_back(cesta);
    }
    // Called once the loop has registered the editable files.
    autosave_->sleduj_priecinok(priecinok);

    auto* pata = new QWidget(this);
    pata->setFixedHeight(60);
    auto* pl = new QHBoxLayout(pata);
    pl->setContentsMargins(15, 0, 10, 0);
    auto* poznamka = new QLabel(POMOCNIK_POZNAMKA, pata);
    poznamka->setFont(font_rozhrania(11, false, true));
    poznamka->setStyleSheet(QStringLiteral("color: #CDB00C; background: transparent;") + css_velkost(poznamka->font()));
    poznamka->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    poznamka->setWordWrap(true);
    poznamka->setMinimumWidth(0);
    pl->addWidget(poznamka, 1);
    hlavny->addWidget(pata);

    // Tabs count from 1. A button pressed with the keyboard passes false, so focus stays in this
    // window instead of going to the song-number field.
    for (int n = 1; n <= static_cast<int>(karty_.tlacidla.size()); ++n)
        connect(karty_.tlacidlo(n), &QPushButton::clicked, this,
                [this, n] { prepni_kartu(n, !stlacene_klavesnicou(karty_.tlacidlo(n))); });
    klavesnica_kariet(
        this, karty_.tlacidla, [this] { return aktualna_karta_; }, [this](int n) { prepni_kartu(n, false); });
    connect(plus_, &QPushButton::clicked, this, [this] { zmen_velkost(+1, !stlacene_klavesnicou(plus_)); });
    connect(minus_, &QPushButton::clicked, this, [this] { zmen_velkost(-1, !stlacene_klavesnicou(minus_)); });
    connect(reset_, &QPushButton::clicked, this, [this] { reset_velkosti(!stlacene_klavesnicou(reset_)); });

    // Closing writes the pages first and only then hands over to _zatvorit_pomocnika, which hides
    // the window and schedules its deletion. The write has its own guard, apart from the closing
    // call.
    nastav_sekundarne_okno(this, {.modalne = false,
                                  .zatvorit =
                                      [this] {
                                          guarded(QStringLiteral("Pomocnik: zápis pri zatváraní"),
                                                  [this] { autosave_->uloz_vsetko(true); });
                                          nastroje_._zatvorit_pomocnika();
                                      },
                                  .geometria = [this] { _na_zmenu_geometrie(); },
                                  .po_zatvoreni = {}});
}

// Child widgets are deleted by the base class after this body, so the text callbacks can still
// read the pages here. An ordinary close also ends up here, through its deferred deletion, after
// it has already saved.
HelperEditor::~HelperEditor() {
    // The application may end with a save still pending: write it while the pages exist.
    if (autosave_) autosave_->uloz_vsetko(false);
}

void HelperEditor::ukaz_kartu(int n) {
    aktualna_karta_ = karta_pomocnika(n);
    // A vector of QPlainTextEdit pointers does not convert to a vector of QWidget pointers, so the
    // pages are copied.
    std::vector<QWidget*> pages(stranky_.begin(), stranky_.end());
    _show_tab(aktualna_karta_, pages, karty_, font_name_or_default(), NASTROJE_BG, NASTROJE_AKTIVNA);
}

// The tab number goes into the settings before they are saved; the other way round, the save would
// still carry the previous tab.
void HelperEditor::prepni_kartu(int n, bool fokus_spat) {
    Nastavenia& p = nastroje_.nastavenia();
    p.pomocnik_last_tab = n;
    nastroje_.ulozit_nastavenia(true);
    ukaz_kartu(n);
    if (fokus_spat) nastroje_.zamerat_manual_entry();
}

void HelperEditor::zmen_velkost(int krok, bool fokus_spat) {
    aplikuj_velkost(posun_velkost_pisma(velkost_, krok), fokus_spat);
}

// Sets the font on all pages, hidden ones included, so that changing tabs needs no further work.
// The size is stored and saved directly, without the delay used for geometry.
void HelperEditor::aplikuj_velkost(int velkost, bool fokus_spat) {
    velkost_ = velkost;
    for (QPlainTextEdit* p : stranky_) p->setFont(font_rozhrania(velkost_));
    Nastavenia& p = nastroje_.nastavenia();
    p.pomocnik_font_size = velkost_;
    nastroje_.ulozit_nastavenia(true);
    if (fokus_spat) nastroje_.zamerat_manual_entry();
}

// Resets position and window size as well as the font. The rectangle is put into the settings
// here, and the save inside aplikuj_velkost covers it together with the font size.
void HelperEditor::reset_velkosti(bool fokus_spat) {
    const QRect g = reset_geometria_pomocnika(nastroje_.velkost_obrazovky());
    Nastavenia& p = nastroje_.nastavenia();
    p.pomocnik_x = g.x();
    p.pomocnik_y = g.y();
    p.pomocnik_width = g.width();
    p.pomocnik_height = g.height();
    resize(g.size());
    move(g.topLeft());
    aplikuj_velkost(POMOCNIK_RESET_PISMO, fokus_spat);
}

void HelperEditor::_na_zmenu_geometrie() {
    // The resize and move that otvorit_pomocnika makes before showing the window must not replace
    // the remembered geometry.
    if (!isVisible()) return;
    Nastavenia& p = nastroje_.nastavenia();
    const QPoint poz = pos();
    // A notification that changes nothing leaves a write already waiting as it is.
    if (p.pomocnik_x == poz.x() && p.pomocnik_y == poz.y() && p.pomocnik_width == width() &&
        p.pomocnik_height == height())
        return;
    p.pomocnik_x = poz.x();
    p.pomocnik_y = poz.y();
    p.pomocnik_width = width();
    p.pomocnik_height = height();
    // The settings hold the new values at once and only the write is delayed, so a drag does not
    // save at each step. The callback keeps a pointer to this window, which is why
    // _zatvorit_pomocnika cancels it before the window goes.
    nastroje_._naplanuj_debounced_zapis(
        nastroje_._pomocnik_geom_after_id(), [this] { nastroje_.ulozit_nastavenia(false); },
        QStringLiteral("uloz_poziciu Pomocnika"));
}

// Gives the tab number from 1, or 0 for a read-only page or another object. The page at index 3,
// Čítania, gives 4.
int HelperEditor::_cislo_editovatelnej(QObject* obj) const {
    for (std::size_t i = 0; i < stranky_.size(); ++i)
        if (stranky_[i] == obj && KARTY_POMOCNIKA()[i].editovatelna) return static_cast<int>(i) + 1;
    return 0;
}

bool HelperEditor::eventFilter(QObject* obj, QEvent* ev) {
    const int n = _cislo_editovatelnej(obj);
    // The test for 0 has to come first: cesta(0) and stranka(0) would look up a huge index and
    // throw.
    if (!n || (ev->type() != QEvent::KeyPress && ev->type() != QEvent::KeyRelease)) return false;
    auto* e = static_cast<QKeyEvent*>(ev);
    if (ev->type() == QEvent::KeyRelease) {
        // Any key release counts, arrows included, while the text changes themselves arrive
        // through textChanged.
        autosave_->odloz(cesta(n));
        return false;
    }
    // With Ctrl or Alt the key goes on to the editor, which has its own meaning for it.
    // Shift+Backspace is handled here.
    if (e->key() == Qt::Key_Backspace && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // A deletion is written at once.
        QTextCursor c = stranka(n)->textCursor();
        c.deletePreviousChar();  // the selection, when there is one
        // textCursor returns a copy, so the moved cursor has to be set back on the page.
        stranka(n)->setTextCursor(c);
        autosave_->uloz_hned(cesta(n));
        // Stops the event here; passed on, the editor would delete a second character.
        return true;
    }
    return false;
}

}  // namespace tobrin
