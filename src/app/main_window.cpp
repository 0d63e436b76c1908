/*
 * Builds the control window's widgets, keeps their pointers in the shared state and carries out
 * what the operator does with them: choosing a song, moving the focus, changing colours, quitting.
 * The master widget has to exist before vytvorit_gui runs; later methods check the pointers they
 * use, because a widget may not have been built. A chosen song goes from the list through a reset
 * to the stanza controller, and its number then returns to the entry field. The title relations
 * are stored in the state first and read from there by the status bar.
 */
#include "app/main_window.h"
#include "app/live_preview.h"
#include "app/settings_controller.h"

#include "app/control_app.h"
#include "app/main_window_widgets.h"
#include "app/projection_control.h"
#include "app/song_files_controller.h"
#include "app/stanza_controller.h"
#include "calendar/directory.h"
#include "calendar/part_codes.h"
#include "calendar/title_status.h"
#include "foundation/guarded.h"
#include "foundation/log.h"
#include "projection/projection_rules.h"
#include "projection/projection_window.h"
#include "projection/text_measure.h"
#include "songs/normalize.h"
#include "songs/song_library.h"
#include "songs/vocabulary.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tobrin {

namespace {

QFont font_ui(int velkost, bool bold = false, bool italic = false) {
    QFont f(font_name_or_default());
    f.setPointSize(velkost);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// The zero-width indicator hides the arrow Qt would draw on buttons that carry a menu, so they
// look like the plain settings button.
const char* STYL_TOOLBAR =
    "QPushButton { background: #1C1C1C; color: #E0E0E0; border: none; padding: 5px 10px; font-size: 13pt; }"
    "QPushButton:hover { color: #F2F2F2; }"
    "QPushButton::menu-indicator { width: 0px; }";
const char* STYL_MENU =
    "QMenu { background: #1C1C1C; color: #E0E0E0; border: none; font-size: 13pt; }"
    "QMenu::item:selected { background: #333333; color: #F2F2F2; }";

}  // namespace

MainWindow::MainWindow(ControlApp& app) : app_(app), s_(app.state()) {}

// Builds everything from top to bottom, then fills it. Without a master widget it returns with
// nothing built. The widgets hang in the master's parent tree, so Qt deletes them with it and the
// pointers in the state do not own them. The fixed heights are 60 for the top bar, 250 for the
// stanza and 28 for the status bar; the middle row has the stretch and takes what is left.
void MainWindow::vytvorit_gui() {
    QWidget* m = s_.master;
    if (!m) return;
    m->setStyleSheet(QStringLiteral("QWidget#ControlWindow { background: #1e1e1e; }"
                                    "QLabel { font-size: 12pt; } QPushButton { font-size: 12pt; padding: 6px; }"));
    m->setAutoFillBackground(true);
    // A click on the panels leaves the text fields, so that "c" clears the screen.
    m->setFocusPolicy(Qt::ClickFocus);
    QPalette pal = m->palette();
    pal.setColor(QPalette::Window, QColor(PANEL_BG_COLOR));
    m->setPalette(pal);

    auto* hlavny = new QVBoxLayout(m);
    hlavny->setContentsMargins(0, 0, 0, 0);
    hlavny->setSpacing(0);

    // Top bar: song list, indicator, toolbar.
    auto* top = new QWidget(m);
    top->setFixedHeight(60);
    auto* top_l = new QHBoxLayout(top);
    top_l->setContentsMargins(10, 8, 5, 2);
    s_.song_combobox = new QComboBox(top);
    s_.song_combobox->setObjectName(QStringLiteral("song_combobox"));
    // Editable, so that a number or part of a name can be typed. NoInsert keeps such typed text
    // from becoming a new entry of the list.
    s_.song_combobox->setEditable(true);
    s_.song_combobox->setInsertPolicy(QComboBox::NoInsert);
    s_.song_combobox->setMaxVisibleItems(12);
    s_.song_combobox->setMinimumContentsLength(38);
    s_.song_combobox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    s_.song_combobox->view()->setFont(font_ui(11));
    // Inline completion would turn a typed "1" into "100 - …" before Enter acts on it.
    s_.song_combobox->setCompleter(nullptr);
    nastav_vzhlad_zoznamu(0);
    // Qt emits activated for the operator's choice, also when the same entry is chosen again, but
    // not when code changes the list. Loading a song can therefore rewrite the list's text without
    // starting another load.
    QObject::connect(s_.song_combobox, &QComboBox::activated, this, [this](int) { vyber_zo_zoznamu_piesni(); });
    top_l->addWidget(s_.song_combobox, 0, Qt::AlignLeft | Qt::AlignVCenter);
    top_l->addStretch(1);
    s_.indikator_ziarovka = new ProjekcnyIndikator(top);
    top_l->addWidget(s_.indikator_ziarovka);
    _vytvor_toolbar(top_l);
    hlavny->addWidget(top);

    // Floating state label.
    s_.nazov_label = new QLabel(m);
    s_.nazov_label->setObjectName(QStringLiteral("nazov_label"));
    s_.nazov_label->setFont(font_ui(15, true));
    s_.nazov_label->setStyleSheet(QStringLiteral("color: #ffffff; background: #1e1e1e; font-size: 15pt;"));
    s_.nazov_label->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Stanza panel.
    auto* strofa_obal = new QWidget(m);
    strofa_obal->setFixedHeight(250);
    auto* strofa_l = new QVBoxLayout(strofa_obal);
    strofa_l->setContentsMargins(10, 0, 10, 0);
    // A text edit used purely for display: it takes no focus, selection or mouse input, and with
    // both scroll bars off a stanza too long for the panel is cut at its edge.
    s_.strofa_label = new QTextEdit(strofa_obal);
    s_.strofa_label->setObjectName(QStringLiteral("strofa_label"));
    s_.strofa_label->setReadOnly(true);
    s_.strofa_label->setFrameShape(QFrame::NoFrame);
    s_.strofa_label->setFocusPolicy(Qt::NoFocus);
    s_.strofa_label->setTextInteractionFlags(Qt::NoTextInteraction);
    s_.strofa_label->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    s_.strofa_label->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s_.strofa_label->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s_.strofa_label->document()->setDocumentMargin(10);
    s_.strofa_label->setFont(font_ui(25, true));
    strofa_l->addWidget(s_.strofa_label);
    hlavny->addWidget(strofa_obal);

    // Selection column and content panel.
    auto* stred = new QWidget(m);
    auto* stred_l = new QHBoxLayout(stred);
    stred_l->setContentsMargins(0, 0, 0, 0);
    stred_l->addWidget(_vytvor_vyberovy_stlpec());
    stred_l->addWidget(_vytvor_obsahovy_panel(), 1);
    hlavny->addWidget(stred, 1);

    // Status bar.
    s_.status_bar_frame = new QFrame(m);
    s_.status_bar_frame->setFixedHeight(28);
    auto* sb_l = new QHBoxLayout(s_.status_bar_frame);
    sb_l->setContentsMargins(15, 0, 15, 0);
    s_.status_bar_zaltar_label = new QLabel(s_.status_bar_frame);
    s_.status_bar_zaltar_label->setObjectName(QStringLiteral("status_bar_label"));
    s_.status_bar_zaltar_label->setStyleSheet(QStringLiteral("color: #bbbbbb; font-size: 12pt;"));
    sb_l->addWidget(s_.status_bar_zaltar_label, 1, Qt::AlignLeft | Qt::AlignVCenter);
    hlavny->addWidget(s_.status_bar_frame);
    aktualizovat_status_bar();

    // Live preview box in the lower right corner, over the panels.
    s_.preview_container = new QFrame(m);
    s_.preview_container->setObjectName(QStringLiteral("preview_container"));
    s_.preview_container->setFixedSize(350, 160);
    s_.preview_container->setStyleSheet(
        QStringLiteral("QFrame#preview_container { background: #1e1e1e; border: 1px solid #373737; }"));
    auto* prev_l = new QVBoxLayout(s_.preview_container);
    prev_l->setContentsMargins(25, 20, 25, 20);
    s_.live_preview_label = new QLabel(s_.preview_container);
    s_.live_preview_label->setAlignment(Qt::AlignCenter);
    s_.live_preview_label->setWordWrap(true);
    s_.live_preview_label->setFont(font_ui(14, true));
    prev_l->addWidget(s_.live_preview_label);
    s_.preview_container->setVisible(s_.nastavenia.zobrazovat_live_preview);

    // From here on every resize or show of the master places the floating widgets again.
    m->installEventFilter(this);

    // The folder check, the file menu, the labels and the first filter.
    guarded(QStringLiteral("vytvorit_gui: kontrola priečinka"), [&] { s_.subory_zoznam = app_.piesne().ziskaj_zoznam_suborov(); });
    guarded(QStringLiteral("vytvorit_gui: direktórium"), [&] { app_.piesne().aktualizovat_direktorium_label(); });
    // A filter already set in the state is kept; the default from the settings fills in just an
    // empty one. This must come before the two uses below, which show the value in the menu and
    // list its files.
    if (s_.filter_var.isEmpty()) s_.filter_var = s_.nastavenia.default_filter_obdobie;
    if (s_.filter_menu) s_.filter_menu->nastav_hodnotu(s_.filter_var);
    app_.piesne().filtrovat_subory(s_.filter_var);
    // Placing comes last because the title label was created before most of the panels and has to
    // be raised above them.
    umiestnit_plavajuce();
}

namespace {

// The toolbar's menus, one row per entry. Every text carries its own underlined letter (Alt+N,
// Alt+L, Alt+P for the buttons, the bare letter inside an open menu); none of them is a key
// the projection control takes.
struct PolozkaMenu {
    // A row with a null text is a separator, and its action is never read. The actions are lambdas
    // without captures, so they fit a plain function pointer and get the application as an
    // argument.
    const char* text;
    void (*akcia)(ControlApp&);
    // The title is compared with the cascade opened last. Rows A, plain, A share one submenu, but
    // A, B, A would open a second one titled A, so keep the rows of a cascade together.
    const char* podmenu = nullptr;  // entries of one cascade share its title
};

// The underlined letters need to differ within one menu level. The seven rows of the cascade use
// M, A, V, P, U, T and S, which may repeat letters of the level above.
const PolozkaMenu LITURGICKE_NASTROJE[] = {
    {"&Direktórium", [](ControlApp& a) { a.open_direktorium(); }},
    {"&Slávenia", [](ControlApp& a) { a.open_slavnosti(); }},
    {nullptr, nullptr},
    {"Stiahnuť čí&tania", [](ControlApp& a) { a.open_citanie(); }},
    {"Stiahnuť &vešpery", [](ControlApp& a) { a.open_vespery(); }},
    {"&Mesačné (1L–12L)", [](ControlApp& a) { a.open_refreny_zalmov(); }, "Stiahnuť &refrény žalmov"},
    {"&Adventné (1AD–4AD)", [](ControlApp& a) { a.open_adventne_refreny(); }, "Stiahnuť &refrény žalmov"},
    {"&Vianočné (1VI, 2VI, SJE, NEV...)", [](ControlApp& a) { a.open_vianocne_sviatky(); }, "Stiahnuť &refrény žalmov"},
    {"&Pôstne a veľkonočné (PS, 1P–VT–7VN)", [](ControlApp& a) { a.open_postne_velkonocne_refreny(); }, "Stiahnuť &refrény žalmov"},
    {"T&uríce a nadväzujúce sviatky (1TS–7TS)", [](ControlApp& a) { a.open_turicne_sviatky(); }, "Stiahnuť &refrény žalmov"},
    {"Cezročné &týždne (1C1–34C2)", [](ControlApp& a) { a.open_cezrocne_tyzdenne_refreny(); }, "Stiahnuť &refrény žalmov"},
    {"Cezročné &sviatky (OND, NJK, BAR...)", [](ControlApp& a) { a.open_liturgicke_sviatky(); }, "Stiahnuť &refrény žalmov"},
};

const PolozkaMenu POMOC[] = {
    {"&Pomocník", [](ControlApp& a) { a.otvorit_pomocnika(); }},
    {"&Rýchly sprievodca", [](ControlApp& a) { a.zobraz_rychly_sprievodca(); }},
    {nullptr, nullptr},
    {"&O aplikácii", [](ControlApp& a) { a.zobrazit_o_aplikacii(); }},
};

}  // namespace

// Adds the three buttons from left to right in the order of the calls at the end. The first lambda
// makes a styled button, the second hangs a menu on it from one of the tables above.
void MainWindow::_vytvor_toolbar(QHBoxLayout* top) {
    QWidget* m = s_.master;
    auto tlacidlo = [&](const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), m);
        b->setStyleSheet(QString::fromLatin1(STYL_TOOLBAR));
        b->setFocusPolicy(Qt::NoFocus);
        b->setFlat(true);
        top->addWidget(b);
        return b;
    };
    // The table comes in as a reference to an array, not as a pointer, so the loop knows its
    // length and the tables need no end mark.
    auto naplnit = [this](QPushButton* b, const auto& polozky) {
        auto* menu = new QMenu(b);
        menu->setStyleSheet(QString::fromLatin1(STYL_MENU));
        b->setMenu(menu);
        QMenu* podmenu = nullptr;
        for (const PolozkaMenu& p : polozky) {
            if (!p.text) {
                menu->addSeparator();
                continue;
            }
            QMenu* ciel = menu;
            if (p.podmenu) {
                // The first row with a cascade title opens the submenu and the following rows with
                // that title join it. For the refrains that gives one submenu with seven entries.
                if (!podmenu || podmenu->title() != QString::fromUtf8(p.podmenu)) {
                    podmenu = menu->addMenu(QString::fromUtf8(p.podmenu));
                    podmenu->setStyleSheet(QString::fromLatin1(STYL_MENU));
                }
                ciel = podmenu;
            }
            // The function pointer is copied into the action, so a later click does not depend on
            // the loop's row.
            ciel->addAction(QString::fromUtf8(p.text), this, [this, akcia = p.akcia] { akcia(app_); });
        }
    };
    auto* nastavenia = tlacidlo("&Nastavenia");
    QObject::connect(nastavenia, &QPushButton::clicked, this, [this] { app_.zobrazit_nastavenia(); });
    naplnit(tlacidlo("&Liturgické nástroje"), LITURGICKE_NASTROJE);
    naplnit(tlacidlo("&Pomoc"), POMOC);
}

