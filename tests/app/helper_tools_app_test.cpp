// The helper tools inside the real controller: the "Pomoc" menu opens them, Escape in the
// control window closes an open helper or wizard first, and an edit of the readings in the
// helper is what "citania" then projects.
#include "app_fixture.h"
#include "support/test_env.h"
#include "app/stanza_controller.h"
#include "gui/projection/projection_window.h"
#include "songs/song_library.h"
#include "gui/tools/about_window.h"
#include "gui/tools/helper_editor.h"
#include "gui/tools/helper_tools.h"
#include "gui/tools/wizard.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace tobrin {
namespace {

class PomocneOkna : public Aplikacia {
protected:
    // Finds an action anywhere below the control window by its visible text. Mnemonic markers are
    // removed first, so a moved "&" does not break the lookup. Returns null when nothing matches.
    QAction* akcia(const QString& text) {
        for (QAction* a : okno->findChildren<QAction*>())
            if (QString(a->text()).remove(QLatin1Char('&')) == text) return a;
        return nullptr;
    }
    HelperTools& nastroje() { return app->nastroje(); }
};

TEST_F(PomocneOkna, TheHelpMenuOpensEachWindow) {
    ASSERT_TRUE(akcia(QStringLiteral("Pomocník")));
    akcia(QStringLiteral("Pomocník"))->trigger();
    ASSERT_TRUE(nastroje().pomocnik_okno());
    EXPECT_TRUE(nastroje().pomocnik_okno()->isVisible());
    nastroje().pomocnik_okno()->close();

    akcia(QStringLiteral("Rýchly sprievodca"))->trigger();
    ASSERT_TRUE(nastroje().wizard_window());
    nastroje().wizard_window()->zatvorit();

    napis(QStringLiteral("1"));
    // The digit alone loads the song, without Return. This must hold first, or the check for
    // cleared stanzas below would pass with nothing ever loaded.
    ASSERT_EQ(s().nazov_piesne, QStringLiteral("001"));
    akcia(QStringLiteral("O aplikácii"))->trigger();
    ASSERT_TRUE(nastroje().about_window());
    EXPECT_TRUE(s().aktualne_strofy.isEmpty());  // opening it clears the loaded song
    nastroje().about_window()->zatvorit();
    EXPECT_TRUE(dialogy.isEmpty());
}

// Each Escape does one thing: the first closes the helper and records no dialog, the second finds
// no helper open and asks to quit. Both keys go to the song-number field, not to the helper.
TEST_F(PomocneOkna, EscapeInTheControlWindowClosesTheHelperBeforeAskingToQuit) {
    app->otvorit_pomocnika();
    ASSERT_TRUE(nastroje().pomocnik_okno());
    QApplication::setActiveWindow(okno);
    QTest::keyClick(pole(), Qt::Key_Escape);
    EXPECT_EQ(nastroje().pomocnik_okno(), nullptr);
    EXPECT_TRUE(dialogy.isEmpty());
    QTest::keyClick(pole(), Qt::Key_Escape);
    // A recorded dialog is its title and its message joined by "|". Comparing the whole list also
    // proves that the question was asked only once.
    EXPECT_EQ(dialogy, QStringList{QStringLiteral("Tobrin: Ukončiť|Naozaj ukončiť program?")});
}

TEST_F(PomocneOkna, TheWizardsMonitorChoiceIsWrittenToConfigJson) {
    app->zobraz_rychly_sprievodca();
    ASSERT_TRUE(nastroje().wizard_window());
    nastroje().wizard_window()->vyber_monitora(1);
    EXPECT_EQ(pw()->moznosti().preferred_monitor_index, 1);
    // The file is read straight after the choice with no waiting, so the choice has to be on disk
    // by the time the call returns.
    QFile f(c.CONFIG_FILE_PATH);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\"preferred_monitor_index\": 1"));
}

TEST_F(PomocneOkna, AnEditInTheReadingsTabIsWhatCitaniaProjects) {
    // Written before the helper opens, so that its page already holds the text into which the
    // cursor is placed.
    zapis(c.DEFAULT_SONG_FOLDER + QStringLiteral("/citania.txt"), QStringLiteral("Prvé čítanie\n\nŽalm\n"));
    app->otvorit_pomocnika();
    HelperEditor* h = nastroje().pomocnik_okno();
    ASSERT_TRUE(h);
    QPlainTextEdit* p = h->stranka(4);
    // The cursor obtained here is a copy, so moving it has no effect on the editor until it is set
    // back.
    QTextCursor kurzor = p->textCursor();
    kurzor.setPosition(4);  // after "Prvé"
    p->setTextCursor(kurzor);
    p->setFocus();
    QTest::keyClicks(p, QStringLiteral(" opravene"));
    // The edit must reach the file by itself within the time limit. This is checked before the
    // helper is closed, so a save made on closing cannot satisfy it.
    EXPECT_TRUE(pockaj([&] { return test::precitaj(c.DEFAULT_SONG_FOLDER + QStringLiteral("/citania.txt")).contains("opravene"); },
                       1500));
    h->close();

    napis(QStringLiteral("citania"));
    QTest::keyClick(pole(), Qt::Key_Return);
    ASSERT_TRUE(s().is_text_visible);
    QTest::keyClick(pole(), Qt::Key_Plus);
    EXPECT_TRUE(pw()->raw_text_content.contains(QStringLiteral("Prvé opravene čítanie"))) << qPrintable(pw()->raw_text_content);
}

}  // namespace
}  // namespace tobrin

