/*
 * Builds the control window's widget tree and runs the window-level actions on it. vytvorit_gui()
 * fills the widget table reached through w(), which belongs to the view object, so it has to run
 * before the actions that use those widgets. User input arrives through Qt signals, goes to the
 * controllers held by the Application, and results return to the screen through view_. The shared
 * state s_ carries the settings, the filter, the typed text and the current song between these
 * steps. An event filter on the window keeps the floating widgets in place.
 */
#include "gui/control/control_window_builder.h"
#include "gui/kit/theme.h"
#include "gui/kit/ui_font.h"
#include "app/live_preview.h"
#include "app/settings_controller.h"

#include "gui/control/application.h"
#include "gui/control/control_window.h"
#include "gui/control/control_widgets.h"
#include "app/projection_control.h"
#include "app/song_files_controller.h"
#include "app/stanza_controller.h"
#include "calendar/directory.h"
#include "calendar/part_codes.h"
#include "calendar/title_status.h"
#include "download/refrain_collections.h"
#include "foundation/guarded.h"
#include "foundation/log.h"
#include "projection/projection_rules.h"
#include "gui/projection/projection_window.h"
#include "projection/text_measure.h"
#include "foundation/normalize.h"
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

// The stanza panel wants its 250 pixels; a short window takes some back (see its limits).
class StanzaPanel : public QWidget {
public:
    using QWidget::QWidget;
    // Only the height is replaced; the width still comes from the layout inside. The layout starts
    // from 250 and may go down to the minimum height set in vytvorit_gui().
    QSize sizeHint() const override { return {QWidget::sizeHint().width(), 250}; }
};


const char* STYL_TOOLBAR =
    "QPushButton { background: #1C1C1C; color: #E0E0E0; border: none; padding: 5px 10px; font-size: 13pt; }"
    "QPushButton:hover { color: #F2F2F2; }"
    "QPushButton::menu-indicator { width: 0px; }";

// The entry a song-list choice stands for: the typed text when it is an entry, else the first
// entry holding it (accents and case ignored); never the header.
std::optional<QString> vyber_zo_zoznamu(const QStringList& vsetky, const QString& text) {
    // The first entry is the header, so it is refused here and left out of the search below. The
    // empty text has to be refused too: contains() is true for an empty string, and the first song
    // would be picked.
    if (text.isEmpty() || (!vsetky.isEmpty() && text == vsetky.first())) return std::nullopt;
    const QStringList piesne = vsetky.mid(1);
    if (piesne.contains(text)) return text;
    // The search runs in list order and the first hit wins. With "10 - Aleluja" and "100 - Sláva",
    // the text "10" gives the first entry, while "100" passes over it and gives the second.
    const QString hladane = normalize_diacritics(text);
    for (const QString& p : piesne)
        if (normalize_diacritics(p).contains(hladane)) return p;
    return std::nullopt;
}

}  // namespace

ControlWindowBuilder::ControlWindowBuilder(Application& app) : app_(app), s_(app.state()) {}