QWidget* MainWindow::_vytvor_vyberovy_stlpec() {
    auto* stlpec = new QWidget(s_.master);
    stlpec->setFixedWidth(205);
    auto* obal = new QVBoxLayout(stlpec);
    obal->setContentsMargins(10, 10, 10, 10);
    auto* ram = new QFrame(stlpec);
    ram->setFrameShape(QFrame::StyledPanel);
    // QLabel is itself a QFrame, so the first rule alone would draw a border round each label in
    // the column; the second rule takes it away again.
    ram->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #373737; } QLabel, QLineEdit { border: none; }"));
    obal->addWidget(ram);
    auto* l = new QVBoxLayout(ram);
    l->setContentsMargins(10, 10, 10, 10);
    l->setSpacing(0);

    s_.manual_entry = new QLineEdit(ram);
    s_.manual_entry->setObjectName(QStringLiteral("manual_entry"));
    s_.manual_entry->setFont(font_ui(25, true));
    s_.manual_entry->setAlignment(Qt::AlignCenter);
    l->addWidget(s_.manual_entry);
    l->addSpacing(10);

    s_.manual_entry_hint = new QLabel(QStringLiteral("Zadaj č. piesne alebo vyber žalm či modlitbu z menu nižšie."), ram);
    s_.manual_entry_hint->setWordWrap(true);
    s_.manual_entry_hint->setAlignment(Qt::AlignCenter);
    s_.manual_entry_hint->setStyleSheet(QStringLiteral("color: #aaaaaa; font-size: 11pt; font-style: italic;"));
    l->addWidget(s_.manual_entry_hint);
    l->addSpacing(10);

    const QString styl_menu = QStringLiteral(
        "QPushButton { background: #2a2a2a; color: #ffffff; font-size: 14pt; font-weight: bold; border: 1px solid #444444; "
        "padding: 4px; }");
    s_.filter_menu = new OptionMenu(ram);
    s_.filter_menu->setObjectName(QStringLiteral("filter_menu"));
    s_.filter_menu->setStyleSheet(styl_menu);
    QStringList filtre;
    for (const auto& f : obdobie_subory()) filtre << f.nazov;
    // Picking a filter lists its files first and then gives the focus back to the number field,
    // without wiping what is typed there.
    s_.filter_menu->nastav_polozky(filtre, [this](const QString& f) {
        app_.piesne().filtrovat_subory(f);
        // A click on the menu left the focus on the window; typing must reach the field again.
        app_.piesne()._obnov_focus_manual_entry_bez_vymazania();
    });
    // The separator is placed relative to an existing entry, so the entries have to be set before
    // it.
    guarded(QStringLiteral("Pridanie oddeľovača do filter_menu zlyhalo"),
            [&] { s_.filter_menu->pridaj_oddelovac_pred(FILTER_MODLITBY); });
    l->addWidget(s_.filter_menu);
    // The column grows rather than cut the longest filter name.
    guarded(QStringLiteral("vytvorit_gui: šírka filtra"), [&] {
        // The extra width is the margins of the column and of the frame, 10 on each side, plus the
        // frame's two 1-pixel borders. A button of 180 gives 180 + 20 + 20 + 2 = 222; one of 150
        // gives 192, and the column stays at 205.
        const int tlacidlo = s_.filter_menu->sirka_pre_polozky();
        s_.filter_menu->setMinimumWidth(tlacidlo);
        stlpec->setFixedWidth(std::max(205, tlacidlo + 2 * 10 + 2 * 10 + 2));
    });
    l->addSpacing(10);

    s_.subor_menu = new OptionMenu(ram);
    s_.subor_menu->setObjectName(QStringLiteral("subor_menu"));
    s_.subor_menu->setStyleSheet(styl_menu);
    s_.subor_menu->nastav_hodnotu(SUBOR_MENU_PRAZDNE);
    l->addWidget(s_.subor_menu);
    l->addSpacing(10);

    s_.popis_label = new QLabel(ram);
    s_.popis_label->setObjectName(QStringLiteral("popis_label"));
    s_.popis_label->setWordWrap(true);
    s_.popis_label->setStyleSheet(QStringLiteral("color: #bbbbbb; font-size: 12pt; font-style: italic;"));
    l->addWidget(s_.popis_label);
    l->addSpacing(5);

    s_.direktorium_label = new QLabel(ram);
    s_.direktorium_label->setObjectName(QStringLiteral("direktorium_label"));
    s_.direktorium_label->setWordWrap(true);
    s_.direktorium_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    s_.direktorium_label->setStyleSheet(QStringLiteral("color: ") + DIREKTORIUM_LABEL_FG + QStringLiteral("; font-size: 11pt;"));
    l->addWidget(s_.direktorium_label);
    l->addStretch(1);
    return stlpec;
}

