/*
 * Builds a row of flat tab buttons with coloured stripes, switches the pages that belong to them
 * and gives the row its keyboard, next to helpers for read-only text pages and zoom buttons.
 * _build_info_tabs_header returns buttons and stripes as two parallel vectors, and _show_tab later
 * recolours them by the same index. klavesnica_kariet attaches a TabKeys object that asks the
 * caller which tab is chosen and calls back to choose another, so the chosen number stays with the
 * caller. Tab numbers start at 1, vector indexes at 0.
 */
#include "gui/kit/tabs.h"

#include "gui/kit/ui_font.h"

#include <QTextDocument>

#include <QTextCursor>

#include <QTextBlock>


#include <QAbstractScrollArea>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>
#include <QVBoxLayout>
#include <QTextEdit>

#include <algorithm>

namespace tobrin {

namespace {

// The width of `znakov` zeros plus 4 spare pixels: with a zero 9 pixels wide, 10 characters give 9
// * 10 + 4 = 94.
int sirka_znakov(const QFont& f, int znakov) {
    return QFontMetrics(f).horizontalAdvance(QLatin1Char('0')) * znakov + 4;
}

void farba_pruhu(QFrame* pruh, const QString& farba) {
    pruh->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(farba));
}

// Arrow keys on the buttons of a strip and the window-wide Ctrl keys.
class TabKeys : public QObject {
public:
    // As a child of `okno` the object goes with the window, and so do its shortcuts. It keeps bare
    // pointers to the buttons, which must live as long as a key can still arrive.
    TabKeys(QWidget* okno, std::vector<QPushButton*> tlacidla, std::function<int()> aktualna,
                     std::function<void(int)> zvol)
        : QObject(okno), tlacidla_(std::move(tlacidla)), aktualna_(std::move(aktualna)), zvol_(std::move(zvol)) {
        const auto skratka = [this, okno](const QKeySequence& k, int krok) {
            auto* s = new QShortcut(k, okno);
            s->setContext(Qt::WindowShortcut);
            connect(s, &QShortcut::activated, this, [this, krok] { posun(krok, true); });
        };
        skratka(QKeySequence(Qt::CTRL | Qt::Key_Tab), +1);
        skratka(QKeySequence(Qt::CTRL | Qt::Key_PageDown), +1);
        skratka(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1);
        // Qt can report Shift+Tab as Key_Backtab, so the step back is bound under both names.
        skratka(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
        skratka(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
        for (QPushButton* b : tlacidla_) {
            b->setFocusPolicy(Qt::TabFocus);
            b->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress) return false;
        const auto* e = static_cast<QKeyEvent*>(ev);
        // With Ctrl, Shift or Alt held the key is left to the button and the shortcuts. The keypad
        // flag is let through because arrow keys can carry it.
        if (e->modifiers() & ~Qt::KeypadModifier) return false;
        const int pocet = static_cast<int>(tlacidla_.size());
        switch (e->key()) {
        case Qt::Key_Left: posun(-1, false); return true;
        case Qt::Key_Right: posun(+1, false); return true;
        case Qt::Key_Home: zvol(1); return true;
        case Qt::Key_End: zvol(pocet); return true;
        default: return false;
        }
    }

private:
    void posun(int krok, bool dookola) {
        const int pocet = static_cast<int>(tlacidla_.size());
        if (pocet == 0) return;
        int n = aktualna_() + krok;
        // Wraps in numbers from 1: of 3 tabs, 3 + 1 gives (4 - 1 + 3) % 3 + 1 = 1, and 1 - 1 gives
        // (0 - 1 + 3) % 3 + 1 = 3. Without `dookola` the clamp below stops at the ends instead.
        if (dookola) n = (n - 1 + pocet) % pocet + 1;
        zvol(std::clamp(n, 1, pocet));
    }
    void zvol(int n) {
        // The tab already chosen is not chosen again, but its button still gets the focus, for
        // instance on Right at the last tab.
        if (n != aktualna_()) zvol_(n);
        QPushButton* b = tlacidla_.at(static_cast<std::size_t>(n - 1));
        if (b->isVisible()) b->setFocus(Qt::TabFocusReason);
    }

    std::vector<QPushButton*> tlacidla_;
    std::function<int()> aktualna_;
    std::function<void(int)> zvol_;
};

}  // namespace

// The frame is one pixel wide with and without the focus, only its colour and style change, so the
// caption does not jump. `dalsie` goes inside the first rule and must be complete declarations,
// such as those from css_velkost.
QString styl_karty(const QString& bg, const QString& fg, const QString& fg_stlacene, const QString& dalsie) {
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %1; padding: 3px 1px;%4 }"
                          "QPushButton:pressed, QPushButton:hover { background: %1; color: %3; }"
                          "QPushButton:focus { border: 1px dotted %2; }")
        .arg(bg, fg, fg_stlacene, dalsie);
}