namespace tobrin {
namespace {

// Every other window of the application, opened as the operator opens it.
struct DalsieOkno {
    const char* nazov;
    // A plain function pointer is enough because the lambdas below capture nothing and receive the
    // application as an argument.
    void (*otvor)(Application&);
};
const DalsieOkno DALSIE_OKNA[] = {
    {"Pomocník", [](Application& a) { a.otvorit_pomocnika(); }},
    {"Nastavenia", [](Application& a) { a.zobrazit_nastavenia(); }},
    {"dátum čítaní", [](Application& a) { a.open_citanie(); }},
    {"rok refrénov", [](Application& a) { a.open_zbierku(QStringLiteral("mesacne")); }},
    {"Direktórium", [](Application& a) { a.open_direktorium(); }},
    {"Slávenia", [](Application& a) { a.open_slavnosti(); }},
};

// For each window in the table, the test opens it, restores the song if opening cleared it, and
// sends the control keys to the window and its text fields. Neither visibility nor stanza may
// change. The end repeats two of the keys in the control window, which shows that they do act
// there.
TEST_F(PomocneOkna, KeysTypedInAnotherWindowNeverReachTheProjection) {
    // Backspace typed into the helper once blanked the projection in the middle of a song.
    napis(QStringLiteral("1"));
    QTest::keyClick(pole(), Qt::Key_Return);
    QTest::keyClick(pole(), Qt::Key_Plus);
    ASSERT_TRUE(s().is_text_visible);
    const int strofa = s().aktualny_index_strofa;
    // Taken before any of the other windows opens, so that each new one can be recognised by not
    // being in this list.
    const QList<QWidget*> pred = QApplication::topLevelWidgets();
    for (const DalsieOkno& o : DALSIE_OKNA) {
        SCOPED_TRACE(o.nazov);
        o.otvor(*app);
        // Lets the opening finish, including any clearing of the control window, before visibility
        // is examined.
        QCoreApplication::processEvents();
        // Some windows clear the control window as they open; the song goes back on the screen.
        if (!s().is_text_visible) {
            // The song is reloaded through the controller, without sending keys to the control
            // window.
            const auto odkaz = najdi_piesen(c.DEFAULT_SONG_FOLDER, {}, QStringLiteral("001"), Hladanie::AjPodlaMena);
            ASSERT_TRUE(odkaz);
            app->strofy().nacitat_piesne(*odkaz, true);
            // One step forward matches the Plus pressed at the start, so the position equals the
            // remembered stanza again. A different position would fail every comparison below.
            app->strofy().posun_strofu(+1);
            ASSERT_TRUE(s().is_text_visible);
        }
        QWidget* okno_ine = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !pred.contains(w) && w != okno) okno_ine = w;
        ASSERT_TRUE(okno_ine);
        // Its text fields and the window itself, each with the focus.
        QList<QWidget*> ciele{okno_ine};
        // Hidden fields, such as those on pages not being shown, are skipped because they cannot
        // take the focus. A spin box contributes itself and its inner line edit.
        for (QWidget* w : okno_ine->findChildren<QWidget*>())
            if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                                   qobject_cast<QPlainTextEdit*>(w)))
                ciele << w;
        for (QWidget* ciel : ciele) {
            // Repeated for each target, since a widget only receives the focus while its window is
            // active.
            QApplication::setActiveWindow(okno_ine);
            ciel->setFocus();
            for (const Qt::Key k : {Qt::Key_Backspace, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Right, Qt::Key_Left, Qt::Key_C}) {
                QTest::keyClick(ciel, k);
                // Checked after every single key. Plus followed by Minus would return to the same
                // stanza, so a check at the end of the sequence could miss both steps.
                EXPECT_TRUE(s().is_text_visible) << ciel->metaObject()->className() << " key " << k;
                EXPECT_EQ(s().aktualny_index_strofa, strofa) << ciel->metaObject()->className() << " key " << k;
            }
        }
        // Closed before the next round, because the search above accepts any new visible window
        // and could otherwise pick this one again.
        okno_ine->close();
        QCoreApplication::processEvents();
        ASSERT_TRUE(s().is_text_visible);
    }
    // The same keys in the control window still drive it.
    QApplication::setActiveWindow(okno);
    pole()->setFocus();
    QTest::keyClick(pole(), Qt::Key_Plus);
    // Needs a song with at least one more stanza after the remembered one, or the step could not
    // be seen.
    EXPECT_EQ(s().aktualny_index_strofa, strofa + 1);
    QTest::keyClick(pole(), Qt::Key_Backspace);
    EXPECT_FALSE(s().is_text_visible);
}

}  // namespace
}  // namespace tobrin
