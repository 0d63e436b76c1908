/*
 * Shows the application's dark information window: a row of tabs over guide pages, plus a last
 * page with the web address, its QR code and the version. Three lists run in parallel and must
 * keep the same order: the guide texts, the pages in stranky_ and the editors in texty_. Tab, font
 * size and window size are written to the settings shared through nastroje_, the window size with
 * a delay while the user is resizing. zatvorit writes the size for the last time, has the window
 * forgotten by nastroje_ and schedules its deletion.
 */
#include "gui/tools/about_window.h"

#include "gui/kit/qr_image.h"
#include "gui/kit/secondary_window.h"
#include "gui/kit/theme.h"

#include "foundation/guarded.h"
#include "foundation/log.h"
#include "foundation/version.h"
#include "projection/text_measure.h"
#include "gui/tools/helper_tools.h"
#include "tools/tools_rules.h"
#include "tools/tools_texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace tobrin {

namespace {

// The heading is four points larger than the text but at least 12: size 7 gives 12, size 10 gives
// 14.
int velkost_nadpisu(int velkost) {
    return std::max(12, velkost + 4);
}

QLabel* popis(QWidget* parent, const QString& text, const QFont& font, const QString& farba) {
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    l->setAlignment(Qt::AlignHCenter);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(farba) + css_velkost(font));
    return l;
}

// Page text with its heading line in the bold, larger "nadpis" form.
void napln_stranku(QTextEdit* text, const StranaNavodu& s, int velkost) {
    // The page is rebuilt from nothing on each call, because both character formats carry their
    // own font and would not follow a later setFont() on the editor.
    text->clear();
    text->setFont(font_rozhrania(velkost));
    QTextCursor c(text->document());
    QTextCharFormat nadpis;
    nadpis.setFont(font_rozhrania(velkost_nadpisu(velkost), true));
    nadpis.setForeground(QColor(QStringLiteral("white")));
    nadpis.setProperty(QTextFormat::UserProperty, QStringLiteral("nadpis"));
    c.insertText(s.nadpis, nadpis);
    QTextCharFormat obycajny;
    obycajny.setFont(font_rozhrania(velkost));
    obycajny.setForeground(QColor(NASTROJE_FG));
    c.insertText(QStringLiteral("\n\n") + s.text, obycajny);
    // The tab stop is measured in the current text font, so it has to be computed again at each
    // size. The next call takes this distance and works on the inserted text, so it must come last
    // of the two.
    text->setTabStopDistance(tab_stop_stlpca(s.text, obycajny.font()));
    odsad_riadky_klavesov(text->document(), text->tabStopDistance());
    // Puts the cursor back at the start, so a refilled page is shown from its top.
    text->moveCursor(QTextCursor::Start);
}

}  // namespace

// Shrinks by keeping one pixel out of each faktor in both directions, without averaging, so a
// black and white QR code gets no grey edges. With factor 3, a width of 540 becomes 180 and output
// pixel 1 comes from source pixel 3. The division rounds down, so leftover columns and rows at the
// far edges are dropped and reads stay inside the image. A factor of 1 or less returns the picture
// untouched.
QImage zmensi_obrazok(const QImage& obrazok, int faktor) {
    if (faktor <= 1) return obrazok;
    const QImage zdroj = obrazok.convertToFormat(QImage::Format_RGB32);
    QImage out(zdroj.width() / faktor, zdroj.height() / faktor, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, zdroj.pixel(x * faktor, y * faktor));
    return out;
}