QWidget* MainWindow::_vytvor_obsahovy_panel() {
    auto* obal = new QWidget(s_.master);
    auto* ol = new QVBoxLayout(obal);
    ol->setContentsMargins(10, 10, 10, 10);
    auto* ram = new QFrame(obal);
    // The rule names the frame by its object name because QTextEdit is a QFrame too and would
    // otherwise get the same border.
    ram->setStyleSheet(QStringLiteral("QFrame#obsah_ram { border: 1px solid #373737; }"));
    ram->setObjectName(QStringLiteral("obsah_ram"));
    ol->addWidget(ram);
    auto* l = new QVBoxLayout(ram);
    l->setContentsMargins(10, 10, 10, 10);
    s_.obsah_suboru_text = new QTextEdit(ram);
    s_.obsah_suboru_text->setObjectName(QStringLiteral("obsah_suboru_text"));
    s_.obsah_suboru_text->setReadOnly(true);
    s_.obsah_suboru_text->setFocusPolicy(Qt::NoFocus);
    s_.obsah_suboru_text->setTextInteractionFlags(Qt::NoTextInteraction);
    s_.obsah_suboru_text->setFrameShape(QFrame::NoFrame);
    s_.obsah_suboru_text->setFont(font_ui(14));
    s_.obsah_suboru_text->document()->setDocumentMargin(10);
    // A scroll bar that is always there keeps the text width constant, so lines do not wrap anew
    // when a longer file is loaded.
    s_.obsah_suboru_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    s_.obsah_suboru_text->setStyleSheet(QStringLiteral(
        "QTextEdit { background: #1e1e1e; color: #dddddd; }"
        "QScrollBar:vertical { background: #1e1e1e; width: 12px; border: none; }"
        "QScrollBar::handle:vertical { background: #444444; min-height: 30px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"));
    l->addWidget(s_.obsah_suboru_text);
    return obal;
}

