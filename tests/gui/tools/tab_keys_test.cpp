// The tab strips of the helper editor, the wizard and the about window from the keyboard
// alone: Ctrl+Tab and Ctrl+PageDown/Up anywhere, the arrows on a tab, the zoom buttons
// reached with Tab; the keyboard stays in the window meanwhile.
#include "gui/tools/about_window.h"
#include "gui/tools/helper_editor.h"
#include "gui/tools/wizard.h"
#include "tools_fixture.h"

#include <QComboBox>
#include <QScrollBar>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <set>

namespace tobrin {
namespace {

// The same keyboard tests run over the helper editor, the wizard and the about window, and a
// second group covers paths that belong to one window. The parameter of the test decides which
// window otvor() opens, and the result is packed into this struct so that the tests need not know
// the window's class. Its pointers and callbacks refer to a window owned elsewhere and hold while
// that window is open. Keys are sent to the widget with the focus, so the window must be active
// first; the tests then compare the current tab, the focus and the count of times the focus went
// back to the control window.
struct OtvoreneOkno {
    QWidget* okno = nullptr;
    const KartyHlavicky* karty = nullptr;
    std::function<int()> aktualna;
    std::vector<QPushButton*> zoom;  // "+", "−", "Obnoviť"; the wizard has none
    // Empty for the wizard, and calling an empty std::function throws, so a test checks zoom
    // before using it.
    std::function<int()> velkost;
};

enum class Druh { Pomocnik, Sprievodca, OAplikacii };

// Nastroje already derives from ::testing::Test, so the parameter comes in through the interface
// class, which adds GetParam() without a second test base.
class KlavesyKariet : public Nastroje, public ::testing::WithParamInterface<Druh> {
protected:
    // Opens the window named by the parameter on tab 1, makes it active and returns the handles to
    // it.
    OtvoreneOkno otvor() {
        OtvoreneOkno o;
        switch (GetParam()) {
        case Druh::Pomocnik: {
            // The editor and the about window open on the remembered tab, so it is fixed here; the
            // wizard needs no such value, as it starts on its first tab.
            pamat.pomocnik_last_tab = 1;
            nastroje().otvorit_pomocnika();
            HelperEditor* p = nastroje().pomocnik_okno();
            o = {p, &p->karty(), [p] { return p->aktualna_karta(); },
                 {p->tlacidlo_plus(), p->tlacidlo_minus(), p->tlacidlo_reset()}, [p] { return p->velkost_pisma(); }};
            break;
        }
        case Druh::Sprievodca: {
            nastroje().zobraz_rychly_sprievodca();
            Wizard* s = nastroje().wizard_window();
            // No zoom buttons and no text size: both members stay empty.
            o = {s, &s->karty(), [s] { return s->aktualna_karta(); }, {}, {}};
            break;
        }
        case Druh::OAplikacii: {
            pamat.about_last_tab = 1;
            nastroje().zobrazit_o_aplikacii();
            AboutWindow* a = nastroje().about_window();
            o = {a, &a->karty(), [a] { return a->aktualna_karta(); },
                 {a->tlacidlo_plus(), a->tlacidlo_minus(), a->tlacidlo_reset()}, [a] { return a->velkost_pisma(); }};
            break;
        }
        }
        o.okno->show();
        QApplication::setActiveWindow(o.okno);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
        // has to return one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(o.okno));
        return o;
    }
    // The key as the operator presses it: to whatever has the focus in the window.
    static void klaves(QWidget* okno, Qt::Key k, Qt::KeyboardModifiers m = {}) {
        // With no focus, or with the focus in another window, the key goes to the window itself,
        // so a lost focus does not crash the helper.
        QWidget* w = QApplication::focusWidget();
        QTest::keyClick(w && w->window() == okno ? w : okno, k, m);
    }
};

TEST_P(KlavesyKariet, CtrlKeysWalkTheTabsRoundFromAnywhereInTheWindow) {
    const OtvoreneOkno o = otvor();
    // Taken from the strip, since the windows differ in their number of tabs: six in the editor,
    // three in the wizard.
    const int pocet = static_cast<int>(o.karty->tlacidla.size());
    ASSERT_EQ(o.aktualna(), 1);
    // Counted after the opening, so that focus changes made while opening do not matter.
    const int fokusy_pred = fokusy;
    const struct {
        Qt::Key klaves;
        Qt::KeyboardModifiers s;
        int karta;
    } kroky[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 2},
        {Qt::Key_PageDown, Qt::ControlModifier, 3},
        {Qt::Key_PageUp, Qt::ControlModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, pocet},  // round to the last
        {Qt::Key_Tab, Qt::ControlModifier, 1},         // and on to the first
    };
    // The steps build on each other: 1, 2, 3, 2, 1, then back past the first to the last and
    // forward past the last to 1. A new step must start from the tab its predecessor left.
    for (const auto& k : kroky) {
        klaves(o.okno, k.klaves, k.s);
        EXPECT_EQ(o.aktualna(), k.karta) << k.klaves;
        EXPECT_TRUE(o.karty->tlacidlo(k.karta)->font().bold()) << k.klaves;
        // Fatal, because the next line dereferences the focus widget.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->window(), o.okno) << k.klaves;
    }
    // The keyboard never went to the song-number field of the control window.
    EXPECT_EQ(fokusy, fokusy_pred);
}

TEST_P(KlavesyKariet, ArrowsMoveAlongTheFocusedStrip) {
    const OtvoreneOkno o = otvor();
    const int pocet = static_cast<int>(o.karty->tlacidla.size());
    // The arrows belong to the strip, so one of its tabs must hold the focus; the Ctrl keys above
    // need no such start.
    o.karty->tlacidlo(1)->setFocus(Qt::TabFocusReason);
    const struct {
        Qt::Key klaves;
        int karta;
    } kroky[] = {{Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Left, 2}, {Qt::Key_End, pocet},
                 {Qt::Key_Right, pocet}, {Qt::Key_Home, 1}, {Qt::Key_Left, 1}};
    // Unlike the Ctrl keys, the arrows stop at the ends: Right on the last tab stays there and so
    // does Left on the first. With three tabs the walk is 2, 3, 2, 3, 3, 1, 1.
    for (const auto& k : kroky) {
        klaves(o.okno, k.klaves);
        EXPECT_EQ(o.aktualna(), k.karta) << k.klaves;
        // The focus has to move along with the chosen tab, because the next key is sent to
        // whatever holds it.
        EXPECT_TRUE(o.karty->tlacidlo(k.karta)->hasFocus()) << k.klaves;
    }
}

TEST_P(KlavesyKariet, TabReachesEveryTabAndZoomButtonAndSpaceKeepsTheKeyboardHere) {
    const OtvoreneOkno o = otvor();
    std::set<QWidget*> navstivene;
    o.karty->tlacidlo(1)->setFocus(Qt::TabFocusReason);
    // Twenty presses must be enough to pass the strip and the zoom buttons; widgets met twice do
    // no harm in a set. A window with many more Tab stops would need a larger number.
    for (int i = 0; i < 20; ++i) {
        navstivene.insert(QApplication::focusWidget());
        klaves(o.okno, Qt::Key_Tab);
    }
    for (QPushButton* b : o.karty->tlacidla) EXPECT_TRUE(navstivene.count(b)) << b->text().toStdString();
    for (QPushButton* b : o.zoom) EXPECT_TRUE(navstivene.count(b)) << b->text().toStdString();
    // The wizard is done here, before velkost is called.
    if (o.zoom.empty()) return;
    // Pins the order in the vector, since the lines below pick plus and minus by index.
    EXPECT_EQ(o.zoom[2]->text(), QStringLiteral("Obnoviť"));
    const int fokusy_pred = fokusy;
    const int pred = o.velkost();
    // Pressed while it holds the focus, the button must keep it, so that the operator can press
    // Space again.
    o.zoom[0]->setFocus(Qt::TabFocusReason);
    klaves(o.okno, Qt::Key_Space);
    EXPECT_EQ(o.velkost(), pred + 1);
    EXPECT_TRUE(o.zoom[0]->hasFocus());
    EXPECT_EQ(fokusy, fokusy_pred);
    // A click still hands the keyboard back to the song-number field.
    o.zoom[1]->clearFocus();
    // click() does not give the button the focus, so this press arrives as one from the mouse
    // would. The size goes from pred + 1 back to pred.
    o.zoom[1]->click();
    EXPECT_EQ(o.velkost(), pred);
    EXPECT_GT(fokusy, fokusy_pred);
}

// Three parameterised tests over three windows make nine runs; a new window needs a value here and
// a case in otvor().
INSTANTIATE_TEST_SUITE_P(Okna, KlavesyKariet, ::testing::Values(Druh::Pomocnik, Druh::Sprievodca, Druh::OAplikacii));

class BezMysi : public Nastroje {};

TEST_F(BezMysi, TheProjectorTestRunsWithoutTheMouse) {
    nastroje().zobraz_rychly_sprievodca();
    Wizard* s = nastroje().wizard_window();
    s->show();
    QApplication::setActiveWindow(s);
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    s->karty().tlacidlo(1)->setFocus(Qt::TabFocusReason);
    // Tab goes from the strip into the shown page: the key list first.
    s->karty().tlacidlo(3)->setFocus(Qt::TabFocusReason);
    // Focusing tab 3 did not select it, so page 1 is still shown, and Tab from the end of the
    // strip must enter that page.
    QTest::keyClick(s->karty().tlacidlo(3), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s->stranka(1)->findChild<QTextEdit*>());
    s->karty().tlacidlo(1)->setFocus(Qt::TabFocusReason);
    // End selects the last tab and moves the focus onto it, which is why the next key goes to the
    // focus widget.
    QTest::keyClick(s->karty().tlacidlo(1), Qt::Key_End);
    ASSERT_EQ(s->aktualna_karta(), 3);
    // Tab goes from the tab into its page: the monitor list, then the test.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s->_wizard_monitor_combo());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), s->tlacidlo_test());
    QTest::keyClick(s->tlacidlo_test(), Qt::Key_Space);
    // Looks for the entry anywhere in the list, since a move to the monitor may be recorded before
    // it.
    EXPECT_TRUE(projekcia.contains(QStringLiteral("test 0")));
    EXPECT_TRUE(dialogy.contains(QStringLiteral("Test projekcie|Test bol úspešný!")));
}

TEST_F(BezMysi, EscapeOnTheOpenMonitorListClosesOnlyTheList) {
    nastroje().zobraz_rychly_sprievodca();
    // A QPointer turns null when the wizard is deleted, so the check after Escape does not touch a
    // dead window.
    QPointer<Wizard> s = nastroje().wizard_window();
    s->show();
    QApplication::setActiveWindow(s);
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    // The monitor list is on page 3 and must be visible before its popup can open.
    s->ukaz_kartu(3);
    QComboBox* combo = s->_wizard_monitor_combo();
    ASSERT_TRUE(combo);
    combo->setFocus();
    combo->showPopup();
    ASSERT_TRUE(pockaj([] { return QApplication::activePopupWidget() != nullptr; }));
    // As the window system hands it over: to the open list's own window.
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(pockaj([] { return QApplication::activePopupWidget() == nullptr; }));
    // Gives a close that was merely queued the chance to happen, so that the checks below would
    // catch it.
    QCoreApplication::processEvents();
    ASSERT_TRUE(s);
    EXPECT_EQ(nastroje().wizard_window(), s.data());
    EXPECT_TRUE(s->isVisible());
    // With the list closed, the same key on the same combo box must now reach the wizard and close
    // it.
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_EQ(nastroje().wizard_window(), nullptr);
}

TEST_F(BezMysi, AManualPageIsScrolledByKeys) {
    nastroje().zobrazit_o_aplikacii();
    AboutWindow* a = nastroje().about_window();
    // Made small so that the text does not fit; the check of the scroll bar's maximum proves there
    // is something to scroll.
    a->resize(600, 400);
    a->show();
    QApplication::setActiveWindow(a);
    ASSERT_TRUE(QTest::qWaitForWindowActive(a));
    QTextEdit* text = a->text_stranky(a->aktualna_karta());
    QScrollBar* sb = text->verticalScrollBar();
    ASSERT_GT(sb->maximum(), 0);
    a->tlacidlo_reset()->setFocus(Qt::TabFocusReason);
    // The reset button is the last stop before the text, so one Tab must lead into the page.
    QTest::keyClick(a->tlacidlo_reset(), Qt::Key_Tab);
    ASSERT_TRUE(text->hasFocus());
    QTest::keyClick(text, Qt::Key_PageDown);
    EXPECT_GT(sb->value(), 0);
}

TEST_F(BezMysi, TheHelperEditorNamesItsTabsAndKeysInSlovak) {
    nastroje().otvorit_pomocnika();
    HelperEditor* p = nastroje().pomocnik_okno();
    // The pencil marks pages 4 and 5, the two the operator can edit.
    EXPECT_EQ(p->karty().tlacidlo(4)->text(), QStringLiteral("Čítania 🖉"));
    EXPECT_EQ(p->karty().tlacidlo(5)->text(), QStringLiteral("Vešpery 🖉"));
    // The note no longer sends the operator to the mouse.
    EXPECT_FALSE(POMOCNIK_POZNAMKA.contains(QStringLiteral("myš")));
    EXPECT_TRUE(POMOCNIK_POZNAMKA.contains(QStringLiteral("Ctrl+Tab")));
}

}  // namespace
}  // namespace tobrin
