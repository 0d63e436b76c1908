/*
 * Builds the settings dialog from controls made out of table bindings. User input runs through a
 * control's handler into the shared settings object n_, and then to the zmena callback. The way
 * back is obnovit_nastavenia_v_gui, which copies n_ into the controls while plnenie_ is set, so
 * that a refill is not taken for user input. Both tabs must be built before the first refill,
 * because building them fills ovladace_, the map from setting key to control. The push buttons
 * change no setting here; they call optional callbacks in akcie_, and an empty callback makes the
 * button do nothing.
 */
#include "gui/settings/settings_window.h"

#include "gui/kit/qr_image.h"
#include "gui/kit/secondary_window.h"
#include "gui/kit/wrapped_label.h"
#include "foundation/log.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QApplication>
#include <QLocale>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tobrin {

namespace {

// Scrolling the page over a slider, spin box or list must not change a setting unseen: such
// a control takes the wheel only once it has the focus, else the page scrolls.
QFont pismo(int body, bool tucne = false, bool kurziva = false) {
    QFont f;
    f.setPointSize(body);
    // Bold and italic are set even when false. Qt then counts them as chosen explicitly, so a
    // label or control inside a section does not inherit the bold font that sekcia puts on its
    // group box.
    f.setBold(tucne);
    f.setItalic(kurziva);
    return f;
}

// Captions are italic 10 pt, wrap, and stop growing at 550 px, so a wide window does not stretch
// them into very long lines. The colour goes into the style sheet as it stands, so it must be a
// Latin-1 string that a style sheet accepts as a colour.
QLabel* popis(const QString& text, const char* farba = "#555555") {
    auto* l = new WrappedLabel(text);
    l->setFont(pismo(10, false, true));
    l->setWordWrap(true);
    l->setMaximumWidth(550);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(farba)));
    return l;
}
QLabel* napoveda(const QString& text) { return popis(text, "#0066cc"); }

// A labelled section frame filling the width.
QVBoxLayout* sekcia(QVBoxLayout* stranka, const QString& titulok) {
    // The box starts without a parent and gets one when it is added to the page layout, which then
    // ties its lifetime to the page. The caller receives the layout inside the box, so whatever it
    // adds lands within the frame and not on the page below it.
    auto* box = new QGroupBox(titulok);
    box->setFont(pismo(12, true));
    box->setStyleSheet(QStringLiteral("QGroupBox { color: #333333; }"));
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(10, 10, 10, 10);
    l->setSpacing(6);
    stranka->addWidget(box);
    return l;
}

// Long captions wrap inside the page instead of running past its right edge; a click on the
// text toggles the box as on a plain check box.
class CheckBoxText : public QLabel {
public:
    // The font is copied from the box once, here, so the box must have its final font before this
    // label is made. ovladac_pre keeps that order.
    CheckBoxText(const QString& text, QCheckBox* cb) : QLabel(text), cb_(cb) {
        setWordWrap(true);
        setFont(cb->font());
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // click() is used instead of setChecked() because it emits clicked, the signal that
        // ovladac_pre connects to zapis. With setChecked() the mark would change on screen but the
        // setting would not. A disabled box ignores clicks on its text as well.
        if (e->button() == Qt::LeftButton && cb_->isEnabled()) cb_->click();
        QLabel::mouseReleaseEvent(e);
    }

private:
    // Not owned. The box and this label are placed in the same row widget, so they go away
    // together.
    QCheckBox* cb_;
};

// Returns the scroll area to be used as the tab and hands back, through obsah, the layout that
// sections are added to. The horizontal bar can stay off because the resizable inner widget
// follows the width of the view and the long texts wrap.
QWidget* posuvna_stranka(QVBoxLayout*& obsah) {
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* vnutro = new QWidget;
    obsah = new QVBoxLayout(vnutro);
    obsah->setContentsMargins(15, 8, 15, 8);
    obsah->setSpacing(16);
    // The layout is already attached to the inner widget at this point. Qt requires that order: a
    // layout added after setWidget() would leave the content invisible.
    area->setWidget(vnutro);
    return area;
}

}  // namespace

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent) { setFixedSize(40, 30); }

// Only stores the name and asks for a repaint; the text becomes a QColor when paintEvent runs.
void ColorSwatch::nastav_farbu(const QString& farba) {
    farba_ = farba;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath cesta;
    // The shape spans x 4 to 34 and y 4 to 26 within the fixed 40 × 30 widget, so the outline has
    // room on each side and is not cut off. Change the numbers together with setFixedSize.
    cesta.addRoundedRect(QRectF(4, 4, 30, 22), 6, 6);
    p.setPen(QPen(QColor(QStringLiteral("#444444")), 1));
    p.setBrush(QColor(farba_));
    p.drawPath(cesta);
}

