/*
 * Puts the controllers' plain values into the control window's Qt widgets and reads a few values
 * back from them. The widgets sit in QPointers, so a call that finds its widget absent or already
 * destroyed leaves it out instead of failing. Between calls the class remembers the range marked
 * last, the preview colour, the widths the song list was last fitted to and whether the next focus
 * of the number field is a return. A new state text ends in umiestnit_plavajuce(), which places
 * the floating header and preview box by hand, so it has to run again after a resize.
 */
#include "gui/control/control_view_widgets.h"
#include "gui/kit/theme.h"

#include "app/live_preview.h"
#include "gui/control/control_widgets.h"
#include "projection/text_measure.h"

#include <QAbstractItemView>
#include <utility>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace tobrin {

namespace {

// Colour and fitted font in one style sheet: the control window's label rule would otherwise
// fix the size, and a style sheet ignores the palette's colour.
void nastav_styl_nahladu(QLabel* label, const QString& farba, const QString& rodina, int velkost) {
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; font-family: \"%2\"; "
                                        "font-size: %3pt; font-weight: bold;")
                             .arg(farba, rodina)
                             .arg(velkost));
}

}  // namespace

// The old highlight goes first, even when p carries no new range; the stanza and the state label
// are touched only when their member is present.
void ControlViewWidgets::render(const PanelState& p) {
    zrus_zvyraznenie();
    if (QTextEdit* view = w_.obsah_suboru_text; view && p.zvyraznenie) {
        const Zvyraznenie z = *p.zvyraznenie;
        QTextCursor c(view->document());
        // The first call sets the anchor, the second drags the position along: start 120 with
        // length 80 selects characters 120 to 199. The range has to lie inside the loaded text,
        // because QTextCursor refuses a position beyond the end.
        c.setPosition(z.zaciatok);
        c.setPosition(z.zaciatok + z.dlzka, QTextCursor::KeepAnchor);
        QTextCharFormat hf;
        hf.setBackground(QColor(0x44, 0x44, 0x44));
        hf.setForeground(QColor(p.farba_zvyraznenia));
        QFont f(font_name_or_default());
        f.setPointSize(18);
        f.setBold(true);
        hf.setFont(f);
        c.mergeCharFormat(hf);
        // Remembered so that the next render() can take the highlight off exactly this range.
        zvyraznene_ = z;
        // The end first, then the start: a long stanza shows from its beginning.
        QTextCursor viditelny(view->document());
        viditelny.setPosition(z.zaciatok + z.dlzka);
        view->setTextCursor(viditelny);
        view->ensureCursorVisible();
        viditelny.setPosition(z.zaciatok);
        view->setTextCursor(viditelny);
        view->ensureCursorVisible();
    }
    if (p.strofa && w_.strofa_label) {
        QTextEdit* panel = w_.strofa_label;
        QFont f(font_name_or_default());
        f.setPointSize(p.velkost_pisma);
        f.setBold(true);
        panel->setFont(f);
        panel->setPlainText(*p.strofa);
        panel->setAlignment(Qt::AlignHCenter);
        // setAlignment() reaches only the paragraph at the panel's cursor, so the block format is
        // merged over the whole document to centre the remaining lines of the stanza too.
        QTextCursor c(panel->document());
        c.select(QTextCursor::Document);
        QTextBlockFormat bf;
        bf.setAlignment(Qt::AlignHCenter);
        c.mergeBlockFormat(bf);
        pouzi_rozlozenie(panel, ROZLOZENIE_PANELA_STROFY);
    }
    if (p.stav) nastav_stav(*p.stav);
}

void ControlViewWidgets::zrus_zvyraznenie() {
    // Only the range marked last carries a highlight; resetting just it keeps long files fast.
    if (!zvyraznene_) return;
    const Zvyraznenie z = *zvyraznene_;
    // Forgotten before the view is checked, so no stale range survives when the view is gone.
    zvyraznene_.reset();
    QTextEdit* view = w_.obsah_suboru_text;
    if (!view) return;
    // characterCount() includes the closing paragraph mark, so one less is the last valid
    // position. In a text of 100 characters it is 101, and a range of 90 plus 20 is cut from 110
    // to 100.
    const int koniec = std::min(z.zaciatok + z.dlzka, view->document()->characterCount() - 1);
    if (koniec <= z.zaciatok) return;
    QTextCursor c(view->document());
    c.setPosition(z.zaciatok);
    c.setPosition(koniec, QTextCursor::KeepAnchor);
    // Replaces the format outright; merging an empty format would change nothing and leave the
    // highlight standing.
    c.setCharFormat(QTextCharFormat());
}

