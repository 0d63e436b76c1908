/*
 * Builds a fixed-size window of three pages, a key list, the song folder and the projection
 * monitor, and writes the choices into the settings shared through HelperTools. The constructor
 * runs the build steps in a fixed order: containers, pages, tab buttons, then the first page is
 * shown, and the footer comes last. A picked folder changes only the settings in memory, while a
 * picked monitor is also saved at once, so leaving through the close button takes neither back.
 * The projection test borrows the projection window through callbacks and leaves its end to a
 * timer that HelperTools owns.
 */
#include "gui/tools/wizard.h"
#include "gui/kit/secondary_window.h"
#include "gui/kit/theme.h"

#include "foundation/guarded.h"
#include "foundation/log.h"
#include "projection/text_measure.h"
#include "gui/tools/helper_tools.h"
#include "tools/tools_rules.h"
#include "tools/tools_texts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tobrin {

namespace {

// The border takes the same colour as the background, so it stays invisible until focus: with
// #3a3a3a for %1, both are #3a3a3a. Only the focus rule makes it dotted white, at the same 1px, so
// the text does not shift.
QString styl_tlacidla(const QString& farba, const QString& stlacene) {
    // A dotted frame shows where the keyboard is; the plain frame keeps the size.
    return QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %1; padding: 5px 13px;"
                          " font-size: 11pt; }"
                          "QPushButton:pressed { background: %2; }"
                          "QPushButton:focus { border: 1px dotted white; }")
        .arg(farba, stlacene);
}

// The grey defaults serve the ordinary buttons; the save button passes its own two greens. The
// parent owns the returned button.
QPushButton* tlacidlo(QWidget* parent, const QString& text, const QString& farba = QStringLiteral("#3a3a3a"),
                      const QString& stlacene = QStringLiteral("#555555")) {
    auto* b = new QPushButton(text, parent);
    b->setFont(font_rozhrania(11, true));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(styl_tlacidla(farba, stlacene));
    return b;
}

QLabel* popis(QWidget* parent, const QString& text, int velkost, bool bold, const QString& farba = NASTROJE_FG) {
    auto* l = new QLabel(text, parent);
    l->setFont(font_rozhrania(velkost, bold));
    // The size rule is built from the label's own font, so setFont has to come first; otherwise
    // the stylesheet would carry the size of the default font.
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(farba) + css_velkost(l->font()));
    return l;
}

// Installs the layout on the page itself, so it may be called once per page; the callers then
// append their rows from top to bottom.
QVBoxLayout* rozlozenie_stranky(QWidget* stranka) {
    auto* l = new QVBoxLayout(stranka);
    l->setContentsMargins(20, 20, 20, 20);
    l->setSpacing(4);
    return l;
}

}  // namespace

Wizard::Wizard(HelperTools& nastroje, QWidget* owner)
    : QWidget(owner, Qt::Window), nastroje_(nastroje), vlastnik_(&nastroje) {
    setWindowTitle(QStringLiteral("Tobrin – Rýchly sprievodca"));
    _setup_wizard_window();
    _build_main_containers();
    _build_tab_frames();
    _build_tabs_header();
    _wire_tab_switching();
    ukaz_kartu(1);
    // The footer is appended to the main layout, so building it after the containers puts it below
    // the tab row and the pages.
    _build_footer();
    // Tab goes from the tabs into the shown page and then to the footer (the pages were
    // built before the tabs, which put them first).
    QWidget* predosly = karty_.tlacidla.back();
    QWidget* text_klaves = stranky_[0]->findChild<QTextEdit*>();
    for (QWidget* w :
         std::initializer_list<QWidget*>{text_klaves, priecinok_, vybrat_, monitor_combo_, test_, zavriet_, ulozit_}) {
        // monitor_combo_ is null when there was no monitor list to show; the chain then runs from
        // vybrat_ straight to test_.
        if (!w) continue;
        setTabOrder(predosly, w);
        predosly = w;
    }
    // The window gets zatvorit as its closing callback, so the hiding, the deferred deletion and
    // the return of focus are written only once.
    nastav_sekundarne_okno(this, {.modalne = true, .zatvorit = [this] { zatvorit(); }, .geometria = {}, .po_zatvoreni = {}});
}