void ControlWindowBuilder::vytvorit_gui() {
    QWidget* m = app_.okna().master;
    // Without a master window nothing is built and the widget table stays as it is.
    if (!m) return;
    w().okno = m;
    nastav_pozadie_okna(m, TMAVE_POZADIE,
                        QStringLiteral("QLabel { font-size: 12pt; } QPushButton { font-size: 12pt; padding: 6px; }"));
    // A click on the panels leaves the text fields, so that "c" clears the screen.
    m->setFocusPolicy(Qt::ClickFocus);

    auto* hlavny = new QVBoxLayout(m);
    hlavny->setContentsMargins(0, 0, 0, 0);
    hlavny->setSpacing(0);

    // Top bar: song list, indicator, toolbar.
    auto* top = new QWidget(m);
    top->setFixedHeight(60);
    auto* top_l = new QHBoxLayout(top);
    top_l->setContentsMargins(10, 8, 5, 2);
    w().song_combobox = new QComboBox(top);
    w().song_combobox->setObjectName(QStringLiteral("song_combobox"));
    w().song_combobox->setEditable(true);
    // Enter in an editable combo box would otherwise add the typed text to the list as an entry of
    // its own.
    w().song_combobox->setInsertPolicy(QComboBox::NoInsert);
    w().song_combobox->setMaxVisibleItems(12);
    w().song_combobox->setMinimumContentsLength(38);
    // The width follows the 38 characters set above and not the entries, so a long song title does
    // not push the toolbar aside.
    w().song_combobox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    w().song_combobox->view()->setFont(font_rozhrania(11));
    // Inline completion would turn a typed "1" into "100 - …" before Enter acts on it.
    w().song_combobox->setCompleter(nullptr);
    view_.nastav_vzhlad_zoznamu(VzhladZoznamu::Normalny);
    // activated comes from a choice by the user and not from an index set in code, so refilling
    // the list does not load a song. The index is dropped because the handler works from the
    // list's text, which may also be typed.
    QObject::connect(w().song_combobox, &QComboBox::activated, this, [this](int) { vyber_zo_zoznamu_piesni(); });
    top_l->addWidget(w().song_combobox, 0, Qt::AlignLeft | Qt::AlignVCenter);
    top_l->addStretch(1);
    w().indikator_ziarovka = new ProjectionIndicator(top);
    top_l->addWidget(w().indikator_ziarovka);
    vytvor_toolbar(top_l);
    hlavny->addWidget(top);

    // Floating state label.
    w().nazov_label = new QLabel(m);
    w().nazov_label->setObjectName(QStringLiteral("nazov_label"));
    w().nazov_label->setFont(font_rozhrania(15, true));
    w().nazov_label->setStyleSheet(QStringLiteral("color: %1; background: %2; font-size: 15pt;").arg(SVETLY_TEXT, TMAVE_POZADIE));
    w().nazov_label->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Stanza panel: 250 pixels, giving up to 50 of them in the smallest window so that the
    // selection column below keeps every line.
    auto* strofa_obal = new StanzaPanel(m);
    strofa_obal->setMinimumHeight(200);
    strofa_obal->setMaximumHeight(250);
    auto* strofa_l = new QVBoxLayout(strofa_obal);
    strofa_l->setContentsMargins(10, 0, 10, 0);
    w().strofa_label = new QTextEdit(strofa_obal);
    w().strofa_label->setObjectName(QStringLiteral("strofa_label"));
    w().strofa_label->setReadOnly(true);
    w().strofa_label->setFrameShape(QFrame::NoFrame);
    // As the edit refuses focus, Qt looks further up the parents on a click and finds the window's
    // ClickFocus, which takes the focus out of the text fields.
    w().strofa_label->setFocusPolicy(Qt::NoFocus);
    w().strofa_label->setTextInteractionFlags(Qt::NoTextInteraction);
    w().strofa_label->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    w().strofa_label->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w().strofa_label->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pouzi_rozlozenie(w().strofa_label, ROZLOZENIE_PANELA_STROFY);
    w().strofa_label->setFont(font_rozhrania(25, true));
    strofa_l->addWidget(w().strofa_label);
    hlavny->addWidget(strofa_obal);

    // Selection column and content panel.
    auto* stred = new QWidget(m);
    auto* stred_l = new QHBoxLayout(stred);
    stred_l->setContentsMargins(0, 0, 0, 0);
    stred_l->addWidget(_vytvor_vyberovy_stlpec());
    stred_l->addWidget(_vytvor_obsahovy_panel(), 1);
    // This is the only row with a stretch factor, so it takes the height that the fixed bars and
    // the stanza panel leave over.
    hlavny->addWidget(stred, 1);

    // Status bar.
    w().status_bar_frame = new QFrame(m);
    w().status_bar_frame->setFixedHeight(28);
    auto* sb_l = new QHBoxLayout(w().status_bar_frame);
    sb_l->setContentsMargins(15, 0, 15, 0);
    w().status_bar_zaltar_label = new QLabel(w().status_bar_frame);
    w().status_bar_zaltar_label->setObjectName(QStringLiteral("status_bar_label"));
    w().status_bar_zaltar_label->setStyleSheet(QStringLiteral("color: #bbbbbb; font-size: 12pt;"));
    sb_l->addWidget(w().status_bar_zaltar_label, 1, Qt::AlignLeft | Qt::AlignVCenter);
    hlavny->addWidget(w().status_bar_frame);
    aktualizovat_status_bar();

    // Live preview box in the lower right corner, over the panels.
    w().preview_container = new QFrame(m);
    w().preview_container->setObjectName(QStringLiteral("preview_container"));
    w().preview_container->setFixedSize(350, 160);
    w().preview_container->setStyleSheet(
        QStringLiteral("QFrame#preview_container { background: %1; border: 1px solid #373737; }").arg(TMAVE_POZADIE));
    auto* prev_l = new QVBoxLayout(w().preview_container);
    prev_l->setContentsMargins(25, 20, 25, 20);
    w().live_preview_label = new QLabel(w().preview_container);
    w().live_preview_label->setAlignment(Qt::AlignCenter);
    w().live_preview_label->setWordWrap(true);
    w().live_preview_label->setFont(font_rozhrania(14, true));
    prev_l->addWidget(w().live_preview_label);
    w().preview_container->setVisible(s_.nastavenia.zobrazovat_live_preview);

    // Installed once the floating widgets exist, because the filter has them placed on every
    // resize and show of the window.
    m->installEventFilter(this);

    // The folder check, the file menu, the labels and the first filter.
    app_.piesne().ziskaj_zoznam_suborov();
    app_.piesne().aktualizovat_direktorium_label();
    // A filter already in the state wins; the default from the settings only fills an empty one.
    // The menu button and the file list then start from the same value.
    if (s_.filter_var.isEmpty()) s_.filter_var = s_.nastavenia.default_filter_obdobie;
    view_.nastav_filter(s_.filter_var);
    app_.piesne().filtrovat_subory(s_.filter_var);
    // The event filter only sees events from now on, so the first placing is asked for directly.
    view_.umiestnit_plavajuce();
}