SettingsWindow::SettingsWindow(Nastavenia& n, const QString& log_path, Akcie akcie, QWidget* parent)
    : QDialog(parent), n_(n), akcie_(std::move(akcie)), log_path_(log_path) {
    setWindowTitle(QStringLiteral("Nastavenia"));
    setObjectName(QStringLiteral("TobrinSettings"));
    auto* koren = new QVBoxLayout(this);
    karty_ = new QTabWidget;
    karty_->setStyleSheet(QStringLiteral(
        "QTabBar::tab { font-weight: bold; font-size: 12pt; padding: 8px 12px 0px 12px; margin-top: 2px;"
        " color: #333333; background: #d8d8d8; }"
        "QTabBar::tab:selected { color: black; background: #f2f2f2; margin-top: 0px;"
        " margin-left: -2px; margin-right: -2px; }"
        "QTabBar::tab:first:selected { margin-left: 0px; }"));
    // Building the tabs creates the controls, the year buttons and the remote-access labels.
    // obnovit_nastavenia_v_gui below uses the year buttons without a null check, so it has to come
    // after both addTab calls.
    karty_->addTab(postav_zakladne(), QStringLiteral("   &Základné   "));
    karty_->addTab(postav_pokrocile(), QStringLiteral("   &Pokročilé   "));
    koren->addWidget(karty_, 1);
    auto* poznamka = new QLabel(QStringLiteral("Niektoré nastavenia sa aplikujú až po reštarte aplikácie."));
    poznamka->setFont(pismo(10));
    poznamka->setStyleSheet(QStringLiteral("color: #aa0000;"));
    koren->addWidget(poznamka);
    obnovit_nastavenia_v_gui();
    // The callbacks are wrapped in lambdas that look into akcie_ when they fire, so a callback
    // left empty is simply skipped.
    nastav_sekundarne_okno(this, {.modalne = true,
                                  .zatvorit = [this] { if (akcie_.zatvorit) akcie_.zatvorit(); },
                                  .geometria = [this] { if (akcie_.geometria) akcie_.geometria(); },
                                  .po_zatvoreni = {}});
}