// Call it once per window: a second set of the same shortcuts would make them ambiguous, and Qt
// then no longer emits activated for them.
void klavesnica_kariet(QWidget* okno, const std::vector<QPushButton*>& tlacidla, std::function<int()> aktualna,
                       std::function<void(int)> zvol) {
    new TabKeys(okno, tlacidla, std::move(aktualna), std::move(zvol));
}

// Focus can stand for the keyboard because these buttons have the policy Qt::TabFocus, so a click
// does not give it to them. A null button counts as not pressed by keyboard.
bool stlacene_klavesnicou(const QPushButton* tlacidlo) {
    return tlacidlo && tlacidlo->hasFocus();
}

qreal tab_stop_stlpca(const QString& text, const QFont& font) {
    const QFontMetricsF fm(font);
    qreal najsirsi = 0;
    for (const QString& riadok : text.split(QLatin1Char('\n'))) {
        const qsizetype tab = riadok.indexOf(QStringLiteral("\t\t"));
        // Only text before the first double tab counts; a line without one, or starting with it,
        // does not widen the column.
        if (tab > 0) najsirsi = std::max(najsirsi, fm.horizontalAdvance(riadok.left(tab)));
    }
    // 8 pixels keep the widest key clear of the stop: a widest key of 92 gives 100. With no key
    // line the distance is 80.
    return najsirsi > 0 ? najsirsi + 8 : 80;
}

void odsad_riadky_klavesov(QTextDocument* dokument, qreal tab_stop) {
    for (QTextBlock b = dokument->begin(); b.isValid(); b = b.next()) {
        if (!b.text().contains(QStringLiteral("\t\t"))) continue;
        QTextCursor c(b);
        QTextBlockFormat f = b.blockFormat();
        // The margin moves the whole block right and the negative indent pulls its first line back
        // by as much. With a tab stop of 100, the key starts at 0 and wrapped lines start at 200.
        // The format is a copy of the block's own, so its other settings survive.
        f.setLeftMargin(2 * tab_stop);
        f.setTextIndent(-2 * tab_stop);
        c.setBlockFormat(f);
    }
}

KartyHlavicky _build_info_tabs_header(QWidget* parent, const QString& font_name, const QString& bg,
                                      const QString& fg, const std::vector<std::pair<QString, int>>& tab_specs,
                                      int medzera) {
    // The layout installs itself on `parent`, which must not have one yet.
    auto* grid = new QGridLayout(parent);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    KartyHlavicky k;
    int stlpec = 0;
    for (const auto& [text, znakov] : tab_specs) {
        QFont f(font_name);
        f.setPointSize(12);
        auto* b = new QPushButton(text, parent);
        b->setFont(f);
        b->setFlat(true);
        b->setFocusPolicy(Qt::TabFocus);
        b->setCursor(Qt::PointingHandCursor);
        b->setFixedWidth(sirka_znakov(f, znakov));
        b->setStyleSheet(styl_karty(bg, fg, fg, css_velkost(f)));
        auto* pruh = new QFrame(parent);
        pruh->setFixedHeight(3);
        farba_pruhu(pruh, bg);
        grid->addWidget(b, 0, stlpec, Qt::AlignHCenter);
        grid->addWidget(pruh, 1, stlpec);
        // The button is centred in a column wider than itself, while the stripe fills the column:
        // a 94-pixel button with `medzera` 2 gets a column of 98.
        grid->setColumnMinimumWidth(stlpec, b->width() + 2 * medzera);
        pruh->setContentsMargins(0, 0, 0, 0);
        k.tlacidla.push_back(b);
        k.pruhy.push_back(pruh);
        ++stlpec;
    }
    return k;
}