namespace {

// The toolbar's menus, one row per entry. Every text carries its own underlined letter (Alt+N,
// Alt+L, Alt+P for the buttons, the bare letter inside an open menu); none of them is a key
// the projection control takes.
struct PolozkaMenu {
    // A null text marks a separator row. Its action is null as well, so a loop over the table must
    // test the text before it uses the action.
    const char* text;
    // A plain function pointer holds no captured state, so the tables can be constants; the
    // Application is passed in when the entry is chosen.
    void (*akcia)(Application&);
};

// The refrain submenu is not a row here: vytvor_toolbar() appends it after these entries, from the
// table of collections.
const PolozkaMenu LITURGICKE_NASTROJE[] = {
    {"&Direktórium", [](Application& a) { a.open_direktorium(); }},
    {"&Slávenia", [](Application& a) { a.open_slavnosti(); }},
    {"&Príprava omše…", [](Application& a) { a.open_pripravu_omse(); }},
    {nullptr, nullptr},
    {"Stiahnuť čí&tania", [](Application& a) { a.open_citanie(); }},
    {"Stiahnuť &vešpery", [](Application& a) { a.open_vespery(); }},
};

const PolozkaMenu POMOC[] = {
    {"&Pomocník", [](Application& a) { a.otvorit_pomocnika(); }},
    {"&Rýchly sprievodca", [](Application& a) { a.zobraz_rychly_sprievodca(); }},
    {nullptr, nullptr},
    {"&O aplikácii", [](Application& a) { a.zobrazit_o_aplikacii(); }},
};

}  // namespace