// Makes the control for one binding, connects it and registers it under its key. The widget
// returned is the one to put in a layout: for check boxes and sliders it is a row holding the
// control and a label, while ovladace_ keeps the control itself. The handlers hold v by reference,
// so the binding must live as long as the window; a temporary must not be passed in.
QWidget* SettingsWindow::ovladac_pre(const VazbaOvladaca& v) {
    const auto* d = najdi_definiciu(v.kluc);
    QWidget* w = nullptr;
    switch (v.druh) {
        case DruhOvladaca::Zaskrtavacie: {
            auto* cb = new QCheckBox;
            cb->setFont(pismo(11));
            // The box carries no text of its own, since the caption is a separate label, so screen
            // readers need the name set here.
            cb->setAccessibleName(QString::fromUtf8(v.text));
            // clicked comes from the user or from click(), not from setChecked(), so filling the
            // box from the settings does not write them back.
            connect(cb, &QCheckBox::clicked, this, [this, &v](bool zapnute) { zapis(v, zapnute); });
            auto* riadok = new QWidget;
            auto* l = new QHBoxLayout(riadok);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(cb, 0, Qt::AlignTop);
            l->addWidget(new CheckBoxText(QString::fromUtf8(v.text), cb), 1);
            // The box is registered, not the row, because obnovit_nastavenia_v_gui casts the
            // stored widget to QCheckBox to fill it.
            ovladace_[std::string(v.kluc)] = cb;
            return riadok;
        }
        case DruhOvladaca::Ponuka: {
            auto* combo = new QComboBox;
            combo->setFont(pismo(11));
            // With no definition, or one without a list of allowed values, the menu stays empty.
            QStringList polozky = d && d->povolene ? d->povolene() : QStringList();
            // The menu goes from the slowest fade to none; the file's list starts with none.
            if (v.kluc == "fade_speed") std::reverse(polozky.begin(), polozky.end());
            for (const QString& p : polozky) {
                // The separator takes up an index of its own: after two items it becomes index 2
                // and the next item index 3. Positions in this menu therefore do not match
                // positions in the list of allowed values, which is why the setting is written and
                // looked up by text.
                if (v.kluc == "default_filter_obdobie" && p == QStringLiteral("Modlitby a iné")) combo->insertSeparator(combo->count());
                combo->addItem(p);
            }
            // Together with the policy below, this character count sets the width of the menu, so
            // a long entry does not widen the page.
            combo->setMinimumContentsLength(v.kluc == "fade_speed" ? 20 : 25);
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            // textActivated reports only a choice made by the user; setCurrentIndex() during a
            // refill does not trigger it.
            connect(combo, &QComboBox::textActivated, this, [this, &v](const QString& t) { zapis(v, t); });
            w = combo;
            break;
        }
        case DruhOvladaca::JazdecCely:
        case DruhOvladaca::JazdecPomer: {
            auto* s = new QSlider(Qt::Horizontal);
            // The range is set before any handler is connected. A range that begins above 0 moves
            // the initial value at once, and with the handlers already in place that move would be
            // saved as a change.
            s->setRange(v.min, v.max);
            s->setSingleStep(1);
            // QSlider holds integers only, so a ratio is kept in hundredths: a page step of 5
            // means 0.05, and position 28 stands for 0.28.
            s->setPageStep(v.druh == DruhOvladaca::JazdecPomer ? 5 : 10);
            const bool pomer = v.druh == DruhOvladaca::JazdecPomer;
            // The value follows the slider at once; the save waits for the mouse to let go.
            connect(s, &QSlider::valueChanged, this, [this, &v, s, pomer](int x) {
                // Needed because a refill leaves slider signals on for the sake of the value
                // label, so this handler runs then too and must not write.
                if (plnenie_) return;
                najdi_definiciu(v.kluc)->nastav(n_, pomer ? QVariant(x / 100.0) : QVariant(x));
                // While the handle is held, n_ follows each step but zmena waits. Dragging from 28
                // to 31 writes 0.29, 0.30 and 0.31 and reports once, on release. A move with the
                // arrow keys does not hold the handle, so it is reported straight away.
                if (!s->isSliderDown() && akcie_.zmena) akcie_.zmena(v);
            });
            // This also fires when the handle is pressed and let go without moving, so zmena can
            // arrive with an unchanged value.
            connect(s, &QSlider::sliderReleased, this, [this, &v] {
                if (!plnenie_ && akcie_.zmena) akcie_.zmena(v);
            });
            // The value stands beside the slider, so the operator sees what he sets.
            auto* hodnota = new QLabel;
            hodnota->setFont(pismo(11, true));
            // Room for the widest ratio text is reserved in advance, so the slider beside it does
            // not change length as the digits change.
            hodnota->setMinimumWidth(hodnota->fontMetrics().horizontalAdvance(QStringLiteral("0,00")) + 8);
            // Ratios are shown with two decimals and the Slovak decimal comma, so 35 appears as
            // 0,35; whole-number sliders show the plain number. Unlike the saving handler, this
            // one ignores plnenie_, so the label also follows a refill.
            const auto ukaz = [hodnota, pomer](int x) {
                hodnota->setText(pomer ? QLocale(QLocale::Slovak).toString(x / 100.0, 'f', 2) : QString::number(x));
            };
            connect(s, &QSlider::valueChanged, hodnota, ukaz);
            // setRange() ran before the connection was made, so the first text has to be set by
            // hand.
            ukaz(s->value());
            auto* riadok = new QWidget;
            auto* l = new QHBoxLayout(riadok);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(s, 1);
            l->addWidget(hodnota);
            ovladace_[std::string(v.kluc)] = s;
            return riadok;
        }
        case DruhOvladaca::VyberMonitora: {
            auto* combo = new QComboBox;
            combo->setFont(pismo(11));
            // Without the callback the list is empty, and a refill then leaves nothing selected.
            if (akcie_.monitory) combo->addItems(akcie_.monitory());
            combo->setMinimumContentsLength(25);
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            // The position in the list is itself the stored value, so nothing may be inserted,
            // removed or sorted here without changing the meaning of saved settings.
            connect(combo, &QComboBox::activated, this, [this, &v](int index) { zapis(v, index); });
            w = combo;
            break;
        }
        case DruhOvladaca::CiselnePole: {
            auto* sp = new QSpinBox;
            sp->setRange(v.min, v.max);
            sp->setFont(pismo(11));
            sp->setMinimumWidth(sp->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10 + 30);
            // QSpinBox emits valueChanged for changes made by code as well. Setting the range
            // before this line, blocking signals during a refill and the plnenie_ check in zapis
            // keep such changes out of the settings.
            connect(sp, &QSpinBox::valueChanged, this, [this, &v](int x) { zapis(v, x); });
            w = sp;
            break;
        }
    }
    // Reached only by the kinds whose control is also the widget to lay out; check boxes and
    // sliders have registered themselves and returned above.
    ovladace_[std::string(v.kluc)] = w;
    return w;
}

