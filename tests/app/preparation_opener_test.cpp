// "Príprava omše" inside the application: one window beside the control window, rows loaded
// through the normal load path, the keyboard back in the song number, the screen untouched.
#include "app_fixture.h"

#include "app/stanza_controller.h"
#include "gui/download/year_dialog.h"
#include "gui/preparation/preparation_window.h"
#include "support/test_env.h"

#include <QDateEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace tobrin {
namespace {

class PripravaVAplikacii : public Aplikacia {
protected:
    PreparationWindow* otvor() {
        app->open_pripravu_omse();
        return qobject_cast<PreparationWindow*>(app->okna().priprava_window.data());
    }
    void enter_na(PreparationWindow* o, const QString& popis) {
        QTreeWidget* t = o->riadky();
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            if (t->topLevelItem(i)->text(0) == popis) t->setCurrentItem(t->topLevelItem(i));
        QTest::keyClick(t, Qt::Key_Return);
    }
};

TEST_F(PripravaVAplikacii, OneWindowNotModalBesideTheControlWindow) {
    // A wide control window leaves no room beside it on the operator's screen.
    okno->setGeometry(QRect(100, 100, 1700, 800));
    PreparationWindow* o = otvor();
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(o->windowModality(), Qt::NonModal);
    // On the operator's screen, never on the projector.
    EXPECT_TRUE(okno->screen()->availableGeometry().contains(o->geometry())) << o->geometry().x();
    EXPECT_EQ(otvor(), o);  // the menu again brings the same window forward
}

// A control window as wide as the operator's screen: the plan lies over it, below the
// current-text area, which stays in view.
TEST_F(PripravaVAplikacii, WithoutRoomBesideItThePlanLeavesTheCurrentTextInView) {
    const QRect m1 = okno->screen()->availableGeometry();
    okno->setGeometry(m1);
    ASSERT_TRUE(pockaj([&] { return okno->geometry() == m1; }));
    QWidget* panel = v().strofa_label->parentWidget();
    const QRect text(panel->mapToGlobal(QPoint(0, 0)), panel->size());
    ASSERT_FALSE(text.isEmpty());
    PreparationWindow* o = otvor();
    ASSERT_TRUE(o);
    EXPECT_TRUE(m1.contains(o->frameGeometry())) << o->frameGeometry().x() << "," << o->frameGeometry().y();
    EXPECT_FALSE(o->frameGeometry().intersects(text)) << o->frameGeometry().y() << " vs " << text.bottom();
}

// The fourth Sunday of Advent offers song 21 "5-6" at the offertory: it loads at stanza 5,
// and like a typed number it switches the projected text off.
TEST_F(PripravaVAplikacii, SongRangeLoadsAtItsFirstStanzaAndSwitchesTheProjectionOff) {
    zapis(c.DEFAULT_SONG_FOLDER + QStringLiteral("/021.txt"),
          QStringLiteral("Nadpis\n\nJeden _\n\nDva _\n\nTri _\n\nŠtyri _\n\nPäť,\nprvá časť\n\nPäť, druhá _\n\nŠesť _\n"));
    QTest::keyClicks(pole(), QStringLiteral("1"));
    QTest::keyClick(pole(), Qt::Key_Return);
    ASSERT_TRUE(s().is_text_visible);
    PreparationWindow* o = otvor();
    ASSERT_TRUE(o);
    o->nastav_datum(QDate(2025, 12, 21));
    enter_na(o, QStringLiteral("Obetovanie"));
    EXPECT_EQ(s().aktualne_strofy.value(s().aktualny_index_strofa), QStringLiteral("Päť,\nprvá časť"));
    EXPECT_FALSE(s().is_text_visible);
    EXPECT_EQ(pole()->text(), QStringLiteral("21"));
    // The next Enter projects that stanza.
    ASSERT_TRUE(pockaj([&] { return pole()->hasFocus(); }));
    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_TRUE(s().is_text_visible);
    EXPECT_EQ(s().aktualne_strofy.value(s().aktualny_index_strofa), QStringLiteral("Päť,\nprvá časť"));
}

TEST_F(PripravaVAplikacii, PsalmLoadsAtTheDaysEntryAndEnterProjectsIt) {
    zapis(c.DEFAULT_SONG_FOLDER + QStringLiteral("/9L.txt"),
          QString::fromUtf8(test::precitaj(test::fixture(QStringLiteral("refreny/2026/9L.txt")))));
    PreparationWindow* o = otvor();
    ASSERT_TRUE(o);
    o->nastav_datum(QDate(2026, 9, 20));
    enter_na(o, QStringLiteral("Žalm"));

    EXPECT_EQ(s().nazov_piesne, QStringLiteral("9L"));
    ASSERT_GT(s().aktualny_index_strofa, 0);
    EXPECT_TRUE(s().aktualne_strofy.at(s().aktualny_index_strofa).startsWith(QStringLiteral("20. ")));
    EXPECT_FALSE(s().is_text_visible);  // loading projects nothing
    EXPECT_EQ(pole()->text(), QStringLiteral("9L"));
    ASSERT_TRUE(pockaj([&] { return pole()->hasFocus(); }));

    // The next Enter in the song number projects the day's refrain.
    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_TRUE(s().is_text_visible);
    EXPECT_TRUE(s().aktualne_strofy.at(s().aktualny_index_strofa).startsWith(QStringLiteral("20. ")));
}

TEST_F(PripravaVAplikacii, ThePlanNeverChangesTheScreenByItself) {
    QTest::keyClicks(pole(), QStringLiteral("1"));
    QTest::keyClick(pole(), Qt::Key_Return);
    ASSERT_TRUE(s().is_text_visible);
    const QString piesen = s().nazov_piesne;
    PreparationWindow* o = otvor();
    ASSERT_TRUE(o);
    o->nastav_datum(QDate(2025, 11, 30));
    o->obnov();
    EXPECT_TRUE(s().is_text_visible);
    EXPECT_EQ(s().nazov_piesne, piesen);
}

TEST_F(PripravaVAplikacii, MissingPsalmOpensItsCollectionForTheYearOfTheDay) {
    PreparationWindow* o = otvor();
    ASSERT_TRUE(o);
    o->nastav_datum(QDate(2025, 1, 12));  // Baptism of the Lord: the Christmas collection of 2024
    ASSERT_TRUE(o->tlacidlo_zbierky()->isVisible());
    QTest::mouseClick(o->tlacidlo_zbierky(), Qt::LeftButton);
    YearDialog* d = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<YearDialog*>(w); r && r->isVisible()) d = r;
    ASSERT_TRUE(d);
    EXPECT_EQ(d->rok()->value(), 2024);
    EXPECT_TRUE(dialogy.isEmpty());  // nothing asked, nothing started
    delete d;
}

}  // namespace
}  // namespace tobrin