void ControlViewWidgets::vycisti_strofu() {
    if (w_.strofa_label) w_.strofa_label->clear();
}

// The label's own text may later be shortened to fit, so the full text is kept in the property,
// from which umiestnit_plavajuce() restores it, and in the tooltip for the reader.
void ControlViewWidgets::nastav_stav(const QString& text) {
    if (!w_.nazov_label) return;
    w_.nazov_label->setProperty("plny_text", text);
    w_.nazov_label->setToolTip(text);
    w_.nazov_label->setText(text);
    w_.nazov_label->adjustSize();
    umiestnit_plavajuce();
}

void ControlViewWidgets::nastav_obsah(const QString& text) {
    // The range counts characters of the old text and means nothing in the new one.
    zvyraznene_.reset();
    QTextEdit* view = w_.obsah_suboru_text;
    if (!view) return;
    // Through the document: the view's cursor may stand in the old highlight, whose format
    // the whole new text would otherwise take.
    view->document()->setPlainText(text);
    pouzi_rozlozenie(view, ROZLOZENIE_OBSAHU_SUBORU);
    view->setCurrentCharFormat(QTextCharFormat());
    view->setReadOnly(true);
}

// Without a panel the result is a default QSize, which is -1 x -1 and so invalid.
QSize ControlViewWidgets::rozmer_panela_strofy() const {
    if (!w_.strofa_label) return {};
    return w_.strofa_label->viewport()->size();
}

void ControlViewWidgets::set_indicator(bool active) {
    if (w_.indikator_ziarovka)
        w_.indikator_ziarovka->nastav_farbu(active ? QColor(0x00, 0xcc, 0x00) : QColor(0x88, 0x88, 0x88));
}

// Signals are not blocked here: a changed text emits textChanged, though not textEdited, which Qt
// keeps for the user's typing.
void ControlViewWidgets::nastav_pole(const QString& text) {
    if (w_.manual_entry) w_.manual_entry->setText(text);
}

// A null object is refused first, since it would otherwise compare equal to a missing field.
bool ControlViewWidgets::je_pole(const QObject* o) const {
    return o && o == w_.manual_entry;
}

void ControlViewWidgets::zamerat_pole_bez_vymazania(bool kurzor_na_koniec) {
    if (!w_.manual_entry) return;
    // A field that has the focus in the active window gets no focus event.
    const bool uz_ma = w_.manual_entry->hasFocus() && w_.manual_entry->window()->isActiveWindow();
    // Set before the focus is requested, because the focus event can arrive inside setFocus().
    // When no event is due the flag must be false, or it would stay set and pass off the next real
    // focus as a return.
    navrat_fokusu_ = !uz_ma;
    zamerat_pole(kurzor_na_koniec);
}

// The field is the timer's context object, so the post lapses if the field is destroyed first.
void ControlViewWidgets::zamerat_pole_bez_vymazania_po_udalosti() {
    if (!w_.manual_entry) return;
    // Right after the event being handled, whatever clock the delays run on (a DelayedCall on a
    // test's clock would hold it back): a zero-delay post, not a delay.
    QTimer::singleShot(0, w_.manual_entry, [this] { zamerat_pole_bez_vymazania(); });
}

bool ControlViewWidgets::fokus_je_navrat() {
    // Reading also clears the flag, so a second question about the same focus gets false.
    return std::exchange(navrat_fokusu_, false);
}

void ControlViewWidgets::zamerat_pole(bool kurzor_na_koniec) {
    if (!w_.manual_entry) return;
    // With this reason QLineEdit does not select its content, as it would after a Tab, so the next
    // key does not replace the number.
    w_.manual_entry->setFocus(Qt::OtherFocusReason);
    if (kurzor_na_koniec) w_.manual_entry->setCursorPosition(w_.manual_entry->text().size());
}

void ControlViewWidgets::povol_pole(bool povolene) {
    if (w_.manual_entry) w_.manual_entry->setEnabled(povolene);
}

void ControlViewWidgets::nastav_popis(const QString& text) {
    if (w_.popis_label) w_.popis_label->setText(text);
}

void ControlViewWidgets::nastav_direktorium(const QString& text) {
    if (w_.direktorium_label) w_.direktorium_label->setText(text);
}

QString ControlViewWidgets::text_direktoria() const {
    return w_.direktorium_label ? w_.direktorium_label->text() : QString();
}

void ControlViewWidgets::zobraz_direktorium(bool zobrazit) {
    if (w_.direktorium_label) w_.direktorium_label->setVisible(zobrazit);
}