// Hides the pages before showing one, so two are never laid out together. A null page is skipped,
// and `karty` must have a stripe for each button.
void _show_tab(int n, const std::vector<QWidget*>& pages, const KartyHlavicky& karty, const QString& font_name,
               const QString& bg, const QString& active) {
    for (QWidget* p : pages)
        if (p) p->hide();
    QFont normal(font_name);
    normal.setPointSize(12);
    QFont tucny = normal;
    tucny.setBold(true);
    for (std::size_t i = 0; i < karty.tlacidla.size(); ++i) {
        farba_pruhu(karty.pruhy[i], bg);
        karty.tlacidla[i]->setFont(normal);
    }
    // An `n` of 0 wraps to a huge index and fails both checks below, so no page is shown and no
    // tab is marked.
    const auto i = static_cast<std::size_t>(n - 1);
    if (i < pages.size() && pages[i]) pages[i]->show();
    if (i < karty.tlacidla.size()) {
        farba_pruhu(karty.pruhy[i], active);
        karty.tlacidla[i]->setFont(tucny);
    }
}

bool ClickBlocker::eventFilter(QObject* obj, QEvent* ev) {
    switch (ev->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::Wheel: {
        // The filter sits on the viewport, whose parent is the scroll area; on any other object
        // the wheel event passes on untouched.
        auto* area = qobject_cast<QAbstractScrollArea*>(obj->parent());
        if (!area) return false;
        // Turning the wheel away from the user gives a positive delta and lowers the value: 240
        // units are 2 steps, so the bar goes back by two single steps.
        const int kroky = static_cast<QWheelEvent*>(ev)->angleDelta().y() / 120;
        QScrollBar* sb = area->verticalScrollBar();
        sb->setValue(sb->value() - kroky * sb->singleStep());
        return true;
    }
    default:
        return false;
    }
}

void _zablokovat_klik(QAbstractScrollArea* text) {
    text->setFocusPolicy(Qt::TabFocus);
    // The text owns the blocker, so nothing has to remove or delete it.
    text->viewport()->installEventFilter(new ClickBlocker(text));
}

QTextEdit* tmava_stranka_textu(QWidget* rodic) {
    auto* l = new QVBoxLayout(rodic);
    l->setContentsMargins(0, 0, 0, 0);
    auto* text = new QTextEdit(rodic);
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    text->setLineWrapMode(QTextEdit::WidgetWidth);
    text->document()->setDocumentMargin(20);
    // The colours are filled in before the scrollbar rules are appended, since those already carry
    // theirs.
    text->setStyleSheet(QStringLiteral("QTextEdit { background: %1; color: %2; border: 1px solid %1; }"
                                       "QTextEdit:focus { border: 1px dotted %2; }")
                            .arg(NASTROJE_BG, NASTROJE_FG) +
                        TOBRIN_DARK_SCROLLBAR);
    l->addWidget(text);
    return text;
}

QPushButton* zoom_tlacidlo(QWidget* parent, const QString& text, int znakov) {
    auto* b = new QPushButton(text, parent);
    // The width is measured in the same bold font that the caption uses.
    const QFont f = font_rozhrania(12, true);
    b->setFont(f);
    b->setFlat(true);
    b->setFocusPolicy(Qt::TabFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedWidth(sirka_znakov(f, znakov));
    b->setStyleSheet(QStringLiteral("QPushButton { background: #2a2a2a; color: #E0E0E0; border: 1px solid #2a2a2a;"
                                    " padding: 2px; font-size: 12pt; }"
                                    "QPushButton:pressed { background: #3a3a3a; }"
                                    "QPushButton:focus { border: 1px dotted #E0E0E0; }"));
    return b;
}

}  // namespace tobrin