void ControlWindowBuilder::vytvor_toolbar(QHBoxLayout* top) {
    QWidget* m = app_.okna().master;
    // The button starts as a child of the window, and addWidget() moves it under the bar that owns
    // the layout. NoFocus keeps a click on the toolbar from taking the focus away from the field
    // being typed in.
    auto tlacidlo = [&](const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), m);
        b->setStyleSheet(QString::fromLatin1(STYL_TOOLBAR));
        b->setFocusPolicy(Qt::NoFocus);
        b->setFlat(true);
        top->addWidget(b);
        return b;
    };
    // The table is taken as a reference to an array, so its length stays known and the range loop
    // works for tables of different sizes. The menu is returned so that the caller can add entries
    // that have no row.
    auto naplnit = [this](QPushButton* b, const auto& polozky) {
        auto* menu = new QMenu(b);
        menu->setStyleSheet(QString::fromLatin1(STYL_TMAVEHO_MENU));
        b->setMenu(menu);
        for (const PolozkaMenu& p : polozky) {
            if (!p.text) {
                menu->addSeparator();
                continue;
            }
            // Only the function pointer is copied into the lambda, not the reference to the row.
            // With this object as the context, the connection ends when the builder is destroyed.
            menu->addAction(QString::fromUtf8(p.text), this, [this, akcia = p.akcia] { akcia(app_); });
        }
        return menu;
    };
    auto* nastavenia = tlacidlo("&Nastavenia");
    QObject::connect(nastavenia, &QPushButton::clicked, this, [this] { app_.zobrazit_nastavenia(); });
    QMenu* liturgicke = naplnit(tlacidlo("&Liturgické nástroje"), LITURGICKE_NASTROJE);
    // One entry per refrain collection, in the order of their table.
    QMenu* refreny = liturgicke->addMenu(QStringLiteral("Stiahnuť &refrény žalmov"));
    refreny->setStyleSheet(QString::fromLatin1(STYL_TMAVEHO_MENU));
    // The key is copied into each lambda as a QString of its own, because z is gone by the time an
    // entry is chosen.
    for (const ZbierkaRefrenov& z : ZBIERKY_REFRENOV())
        refreny->addAction(QString(z.menu), this, [this, kluc = QString(z.kluc)] { app_.open_zbierku(kluc); });
    naplnit(tlacidlo("&Pomoc"), POMOC);
}

QWidget* ControlWindowBuilder::_vytvor_vyberovy_stlpec() {
    auto* stlpec = new QWidget(app_.okna().master);
    // This is the starting width; it is set again below, once the filter names can be measured.
    stlpec->setFixedWidth(205);
    auto* obal = new QVBoxLayout(stlpec);
    obal->setContentsMargins(10, 10, 10, 10);
    auto* ram = new QFrame(stlpec);
    ram->setFrameShape(QFrame::StyledPanel);
    // QLabel is derived from QFrame, so the first rule would draw a border around every label in
    // the column; the second rule takes it off again.
    ram->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #373737; } QLabel, QLineEdit { border: none; }"));
    obal->addWidget(ram);
    auto* l = new QVBoxLayout(ram);
    l->setContentsMargins(10, 10, 10, 10);
    l->setSpacing(0);

    w().manual_entry = new QLineEdit(ram);
    w().manual_entry->setObjectName(QStringLiteral("manual_entry"));
    w().manual_entry->setFont(font_rozhrania(25, true));
    w().manual_entry->setAlignment(Qt::AlignCenter);
    l->addWidget(w().manual_entry);
    // The typed text lives in the state; every change of the field, typed or set, lands there.
    QObject::connect(w().manual_entry, &QLineEdit::textChanged, this, [this](const QString& t) { s_.text_pola = t; });
    l->addSpacing(10);

    w().manual_entry_hint = new QLabel(QStringLiteral("Zadaj č. piesne alebo vyber žalm či modlitbu z menu nižšie."), ram);
    w().manual_entry_hint->setWordWrap(true);
    w().manual_entry_hint->setAlignment(Qt::AlignCenter);
    w().manual_entry_hint->setStyleSheet(QStringLiteral("color: #aaaaaa; font-size: 11pt; font-style: italic;"));
    l->addWidget(w().manual_entry_hint);
    l->addSpacing(10);

    const QString styl_menu = QStringLiteral(
        "QPushButton { background: #2a2a2a; color: #ffffff; font-size: 14pt; font-weight: bold; border: 1px solid #444444; "
        "padding: 4px; }");
    w().filter_menu = new OptionMenu(ram);
    w().filter_menu->setObjectName(QStringLiteral("filter_menu"));
    w().filter_menu->setStyleSheet(styl_menu);
    QStringList filtre;
    for (const auto& f : obdobie_subory()) filtre << f.nazov;
    w().filter_menu->nastav_polozky(filtre, [this](const QString& f) {
        app_.piesne().filtrovat_subory(f);
        // A click on the menu left the focus on the window; typing must reach the field again.
        app_.piesne()._obnov_focus_manual_entry_bez_vymazania();
    });
    guarded(QStringLiteral("Pridanie oddeľovača do filter_menu zlyhalo"),
            [&] { w().filter_menu->pridaj_oddelovac_pred(FILTER_MODLITBY); });
    l->addWidget(w().filter_menu);
    // The column grows rather than cut the longest filter name.
    guarded(QStringLiteral("vytvorit_gui: šírka filtra"), [&] {
        // Has to come after nastav_polozky() and setStyleSheet(), since the measurement goes
        // through the stored entries in the button's current style.
        const int tlacidlo = w().filter_menu->sirka_pre_polozky();
        w().filter_menu->setMinimumWidth(tlacidlo);
        // The additions are the outer margins, the inner margins and a one-pixel border on both
        // sides, 42 in all. A button of 180 gives a column of 222; one of 150 would give 192, so
        // the column stays at 205. The hint's height below is worked out from this width, so the
        // width must be settled first.
        stlpec->setFixedWidth(std::max(205, tlacidlo + 2 * 10 + 2 * 10 + 2));
    });
    // The hint keeps all its lines, also in the smallest window.
    w().manual_entry_hint->setMinimumHeight(w().manual_entry_hint->heightForWidth(stlpec->width() - 2 * 10 - 2 * 10 - 2));
    l->addSpacing(10);

    w().subor_menu = new OptionMenu(ram);
    w().subor_menu->setObjectName(QStringLiteral("subor_menu"));
    w().subor_menu->setStyleSheet(styl_menu);
    // Only the button's text is set: the menu has no entries yet, and no callback runs as it would
    // with vyber().
    w().subor_menu->nastav_hodnotu(SUBOR_MENU_PRAZDNE);
    l->addWidget(w().subor_menu);
    l->addSpacing(10);

    w().popis_label = new QLabel(ram);
    w().popis_label->setObjectName(QStringLiteral("popis_label"));
    w().popis_label->setWordWrap(true);
    w().popis_label->setStyleSheet(QStringLiteral("color: #bbbbbb; font-size: 12pt; font-style: italic;"));
    l->addWidget(w().popis_label);
    l->addSpacing(5);

    w().direktorium_label = new QLabel(ram);
    w().direktorium_label->setObjectName(QStringLiteral("direktorium_label"));
    w().direktorium_label->setWordWrap(true);
    w().direktorium_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    w().direktorium_label->setStyleSheet(QStringLiteral("color: ") + DIREKTORIUM_LABEL_FG + QStringLiteral("; font-size: 11pt;"));
    l->addWidget(w().direktorium_label);
    // The stretch collects the spare height at the bottom, so the widgets above stay together at
    // the top.
    l->addStretch(1);
    return stlpec;
}