void ControlViewWidgets::vycisti_popisy() {
    if (w_.popis_label) w_.popis_label->clear();
    if (w_.direktorium_label) w_.direktorium_label->clear();
}

void ControlViewWidgets::nastav_zoznam(const QStringList& polozky, VzhladZoznamu vzhlad) {
    if (!w_.song_combobox) return;
    // Clearing and refilling change the current index, which listeners would take for a pick by
    // the user. The blocker inside zobraz_hlavicku() restores the state it found, so signals stay
    // off until this one ends.
    const QSignalBlocker b(w_.song_combobox);
    w_.song_combobox->clear();
    w_.song_combobox->addItems(polozky);
    nastav_vzhlad_zoznamu(vzhlad);
    // The first item doubles as the header; an empty list gives an empty header.
    zobraz_hlavicku(polozky.value(0));
}

void ControlViewWidgets::nastav_vzhlad_zoznamu(VzhladZoznamu vzhlad) {
    if (!w_.song_combobox) return;
    QString farba = QStringLiteral("#ffffff");
    QString vaha = QStringLiteral("normal");
    if (vzhlad == VzhladZoznamu::Veceradlo) {
        farba = QStringLiteral("#1E90FF");
        vaha = QStringLiteral("bold");
    } else if (vzhlad == VzhladZoznamu::Mladez) {
        farba = QStringLiteral("#FF8C00");
        vaha = QStringLiteral("bold");
    }
    const QString styl = QStringLiteral("QComboBox { background: #2a2a2a; color: %1; font-size: 12pt; "
                                        "font-weight: %2; padding: 5px; }")
                             .arg(farba, vaha);
    // A new style sheet polishes the list again, with every one of its rows.
    if (w_.song_combobox->styleSheet() != styl) w_.song_combobox->setStyleSheet(styl);
}

void ControlViewWidgets::zobraz_hlavicku(const QString& hlavicka) {
    if (!w_.song_combobox) return;
    const QSignalBlocker b(w_.song_combobox);
    // Selecting a row also writes its text into the edit field, so the header has to be set
    // afterwards. An empty list has no row 0 and gets -1.
    w_.song_combobox->setCurrentIndex(w_.song_combobox->count() > 0 ? 0 : -1);
    w_.song_combobox->setEditText(hlavicka);
}

QString ControlViewWidgets::text_zoznamu() const {
    return w_.song_combobox ? w_.song_combobox->currentText() : QString();
}

void ControlViewWidgets::obnov_zoznam(const QStringList& vsetky, const QString& text) {
    if (!w_.song_combobox) return;
    const QSignalBlocker b(w_.song_combobox);
    // Narrowing removes rows, so the count is enough to notice it: 12 rows against 500 names are
    // refilled, while equal counts keep the rows and save the work. This relies on vsetky being
    // the list the rows were narrowed from.
    if (w_.song_combobox->count() != vsetky.size()) {
        w_.song_combobox->clear();
        w_.song_combobox->addItems(vsetky);
    }
    // Comes last because refilling an empty list selects its first row and shows that row's text.
    w_.song_combobox->setEditText(text);
}

// The edit field inside the list counts as the list. The popup does not, as it is a window of its
// own and isAncestorOf() stops at window borders.
bool ControlViewWidgets::je_v_zozname(const QObject* o) const {
    if (!w_.song_combobox || !o) return false;
    if (o == w_.song_combobox) return true;
    const auto* widget = qobject_cast<const QWidget*>(o);
    return widget && w_.song_combobox->isAncestorOf(widget);
}

void ControlViewWidgets::zamerat_zoznam() {
    if (!w_.song_combobox) return;
    w_.song_combobox->setFocus(Qt::TabFocusReason);
    // A list that is not editable has no line edit. Moving the cursor to the end also drops a
    // selection made by the tab focus, so typing adds to the text.
    if (QLineEdit* le = w_.song_combobox->lineEdit()) le->setCursorPosition(le->text().size());
}

void ControlViewWidgets::otvor_zoznam() {
    if (w_.song_combobox && !w_.song_combobox->view()->isVisible()) w_.song_combobox->showPopup();
}

void ControlViewWidgets::nastav_filter(const QString& hodnota) {
    if (w_.filter_menu) w_.filter_menu->nastav_hodnotu(hodnota);
}

void ControlViewWidgets::nastav_polozky_suborov(const QStringList& polozky, std::function<void(const QString&)> akcia) {
    if (w_.subor_menu) w_.subor_menu->nastav_polozky(polozky, std::move(akcia));
}