// The common way from a control to the settings, used by all kinds but the sliders, which split
// writing from reporting. The value is stored before zmena runs, so the callback can read the new
// state from the settings. During a refill nothing is written or reported.
void SettingsWindow::zapis(const VazbaOvladaca& v, const QVariant& hodnota) {
    if (plnenie_) return;
    if (const auto* d = najdi_definiciu(v.kluc)) d->nastav(n_, hodnota);
    if (akcie_.zmena) akcie_.zmena(v);
}

// The keys given to najdi_vazbu on this page and the next must exist in the bindings table,
// because the result is dereferenced at once. When a key is renamed in the table, rename it here
// too.
QWidget* SettingsWindow::postav_zakladne() {
    QVBoxLayout* s = nullptr;
    QWidget* stranka = posuvna_stranka(s);

    sekcia(s, QStringLiteral("Informácia"))->addWidget(popis(QStringLiteral("Veľkosť písma sa automaticky prispôsobuje veľkosti obrazovky.")));

    auto* pismo_l = sekcia(s, QStringLiteral("Základná veľkosť písma"));
    pismo_l->addWidget(popis(QStringLiteral(
        "Nastavuje maximálnu povolenú veľkosť písma. Ak nastavíš napr. 105, písmo nebude nikdy väčšie, ale pri dlhom "
        "texte sa automaticky zmenší.")));
    pismo_l->addWidget(ovladac_pre(*najdi_vazbu("font_size")));
    pismo_l->addWidget(napoveda(QStringLiteral("Odporúčané: Monitor (< 100cm) → cca 105 | TV/Projektor (> 100cm) → cca 75")));

    auto* farba_l = sekcia(s, QStringLiteral("Farba textu"));
    farba_l->addWidget(popis(QStringLiteral("Výber liturgického obdobia automaticky nastaví farbu textu pri projekcii.")));
    auto* obdobie = ovladac_pre(*najdi_vazbu("liturgical_season"));
    // The alignment keeps the menu at its own width; without it the layout would stretch it across
    // the section.
    farba_l->addWidget(obdobie, 0, Qt::AlignLeft);
    auto* riadok = new QHBoxLayout;
    riadok->addWidget(ovladac_pre(*najdi_vazbu("pouzit_vlastnu_farbu")));
    // Enabled only in custom-colour mode, which aktualizovat_stav_tlacidla_farby decides. The
    // swatch next to it is updated there as well, not by the click.
    vybrat_farbu_ = new QPushButton(QStringLiteral("&Vybrať farbu…"));
    vybrat_farbu_->setFont(pismo(11));
    connect(vybrat_farbu_, &QPushButton::clicked, this, [this] { if (akcie_.vybrat_farbu) akcie_.vybrat_farbu(); });
    riadok->addWidget(vybrat_farbu_);
    vzorka_ = new ColorSwatch;
    riadok->addSpacing(6);
    riadok->addWidget(vzorka_);
    riadok->addStretch(1);
    farba_l->addLayout(riadok);
    farba_l->addWidget(ovladac_pre(*najdi_vazbu("pouzit_modru_farbu_pri_veceradle")));
    farba_l->addWidget(napoveda(QStringLiteral(
        "Pri aktívnom filtri „Večeradlo“ sa zobrazí modrá farba; po prepnutí na iný filter sa farba automaticky vráti na "
        "liturgickú (alebo vlastnú).")));

    auto* filter_l = sekcia(s, QStringLiteral("Predvolený filter v ovládaní"));
    filter_l->addWidget(popis(QStringLiteral("Vyber filter, ktorý sa zobrazí v hlavnom okne po spustení aplikácie.")));
    filter_l->addWidget(ovladac_pre(*najdi_vazbu("default_filter_obdobie")), 0, Qt::AlignLeft);
    filter_l->addWidget(napoveda(QStringLiteral(
        "• Filter „Večeradlo“ → prednosť pri vyhľadávaní má priečinok piesne/Večeradlo/\n"
        "• Filter „Mládež“ → prednosť pri vyhľadávaní má priečinok piesne/Mládež/\n"
        "• Iné filtre → prednosť pri vyhľadávaní má hlavný priečinok piesne/")));

    auto* nahlad_l = sekcia(s, QStringLiteral("Náhľad v ovládaní"));
    nahlad_l->addWidget(ovladac_pre(*najdi_vazbu("zobrazovat_live_preview")));
    nahlad_l->addWidget(napoveda(QStringLiteral("Náhľad pomáha vtedy, keď premietajúci nevidí priamo na projektor alebo televízor.")));

    auto* fade_l = sekcia(s, QStringLiteral("Rýchlosť prechodu textu"));
    fade_l->addWidget(popis(QStringLiteral("Určuje, ako rýchlo sa nová obrazovka (strofa) rozjasní z čiernej.")));
    fade_l->addWidget(ovladac_pre(*najdi_vazbu("fade_speed")), 0, Qt::AlignLeft);

    auto* subory_l = sekcia(s, QStringLiteral("Umiestnenie súborov"));
    subory_l->addWidget(popis(QStringLiteral(
        "Ak sa v piesňach niekedy namiesto diakritiky zobrazujú nečitateľné znaky (napr. „Ã¡“ namiesto „á“), použi "
        "tlačidlo „Skonvertovať do UTF-8…“ – bezpečne prevedie všetky .txt súbory v priečinku na správne UTF-8 "
        "kódovanie. Originály sa pred tým zálohujú.")));
    auto* priecinok = new QHBoxLayout;
    // Left empty here; the path is put in by nastav_priecinok, first called from the refill at the
    // end of the constructor.
    folder_label_ = new WrappedLabel;
    folder_label_->setFont(pismo(10));
    folder_label_->setFrameShape(QFrame::Panel);
    folder_label_->setFrameShadow(QFrame::Sunken);
    folder_label_->setWordWrap(true);
    folder_label_->setMaximumWidth(450);
    folder_label_->setStyleSheet(QStringLiteral("background: #f9f9f9; color: black; padding: 3px;"));
    priecinok->addWidget(folder_label_, 1);
    auto* konverzia = new QPushButton(QStringLiteral("Skonvertovať do &UTF-8…"));
    connect(konverzia, &QPushButton::clicked, this, [this] { if (akcie_.skonvertovat) akcie_.skonvertovat(); });
    auto* zmenit = new QPushButton(QStringLiteral("Z&meniť…"));
    connect(zmenit, &QPushButton::clicked, this, [this] { if (akcie_.zmenit_priecinok) akcie_.zmenit_priecinok(); });
    for (auto* b : {konverzia, zmenit}) {
        b->setFont(pismo(11));
        priecinok->addWidget(b);
    }
    subory_l->addLayout(priecinok);
    // The stretch takes up the spare height, so on a tall window the sections stay together at the
    // top.
    s->addStretch(1);
    return stranka;
}