AboutWindow::AboutWindow(HelperTools& nastroje, QWidget* owner)
    : QWidget(owner, Qt::Window), nastroje_(nastroje), vlastnik_(&nastroje) {
    setWindowTitle(QStringLiteral("O aplikácii"));
    setObjectName(QStringLiteral("AboutWindow"));
    nastav_pozadie_okna(this, TMAVE_POZADIE);
    const Nastavenia& p = nastroje_.nastavenia();
    // The saved size is limited to the permitted range before any page is built, since the pages
    // read velkost_ as they are made.
    velkost_ = std::clamp(p.about_font_size, MIN_PISMO_NASTROJOV, MAX_PISMO_NASTROJOV);

    guarded(QStringLiteral("Kritická chyba pri otváraní okna O aplikácii"), [&] {
        const QSize v = velkost_o_aplikacii(p.about_window_width, p.about_window_height);
        resize(v);
        move(poloha_vpravo_hore(v.width(), nastroje_.velkost_obrazovky().width()));

        auto* hlavny = new QVBoxLayout(this);
        hlavny->setContentsMargins(0, 10, 0, 0);
        hlavny->setSpacing(0);
        hlavicka_ = new QWidget(this);
        auto* hl = new QHBoxLayout(hlavicka_);
        hl->setContentsMargins(10, 0, 10, 5);
        hl->setSpacing(5);
        auto* pas = new QWidget(hlavicka_);
        hl->addWidget(pas);
        plus_ = zoom_tlacidlo(hlavicka_, QStringLiteral("+"), 3);
        minus_ = zoom_tlacidlo(hlavicka_, QStringLiteral("−"), 3);
        reset_ = zoom_tlacidlo(hlavicka_, QStringLiteral("Obnoviť"), 8);
        hl->addWidget(plus_);
        hl->addWidget(minus_);
        hl->addSpacing(5);
        hl->addWidget(reset_);
        hl->addStretch(1);
        // Ignored lets the window become narrower than the row of buttons. sizeHint() still
        // reports the full width of the row, and reset_velkosti uses that.
        hlavicka_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        hlavny->addWidget(hlavicka_);

        auto* obsah = new QWidget(this);
        auto* ol = new QVBoxLayout(obsah);
        ol->setContentsMargins(0, 0, 0, 0);
        hlavny->addWidget(obsah, 1);

        std::vector<std::pair<QString, int>> karty_pasu;
        // _stranka_navodu also appends to texty_, so position i means the same guide page in all
        // the lists.
        for (int i = 0; i < static_cast<int>(strany_navodu().size()); ++i) {
            stranky_.push_back(_stranka_navodu(i));
            karty_pasu.emplace_back(strany_navodu()[static_cast<std::size_t>(i)].karta,
                               strany_navodu()[static_cast<std::size_t>(i)].sirka);
        }
        stranky_.push_back(_stranka_web());
        karty_pasu.emplace_back(QStringLiteral("Web"), 6);
        // The pages share one layout and start hidden, so they take no space until ukaz_kartu
        // picks the one to show.
        for (QWidget* s : stranky_) {
            s->setParent(obsah);
            s->hide();
            ol->addWidget(s);
        }
        karty_ = _build_info_tabs_header(pas, font_name_or_default(), NASTROJE_BG, NASTROJE_FG, karty_pasu, 8);
        // Tabs are numbered from 1, while the page lists are indexed from 0. The number is
        // captured by value, since the loop variable is gone by the time a button is clicked.
        for (int n = 1; n <= static_cast<int>(karty_.tlacidla.size()); ++n)
            connect(karty_.tlacidlo(n), &QPushButton::clicked, this,
                    [this, n] { prepni_kartu(n, !stlacene_klavesnicou(karty_.tlacidlo(n))); });
        // Switching through this helper passes false, so the focus is not sent to the manual entry
        // field.
        klavesnica_kariet(
            this, karty_.tlacidla, [this] { return aktualna_karta_; }, [this](int n) { prepni_kartu(n, false); });
        connect(plus_, &QPushButton::clicked, this, [this] { zmen_velkost(+1, !stlacene_klavesnicou(plus_)); });
        connect(minus_, &QPushButton::clicked, this, [this] { zmen_velkost(-1, !stlacene_klavesnicou(minus_)); });
        connect(reset_, &QPushButton::clicked, this, [this] { reset_velkosti(!stlacene_klavesnicou(reset_)); });

        // Uses ukaz_kartu and not prepni_kartu, so that opening the window neither saves settings
        // nor moves the focus. The pages and the tab row must be complete by now.
        ukaz_kartu(karta_o_aplikacii(p.about_last_tab));
    });
    // Until this is set, _na_zmenu_geometrie ignores size changes, so the sizing done during
    // construction is not saved as the user's own.
    postavene_ = true;
    nastav_sekundarne_okno(this, {.modalne = true,
                                  .zatvorit = [this] { zatvorit(); },
                                  .geometria = [this] { _na_zmenu_geometrie(); },
                                  .po_zatvoreni = {}});
}