// 1 and 2 pick their own colour in bold; any other value gives plain white text. The whole style
// sheet is replaced each time, so nothing of the previous look remains.
void MainWindow::nastav_vzhlad_zoznamu(int vzhlad) {
    if (!s_.song_combobox) return;
    QString farba = QStringLiteral("#ffffff");
    QString vaha = QStringLiteral("normal");
    if (vzhlad == 1) {
        farba = VECERADLO_COMBOBOX_FARBA;
        vaha = QStringLiteral("bold");
    } else if (vzhlad == 2) {
        farba = MLADEZ_COMBOBOX_FARBA;
        vaha = QStringLiteral("bold");
    }
    s_.song_combobox->setStyleSheet(QStringLiteral("QComboBox { background: #2a2a2a; color: %1; font-size: 12pt; "
                                                   "font-weight: %2; padding: 5px; }")
                                        .arg(farba, vaha));
}

// Places what no layout manages, from the master's current size. The positions are absolute, so it
// has to run again after a resize or after the title's text changes.
void MainWindow::umiestnit_plavajuce() {
    QWidget* m = s_.master;
    if (!m) return;
    if (s_.nazov_label) {
        s_.nazov_label->adjustSize();
        const QSize sz = s_.nazov_label->size();
        // Centred across the window and on height 30, the middle of the 60-pixel top bar. In a
        // window 1000 wide, a label of 200 by 24 lands at 400, 18.
        s_.nazov_label->move((m->width() - sz.width()) / 2, 30 - sz.height() / 2);
        s_.nazov_label->raise();
        s_.nazov_label->setVisible(!s_.nazov_label->text().isEmpty());
    }
    if (s_.preview_container) {
        // Ten pixels from the right and bottom edges: a window of 1200 by 800 puts the box at 840,
        // 630.
        s_.preview_container->move(m->width() - 10 - 350, m->height() - 10 - 160);
        s_.preview_container->raise();
    }
}

