// The "Nastavenia" window through the real controller: each control writes its setting and
// config.json at once, reaches the projection, and the window's own operations.
#include "app_fixture.h"

#include "gui/control/control_widgets.h"
#include "app/stanza_controller.h"
#include "app/projection_control.h"
#include "gui/control/settings_window_controller.h"
#include "gui/projection/projection_window.h"
#include "gui/settings/settings_window.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QWheelEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QSlider>
#include <QSpinBox>

namespace tobrin {
namespace {

// Drives the settings window by finding controls through their setting key, operating them, and
// comparing the JSON file on disk, the options the projection holds and the widgets themselves.
// The fixture opens the window before each test and replaces the colour and folder pickers with
// functions that return what the test stored beforehand. Yes/no questions are answered from
// odpoved_ano, and the boxes shown are read back from dialogy as "title|text". Closing the window
// makes okno_n() null, so a pointer to the window or its controls must not be kept across a close.
class Nastavenia_ : public Aplikacia {
protected:
    // An empty string plays the part of a cancelled picker.
    QString vybrana_farba, vybrany_priecinok;
    void SetUp() override {
        Aplikacia::SetUp();
        // dialogy() is const, so the cast is what lets the test replace functions in the
        // controller's own object.
        Dialogy& d = const_cast<Dialogy&>(app->dialogy());
        // The members are read when the picker is called, so a test can change the answer between
        // two clicks.
        d.vyber_farbu = [this](QWidget*, const QString&, const QString&) { return vybrana_farba; };
        d.vyber_priecinok = [this](QWidget*, const QString&, const QString&) { return vybrany_priecinok; };
        app->zobrazit_nastavenia();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies can use
        // okno_n() without checking it first.
        ASSERT_NE(okno_n(), nullptr);
    }
    SettingsWindow* okno_n() { return app->nastavenia_okno().settings_window(); }
    // Gives null when the control is of another class than T, so T has to match the widget that
    // shows the key.
    template <typename T>
    T* ovladac(const char* kluc) { return qobject_cast<T*>(okno_n()->ovladac(kluc)); }
    // Reads the file afresh on each call, so a test sees what was really written and not the
    // settings in memory. A file that cannot be opened gives JSON null, and broken JSON gives a
    // discarded value instead of an exception. The ordered type keeps the key order of the file,
    // so two dumps can be compared as text.
    nlohmann::ordered_json config() {
        QFile f(c.CONFIG_FILE_PATH);
        if (!f.open(QIODevice::ReadOnly)) return nullptr;
        return nlohmann::ordered_json::parse(f.readAll().toStdString(), nullptr, false);
    }
};

TEST_F(Nastavenia_, EachCheckBoxWritesItsKeyAtOnce) {
    for (const VazbaOvladaca& v : VAZBY_NASTAVENI) {
        // The custom colour box is left out because it also switches the text colour and other
        // controls; SeasonColourAndCustomColour covers it.
        if (v.druh != DruhOvladaca::Zaskrtavacie || v.kluc == "pouzit_vlastnu_farbu") continue;
        SCOPED_TRACE(std::string(v.kluc));
        auto* cb = ovladac<QCheckBox>(std::string(v.kluc).c_str());
        ASSERT_NE(cb, nullptr);
        // The old value comes from the file, so the key must already be there as a boolean:
        // get<bool>() throws on a missing one.
        const bool pred = config()[std::string(v.kluc)].get<bool>();
        cb->click();
        EXPECT_EQ(config()[std::string(v.kluc)].get<bool>(), !pred);
    }
    // The loop looks only at the file; this checks that a flipped flag also reached the
    // projection.
    EXPECT_FALSE(pw()->moznosti().zobrazovat_znaky_chorov);
}

TEST_F(Nastavenia_, MenusSlidersAndTheSpinBoxReachTheProjectionAndTheFile) {
    auto* fade = ovladac<QComboBox>("fade_speed");
    // Selecting an entry from code does not send textActivated, which Qt keeps for a choice by the
    // user, so the test emits it after setting the text.
    fade->setCurrentText(QStringLiteral("pomalé"));
    emit fade->textActivated(QStringLiteral("pomalé"));
    EXPECT_EQ(config()["fade_speed"], "pomalé");
    EXPECT_EQ(pw()->moznosti().fade_speed, QStringLiteral("pomalé"));

    auto* pismo = ovladac<QSlider>("font_size");
    EXPECT_EQ(pismo->maximum(), 150);
    pismo->setValue(105);  // a keyboard step saves at once
    EXPECT_EQ(config()["font_size"], 105);
    EXPECT_EQ(pw()->moznosti().font_size, 105);

    // The slider counts whole percent while the file holds a fraction: 33 becomes 0.33. The double
    // comparison allows for rounding in the last bits.
    ovladac<QSlider>("reserved_vertical_ratio")->setValue(33);
    EXPECT_DOUBLE_EQ(config()["reserved_vertical_ratio"].get<double>(), 0.33);

    // Unlike the menu, setValue() sends valueChanged itself, but only when the value differs. The
    // default is 40, so 80 is a real change.
    ovladac<QSpinBox>("bottom_margin")->setValue(80);
    EXPECT_EQ(config()["bottom_margin"], 80);
    EXPECT_EQ(pw()->moznosti().bottom_margin, 80);
}

TEST_F(Nastavenia_, MonitorChoiceMovesTheProjectionAtOnce) {
    auto* monitor = ovladac<QComboBox>("preferred_monitor_index");
    // The test needs two screens, with the second one starting at x = 1920; the position checks
    // below rest on that.
    ASSERT_EQ(monitor->count(), 2);
    EXPECT_EQ(monitor->currentIndex(), 1);  // the projector, as on a fresh installation
    // Only the signal is sent and the menu is not moved, so the 0 expected in the file has to come
    // from the signal's argument.
    emit monitor->activated(0);
    EXPECT_EQ(config()["preferred_monitor_index"], 0);
    EXPECT_EQ(pw()->moznosti().preferred_monitor_index, 0);
    // The setting is there at once, but the window's move may need the event loop, hence the wait.
    EXPECT_TRUE(pockaj([&] { return app->okna().projection_window->geometry().x() < 1920; }));
    emit monitor->activated(1);
    EXPECT_TRUE(pockaj([&] { return app->okna().projection_window->geometry().x() >= 1920; }));
}

TEST_F(Nastavenia_, SeasonColourAndCustomColour) {
    auto* obdobie = ovladac<QComboBox>("liturgical_season");
    auto* vlastna = ovladac<QCheckBox>("pouzit_vlastnu_farbu");
    auto* tlacidlo = okno_n()->tlacidlo(QStringLiteral("Vybrať farbu…"));
    ASSERT_NE(tlacidlo, nullptr);
    // The season menu and the colour button exclude each other: with the custom colour off only
    // the menu works, with it on only the button.
    EXPECT_TRUE(obdobie->isEnabled());
    EXPECT_FALSE(tlacidlo->isEnabled());

    obdobie->setCurrentText(QStringLiteral("Adventné"));
    emit obdobie->textActivated(QStringLiteral("Adventné"));
    EXPECT_EQ(config()["text_color"], "#FF80FF");
    EXPECT_EQ(config()["liturgical_season"], "Adventné");
    EXPECT_EQ(pw()->moznosti().target_text_color.toUpper(), QStringLiteral("#FF80FF"));

    vlastna->click();
    EXPECT_FALSE(obdobie->isEnabled());
    EXPECT_TRUE(tlacidlo->isEnabled());
    // isHidden() tells whether the widget itself was hidden, whichever tab is in front;
    // isVisible() would also depend on its parents.
    EXPECT_FALSE(okno_n()->vzorka()->isHidden());

    vybrana_farba.clear();  // cancelled: nothing changes
    tlacidlo->click();
    EXPECT_EQ(config()["text_color"], "#FF80FF");
    // Lower case goes in and upper case is expected in the file and on the sample, so the colour
    // is normalised before it is stored.
    vybrana_farba = QStringLiteral("#123abc");
    tlacidlo->click();
    EXPECT_EQ(config()["text_color"], "#123ABC");
    EXPECT_EQ(config()["pouzit_vlastnu_farbu"], true);
    EXPECT_EQ(okno_n()->vzorka()->farba(), QStringLiteral("#123ABC"));

    vlastna->click();  // off again: the season shown in the menu gives the colour
    EXPECT_EQ(config()["text_color"], "#FF80FF");
    EXPECT_TRUE(obdobie->isEnabled());
    EXPECT_TRUE(okno_n()->vzorka()->isHidden());
}

TEST_F(Nastavenia_, SongFolderChangeReloadsTheSongList) {
    const QString novy = tmp.filePath(QStringLiteral("ine"));
    // The song must be in the folder before the switch, because the list is expected to hold it
    // right after the click.
    zapis(novy + QStringLiteral("/777 - Nová.txt"), QStringLiteral("Nová\n"));
    vybrany_priecinok.clear();
    okno_n()->tlacidlo(QStringLiteral("Zmeniť…"))->click();
    EXPECT_EQ(s().nastavenia.song_folder, c.DEFAULT_SONG_FOLDER);

    vybrany_priecinok = novy;
    okno_n()->tlacidlo(QStringLiteral("Zmeniť…"))->click();
    EXPECT_EQ(QString::fromStdString(config()["song_folder"].get<std::string>()), novy);
    EXPECT_EQ(okno_n()->priecinok_label()->text(), novy);
    // Joining the entries lets one search cover the whole list, whatever else an entry contains.
    EXPECT_TRUE(s().cele_hodnoty_comboboxu.join(QLatin1Char('|')).contains(QStringLiteral("777 - Nová")));
}

TEST_F(Nastavenia_, ConversionAsksAndReports) {
    QFile f(c.DEFAULT_SONG_FOLDER + QStringLiteral("/120.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The letter b is written as \x62 because a hex escape swallows the hex digits after it: \xFAb
    // would be read as one number. The byte 0xBC cannot begin a UTF-8 character, so the file is
    // not valid UTF-8.
    f.write("\xBC\xFA\x62im\r\n");
    f.close();
    odpoved_ano = false;
    okno_n()->tlacidlo(QStringLiteral("Skonvertovať do UTF-8…"))->click();
    ASSERT_FALSE(dialogy.isEmpty());
    // The five includes the file written above. Another .txt song in that folder would change the
    // count here and in the closing report.
    EXPECT_TRUE(dialogy.last().startsWith(QStringLiteral("Skonvertovať do UTF-8|Prevedie sa 5 súborov .txt v priečinku:\n")));
    // After a "no" there must be no backup folder, which shows that the work had not begun before
    // the question.
    EXPECT_FALSE(QFileInfo::exists(c.DEFAULT_SONG_FOLDER + QStringLiteral("/_zaloha_original")));

    odpoved_ano = true;
    okno_n()->tlacidlo(QStringLiteral("Skonvertovať do UTF-8…"))->click();
    EXPECT_TRUE(dialogy.last().startsWith(QStringLiteral("Skonvertovať do UTF-8 – hotovo|Hotovo! Skontrolovaných súborov: 5")));
    EXPECT_TRUE(QFileInfo::exists(c.DEFAULT_SONG_FOLDER + QStringLiteral("/_zaloha_original/120.txt")));

    // The path is put straight into the settings, past the picker, to get a folder that does not
    // exist. The error then comes in place of the question.
    s().nastavenia.song_folder = tmp.filePath(QStringLiteral("nie je"));
    okno_n()->tlacidlo(QStringLiteral("Skonvertovať do UTF-8…"))->click();
    EXPECT_TRUE(dialogy.last().startsWith(QStringLiteral("Priečinok neexistuje|Priečinok s piesňami neexistuje:\n")));
}

TEST_F(Nastavenia_, RestoreDefaults) {
    // The margin goes through its control and so reaches the file, while the two values below are
    // changed only in memory. The restore has to reset both kinds.
    ovladac<QSpinBox>("bottom_margin")->setValue(123);
    s().nastavenia.song_folder = tmp.filePath(QStringLiteral("piesne"));
    s().nastavenia.main_window_x = 77;
    odpoved_ano = false;
    okno_n()->tlacidlo(QStringLiteral("Obnoviť predvolené"))->click();
    EXPECT_EQ(config()["bottom_margin"], 123);

    // The operator works in the Večeradlo list with the projection on the second monitor.
    app->piesne().filtrovat_subory(QStringLiteral("Večeradlo"));
    ASSERT_EQ(s().filter_var, QStringLiteral("Večeradlo"));
    // The chosen monitor and the song filter must survive the restore, or the projection would
    // jump to another screen and the operator would lose the list in use.
    s().nastavenia.preferred_monitor_index = 1;
    odpoved_ano = true;
    okno_n()->tlacidlo(QStringLiteral("Obnoviť predvolené"))->click();
    EXPECT_EQ(s().filter_var, QStringLiteral("Večeradlo"));
    EXPECT_EQ(config()["preferred_monitor_index"], 1);
    EXPECT_EQ(dialogy.last(), QStringLiteral("Tobrin: Hotovo|Predvolené nastavenia boli obnovené.\n\nNiektoré zmeny sa prejavia až po reštarte aplikácie."));
    const auto j = config();
    // The file must hold exactly one entry for each setting: none missing and no stray key.
    EXPECT_EQ(j.size(), POCET_NASTAVENI);
    EXPECT_EQ(j["bottom_margin"], 40);
    // -1 stands for "no stored position"; the 77 set above must not survive.
    EXPECT_EQ(j["main_window_x"], -1);
    EXPECT_EQ(j["fade_speed"], "mierne rýchle");
    // The open window and the projection must follow too, not just the file.
    EXPECT_EQ(ovladac<QSpinBox>("bottom_margin")->value(), 40);
    EXPECT_EQ(pw()->moznosti().bottom_margin, 40);
}

TEST_F(Nastavenia_, OpeningBlanksTheProjectionAndClosingSavesAndGivesTheFocusBack) {
    app->zobrazit_nastavenia();  // a second open reuses the one window
    EXPECT_EQ(okno_n()->windowModality(), Qt::ApplicationModal);
    // Set before the first show, or Qt ignores it and the control window stays usable.
    EXPECT_EQ(QApplication::activeModalWidget(), okno_n());
    // The main window's filter menu is disabled while the settings are open and must work again
    // after the close.
    EXPECT_FALSE(v().filter_menu->isEnabled());

    QTest::keyClick(okno_n(), Qt::Key_Escape);
    EXPECT_EQ(okno_n(), nullptr);
    EXPECT_TRUE(v().filter_menu->isEnabled());
    // The focus comes back through the event loop, so it is waited for, while the window itself is
    // gone right after the key.
    EXPECT_TRUE(pockaj([&] { return QApplication::focusWidget() == pole(); }, 1000));

    // Text has to be on the projection first, or the blanking checked below would prove nothing.
    napis(QStringLiteral("001"));
    app->strofy().zapni_projekciu();
    ASSERT_TRUE(s().is_text_visible);
    app->zobrazit_nastavenia();
    EXPECT_FALSE(s().is_text_visible);
    EXPECT_TRUE(s().aktualne_strofy.isEmpty());
}

}  // namespace
}  // namespace tobrin

namespace tobrin {
namespace {

TEST_F(Nastavenia_, TheWheelChangesAControlOnlyOnceItHasTheFocus) {
    // Scrolling the page over a slider once wrote font 75 -> 66 -> 72 to config.json unseen.
    app->zobrazit_nastavenia();
    QCoreApplication::processEvents();
    const auto koliesko = [](QWidget* w) {
        const QPointF stred(w->width() / 2.0, w->height() / 2.0);
        // An angle delta of -120 is one notch of an ordinary wheel, turned towards the user.
        QWheelEvent e(stred, w->mapToGlobal(stred), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    for (const char* kluc : {"font_size", "reserved_vertical_ratio", "bottom_margin", "fade_speed"}) {
        SCOPED_TRACE(kluc);
        QWidget* w = okno_n()->ovladac(kluc);
        ASSERT_TRUE(w);
        w->clearFocus();
        // The whole file is compared, so a write to any key would show, not just to the one under
        // the wheel.
        const auto pred = config().dump();
        const QVariant hodnota = w->property(qobject_cast<QComboBox*>(w) ? "currentIndex" : "value");
        koliesko(w);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->property(qobject_cast<QComboBox*>(w) ? "currentIndex" : "value"), hodnota);
        EXPECT_EQ(config().dump(), pred);
        // The same notch must work once the control has the focus; otherwise the first half could
        // pass just because the event had no effect. The starting value must therefore leave room
        // for one step.
        w->setFocus();
        koliesko(w);
        EXPECT_NE(w->property(qobject_cast<QComboBox*>(w) ? "currentIndex" : "value"), hodnota);
    }
    // The fade menu runs from the slowest to none.
    auto* fade = ovladac<QComboBox>("fade_speed");
    ASSERT_EQ(fade->count(), 7);
    EXPECT_EQ(fade->itemText(0), QStringLiteral("veľmi pomalé"));
    EXPECT_EQ(fade->itemText(6), QStringLiteral("vypnuté"));
    // The font size stands as a number beside its slider.
    auto* pismo = ovladac<QSlider>("font_size");
    const auto cislo_vedla = [pismo](const QString& text) {
        bool vidno = false;
        for (QLabel* l : pismo->parentWidget()->findChildren<QLabel*>()) vidno = vidno || l->text() == text;
        return vidno;
    };
    // From the first show, not only after a move: it once showed the slider's minimum.
    EXPECT_NE(pismo->value(), pismo->minimum());
    EXPECT_TRUE(cislo_vedla(QString::number(pismo->value())));
    pismo->setValue(77);
    bool vidno = false;
    for (QLabel* l : pismo->parentWidget()->findChildren<QLabel*>()) vidno = vidno || l->text() == QStringLiteral("77");
    EXPECT_TRUE(vidno);
}

}  // namespace
}  // namespace tobrin

namespace tobrin {
namespace {

TEST_F(Nastavenia_, TabReachesRemoteAccessAndTheSectionShowsItIsOff) {
    // The window is kept small so that the remote access section starts below the visible part of
    // the page, as the first visibility check requires.
    okno_n()->resize(620, 660);
    okno_n()->karty()->setCurrentIndex(1);
    okno_n()->show();
    okno_n()->activateWindow();
    QCoreApplication::processEvents();
    QLabel* stav = okno_n()->stav_vzdialeneho();
    ASSERT_TRUE(stav);
    auto* area = qobject_cast<QScrollArea*>(okno_n()->karty()->currentWidget());
    ASSERT_TRUE(area);
    // Looks only at the top edge of the widget, so one cut off at the bottom still counts as
    // visible.
    const auto viditelny = [&](QWidget* w) {
        const int y = w->mapTo(area->viewport(), QPoint(0, 0)).y();
        return y >= 0 && y < area->viewport()->height();
    };
    EXPECT_FALSE(viditelny(stav));
    // The scroll area hands the page's wheel to its scroll bar, which takes it without focus
    // (a scroll bar once counted as a slider that needs the focus, and the page never moved).
    {
        QScrollBar* sb = area->verticalScrollBar();
        const QPointF stred(sb->width() / 2.0, sb->height() / 2.0);
        QWheelEvent e(stred, sb->mapToGlobal(stred), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(sb, &e);
        EXPECT_GT(sb->value(), 0);
        sb->setValue(0);
        // Over a control without the focus the page scrolls and the setting stays.
        QWidget* port = okno_n()->ovladac("vzdialeny_port");
        port->clearFocus();
        const int hodnota = port->property("value").toInt();
        const QPointF v(5, 5);
        QWheelEvent nad_polom(v, port->mapToGlobal(v), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
        // Qt passes a wheel event that a widget ignores on to its parent, which is how the notch
        // over the field can reach the page.
        QApplication::sendEvent(port, &nad_polom);
        EXPECT_GT(sb->value(), 0);
        EXPECT_EQ(port->property("value").toInt(), hodnota);
        sb->setValue(0);
    }
    // Tabbing through the page brings the port field into view, as for any control.
    QWidget* port = okno_n()->ovladac("vzdialeny_port");
    ASSERT_TRUE(port);
    okno_n()->ovladac("zobrazit_direktorium")->setFocus();
    // The limit of 40 steps turns a broken tab order into a failed test instead of an endless
    // loop.
    for (int i = 0; i < 40 && !port->hasFocus(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(port->hasFocus());
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(viditelny(port));
    // Off by default: the section says nothing listens and shows no code or QR code.
    EXPECT_TRUE(stav->text().contains(QStringLiteral("vypnutý")));
    EXPECT_TRUE(okno_n()->kod_vzdialeneho()->isHidden());
    EXPECT_TRUE(okno_n()->qr_vzdialeneho()->isHidden());
}

}  // namespace
}  // namespace tobrin

namespace tobrin {
namespace {

TEST_F(Nastavenia_, EscapeOnAnOpenListClosesOnlyTheList) {
    okno_n()->show();
    QApplication::setActiveWindow(okno_n());
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno_n()));
    auto* fade = ovladac<QComboBox>("fade_speed");
    fade->setFocus();
    fade->showPopup();
    ASSERT_TRUE(pockaj([] { return QApplication::activePopupWidget() != nullptr; }, 1000));
    // The open list is a window of its own, so its Escape has to be sent there and not to the
    // settings window.
    QWidget* zoznam = QApplication::activePopupWidget();
    // As the window system hands it over: to the open list's own window.
    QTest::keyClick(zoznam->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(pockaj([] { return QApplication::activePopupWidget() == nullptr; }, 1000));
    QCoreApplication::processEvents();
    ASSERT_NE(okno_n(), nullptr);
    EXPECT_TRUE(okno_n()->isVisible());
    // The next Escape closes the window, not the program.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(okno_n(), nullptr);
    EXPECT_TRUE(app->okna().master->isVisible());
}

TEST_F(Nastavenia_, WrappedTextsShowTheirLastLine) {
    // The diagnostics note lost its last line in a window wider than the note: a label
    // narrower than its place reported the height of fewer lines.
    for (const int sirka : {620, 1000}) {
        SCOPED_TRACE(sirka);
        okno_n()->resize(sirka, 660);
        okno_n()->show();
        for (int karta : {0, 1}) {
            okno_n()->karty()->setCurrentIndex(karta);
            QCoreApplication::processEvents();
            int zalomenych = 0;
            for (QLabel* l : okno_n()->karty()->currentWidget()->findChildren<QLabel*>()) {
                // Labels that do not wrap, are hidden or are empty have no last line to lose.
                if (!l->wordWrap() || !l->isVisible() || l->text().isEmpty()) continue;
                ++zalomenych;
                // heightForWidth() gives the height the text needs at the width the label really
                // got; anything lower cuts off its end.
                EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->text().toStdString();
            }
            // Guards against passing with nothing checked, should the page stop having wrapped
            // labels.
            EXPECT_GT(zalomenych, 3);
        }
    }
}

}  // namespace
}  // namespace tobrin