QWidget* ControlWindowBuilder::_vytvor_obsahovy_panel() {
    auto* obal = new QWidget(app_.okna().master);
    auto* ol = new QVBoxLayout(obal);
    ol->setContentsMargins(10, 10, 10, 10);
    auto* ram = new QFrame(obal);
    // The rule names the object because QTextEdit is a QFrame too; a rule for every QFrame would
    // put a second border around the text.
    ram->setStyleSheet(QStringLiteral("QFrame#obsah_ram { border: 1px solid #373737; }"));
    ram->setObjectName(QStringLiteral("obsah_ram"));
    ol->addWidget(ram);
    auto* l = new QVBoxLayout(ram);
    l->setContentsMargins(10, 10, 10, 10);
    w().obsah_suboru_text = new QTextEdit(ram);
    w().obsah_suboru_text->setObjectName(QStringLiteral("obsah_suboru_text"));
    w().obsah_suboru_text->setReadOnly(true);
    w().obsah_suboru_text->setFocusPolicy(Qt::NoFocus);
    w().obsah_suboru_text->setTextInteractionFlags(Qt::NoTextInteraction);
    w().obsah_suboru_text->setFrameShape(QFrame::NoFrame);
    w().obsah_suboru_text->setFont(font_rozhrania(14));
    pouzi_rozlozenie(w().obsah_suboru_text, ROZLOZENIE_OBSAHU_SUBORU);
    // With the bar always present, the text width stays the same for short and long files, so
    // lines do not wrap differently when the bar would appear.
    w().obsah_suboru_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    w().obsah_suboru_text->setStyleSheet(QStringLiteral(
        "QTextEdit { background: %1; color: #dddddd; }"
        "QScrollBar:vertical { background: %1; width: 12px; border: none; }"
        "QScrollBar::handle:vertical { background: #444444; min-height: 30px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }").arg(TMAVE_POZADIE));
    l->addWidget(w().obsah_suboru_text);
    return obal;
}

