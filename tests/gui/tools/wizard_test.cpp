// The quick-start wizard: placement, tabs, the song folder, the monitor choice saved to the
// configuration, the projection test and its switch-back, closing.
#include "gui/tools/wizard.h"
#include "tools_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace tobrin {
namespace {

// These tests open the wizard through the shared tools object, press its buttons and compare the
// recorded projection calls, dialogs and settings saves. Values in pamat and the monitor switches
// of the fixture have to be set before otvor(), because the wizard reads them when it is built.
// The projector is switched back by a delay on the manual clock, which a test moves by hand. After
// closing, okno() gives null and the next otvor() builds a new wizard.
class Sprievodca : public Nastroje {
protected:
    Wizard* okno() { return nastroje().wizard_window(); }
    Wizard* otvor() {
        nastroje().zobraz_rychly_sprievodca();
        return okno();
    }
};

TEST_F(Sprievodca, OpensTopRightOnTheFirstTabAndOnlyOnce) {
    ASSERT_TRUE(otvor());
    EXPECT_EQ(okno()->windowTitle(), QStringLiteral("Tobrin – Rýchly sprievodca"));
    EXPECT_EQ(okno()->geometry(), QRect(1190, 30, 700, 520));
    // Equal minimum and maximum sizes fix the window at 700 x 520.
    EXPECT_EQ(okno()->minimumSize(), okno()->maximumSize());  // not resizable
    EXPECT_TRUE(okno()->isModal());
    EXPECT_EQ(okno()->aktualna_karta(), 1);
    EXPECT_TRUE(okno()->stranka(1)->isVisible());
    const QString text = okno()->stranka(1)->findChild<QTextEdit*>()->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("1. Ovládanie\n\nZadajte číslo piesne a potom používajte klávesy:")));
    EXPECT_TRUE(text.contains(QStringLiteral("• ESC \t\tZavrieť okno / ukončiť program")));

    Wizard* prve = okno();
    // Leaving the first tab gives the second opening something to lose: it must return the same
    // window still on tab 3, not start again on tab 1.
    okno()->karty().tlacidlo(3)->click();
    EXPECT_TRUE(okno()->stranka(3)->isVisible());
    EXPECT_FALSE(okno()->stranka(1)->isVisible());
    otvor();
    EXPECT_EQ(okno(), prve);
    EXPECT_EQ(okno()->aktualna_karta(), 3);
}

TEST_F(Sprievodca, TheMonitorChoiceMovesTheProjectionAndIsSaved) {
    pamat.preferred_monitor_index = 1;
    ASSERT_TRUE(otvor());
    QComboBox* combo = okno()->_wizard_monitor_combo();
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->count(), 2);
    // The number shown counts from 1, while indexes in the code and in pamat count from 0; then
    // come width x height and the corner on the desktop.
    EXPECT_EQ(combo->itemText(0), QStringLiteral("1: 1920x1080 (x=0, y=0)"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("2: 1280x720 (x=1920, y=0)"));
    // It starts where the projection is, so a test without a choice does not move it.
    EXPECT_EQ(combo->currentIndex(), 1);

    okno()->vyber_monitora(0);
    EXPECT_EQ(pamat.preferred_monitor_index, 0);
    // A single entry: preselecting monitor 2 while opening must not have moved the projection.
    EXPECT_EQ(projekcia, QStringList{QStringLiteral("monitor 0")});
    ASSERT_FALSE(ulozenia.empty());
    EXPECT_EQ(ulozenia.back().first.preferred_monitor_index, 0);
    EXPECT_FALSE(ulozenia.back().second);
}

TEST_F(Sprievodca, MonitorListFailures) {
    // The query throws: there is no combo box, a label reports the error and the test button can
    // only warn.
    chyba_monitorov = true;
    ASSERT_TRUE(otvor());
    EXPECT_EQ(okno()->_wizard_monitor_combo(), nullptr);
    bool cerveny = false;
    for (auto* l : okno()->findChildren<QLabel*>()) cerveny |= l->text() == QStringLiteral("Chyba načítania monitorov");
    EXPECT_TRUE(cerveny);
    okno()->tlacidlo_test()->click();
    EXPECT_EQ(dialogy, QStringList{QStringLiteral("Monitory nie sú dostupné|Nepodarilo sa načítať zoznam monitorov. "
                                                  "Test projekcie nie je možné spustiť.")});
    // Closed so that the next opening builds a new window and asks for the monitors again.
    okno()->zatvorit();

    chyba_monitorov = false;
    // No list is not an error: the combo box is missing as before, but the error label must not
    // appear.
    monitory.reset();  // the platform has no list
    ASSERT_TRUE(otvor());
    EXPECT_EQ(okno()->_wizard_monitor_combo(), nullptr);
    for (auto* l : okno()->findChildren<QLabel*>()) EXPECT_NE(l->text(), QStringLiteral("Chyba načítania monitorov"));
}