Wizard::~Wizard() {
    // After a normal close zatvorit has already unregistered the window; this call covers a window
    // destroyed without it, for example together with its owner. The guarded pointer is asked
    // because the reference nastroje_ cannot tell whether HelperTools still exists.
    if (vlastnik_) vlastnik_->zabudni_okno(this);
}

void Wizard::_setup_wizard_window() {
    setObjectName(QStringLiteral("Wizard"));
    nastav_pozadie_okna(this, NASTROJE_BG);
    // The size is fixed before the move, since the position is computed from this width and the
    // width of the screen.
    setFixedSize(SPRIEVODCA_VELKOST);
    move(poloha_vpravo_hore(SPRIEVODCA_VELKOST.width(), nastroje_.velkost_obrazovky().width()));
}

void Wizard::_build_main_containers() {
    auto* hlavny = new QVBoxLayout(this);
    hlavny->setContentsMargins(0, 10, 0, 10);
    hlavny->setSpacing(0);
    auto* riadok = new QWidget(this);
    auto* rl = new QHBoxLayout(riadok);
    rl->setContentsMargins(10, 0, 10, 5);
    hlavicka_ = new QWidget(riadok);
    // The header widget is still empty here; _build_tabs_header later puts the tab buttons and
    // their grid into it.
    rl->addWidget(hlavicka_, 1);
    hlavny->addWidget(riadok);
    obsah_ = new QWidget(this);
    auto* ol = new QVBoxLayout(obsah_);
    ol->setContentsMargins(0, 0, 0, 0);
    hlavny->addWidget(obsah_, 1);
}

// All three pages share one layout and start hidden; hidden widgets take no room, so the shown
// page gets the whole area. They must exist before the builders below run, because each builder
// fills its page by index, from stranky_[0] to stranky_[2].
void Wizard::_build_tab_frames() {
    for (int i = 0; i < 3; ++i) {
        auto* s = new QWidget(obsah_);
        s->hide();
        obsah_->layout()->addWidget(s);
        stranky_.push_back(s);
    }
    _build_tab_ovladanie();
    _build_tab_piesne();
    _build_tab_projektor();
}

void Wizard::_build_tab_ovladanie() {
    QTextEdit* text = tmava_stranka_textu(stranky_[0]);
    text->setFont(font_rozhrania(12));
    QTextCursor c(text->document());
    QTextCharFormat nadpis;
    nadpis.setFont(font_rozhrania(16, true));
    nadpis.setForeground(QColor(QStringLiteral("white")));
    c.insertText(QStringLiteral("1. Ovládanie"), nadpis);
    QTextCharFormat obycajny;
    obycajny.setFont(font_rozhrania(12));
    obycajny.setForeground(QColor(NASTROJE_FG));
    QString telo = QStringLiteral("\n\nZadajte číslo piesne a potom používajte klávesy:\n\n");
    for (const auto& [klaves, vyznam] : klavesy_sprievodcu())
        telo += QStringLiteral("• ") + klaves + QStringLiteral(" \t\t") + vyznam + QLatin1Char('\n');
    c.insertText(telo, obycajny);
    // The tab stop is measured on the finished text, so this has to follow the loop that adds the
    // key rows; the indent on the next line then reads the distance just set.
    text->setTabStopDistance(tab_stop_stlpca(telo, obycajny.font()));
    odsad_riadky_klavesov(text->document(), text->tabStopDistance());
    _zablokovat_klik(text);
}

void Wizard::_build_tab_piesne() {
    QWidget* s = stranky_[1];
    auto* l = rozlozenie_stranky(s);
    l->addWidget(popis(s, QStringLiteral("2. Piesne"), 16, true, QStringLiteral("white")));
    l->addSpacing(20);
    l->addWidget(popis(s, QStringLiteral("Priečinok s piesňami"), 13, true));
    priecinok_ = new QLineEdit(nastroje_.nastavenia().song_folder, s);
    // Read-only, so the path can change only through the folder dialog, yet the field still takes
    // focus and its text can be copied.
    priecinok_->setReadOnly(true);
    priecinok_->setFont(font_rozhrania(11));
    priecinok_->setStyleSheet(QStringLiteral("QLineEdit { background: #2e2e2e; color: white; border: 1px solid #2e2e2e;"
                                             " padding: 3px; }"
                                             "QLineEdit:focus { border: 1px dotted white; }"));
    l->addWidget(priecinok_);
    l->addSpacing(15);
    vybrat_ = tlacidlo(s, QStringLiteral("Vybrať priečinok..."));
    l->addWidget(vybrat_, 0, Qt::AlignLeft);
    l->addSpacing(15);
    l->addStretch(1);
    connect(vybrat_, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("Sprievodca: výber priečinka"), [this] { vybrat_priecinok(); });
    });
}