// Qt sends a resize event after the size has changed, so the floating widgets are placed by the
// new size. Events of other objects are left alone.
bool ControlWindowBuilder::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == w().okno && (ev->type() == QEvent::Resize || ev->type() == QEvent::Show))
        guarded(QStringLiteral("umiestnit_plavajuce"), [this] { view_.umiestnit_plavajuce(); });
    // False lets the window go on to handle the event itself; the filter only watches.
    return false;
}

// Builds the text from two settings and from the two values that
// aktualizovat_info_liturgickeho_roka() leaves in the state, so it has to be called again after
// any of them changes.
void ControlWindowBuilder::aktualizovat_status_bar() {
    if (!view_.ma_status_bar()) return;
    guarded(QStringLiteral("aktualizovat_status_bar: chyba"), [&] {
        view_.nastav_status_bar(zostav_text_status_baru(std::nullopt, s_.nastavenia.statusbar_skratka_zalmu,
                                                        s_.nastavenia.statusbar_tyzden_zaltara, s_._aktualna_vigilia,
                                                        s_._aktualna_vynechane));
    });
}

void ControlWindowBuilder::aktualizovat_info_liturgickeho_roka(const std::optional<QString>& liturgicky_rok) {
    guarded(QStringLiteral("aktualizovat_info_liturgickeho_roka: chyba"), [&] {
        // The first source that is not empty gives the year: the argument, then the setting, then
        // the computed value. An empty string in the argument counts as no argument.
        QString rok = liturgicky_rok.value_or(QString());
        if (rok.isEmpty()) rok = s_.nastavenia.liturgical_year;
        if (rok.isEmpty()) rok = vypocitaj_liturgicky_rok();
        // Used only by the fallback below. As it is computed outside the inner try, an exception
        // here ends the whole update and the title keeps its old text.
        const QString cast = vypocitaj_aktualnu_liturgicku_cast();
        if (!app_.okna().master) return;
        CasoveVztahyTitulku vztahy;
        try {
            vztahy = zostavit_casove_vztahy_titulku();
        } catch (...) {
            log_exception(QStringLiteral("aktualizovat_info_liturgickeho_roka: zostavit_casove_vztahy_titulku zlyhalo"));
            // The title is still built in this case, from the current part alone, with the
            // remaining fields unset.
            vztahy = CasoveVztahyTitulku{QStringLiteral("časť: "), cast, std::nullopt, std::nullopt, std::nullopt};
        }
        // Both values are stored before the status bar is refreshed, because
        // aktualizovat_status_bar() reads them from the state.
        s_._aktualna_vigilia = vztahy.vigilia;
        s_._aktualna_vynechane = vztahy.vynechane;
        app_.okna().master->setWindowTitle(zostav_text_hlavicky(rok, std::nullopt, vztahy));
        aktualizovat_status_bar();
    });
}

void ControlWindowBuilder::potvrdit_ukoncenie() {
    // A download under way is named: it stops, and what it finished stays saved.
    const QString otazka = app_.zamky_stahovania().nieco_bezi()
                               ? QStringLiteral("Práve prebieha sťahovanie. Ak program ukončíte, sťahovanie sa zastaví; "
                                                "súbory, ktoré sa už stiahli, zostanú uložené.\n\nNaozaj ukončiť program?")
                               : QStringLiteral("Naozaj ukončiť program?");
    // Any answer but yes returns before something is cancelled, so the program carries on
    // unchanged.
    if (!app_.dialogy().otazka(app_.okna().master, QStringLiteral("Tobrin: Ukončiť"), otazka)) return;
    // The pending calls are cancelled first, then the executor is shut down, and the window goes
    // last, so that a delayed call does not fire while the window is being taken down.
    app_.zrusit_startovacie_akcie();
    app_.startovacie_odklady().clear();
    app_.nahlad().odklad().cancel();
    app_.piesne().auto_nacitanie_odklad().cancel();
    app_._shutdown_executor();
    // The deletion waits for the event loop, so the handler that led here can still return through
    // a living window. Deleting sends no close event, so ControlWindow::on_close is not asked
    // again.
    if (app_.okna().master) app_.okna().master->deleteLater();
}