AboutWindow::~AboutWindow() {
    // Covers deletion that did not go through zatvorit, for instance by the parent window. After a
    // normal close this is the second call for the same window, so zabudni_okno has to accept one
    // it has already dropped.
    if (vlastnik_) vlastnik_->zabudni_okno(this);
}

QWidget* AboutWindow::_stranka_navodu(int index) {
    auto* s = new QWidget(this);
    QTextEdit* text = tmava_stranka_textu(s);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    napln_stranku(text, strany_navodu()[static_cast<std::size_t>(index)], velkost_);
    _zablokovat_klik(text);
    texty_.push_back(text);
    return s;
}

QWidget* AboutWindow::_stranka_web() {
    auto* s = new QWidget(this);
    s->setStyleSheet(QStringLiteral("background: %1;").arg(NASTROJE_BG));
    auto* l = new QVBoxLayout(s);
    l->setContentsMargins(10, 20, 10, 10);
    l->setSpacing(0);
    try {
        l->addWidget(popis(s, QStringLiteral("Stiahnuť a zdieľať"), font_rozhrania(velkost_nadpisu(velkost_), true),
                           QStringLiteral("white")));
        l->addSpacing(10);
        web_label_ = popis(s, TOBRIN_WEB_URL, font_rozhrania(13), QStringLiteral("#C9A96E"));
        web_label_->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so eventFilter watches for the mouse release on it.
        web_label_->installEventFilter(this);
        l->addWidget(web_label_);
        l->addSpacing(5);
        l->addWidget(popis(s, QString(), font_rozhrania(11), NASTROJE_FG));
        l->addSpacing(10);
        // The inner try keeps a QR failure local: a red message takes the place of the picture and
        // the version lines below are still added.
        try {
            const QImage plny = vykresli_qr(vytvor_qr_maticu(TOBRIN_WEB_URL), 540);
            qr_obrazok_ = zmensi_obrazok(plny, faktor_zmensenia_qr(plny.width()));
            qr_label_ = new QLabel(s);
            qr_label_->setPixmap(QPixmap::fromImage(qr_obrazok_));
            qr_label_->setAlignment(Qt::AlignHCenter);
            l->addWidget(qr_label_);
        } catch (const std::exception& e) {
            log_exception(QStringLiteral("O aplikácii: QR kód"));
            l->addWidget(popis(s, QStringLiteral("QR kód sa nepodarilo načítať: ") + QString::fromUtf8(e.what()),
                               font_rozhrania(10), QStringLiteral("#ff8888")));
        }
        l->addSpacing(10 + 35);
        guarded(QStringLiteral("O aplikácii: verzia"), [&] {
            l->addWidget(popis(s, QStringLiteral("Tobrin v") + QString::fromLatin1(TOBRIN_VERSION), font_rozhrania(12, true),
                               QStringLiteral("white")));
            l->addWidget(popis(s, QStringLiteral("Mesto vzniku: ") + MESTO_VZNIKU + QStringLiteral("\nDátum vzniku: ") +
                                      DATUM_VZNIKU,
                               font_rozhrania(10), NASTROJE_FG));
        });
        l->addStretch(1);
    } catch (const std::exception& e) {
        l->addWidget(popis(s, QStringLiteral("Chyba QR karty: ") + QString::fromUtf8(e.what()), font_rozhrania(10),
                           QStringLiteral("#ff8888")));
    }
    return s;
}

void AboutWindow::ukaz_kartu(int n) {
    // The number passes through karta_o_aplikacii first, and the result is what aktualna_karta_
    // keeps for the keyboard helper.
    aktualna_karta_ = karta_o_aplikacii(n);
    _show_tab(aktualna_karta_, stranky_, karty_, font_name_or_default(), NASTROJE_BG, NASTROJE_AKTIVNA);
}