void Wizard::_build_tab_projektor() {
    QWidget* s = stranky_[2];
    auto* l = rozlozenie_stranky(s);
    l->addWidget(popis(s, QStringLiteral("3. Projektor"), 16, true, QStringLiteral("white")));
    l->addSpacing(10);
    l->addWidget(popis(s, QStringLiteral("Nastavenie monitora"), 13, true));
    const auto& k = nastroje_.kontext();
    // Three outcomes: a list gives the combo box, no callback or nullopt gives neither box nor
    // message, and an exception gives the red error line. In the last two monitor_combo_ stays
    // null, which test_projekcie checks first.
    try {
        const auto monitory = k.monitory ? k.monitory() : std::nullopt;
        if (monitory) {
            monitor_combo_ = new QComboBox(s);
            monitor_combo_->setFont(font_rozhrania(11));
            monitor_combo_->addItems(polozky_monitorov(*monitory));
            monitor_combo_->setCurrentIndex(
                pociatocna_polozka_monitora(*monitory, nastroje_.nastavenia().preferred_monitor_index));
            monitor_combo_->setStyleSheet(QStringLiteral(
                "QComboBox { background: #2e2e2e; color: white; border: 1px solid #2e2e2e; padding: 3px; }"
                "QComboBox:focus { border: 1px dotted white; }"
                "QComboBox QAbstractItemView { background: #2e2e2e; color: white; selection-background-color: #555555; }"));
            // The activated signal comes only from the user's choice, not from setCurrentIndex, so
            // preselecting the stored monitor neither moves the projection nor saves anything.
            connect(monitor_combo_, &QComboBox::activated, this, [this](int i) {
                guarded(QStringLiteral("Sprievodca: výber monitora"), [this, i] { vyber_monitora(i); });
            });
            l->addWidget(monitor_combo_);
        }
    } catch (...) {
        log_exception(QStringLiteral("Sprievodca: zoznam monitorov"));
        // The exception may come after the combo box was created, so the pointer is cleared to
        // keep the test and the tab order from using a half-prepared one.
        monitor_combo_ = nullptr;
        l->addWidget(popis(s, QStringLiteral("Chyba načítania monitorov"), 11, false, QStringLiteral("#ff6b6b")));
    }
    l->addSpacing(12);
    // Win + P is Windows' own; elsewhere the display settings of the desktop do the same.
#if defined(Q_OS_WIN)
    l->addWidget(popis(s, QStringLiteral("Zapnite v systéme Windows pomocou skratky Win + P režim Rozšíriť:"), 12, true));
    for (const char* r : {"• Iba PC obrazovka – projektor je vypnutý", "• Duplikovať – rovnaký obraz na oboch monitoroch",
                          "• ✓ Rozšíriť – odporúčané pre Tobrin (projektor je samostatná plocha)",
                          "• Iba druhá obrazovka – obraz ide len na projektor"})
        l->addWidget(popis(s, QString::fromUtf8(r), 11, false));
#else
    l->addWidget(popis(s, QStringLiteral("V nastaveniach obrazoviek systému zapnite režim Rozšíriť:"), 12, true));
    for (const char* r : {"• Zrkadliť – rovnaký obraz na oboch monitoroch (nevhodné)",
                          "• ✓ Rozšíriť (spojiť obrazovky) – odporúčané pre Tobrin (projektor je samostatná plocha)",
                          "• Iba jedna obrazovka – projektor je vypnutý"})
        l->addWidget(popis(s, QString::fromUtf8(r), 11, false));
#endif
    l->addSpacing(10);
    // The button is there even without a monitor list; pressing it then explains in a message why
    // the test cannot run.
    test_ = tlacidlo(s, QStringLiteral("Test projekcie (2.5s)"));
    l->addWidget(test_, 0, Qt::AlignLeft);
    l->addSpacing(10);
    l->addStretch(1);
    connect(test_, &QPushButton::clicked, this, [this] { test_projekcie(); });
}