void ControlViewWidgets::nastav_subor_menu(const QString& hodnota) {
    if (w_.subor_menu) w_.subor_menu->nastav_hodnotu(hodnota);
}

void ControlViewWidgets::povol_menu(bool povolene) {
    if (w_.filter_menu) w_.filter_menu->setEnabled(povolene);
    if (w_.subor_menu) w_.subor_menu->setEnabled(povolene);
}

void ControlViewWidgets::nastav_status_bar(const QString& text) {
    if (!w_.status_bar_frame || !w_.status_bar_zaltar_label) return;
    w_.status_bar_zaltar_label->setText(text);
    w_.status_bar_frame->setVisible(!text.isEmpty());
}

bool ControlViewWidgets::ma_status_bar() const {
    return w_.status_bar_frame && w_.status_bar_zaltar_label;
}

void ControlViewWidgets::nastav_farbu_textu(const QString& farba) {
    nastav_farbu_nahladu(farba);
    if (w_.manual_entry)
        w_.manual_entry->setStyleSheet(
            QStringLiteral("QLineEdit { background: %1; color: %2; font-size: 25pt; font-weight: bold; }").arg(TMAVE_POZADIE, farba));
    // No font size here: a size in the style sheet would override the fitted one that render()
    // gives the panel.
    if (w_.strofa_label)
        w_.strofa_label->setStyleSheet(QStringLiteral("QTextEdit { background: %1; color: %2; }").arg(TMAVE_POZADIE, farba));
}

void ControlViewWidgets::nastav_pozadie(const QString& farba) {
    if (!w_.okno) return;
    QPalette pal = w_.okno->palette();
    pal.setColor(QPalette::Window, QColor(farba));
    w_.okno->setPalette(pal);
}

bool ControlViewWidgets::ma_nahlad() const {
    return w_.live_preview_label && w_.preview_container;
}

QSize ControlViewWidgets::rozmer_nahladu() const {
    return w_.preview_container ? w_.preview_container->size() : QSize();
}

QSize plocha_textu_nahladu(const QFrame* box) {
    // The label gets what the box's border and its layout's margins leave; fitting to a share
    // of the whole box cut off the last line of long stanzas.
    QRect r = box->contentsRect();
    // With a 1 px border and margins of 5 px, a box of 350 x 160 leaves 348 x 158 and then 338 x
    // 148. A box without a layout loses only its border.
    if (const QLayout* l = box->layout()) r = r.marginsRemoved(l->contentsMargins());
    // At least 1 x 1, so a box not yet laid out never yields an empty or negative area.
    return r.size().expandedTo(QSize(1, 1));
}

QSize ControlViewWidgets::plocha_textu_nahladu() const {
    // The namespace is spelled out because the member of the same name hides the free function.
    return w_.preview_container ? tobrin::plocha_textu_nahladu(w_.preview_container) : QSize();
}

void ControlViewWidgets::zobraz_box_nahladu(bool zobrazit) {
    QFrame* box = w_.preview_container;
    if (!box) return;
    if (!zobrazit) {
        if (box->isVisible()) box->hide();
    } else if (box->isHidden()) {
        box->show();
        box->raise();
    }
}

void ControlViewWidgets::zobraz_text_nahladu(bool zobrazit) {
    if (w_.live_preview_label) w_.live_preview_label->setVisible(zobrazit);
}

void ControlViewWidgets::vycisti_nahlad() {
    if (w_.live_preview_label) w_.live_preview_label->clear();
}

void ControlViewWidgets::vykresli_nahlad(const QString& text, int velkost, int sirka) {
    QLabel* label = w_.live_preview_label;
    if (!label) return;
    QFont f(font_name_or_default(), velkost, QFont::Bold);
    label->setFont(f);
    nastav_styl_nahladu(label, farba_nahladu_.isEmpty() ? QStringLiteral("#ffffff") : farba_nahladu_, f.family(),
                        velkost);
    label->setWordWrap(true);
    // Sets the width at which long lines wrap; velkost is expected to have been fitted to the same
    // width.
    label->setMaximumWidth(sirka);
    label->setAlignment(Qt::AlignCenter);
    label->setText(text);
}

void ControlViewWidgets::nastav_farbu_nahladu(const QString& farba) {
    QLabel* label = w_.live_preview_label;
    if (!label) return;
    // Kept for the next vykresli_nahlad(), which writes the whole style sheet anew. Family and
    // size are read back from the label, so a change of colour keeps the fitted font.
    farba_nahladu_ = farba;
    nastav_styl_nahladu(label, farba, label->font().family(), label->font().pointSize());
}