QWidget* SettingsWindow::postav_pokrocile() {
    QVBoxLayout* s = nullptr;
    QWidget* stranka = posuvna_stranka(s);

    auto* rok_l = sekcia(s, QStringLiteral("Liturgický rok"));
    rok_l->addWidget(popis(QStringLiteral(
        "Liturgický cyklus (A, B, C) sa mení v programe Tobrin automaticky každú Prvú adventnú nedeľu – začína sa nový "
        "liturgický rok.")));
    auto* radio = new QHBoxLayout;
    const char* pismena[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        cyklus_[i] = new QRadioButton(QStringLiteral("  %1  ").arg(QLatin1String(pismena[i])));
        cyklus_[i]->setFont(pismo(13, true));
        // The year buttons only display the cycle. They are disabled, have no handler and are not
        // in ovladace_, so the refill marks them separately from n_.liturgical_year.
        cyklus_[i]->setEnabled(false);
        radio->addWidget(cyklus_[i]);
    }
    radio->addStretch(1);
    rok_l->addLayout(radio);

    auto* znaky_l = sekcia(s, QStringLiteral("Liturgické pomôcky a znaky"));
    // The order of the keys is the order of the boxes on the page.
    for (const char* k : {"zobrazit_direktorium", "zobrazovat_specialne_znaky", "zobrazovat_znaky_chorov"})
        znaky_l->addWidget(ovladac_pre(*najdi_vazbu(k)));
    znaky_l->addWidget(napoveda(QStringLiteral(
        "V hlavnom ovládacom okne zostávajú špeciálne znaky a znaky [L] / [P] vždy viditeľné, aby sa premietajúci vedel "
        "ľahko orientovať. Prepínače ovplyvňujú iba zobrazenie v projekcii.")));
    for (const char* k : {"statusbar_skratka_zalmu", "statusbar_tyzden_zaltara"}) znaky_l->addWidget(ovladac_pre(*najdi_vazbu(k)));

    auto* rezerva_l = sekcia(s, QStringLiteral("Globálna (vertikálna) rezerva"));
    rezerva_l->addWidget(popis(QStringLiteral(
        "Vzdialenosť textu od horného a dolného okraja obrazovky – necháva priestor hore aj dole, aby text nebol "
        "nalepený na okraje. Vyššia hodnota = menší text.")));
    rezerva_l->addWidget(ovladac_pre(*najdi_vazbu("reserved_vertical_ratio")));

    auto* spodna_l = sekcia(s, QStringLiteral("Spodná rezerva (Overscan)"));
    spodna_l->addWidget(popis(QStringLiteral("Posunie celý text vyššie (ak obrazovka orezáva spodok).")));
    auto* riadok = new QHBoxLayout;
    auto* px = new QLabel(QStringLiteral("px (0–400):"));
    px->setFont(pismo(11));
    riadok->addWidget(px);
    riadok->addWidget(ovladac_pre(*najdi_vazbu("bottom_margin")));
    riadok->addStretch(1);
    auto* info = new QPushButton(QStringLiteral("Viac o &rezervách"));
    info->setFont(pismo(11));
    connect(info, &QPushButton::clicked, this, [this] { if (akcie_.info_rezervy) akcie_.info_rezervy(); });
    riadok->addWidget(info);
    spodna_l->addLayout(riadok);

    auto* monitor_l = sekcia(s, QStringLiteral("Projekčný monitor"));
    monitor_l->addWidget(popis(QStringLiteral(
        "Monitor, projektor alebo televízor, na ktorom sa zobrazuje projekcia. Zmena sa prejaví hneď.")));
    monitor_l->addWidget(ovladac_pre(*najdi_vazbu("preferred_monitor_index")), 0, Qt::AlignLeft);

    auto* diag_l = sekcia(s, QStringLiteral("Diagnostika"));
    diag_l->addWidget(popis(QStringLiteral(
        "Keď je diagnostika zapnutá, aplikácia priebežne zapisuje chyby a technické udalosti do log súboru nižšie (s "
        "automatickou rotáciou, aby súbor nerástol donekonečna). Pri probléme s aplikáciou tento súbor pomôže zistiť "
        "príčinu – v takom prípade je dobré mať diagnostiku zapnutú.")));
    diag_l->addWidget(ovladac_pre(*najdi_vazbu("diagnostika_povolena")));
    // The path is the one given to the constructor and is not refreshed later. It can be selected
    // with the mouse, so that it can be copied.
    auto* subor = new WrappedLabel(QStringLiteral("Súbor: ") + log_path_);
    subor->setFont(pismo(9));
    subor->setWordWrap(true);
    subor->setMaximumWidth(450);
    subor->setStyleSheet(QStringLiteral("color: #555555;"));
    subor->setTextInteractionFlags(Qt::TextSelectableByMouse);
    diag_l->addWidget(subor);

    postav_vzdialeny(sekcia(s, QStringLiteral("Vzdialený prístup")));

    auto* reset_l = sekcia(s, QStringLiteral("Reset do pôvodného stavu"));
    reset_l->addWidget(popis(QStringLiteral(
        "Vráti všetky nastavenia na pôvodné hodnoty. Použite ho v prípade, že sa nastavenia „rozladia“ tak, že sa text "
        "zobrazí mimo obrazovky, je príliš orezaný, nečitateľný alebo sa vôbec nezobrazí kvôli nesprávnym nastaveniam.")));
    auto* reset = new QPushButton(QStringLiteral("&Obnoviť predvolené"));
    reset->setFont(pismo(11));
    connect(reset, &QPushButton::clicked, this, [this] { if (akcie_.obnovit_predvolene) akcie_.obnovit_predvolene(); });
    reset_l->addWidget(reset, 0, Qt::AlignRight);
    s->addStretch(1);
    return stranka;
}