void Wizard::_build_tabs_header() {
    karty_ = _build_info_tabs_header(hlavicka_, font_name_or_default(), NASTROJE_BG, NASTROJE_FG,
                                     {{QStringLiteral("1. Ovládanie"), 14},
                                      {QStringLiteral("2. Piesne"), 14},
                                      {QStringLiteral("3. Projektor"), 14}},
                                     2);
    // The cast is unchecked: it holds only as long as _build_info_tabs_header installs a
    // QGridLayout on hlavicka_. The equal stretch lets the three tabs share the spare width
    // evenly.
    auto* grid = static_cast<QGridLayout*>(hlavicka_->layout());
    for (int i = 0; i < 3; ++i) {
        grid->setColumnStretch(i, 1);
        karty_.tlacidla[static_cast<std::size_t>(i)]->setStyleSheet(
            styl_karty(NASTROJE_BG, NASTROJE_FG, NASTROJE_AKTIVNA, QStringLiteral(" font-size: 12pt;")));
    }
}

// Tabs are numbered from 1, and n is captured by value because the loop variable is gone when a
// click arrives. The keyboard handler gets a getter and a setter instead, so it reads the current
// tab at the time of the key press and switches by the same route as a click.
void Wizard::_wire_tab_switching() {
    for (int n = 1; n <= 3; ++n) connect(karty_.tlacidlo(n), &QPushButton::clicked, this, [this, n] { ukaz_kartu(n); });
    klavesnica_kariet(this, karty_.tlacidla, [this] { return aktualna_karta_; }, [this](int n) { ukaz_kartu(n); });
}

// Expects n from 1 to 3 and does not check it. The number is stored as well as shown, because the
// keyboard switching starts from it.
void Wizard::ukaz_kartu(int n) {
    aktualna_karta_ = n;
    _show_tab(n, stranky_, karty_, font_name_or_default(), NASTROJE_BG, NASTROJE_AKTIVNA);
}

void Wizard::_build_footer() {
    auto* pata = new QWidget(this);
    pata->setFixedHeight(60);
    auto* pl = new QHBoxLayout(pata);
    pl->setContentsMargins(20, 0, 20, 10);
    zavriet_ = tlacidlo(pata, QStringLiteral("Zavrieť"));
    ulozit_ = tlacidlo(pata, QStringLiteral("Uložiť nastavenia"), QStringLiteral("#07BA07"), QStringLiteral("#09d109"));
    pl->addWidget(zavriet_);
    pl->addStretch(1);
    pl->addWidget(ulozit_);
    layout()->addWidget(pata);
    connect(zavriet_, &QPushButton::clicked, this, [this] { zatvorit(); });
    connect(ulozit_, &QPushButton::clicked, this, [this] { uloz_a_zatvor(); });
}

// The dialog opens at the folder now shown. An empty answer leaves both the field and the setting
// as they were.
void Wizard::vybrat_priecinok() {
    const auto& k = nastroje_.kontext();
    const QString vybrany = k.dialogy.vyber_priecinok(this, QStringLiteral("Výber priečinka"), priecinok_->text());
    if (vybrany.isEmpty()) return;
    priecinok_->setText(vybrany);
    // In force at once; the next save of any kind writes it.
    Nastavenia& p = nastroje_.nastavenia();
    p.song_folder = vybrany;
}

// The row number of the combo box is used directly as the monitor index: choosing the second row
// stores 1 and moves the projection to monitor 1. The items must therefore keep the order of the
// monitor list. A negative index means that no row is selected.
void Wizard::vyber_monitora(int index) {
    if (index < 0) return;
    Nastavenia& p = nastroje_.nastavenia();
    p.preferred_monitor_index = index;
    if (nastroje_.kontext().presun_projekciu) nastroje_.kontext().presun_projekciu(index);
    nastroje_.ulozit_nastavenia(false);
}