bool ControlViewWidgets::okno_viditelne() const {
    // Qt counts a minimised window as visible, hence the separate check.
    return w_.okno && w_.okno->isVisible() && !w_.okno->isMinimized();
}

void ControlViewWidgets::umiestnit_plavajuce() {
    QWidget* m = w_.okno;
    if (!m) return;
    if (QLabel* l = w_.nazov_label) {
        const QString plny = l->property("plny_text").isValid() ? l->property("plny_text").toString() : l->text();
        // An earlier pass may have shortened the text; measuring starts from the full one, so the
        // header grows back when the window widens.
        if (l->text() != plny) l->setText(plny);
        l->adjustSize();
        int x = (m->width() - l->width()) / 2;
        // Centred over the window while it clears the song list and the toolbar buttons; in a
        // narrow window the song list gives way (down to 240 px) and the header keeps to the
        // gap, shortened in the middle if need be.
        if (QComboBox* z = w_.song_combobox; z && w_.indikator_ziarovka && z->parentWidget() && z->parentWidget()->layout()) {
            // The gap for the header, in window coordinates, with 10 px kept on both sides. It is
            // a lambda because the list's right edge moves once its width changes.
            const auto okraje = [&] {
                return std::pair{z->mapTo(m, QPoint(z->width(), 0)).x() + 10,
                                 w_.indikator_ziarovka->mapTo(m, QPoint(0, 0)).x() - 10};
            };
            // The song list is laid out again only for a new window width or a header of another
            // width; a stanza step changes neither and costs no layout pass.
            if (m->width() != sirka_okna_ || l->width() != sirka_hlavicky_) {
                sirka_okna_ = m->width();
                sirka_hlavicky_ = l->width();
                // The earlier limit is lifted first, so the list regains its width when there is
                // room again. activate() applies the layout at once; otherwise the edges read next
                // would be the old ones.
                if (z->maximumWidth() != QWIDGETSIZE_MAX) {
                    z->setMaximumWidth(QWIDGETSIZE_MAX);
                    z->parentWidget()->layout()->activate();
                }
                const auto [od, po] = okraje();
                if (x < od || x + l->width() > po) {
                    const int zlava = z->mapTo(m, QPoint(0, 0)).x();
                    // With the list at 20, the indicator at 700 and a header of 300, the limit is
                    // 700 - 20 - 300 - 20 = 360: the list ends at 380 and the gap from 390 to 690
                    // just holds the header. A header of 500 would leave 160, so the list stops at
                    // 240.
                    z->setMaximumWidth(std::max(240, po + 10 - zlava - l->width() - 20));
                    z->parentWidget()->layout()->activate();
                }
            }
            const auto [od, po] = okraje();
            if (x < od || x + l->width() > po) {
                if (l->width() > po - od) {
                    // In that second case the gap runs from 270 to 690, and the text is cut to 412
                    // of its 420 px. A gap that has closed gives 0 rather than a negative width.
                    l->setText(l->fontMetrics().elidedText(plny, Qt::ElideMiddle, std::max(0, po - od - 8)));
                    l->adjustSize();
                }
                x = od + (po - od - l->width()) / 2;
            }
        }
        // Keeps the header's middle 30 px below the window's top edge, whatever its height.
        const int y = 30 - l->height() / 2;
        l->move(x, y);
        l->raise();
        l->setVisible(!l->text().isEmpty());
    }
    if (QFrame* box = w_.preview_container) {
        // The box is taken to be 350 x 160 and its real size is not read, so these numbers must
        // change together with it. In a window of 1280 x 720 it goes to 920, 550, leaving 10 px to
        // the right and below.
        int x = m->width() - 10 - 350;
        // Never over the file view's scroll bar, which the operator drags during a long text.
        if (QTextEdit* obsah = w_.obsah_suboru_text) {
            const QScrollBar* lista = obsah->verticalScrollBar();
            if (lista && obsah->isVisible()) {
                const int lavy_okraj_listy = lista->mapTo(m, QPoint(0, 0)).x();
                // A scroll bar starting at 1100 lies left of the box's right edge at 1270, so the
                // box moves to 1100 - 4 - 350 = 746. A bar further right than the box changes
                // nothing, and the box never starts left of the window.
                if (lavy_okraj_listy > 0 && lavy_okraj_listy < x + 350) x = std::max(0, lavy_okraj_listy - 4 - 350);
            }
        }
        box->move(x, m->height() - 10 - 160);
        box->raise();
    }
}

}  // namespace tobrin