void SettingsWindow::postav_vzdialeny(QVBoxLayout* l) {
    l->addWidget(popis(QStringLiteral(
        "Kantor, organista alebo kňaz vidí na mobile či tablete aktuálnu a nasledujúcu strofu; spárované zariadenie "
        "môže strofy aj posúvať. Zariadenie musí byť v tej istej sieti ako tento počítač. Pri vypnutom prístupe "
        "program v sieti nič nepočúva.")));
    l->addWidget(ovladac_pre(*najdi_vazbu("vzdialeny_pristup")));
    auto* riadok = new QHBoxLayout;
    auto* port = new QLabel(QStringLiteral("Port (1024–65535):"));
    port->setFont(pismo(11));
    riadok->addWidget(port);
    QWidget* port_pole = ovladac_pre(*najdi_vazbu("vzdialeny_port"));
    // The server restarts on a new port: only once the number is complete.
    if (auto* sp = qobject_cast<QSpinBox*>(port_pole)) sp->setKeyboardTracking(false);
    riadok->addWidget(port_pole);
    riadok->addStretch(1);
    l->addLayout(riadok);
    l->addWidget(ovladac_pre(*najdi_vazbu("podium_bez_parovania")));

    // The three labels start empty and are filled by obnov_vzdialeny. That method tests only this
    // first one for null, so all of them must exist before it is called at the end.
    vzdialeny_stav_ = new QLabel;
    vzdialeny_stav_->setFont(pismo(11));
    vzdialeny_stav_->setWordWrap(true);
    vzdialeny_stav_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(vzdialeny_stav_);
    vzdialeny_kod_ = new QLabel;
    vzdialeny_kod_->setFont(pismo(20, true));
    vzdialeny_kod_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(vzdialeny_kod_);
    vzdialeny_qr_ = new QLabel;
    l->addWidget(vzdialeny_qr_, 0, Qt::AlignLeft);
    auto* odpojit = new QPushButton(QStringLiteral("Odpojiť všetky zariadenia"));
    odpojit->setFont(pismo(11));
    connect(odpojit, &QPushButton::clicked, this, [this] {
        if (akcie_.odpojit_zariadenia) akcie_.odpojit_zariadenia();
    });
    l->addWidget(odpojit, 0, Qt::AlignRight);
    obnov_vzdialeny();
}