bool MainWindow::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == s_.master && (ev->type() == QEvent::Resize || ev->type() == QEvent::Show))
        guarded(QStringLiteral("umiestnit_plavajuce"), [this] { umiestnit_plavajuce(); });
    // The event is only watched. Returning true would keep the resize or show from the master
    // itself.
    return false;
}

// Rebuilds the text from the settings and from the vigil and omission values in the state, so
// those must be stored before the call. An empty text hides the whole bar and gives its height to
// the middle row.
void MainWindow::aktualizovat_status_bar() {
    if (!s_.status_bar_frame || !s_.status_bar_zaltar_label) return;
    try {
        const QString text = zostav_text_status_baru(std::nullopt, s_.nastavenia.statusbar_skratka_zalmu,
                                                     s_.nastavenia.statusbar_tyzden_zaltara, s_._aktualna_vigilia,
                                                     s_._aktualna_vynechane);
        s_.status_bar_zaltar_label->setText(text);
        s_.status_bar_frame->setVisible(!text.isEmpty());
    } catch (...) {
        log_exception(QStringLiteral("aktualizovat_status_bar: chyba"));
    }
}

// Takes the year from the argument, then from the settings, and computes it when both are empty; a
// missing argument and an empty string count the same. An exception outside the inner try is
// logged and leaves the title as it was, unless it had already been set.
void MainWindow::aktualizovat_info_liturgickeho_roka(const std::optional<QString>& liturgicky_rok) {
    try {
        QString rok = liturgicky_rok.value_or(QString());
        if (rok.isEmpty()) rok = s_.nastavenia.liturgical_year;
        if (rok.isEmpty()) rok = vypocitaj_liturgicky_rok();
        const QString cast = vypocitaj_aktualnu_liturgicku_cast();
        if (!s_.master) return;
        CasoveVztahyTitulku vztahy;
        try {
            vztahy = zostavit_casove_vztahy_titulku();
        } catch (...) {
            log_exception(QStringLiteral("aktualizovat_info_liturgickeho_roka: zostavit_casove_vztahy_titulku zlyhalo"));
            // Stand-by value when the relations cannot be built: the current part with its label
            // and the three optional values empty, so the window still gets a title.
            vztahy = CasoveVztahyTitulku{QStringLiteral("časť: "), cast, std::nullopt, std::nullopt, std::nullopt};
        }
        // Stored before the status bar is refreshed below, because that call reads them from the
        // state and would otherwise show the previous values.
        s_._aktualna_vigilia = vztahy.vigilia;
        s_._aktualna_vynechane = vztahy.vynechane;
        s_.master->setWindowTitle(zostav_text_hlavicky(rok, std::nullopt, vztahy));
        aktualizovat_status_bar();
    } catch (...) {
        log_exception(QStringLiteral("aktualizovat_info_liturgickeho_roka: chyba"));
    }
}

