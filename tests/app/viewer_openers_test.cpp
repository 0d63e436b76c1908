// The directory and feast viewers opened from the controller: one of each kind, the loaded
// song cleared, a double click loading through the normal path, size and version remembered.
#include "gui/control/control_window_builder.h"
#include "gui/control/settings_window_controller.h"
#include "app/projection_control.h"
#include "app_fixture.h"
#include "calendar/directory.h"
#include "gui/viewers/direktorium_app.h"
#include "gui/viewers/slavnosti_app.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <functional>

namespace tobrin {
namespace {

// Opens the directory and feast viewers from a running application and follows what a picked row
// does to the song number field, the loaded song and the projection. Closing a viewer is then
// followed into the settings, the configuration file and the keyboard focus. The fixture prepares
// a song file, finds table rows by their text and can rebuild the application over the same
// folders. The active directory version lives outside the application object, so the fixture has
// to put it back itself. A derived fixture replaces real waiting with a clock that the test moves.
class Prehliadace : public Aplikacia {
protected:
    void pred_spustenim() override {
        // The number in the file name matters: the directory test picks a row whose song is 4 and
        // expects this file to be loaded.
        zapis(tmp.filePath(QStringLiteral("piesne/004 - Ó, príď.txt")), QStringLiteral("Ó, príď\n\nDruhá\n"));
    }
    void TearDown() override {
        Aplikacia::TearDown();
        // One test leaves version B active. Without this reset the next test in the same process
        // would start with B numbers.
        prepni_verziu_direktoria(QStringLiteral("A"));
    }
    // The program closed and started again over the same folders.
    void restart() {
        delete okno.data();
        // Resetting to A here makes the restart test meaningful: if B is active afterwards, it was
        // read back from the saved settings and is not a leftover of the previous run.
        prepni_verziu_direktoria(QStringLiteral("A"));
        Dialogy d;
        auto zaznam = [this](QWidget*, const QString& t, const QString& x) { dialogy << t + QLatin1Char('|') + x; };
        d.info = d.warning = d.error = zaznam;
        // Questions are recorded like the other dialogs and answered with no, so nothing blocks
        // the test waiting for a user.
        d.otazka = [this](QWidget*, const QString& t, const QString& x) {
            dialogy << t + QLatin1Char('|') + x;
            return false;
        };
        okno = new ControlWindow();
        app = new Application(okno, c, d);
        okno->show();
    }
    QString config() {
        QFile f(c.CONFIG_FILE_PATH);
        // A file that cannot be opened gives an empty string, so a contains check on it fails as
        // an ordinary expectation.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Compares the whole text of column 0, leading spaces included, and returns the cell of the
    // first match in the requested column. With no match the index is invalid, which the callers
    // assert before using it.
    static QModelIndex riadok(QTableView* t, const QString& text, int stlpec) {
        const auto* m = t->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == text) return m->index(r, stlpec);
        return {};
    }
};

TEST_F(Prehliadace, DirektoriumJednoOknoVycistiPiesenADvojklikNacita) {
    napis(QStringLiteral("1"));
    // Song 1 is put on the screen first, so that opening the viewer has something to clear.
    QTest::keyClick(pole(), Qt::Key_Return);
    ASSERT_TRUE(s().is_text_visible);

    app->open_direktorium();
    auto* okno = qobject_cast<DirektoriumApp*>(app->okna().direktorium_window.data());
    ASSERT_TRUE(okno);
    EXPECT_TRUE(s()._direktorium_open);
    EXPECT_EQ(okno->parentWidget(), app->okna().master.data());
    // Opening clears the loaded song and takes it off the screen.
    EXPECT_FALSE(s().is_text_visible);
    EXPECT_TRUE(s().aktualne_strofy.empty());
    EXPECT_TRUE(pole()->text().isEmpty());
    app->open_direktorium();
    // The same pointer shows that the second call reused the open window and did not replace it.
    EXPECT_EQ(app->okna().direktorium_window.data(), okno);

    const QModelIndex advent = riadok(okno->tabulka(), QStringLiteral("  1. adventná nedeľa"), 0);
    ASSERT_TRUE(advent.isValid());
    // The viewer is made active first, so the check below that the control window is active again
    // sees a real change.
    QApplication::setActiveWindow(okno);
    okno->tabulka()->setFocus();
    // The handler is called directly with the cell. In version A this row begins with the song
    // entry "4, 1-2", so the field receives 4 and the file numbered 004 is loaded.
    okno->vyber_piesen_z_kliknutej_bunky(advent);
    EXPECT_EQ(pole()->text(), QStringLiteral("4"));
    EXPECT_EQ(s().nazov_piesne, QStringLiteral("004 - Ó, príď"));
    EXPECT_EQ(s().aktualne_strofy.size(), 3u);
    // The keyboard is back in the control window: the next Enter projects the pick.
    EXPECT_TRUE(pockaj([&] { return QApplication::activeWindow() == app->okna().master.data(); }));
    EXPECT_EQ(QApplication::focusWidget(), pole());
    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_TRUE(s().is_text_visible);
    app->projekcia().vypni_projekciu();

    okno->resize(1100, 700);
    // Focus is moved away from the number field, otherwise the last focus check would pass without
    // the close doing anything.
    v().song_combobox->setFocus();
    okno->close();
    // The window disappears through the event loop some time after close returns, so the test
    // waits for the guarded pointer to become null.
    EXPECT_TRUE(pockaj([&] { return app->okna().direktorium_window.isNull(); }));
    EXPECT_FALSE(s()._direktorium_open);
    EXPECT_EQ(s().nastavenia.direktorium_window_width, 1100);
    EXPECT_EQ(s().nastavenia.direktorium_window_height, 700);
    // Checks the file on disk as well as the settings in memory, because a later start can read
    // only the file.
    EXPECT_TRUE(config().contains(QStringLiteral("\"direktorium_window_width\": 1100")));
    EXPECT_TRUE(pockaj([&] { return app->okna().master->focusWidget() == pole(); }));

    // The next window opens at the remembered size.
    app->open_direktorium();
    ASSERT_TRUE(app->okna().direktorium_window);
    EXPECT_EQ(app->okna().direktorium_window->size(), QSize(1100, 700));
    app->okna().direktorium_window->close();
    EXPECT_TRUE(pockaj([&] { return !s()._direktorium_open; }));
}

TEST_F(Prehliadace, VerziaDirektoriaPrezijeRestart) {
    app->open_direktorium();
    auto* okno = qobject_cast<DirektoriumApp*>(app->okna().direktorium_window.data());
    ASSERT_TRUE(okno);
    QTest::mouseClick(okno->tlacidlo_verzie(), Qt::LeftButton);
    EXPECT_EQ(s().nastavenia.direktorium_verzia, QStringLiteral("B"));
    // The version is already in the file while the viewer is still open, so it does not depend on
    // the window being closed.
    EXPECT_TRUE(config().contains(QStringLiteral("\"direktorium_verzia\": \"B\"")));
    okno->close();

    // A new start reads the version back and the viewer shows it.
    restart();
    EXPECT_EQ(s().nastavenia.direktorium_verzia, QStringLiteral("B"));
    EXPECT_EQ(zisti_aktivnu_verziu_direktoria(), QStringLiteral("B"));
    app->open_direktorium();
    auto* nove = qobject_cast<DirektoriumApp*>(app->okna().direktorium_window.data());
    ASSERT_TRUE(nove);
    EXPECT_EQ(nove->tlacidlo_verzie()->text(), QStringLiteral("Verzia: B"));
    nove->close();
    EXPECT_TRUE(pockaj([&] { return !s()._direktorium_open; }));
}

TEST_F(Prehliadace, SlaveniaDvojklikNacitaKodAVelkostSaZapamata) {
    app->open_slavnosti();
    auto* okno = qobject_cast<SlavnostiApp*>(app->okna().slavnosti_window.data());
    ASSERT_TRUE(okno);
    EXPECT_TRUE(s()._slavnosti_open);
    QCoreApplication::processEvents();
    // The directory viewer is a different kind and may open beside it.
    const QModelIndex advent =
        riadok(okno->tabulka(), QStringLiteral("  Prvá adventná nedeľa (začína nový liturgický rok)"), 0);
    ASSERT_TRUE(advent.isValid());
    // The click goes to the row below the matched one, and the code 1AD must arrive in the number
    // field from there.
    okno->vyber_slavenie_z_kliknuteho_riadku(advent.sibling(advent.row() + 1, 0));
    EXPECT_EQ(pole()->text(), QStringLiteral("1AD"));
    EXPECT_EQ(s().nazov_piesne, QStringLiteral("1AD"));
    okno->resize(990, 720);
    // Escape is sent to the table, which holds the rows, and must still close the whole viewer.
    QTest::keyClick(okno->tabulka(), Qt::Key_Escape);
    EXPECT_TRUE(pockaj([&] { return !s()._slavnosti_open; }));
    EXPECT_EQ(s().nastavenia.slavnosti_window_width, 990);
    EXPECT_EQ(s().nastavenia.slavnosti_window_height, 720);
    EXPECT_TRUE(config().contains(QStringLiteral("\"slavnosti_window_height\": 720")));
}


// The delays on the test's clock: a closed window hands the keyboard back to the song
// number when the clock reaches FOKUS_PO_ZATVORENI_MS, not a millisecond sooner.
class NavratFokusu : public Prehliadace {
protected:
    void pred_spustenim() override {
        // Has to be chosen before the base step and the start that follows, so that the delays run
        // on the clock which the test advances with posun.
        na_falosnych_hodinach = true;
        Prehliadace::pred_spustenim();
    }
};

TEST_F(NavratFokusu, AClosedWindowHandsTheKeyboardBackOnTheClock) {
    hodiny.posun(STARTUP_SAVE_DELAY_MS);  // the start-up steps, the focus among them, are over
    auto zavri = [](QWidget* w) { w->close(); };
    // Each case pairs a way to open a window with the way to close it. The three viewers are
    // closed directly, while the settings window goes through its controller.
    const struct {
        const char* nazov;
        std::function<QWidget*()> otvor;
        std::function<void(QWidget*)> zatvor;
    } pripady[] = {
        {"Direktórium", [&] { app->open_direktorium(); return app->okna().direktorium_window.data(); }, zavri},
        {"Slávenia", [&] { app->open_slavnosti(); return app->okna().slavnosti_window.data(); }, zavri},
        {"Príprava omše", [&] { app->open_pripravu_omse(); return app->okna().priprava_window.data(); }, zavri},
        {"Nastavenia",
         [&]() -> QWidget* {
             app->zobrazit_nastavenia();
             return app->nastavenia_okno().settings_window();
         },
         [&](QWidget*) { app->nastavenia_okno().zatvorit_nastavenia(); }},
    };
    for (const auto& p : pripady) {
        // The guarded pointer is taken before closing, so it turns null when the window is
        // destroyed and the wait below can see that.
        QPointer<QWidget> w = p.otvor();
        ASSERT_TRUE(w) << p.nazov;
        p.zatvor(w);
        // The settings case is left out of the wait: nothing here requires that window to be
        // destroyed after closing.
        if (std::string(p.nazov) != "Nastavenia") {
            ASSERT_TRUE(pockaj([&] { return w.isNull(); })) << p.nazov;
        }
        // The operator is elsewhere in the control window meanwhile.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(okno);
        // The focus is placed on the combo box and asserted after the close, so a later move to
        // the number field can come only from the delayed step.
        v().song_combobox->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), v().song_combobox) << p.nazov;
        // The clock has stood still since the close, so this stops one millisecond before the
        // delay ends and the focus must not have moved. The further step of 1 below reaches the
        // limit exactly.
        hodiny.posun(FOKUS_PO_ZATVORENI_MS - 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), v().song_combobox) << p.nazov;
        hodiny.posun(1);
        QCoreApplication::processEvents();  // no real milliseconds: only what is already due
        EXPECT_EQ(QApplication::focusWidget(), pole()) << p.nazov;
    }
}

}  // namespace
}  // namespace tobrin