TEST_F(Sprievodca, ProjectionTestShowsItsTextAndRestoresTheProjectorAfterwards) {
    ASSERT_TRUE(otvor());
    okno()->_wizard_monitor_combo()->setCurrentIndex(1);
    okno()->tlacidlo_test()->click();
    // Choosing the monitor and running the test together give exactly one move, and it comes
    // before the text is shown.
    EXPECT_EQ(projekcia, QStringList({QStringLiteral("monitor 1"), QStringLiteral("test 1")}));
    EXPECT_EQ(dialogy, QStringList{QStringLiteral("Test projekcie|Test bol úspešný!")});
    // One millisecond short of the 2500 ms after which the projector is restored. The wizard
    // closes in this gap, so the pending restoration must outlive the window.
    hodiny.posun(2499);
    EXPECT_EQ(projekcia.size(), 2);
    okno()->zatvorit();  // closing the wizard does not keep the test text on the screen
    hodiny.posun(1);
    EXPECT_EQ(projekcia, QStringList({QStringLiteral("monitor 1"), QStringLiteral("test 1"), QStringLiteral("obnovene")}));
}

TEST_F(Sprievodca, ProjectionTestThatNothingShowedIsNoSuccess) {
    // Monitor 2 once stayed grey while the wizard said "Test bol úspešný!".
    test_zobrazeny = false;
    ASSERT_TRUE(otvor());
    okno()->_wizard_monitor_combo()->setCurrentIndex(1);
    okno()->tlacidlo_test()->click();
    // Exactly one dialog, so the success message cannot have appeared beside the failure.
    ASSERT_EQ(dialogy.size(), 1);
    EXPECT_TRUE(dialogy.first().startsWith(QStringLiteral("Test projekcie|Projekčné okno sa na zvolenom monitore nezobrazilo.")));
    // The projector is restored after a failed test too, with the same delay.
    hodiny.posun(2500);
    EXPECT_EQ(projekcia.last(), QStringLiteral("obnovene"));
}

TEST_F(Sprievodca, ProjectionTestWithoutAProjectionWindowOnlyWarns) {
    projekcne_okno = false;
    ASSERT_TRUE(otvor());
    okno()->tlacidlo_test()->click();
    EXPECT_EQ(dialogy, QStringList{QStringLiteral("Projekcia nie je aktívna|Najprv aktivujte projekciu (ENTER), aby "
                                                  "bolo možné ju otestovať.")});
    // Without a projection window nothing may be moved, shown or restored.
    EXPECT_TRUE(projekcia.isEmpty());
}

TEST_F(Sprievodca, AChosenFolderIsInForceAtOnceAndSavedByTheSaveButton) {
    // A copy, because the choice below overwrites the folder in pamat.
    const QString stary = pamat.song_folder;
    ASSERT_TRUE(otvor());
    EXPECT_EQ(okno()->pole_priecinka()->text(), stary);
    // The answer the folder dialog will give; the recorded text after the bar is the folder the
    // dialog starts in.
    vybrany_priecinok = tmp.filePath(QStringLiteral("ine"));
    okno()->tlacidlo_vybrat()->click();
    EXPECT_EQ(dialogy, QStringList{QStringLiteral("Výber priečinka|") + stary});
    EXPECT_EQ(okno()->pole_priecinka()->text(), vybrany_priecinok);
    EXPECT_EQ(pamat.song_folder, vybrany_priecinok);
    EXPECT_TRUE(ulozenia.empty());  // the next save writes it

    okno()->tlacidlo_ulozit()->click();
    ASSERT_EQ(ulozenia.size(), 1u);
    EXPECT_EQ(ulozenia[0].first.song_folder, vybrany_priecinok);
    EXPECT_TRUE(ulozenia[0].second);
    // Saving closes the wizard as well.
    EXPECT_EQ(okno(), nullptr);
}

TEST_F(Sprievodca, EveryRoadOfClosingForgetsTheWizardAtOnce) {
    // Each round opens a new wizard, so a road that left the old one behind would also be caught
    // by the next round.
    for (int cesta = 0; cesta < 3; ++cesta) {
        SCOPED_TRACE(cesta);
        ASSERT_TRUE(otvor());
        // Counted after the opening, so the increase comes from the closing itself.
        const int pred = fokusy;
        if (cesta == 0) QTest::keyClick(okno(), Qt::Key_Escape);
        if (cesta == 1) okno()->tlacidlo_zavriet()->click();
        if (cesta == 2) okno()->close();
        EXPECT_EQ(okno(), nullptr);
        EXPECT_GT(fokusy, pred);
    }
    // None of the three roads saves settings; that is left to the save button.
    EXPECT_TRUE(ulozenia.empty());
}

}  // namespace
}  // namespace tobrin