// Takes one snapshot of the panel and derives all three labels from it, so they cannot show
// different moments. With no callback, a default-constructed snapshot is used.
void SettingsWindow::obnov_vzdialeny() {
    if (!vzdialeny_stav_) return;
    const PanelVzdialeneho p = akcie_.vzdialeny ? akcie_.vzdialeny() : PanelVzdialeneho{};
    QString stav = p.stav;
    if (!p.adresa.isEmpty()) stav += QStringLiteral("\nAdresa pre mobil: ") + p.adresa;
    // The number of connected pages is shown only while there is a pairing code.
    if (!p.kod.isEmpty()) stav += QStringLiteral("\nPripojené stránky: %1").arg(p.pripojene);
    vzdialeny_stav_->setText(stav);
    vzdialeny_stav_->setStyleSheet(p.chyba ? QStringLiteral("color: #aa0000;") : QStringLiteral("color: #333333;"));
    vzdialeny_kod_->setText(p.kod.isEmpty() ? QString() : QStringLiteral("Kód párovania: ") + p.kod);
    vzdialeny_kod_->setVisible(!p.kod.isEmpty());
    // The QR code is rebuilt only when its text differs from the last one, so frequent refreshes
    // stay cheap. The text is remembered before drawing is tried: an address that fails is logged
    // once and not tried again until it changes.
    if (p.adresa_qr != vzdialeny_qr_text_) {
        vzdialeny_qr_text_ = p.adresa_qr;
        QPixmap obraz;
        if (!p.adresa_qr.isEmpty()) {
            try {
                obraz = QPixmap::fromImage(vykresli_qr(vytvor_qr_maticu(p.adresa_qr), 240));
            } catch (const std::exception& e) {
                log_error(QStringLiteral("Nastavenia: QR kód párovania: ") + QString::fromUtf8(e.what()));
            }
        }
        // After a failure, or with an empty address, the pixmap is null, which clears the previous
        // code instead of leaving an outdated one on screen.
        vzdialeny_qr_->setPixmap(obraz);
    }
    vzdialeny_qr_->setVisible(!p.adresa_qr.isEmpty());
}

void SettingsWindow::obnovit_nastavenia_v_gui() {
    // Must stay set until all the controls are filled, since the slider and zapis handlers rely on
    // it to tell a refill from user input.
    plnenie_ = true;
    for (const VazbaOvladaca& v : VAZBY_NASTAVENI) {
        QWidget* w = ovladac(v.kluc);
        const auto* d = najdi_definiciu(v.kluc);
        // A binding without a control on either tab, or without a definition, is passed over.
        if (!w || !d) continue;
        const QVariant h = d->hodnota(n_);
        // A slider's value label follows its signal; the filling flag keeps the change unsaved.
        QSignalBlocker blok(qobject_cast<QSlider*>(w) ? nullptr : w);
        // The runtime type of the control decides how the value is set. A monitor index is capped
        // to the list: a saved 2 with two monitors selects 1, and with none gives -1, no
        // selection; the saved setting itself stays as it was. A text missing from a menu also
        // selects nothing. Ratios are rounded and not truncated, because 0.29 * 100 comes out just
        // below 29 and would otherwise land on 28.
        if (auto* cb = qobject_cast<QCheckBox*>(w)) cb->setChecked(h.toBool());
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            combo->setCurrentIndex(v.druh == DruhOvladaca::VyberMonitora ? std::min(h.toInt(), combo->count() - 1)
                                                                         : combo->findText(h.toString()));
        else if (auto* s = qobject_cast<QSlider*>(w))
            s->setValue(v.druh == DruhOvladaca::JazdecPomer ? qRound(h.toDouble() * 100) : h.toInt());
        else if (auto* sp = qobject_cast<QSpinBox*>(w)) sp->setValue(h.toInt());
    }
    // Qt ignores unchecking the marked button of an exclusive group; checking another one clears
    // it. Going from A to C, the first pass leaves A on and the third marks C, which switches A
    // off. A value other than A, B or C leaves the earlier mark in place.
    for (int i = 0; i < 3; ++i) cyklus_[i]->setChecked(n_.liturgical_year == QString(QLatin1Char('A' + i)));
    nastav_priecinok(n_.song_folder);
    plnenie_ = false;
    aktualizovat_stav_tlacidla_farby();
    obnov_vzdialeny();
}