// Declining the question changes nothing. After a yes, the waiting startup actions and delayed
// calls are cancelled and the executor is shut down before the window goes, so that none of them
// fires into deleted widgets.
void MainWindow::potvrdit_ukoncenie() {
    if (!app_.dialogy().otazka(s_.master, QStringLiteral("Tobrin: Ukončiť"), QStringLiteral("Naozaj ukončiť program?")))
        return;
    guarded(QStringLiteral("potvrdit_ukoncenie: štartovacie akcie"), [this] {
        app_.zrusit_startovacie_akcie();
        s_._startup_after_ids.clear();
    });
    guarded(QStringLiteral("potvrdit_ukoncenie: náhľad"), [this] { s_._live_preview_after_id.cancel(); });
    guarded(QStringLiteral("potvrdit_ukoncenie: automatické načítanie"), [this] { s_._auto_nacitanie_after_id.cancel(); });
    app_._shutdown_executor();
    // The deletion waits for the event loop, since this may be running inside an event handler of
    // that very window.
    if (s_.master) s_.master->deleteLater();
}

// Blanks the projection first, then the panels, then the loaded song in the state. The song list
// and the chosen filter are left alone, which vyber_zo_zoznamu_piesni needs in order to load from
// them right afterwards.
void MainWindow::reset_ui() {
    guarded(QStringLiteral("reset_ui: projekcia"), [this] { app_.projekcia().vypni_projekciu(); });
    guarded(QStringLiteral("reset_ui: panely"), [this] {
        if (s_.strofa_label) s_.strofa_label->clear();
        if (s_.nazov_label) s_.nazov_label->clear();
        if (s_.obsah_suboru_text) s_.obsah_suboru_text->clear();
        s_.obsah_suboru_povodny.clear();
        if (s_.manual_entry) s_.manual_entry->clear();
        app_.piesne().nastav_subor_menu(SUBOR_MENU_PRAZDNE);
        if (s_.popis_label) s_.popis_label->clear();
        if (s_.direktorium_label) s_.direktorium_label->clear();
    });
    s_.nazov_piesne.clear();
    // Stanzas and index are reset together, so that the index cannot point past the end of an
    // emptied list.
    s_.aktualne_strofy.clear();
    s_.aktualny_index_strofa = 0;
}