// The projection is switched off before the song behind it is unloaded. Callers that load a new
// song must fill the field and the descriptions after this call, as vyber_zo_zoznamu_piesni()
// does.
void ControlWindowBuilder::reset_ui() {
    app_.projekcia().vypni_projekciu();
    app_.strofy().vylozit_piesen();
    view_.nastav_pole(QString());
    app_.piesne().nastav_subor_menu(SUBOR_MENU_PRAZDNE);
    view_.vycisti_popisy();
}

void ControlWindowBuilder::vyber_zo_zoznamu_piesni() {
    guarded(QStringLiteral("Chyba pri načítaní piesne"), [&] {
        if (!view_.ma_zoznam()) return;
        // The choice is looked up in the whole list kept in the state, not in the entries the
        // widget shows at the moment. The same copy refills the list at the end.
        const QStringList vsetky = s_.cele_hodnoty_comboboxu;
        const std::optional<QString> vybrany = vyber_zo_zoznamu(vsetky, view_.text_zoznamu());
        if (!vybrany) return;
        const QString text = *vybrany;
        // The reset comes only after the choice is resolved, so a text that matches no entry
        // leaves the current song and the projection as they were.
        reset_ui();
        const int oddel = text.indexOf(QStringLiteral(" - "));
        // The number is what stands before the first " - ": "123 - Názov" gives "123". An entry
        // without that separator is used whole.
        const QString cislo = oddel >= 0 ? text.left(oddel) : text;
        // If no song is found, only the loading is skipped; the description, the field and the
        // state below still take the chosen entry.
        if (const auto piesen = najdi_piesen(s_.nastavenia.song_folder, s_.filter_var, cislo, Hladanie::AjPodlaMena))
            app_.strofy().nacitat_piesne(*piesen, false, cislo);
        app_.piesne().aktualizuj_popis(cislo);
        view_.nastav_pole(format_cislo_piesne_pre_vstup(cislo));
        app_.piesne().nastav_subor_menu(SUBOR_MENU_PRAZDNE);
        view_.obnov_zoznam(vsetky, text);
        s_.nazov_piesne = cislo;
        s_.aktualne_cislo_piesne = cislo;
        // Right after the list's own handling of this pick, whatever clock the delays run on (a
        // DelayedCall on a test's clock would hold it back): a zero-delay post, not a delay.
        QTimer::singleShot(0, app_.okna().master, [this] { view_.zamerat_pole_bez_vymazania(true); });
    });
}

// Only the number field leads to the list. From any other place, including no focus at all, the
// focus goes to the field.
void ControlWindowBuilder::prepni_focus() {
    if (view_.je_pole(QApplication::focusWidget()))
        view_.zamerat_zoznam();
    else
        view_.zamerat_pole(true);
}

QString ControlWindowBuilder::farba_projekcie() const {
    return app_.nastavenia()._farba_textu_pre_projekciu(s_.nastavenia.text_color);
}

void ControlWindowBuilder::aktualizovat_vzhlad() {
    if (s_.initializing) return;
    const QString farba = farba_projekcie();
    guarded(QStringLiteral("aktualizovat_vzhlad: zlyhala aktualizácia projekčného okna"), [&] {
        ProjectionWindow* pw = app_.okna().projection_window;
        // This return leaves only the lambda; the control window's own colours below are still set
        // when there is no projection window.
        if (!pw) return;
        // The options are read, one field is changed and the whole set is written back, so that
        // the other choices, such as the preferred monitor, are kept.
        MoznostiProjekcie m = pw->moznosti();
        m.target_text_color = farba;
        pw->nastav_moznosti(m);
        pw->update_style(BACKGROUND_COLOR);
    });
    view_.nastav_pozadie(BACKGROUND_COLOR);
    view_.nastav_farbu_textu(farba);
    // Comes after the new colours are set in the view. The stanza is marked again only while text
    // is shown; otherwise the projection goes through its switch-off once more.
    if (s_.is_text_visible)
        app_.strofy().oznac_aktualnu_strofu_v_obsahu();
    else
        app_.projekcia().vypni_projekciu();
}

}  // namespace tobrin