void SettingsWindow::aktualizovat_stav_tlacidla_farby() {
    // The mode is read from the settings and not from the check box, so the setting must be
    // written before this is called.
    const bool vlastna = n_.pouzit_vlastnu_farbu;
    if (vybrat_farbu_) vybrat_farbu_->setEnabled(vlastna);
    if (QWidget* obdobie = ovladac("liturgical_season")) obdobie->setEnabled(!vlastna);
    if (vzorka_) {
        // The swatch gets the colour even while hidden, so it is already right when it appears.
        vzorka_->nastav_farbu(n_.text_color);
        vzorka_->setVisible(vlastna);
    }
}

void SettingsWindow::nastav_priecinok(const QString& priecinok) {
    if (folder_label_) folder_label_->setText(priecinok);
}

QWidget* SettingsWindow::ovladac(std::string_view kluc) const {
    // Null means either an unknown key or a control that has since been destroyed, as the map
    // holds QPointers. For check boxes and sliders this gives the control, not the row around it.
    auto it = ovladace_.find(std::string(kluc));
    return it == ovladace_.end() ? nullptr : it->second.data();
}

QPushButton* SettingsWindow::tlacidlo(const QString& text) const {
    // Captions are compared without their & shortcut marks, so the caller passes the visible text:
    // "Zmeniť…" finds "Z&meniť…". text() returns a copy, so stripping it does not alter the
    // button. If several buttons share a caption, the first one found is returned.
    for (auto* b : findChildren<QPushButton*>())
        if (b->text().remove(QLatin1Char('&')) == text) return b;
    return nullptr;
}

QWidget* vytvor_info_rezervy(QWidget* vlastnik) {
    auto* okno = new QDialog(vlastnik);
    // The window deletes itself when closed, so the returned pointer is valid only until then. A
    // caller that keeps it should hold it in a QPointer.
    okno->setAttribute(Qt::WA_DeleteOnClose);
    okno->setWindowTitle(QStringLiteral("Viac o rezervách"));
    okno->resize(550, 660);
    auto* l = new QVBoxLayout(okno);
    auto* text = new WrappedLabel(QStringLiteral(
        "Každý projektor, televízor aj monitor má iný overscan (orezanie okrajov) a iné rozlíšenie, preto aj výsledná "
        "veľkosť písma vyzerá na každom zariadení inak. Veľkosť písma závisí od zariadenia a od dvoch rezerv "
        "aplikácie.\n\n"
        "Logika výpočtu\n"
        "Najprv sa z výšky obrazovky odpočíta globálna (vertikálna) rezerva – časť výšky obrazovky, ktorá zostane "
        "voľná hore aj dole. Potom sa odpočíta pevná spodná rezerva v pixeloch, ktorá chráni text pred orezaním "
        "spodku obrazovky (overscan). Do zvyšného priestoru sa text prispôsobí čo najväčším písmom.\n\n"
        "Odporúčané hodnoty:\n"
        "• Projektor: vertikálna 0,30–0,35, spodná 60–80 px\n"
        "• Televízor 16:9: vertikálna 0,25–0,28, spodná 40–60 px\n"
        "• Monitor: vertikálna 0,20–0,25, spodná 30–40 px\n\n"
        "Tip podľa pomeru strán (16:9 je optimálny default)\n"
        "• 16:9: vertikálna 0,28, spodná 40 px\n"
        "• 21:9: vertikálna 0,20–0,25, spodná 30–40 px\n\n"
        "Na televízore a projektore používaj pôvodný režim obrazu („Original“, „Just Scan“, „Full“) bez "
        "priblíženia a roztiahnutia.\n\n"
        "Strofu možno upraviť aj priamo v jej textovom súbore – napríklad štyri dlhšie riadky namiesto šiestich "
        "krátkych sa zobrazia väčším písmom."));
    QFont f;
    f.setPointSize(11);
    text->setFont(f);
    text->setWordWrap(true);
    text->setMaximumWidth(500);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->addWidget(text);
    l->addStretch(1);
    // show() does not block, so the caller gets the window back while it is open.
    okno->show();
    okno->raise();
    return okno;
}

}  // namespace tobrin