// Loads the song shown or typed in the list. Everything that can end the choice early comes before
// the reset, so an unknown text leaves the projection and the loaded song untouched.
void MainWindow::vyber_zo_zoznamu_piesni() {
    try {
        if (!s_.song_combobox) return;
        QString text = s_.song_combobox->currentText();
        const QStringList& vsetky = s_.cele_hodnoty_comboboxu;
        // The first entry is not a song: choosing it does nothing, and the search below skips it
        // too.
        if (text.isEmpty() || (!vsetky.isEmpty() && text == vsetky.first())) return;
        const QStringList piesne = vsetky.mid(1);
        // Typed text that is no exact entry takes the first entry containing it, with both sides
        // normalised. Typing "12" may thus pick "112 - …" if that stands before "12 - …" in the
        // list.
        if (!piesne.contains(text)) {
            const QString hladane = normalize_diacritics(text);
            QString najdene;
            for (const QString& p : piesne)
                if (normalize_diacritics(p).contains(hladane)) {
                    najdene = p;
                    break;
                }
            if (najdene.isEmpty()) return;
            text = najdene;
            const QSignalBlocker b(s_.song_combobox);
            s_.song_combobox->setEditText(text);
        }
        reset_ui();
        // Cuts at the first separator: "100 - Názov" has it at index 3, which leaves "100". A
        // later " - " inside the title does no harm, and an entry without one is used whole.
        const int oddel = text.indexOf(QStringLiteral(" - "));
        const QString cislo = oddel >= 0 ? text.left(oddel) : text;
        // When no file is found, nothing is loaded, yet the panels stay cleared and the number is
        // still written into the field.
        if (const auto piesen = najdi_piesen(s_.nastavenia.song_folder, s_.filter_var, cislo, Hladanie::AjPodlaMena))
            app_.strofy().nacitat_piesne(*piesen, false, cislo);
        app_.piesne().aktualizuj_popis(cislo);
        if (s_.manual_entry) s_.manual_entry->setText(format_cislo_piesne_pre_vstup(cislo));
        app_.piesne().nastav_subor_menu(SUBOR_MENU_PRAZDNE);
        {
            // The full list again (typing may have narrowed what the list shows).
            const QSignalBlocker b(s_.song_combobox);
            // Only the number of entries is compared. Refilling changes the edit text, because Qt
            // selects the first entry added to an empty list, so the chosen text is set after it.
            if (s_.song_combobox->count() != vsetky.size()) {
                s_.song_combobox->clear();
                s_.song_combobox->addItems(vsetky);
            }
            s_.song_combobox->setEditText(text);
        }
        s_.nazov_piesne = cislo;
        s_.aktualne_cislo_piesne = cislo;
        QPointer<QLineEdit> pole = s_.manual_entry;
        // Runs once the current event is finished, so the list's own focus handling cannot take
        // the focus back. The guarded pointer covers a field deleted in the meantime. The flag is
        // raised just around the focus change, as focus handlers run inside setFocus.
        QTimer::singleShot(0, s_.master, [this, pole] {
            if (!pole) return;
            s_._suppress_vymazat = true;
            pole->setFocus(Qt::OtherFocusReason);
            pole->setCursorPosition(pole->text().size());
            s_._suppress_vymazat = false;
        });
    } catch (...) {
        log_exception(QStringLiteral("Chyba pri načítaní piesne"));
    }
}