// Three conditions are checked before the projector is touched: a monitor list, a selected row and
// an existing projection window. Each failure ends with its own warning, and nothing has been
// moved or scheduled by then.
void Wizard::test_projekcie() {
    const auto& k = nastroje_.kontext();
    try {
        if (!monitor_combo_) {
            k.dialogy.warning(this, QStringLiteral("Monitory nie sú dostupné"),
                      QStringLiteral("Nepodarilo sa načítať zoznam monitorov. Test projekcie nie je možné spustiť."));
            return;
        }
        const int index = monitor_combo_->currentIndex();
        if (index < 0) {
            k.dialogy.warning(this, QStringLiteral("Chýba výber monitora"),
                      QStringLiteral("Najprv vyberte monitor, na ktorý sa má projekcia zobraziť."));
            return;
        }
        if (!k.ma_projekcne_okno || !k.ma_projekcne_okno()) {
            k.dialogy.warning(this, QStringLiteral("Projekcia nie je aktívna"),
                      QStringLiteral("Najprv aktivujte projekciu (ENTER), aby bolo možné ju otestovať."));
            return;
        }
        // The move is repeated here because a preselected monitor was never activated by the user,
        // so vyber_monitora may not have run for it. Unlike there, the choice is not saved.
        if (k.presun_projekciu) k.presun_projekciu(index);
        // The test text stays 2.5 s whatever the answer; the projector then shows again what
        // it showed before.
        const bool zobrazene = k.ukaz_test_projekcie && k.ukaz_test_projekcie(index);
        // The callback is copied into the timer's lambda, which therefore holds no pointer to the
        // wizard and can run after it is gone. Scheduling before the message keeps the 2500 ms
        // independent of how long the user leaves the dialog open.
        auto koniec = k.ukonci_test_projekcie;
        nastroje_.odklad_testu_sprievodcu().schedule(TEST_PROJEKCIE_MS, [koniec] {
            if (koniec) koniec();
        });
        if (zobrazene)
            k.dialogy.info(this, QStringLiteral("Test projekcie"), QStringLiteral("Test bol úspešný!"));
        else
            k.dialogy.error(this, QStringLiteral("Test projekcie"),
                    QStringLiteral("Projekčné okno sa na zvolenom monitore nezobrazilo.\n\nSkontrolujte, či je "
                                   "projektor zapnutý a pripojený a či je pracovná plocha rozšírená na druhý monitor."));
    } catch (const std::exception& e) {
        log_exception(QStringLiteral("Sprievodca: test projekcie"));
        k.dialogy.error(this, QStringLiteral("Chyba testu"), QStringLiteral("Chyba pri pokuse o test: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        log_exception(QStringLiteral("Sprievodca: test projekcie"));
        k.dialogy.error(this, QStringLiteral("Chyba testu"), QStringLiteral("Chyba pri pokuse o test: neznáma chyba"));
    }
}

// Saving comes before closing. An empty field leaves the stored folder alone, so this cannot erase
// a folder that is already set.
void Wizard::uloz_a_zatvor() {
    // The folder shown is the one the next save writes.
    Nastavenia& p = nastroje_.nastavenia();
    if (!priecinok_->text().isEmpty()) p.song_folder = priecinok_->text();
    guarded(QStringLiteral("Sprievodca: uloženie nastavení"), [this] { nastroje_.ulozit_nastavenia(true); });
    zatvorit();
}

void Wizard::zatvorit() {
    // The flag is never reset: one window closes once, and a further call, say from a close event
    // during hiding, returns here without moving the focus again.
    if (zatvara_sa_) return;
    zatvara_sa_ = true;
    // Forgetting comes before hiding, so a request to open the wizard in the meantime does not
    // bring back a window that is about to be deleted.
    nastroje_.zabudni_okno(this);
    guarded(QStringLiteral("Sprievodca: zatvorenie"), [this] {
        hide();
        // Deletion waits for the event loop because the caller may be the click handler of a
        // button inside this window; deleting at once would destroy the sender in the middle of
        // its own signal. It also keeps the members usable for the focus call below.
        deleteLater();
    });
    nastroje_.zamerat_manual_entry();
}

}  // namespace tobrin