void AboutWindow::prepni_kartu(int n, bool fokus_spat) {
    Nastavenia& p = nastroje_.nastavenia();
    // The tab is remembered and saved on each switch, so it is kept even if the window is not
    // closed normally.
    p.about_last_tab = n;
    nastroje_.ulozit_nastavenia(false);
    ukaz_kartu(n);
    if (fokus_spat) nastroje_.zamerat_manual_entry();
}

void AboutWindow::zmen_velkost(int krok, bool fokus_spat) {
    aplikuj_velkost(posun_velkost_pisma(velkost_, krok), fokus_spat);
}

void AboutWindow::aplikuj_velkost(int velkost, bool fokus_spat) {
    velkost_ = velkost;
    // All guide pages are refilled, including hidden ones, so switching tabs later shows the new
    // size at once. The labels of the web page keep the size they were built with.
    for (std::size_t i = 0; i < texty_.size(); ++i) napln_stranku(texty_[i], strany_navodu()[i], velkost_);
    Nastavenia& p = nastroje_.nastavenia();
    p.about_font_size = velkost_;
    nastroje_.ulozit_nastavenia(false);
    if (fokus_spat) nastroje_.zamerat_manual_entry();
}

void AboutWindow::reset_velkosti(bool fokus_spat) {
    QApplication::processEvents();  // pending layout first
    // The width is worked out from what the header row needs, and the window is moved again
    // because its position depends on its width.
    const int sirka = sirka_o_aplikacii_po_resete(hlavicka_->sizeHint().width());
    resize(sirka, 650);
    move(poloha_vpravo_hore(sirka, nastroje_.velkost_obrazovky().width()));
    aplikuj_velkost(ABOUT_PREDVOLENE_PISMO, fokus_spat);
}

void AboutWindow::_uloz_geometriu() {
    Nastavenia& p = nastroje_.nastavenia();
    p.about_window_width = width();
    p.about_window_height = height();
    nastroje_.ulozit_nastavenia(false);
}

void AboutWindow::_na_zmenu_geometrie() {
    // Size changes do not count while the window is being built, is hidden or is closing;
    // otherwise a size the user did not choose could be stored.
    if (!postavene_ || !isVisible() || zatvara_sa_) return;
    // The delayed write may run after the window has been destroyed. The guarded pointer is then
    // null, and this is not touched.
    QPointer<AboutWindow> slaby(this);
    nastroje_._naplanuj_debounced_zapis(
        nastroje_._about_geom_after_id(),
        [this, slaby] {
            if (slaby) _uloz_geometriu();
        },
        QStringLiteral("_uloz_geometriu_about"));
}

bool AboutWindow::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == web_label_ && ev->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton) {
        guarded(QStringLiteral("zobrazit_o_aplikacii: otvorenie webovej adresy zlyhalo"), [&] {
            if (nastroje_.kontext().otvor_web) nastroje_.kontext().otvor_web(QUrl(TOBRIN_WEB_URL));
        });
        // The release is consumed here; other events, and other mouse buttons, go on to the base
        // class.
        return true;
    }
    return QWidget::eventFilter(obj, ev);
}

void AboutWindow::zatvorit() {
    if (zatvara_sa_) return;
    // The size is written now; a pending debounced write goes with it.
    nastroje_._naplanuj_debounced_zapis(
        nastroje_._about_geom_after_id(), [this] { _uloz_geometriu(); }, QStringLiteral("_uloz_geometriu_about"), true);
    // Set only after the size is written. From here on a second close request returns at once, and
    // geometry events caused by hiding are ignored.
    zatvara_sa_ = true;
    nastroje_.zabudni_okno(this);
    hide();
    // Deletion is left to the event loop because this method may be running inside one of the
    // window's own event handlers.
    deleteLater();
    nastroje_.zamerat_manual_entry();
}

}  // namespace tobrin