// From the number field the focus goes to the song list; from anywhere else, including no focus at
// all, it goes to the number field.
void MainWindow::prepni_focus() {
    QWidget* ciel = nullptr;
    QWidget* fokus = QApplication::focusWidget();
    if (s_.manual_entry && fokus == s_.manual_entry)
        ciel = s_.song_combobox;
    else
        ciel = s_.manual_entry;
    if (!ciel) return;
    ciel->setFocus(Qt::TabFocusReason);
    // Focus arriving by Tab makes Qt select the whole text. Moving the cursor to the end drops
    // that selection, so the next key adds to the text instead of replacing it.
    if (auto* le = qobject_cast<QLineEdit*>(ciel)) le->setCursorPosition(le->text().size());
    if (auto* cb = qobject_cast<QComboBox*>(ciel); cb && cb->lineEdit())
        cb->lineEdit()->setCursorPosition(cb->lineEdit()->text().size());
}

QString MainWindow::farba_projekcie() const {
    return app_.nastavenia()._farba_textu_pre_projekciu(s_.nastavenia.text_color);
}

// Applies one text colour to the projection, the preview, the number field and the stanza panel,
// so all of them match. It does nothing while the application is still initialising.
void MainWindow::aktualizovat_vzhlad() {
    if (s_.initializing) return;
    const QString farba = farba_projekcie();
    guarded(QStringLiteral("aktualizovat_vzhlad: zlyhala aktualizácia projekčného okna"), [&] {
        if (!s_.projection_window) return;
        // Works on a copy of the window's options and hands it back whole, which keeps the other
        // options as they are.
        MoznostiProjekcie m = s_.projection_window->moznosti();
        m.target_text_color = farba;
        s_.projection_window->nastav_moznosti(m);
        s_.projection_window->update_style(BACKGROUND_COLOR);
    });
    guarded(QStringLiteral("aktualizovat_vzhlad: pozadie hlavného okna"), [&] {
        if (!s_.master) return;
        QPalette pal = s_.master->palette();
        pal.setColor(QPalette::Window, QColor(BACKGROUND_COLOR));
        s_.master->setPalette(pal);
    });
    guarded(QStringLiteral("aktualizovat_vzhlad: náhľad"), [&] {
        nastav_farbu_nahladu(s_.live_preview_label, farba);
    });
    // The size is repeated here because a font size in a style sheet wins over the one given by
    // setFont.
    guarded(QStringLiteral("aktualizovat_vzhlad: pole čísla piesne"), [&] {
        if (s_.manual_entry)
            s_.manual_entry->setStyleSheet(
                QStringLiteral("QLineEdit { background: #1e1e1e; color: %1; font-size: 25pt; font-weight: bold; }").arg(farba));
    });
    guarded(QStringLiteral("aktualizovat_vzhlad: panel strofy"), [&] {
        if (s_.strofa_label)
            s_.strofa_label->setStyleSheet(QStringLiteral("QTextEdit { background: #1e1e1e; color: %1; }").arg(farba));
    });
    guarded(QStringLiteral("aktualizovat_vzhlad: zvýraznenie"), [&] {
        if (s_.is_text_visible) app_.strofy().oznac_aktualnu_strofu_v_obsahu();
    });
    // With no stanza showing, the projection is emptied again after the style change; with one
    // showing, its mark in the content panel is renewed above instead.
    if (!s_.is_text_visible) app_.projekcia().vyprazdni_projekciu();
}

}  // namespace tobrin
