// "Príprava omše" on the offscreen platform: the rows it shows, what Enter, a double click,
// "Pripraviť" and the collection button hand to the application, what the downloads it
// starts say when they fail, where the keyboard is, and where the window goes.
#include "download/http_session.h"
#include "download/local_server.h"
#include "foundation/worker_pool.h"
#include "gui/download/download_dialogs.h"
#include "gui/preparation/preparation_window.h"
#include "support/test_env.h"
#include "support/worker_gate.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace tobrin;

namespace {

// Fixture for the preparation window. Each test works in a temporary song folder of its own and
// opens the window through otvor(), whose service functions start nothing real: they append a text
// to nacitane, stiahnute or zbierky. A test sets up files, opens the window at a chosen moment,
// presses keys or buttons and compares those lists with the expected requests, including their
// order and that nothing extra was asked for.
class OknoPripravy : public ::testing::Test {
protected:
    // The three songs hold only "x", since the tests need them to be found, not read. Songs
    // without a file here give the rows reported as missing.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* meno : {"286.txt", "248.txt", "330.txt"}) zapis(QString::fromUtf8(meno), "x\n");
    }
    // The window goes before the fixture members its lambdas use. The QPointer is null when no
    // window was opened or a test has deleted it already, and deleting null does nothing.
    void TearDown() override { delete okno.data(); }

    // Creates or overwrites a file in the song folder; the QFile destructor closes it, so the
    // content is on disk when the call returns. ASSERT_TRUE leaves only this helper, and a test
    // goes on after a failed open.
    void zapis(const QString& meno, const QByteArray& obsah) {
        QFile f(dir.filePath(meno));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obsah);
    }

    // Opens the window as if the time were teraz, so the date it picks does not depend on the day
    // the tests run. Call it once per test: a second call would replace the pointer to the first
    // window without deleting it.
    PreparationWindow* otvor(const QDateTime& teraz) {
        SluzbyPripravy s;
        s.priecinok = [this] { return dir.path(); };
        s.filter = [] { return QString(); };
        s.verzia = [] { return QStringLiteral("A"); };
        // Captured by value: the callers pass a temporary that is gone by the time the window may
        // ask for the time again.
        s.teraz = [teraz] { return teraz; };
        s.nacitat = [this](const PolozkaPripravy& p) { nacitane << p.kod + QLatin1Char('|') + p.vstup; };
        // Only records the date and keeps the completion callback, so the test itself decides when
        // the readings "finish" and with what result. Nothing is downloaded.
        s.stiahnut_citania = [this](const QDate& d, SluzbyPripravy::Hotovo hotovo) {
            stiahnute << QStringLiteral("citania ") + d.toString(Qt::ISODate);
            dokoncit_citania = std::move(hotovo);
            return true;
        };
        s.stiahnut_vespery = [this](const QDate& d, SluzbyPripravy::Hotovo) {
            stiahnute << QStringLiteral("vespery ") + d.toString(Qt::ISODate);
            return true;
        };
        s.otvorit_zbierku = [this](const QString& kluc, int rok) { zbierky << kluc + QLatin1Char(' ') + QString::number(rok); };
        okno = new PreparationWindow(nullptr, std::move(s));
        okno->show();
        // EXPECT and not ASSERT, because the fatal macros need a function returning void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(okno));
        return okno;
    }

    // Finds the first row whose first column equals popis exactly, spaces included. With repeated
    // names such as "alebo" the later rows cannot be reached this way.
    int riadok(const QString& popis) const {
        for (int i = 0; i < okno->riadky()->topLevelItemCount(); ++i)
            if (okno->riadky()->topLevelItem(i)->text(0) == popis) return i;
        // stav() uses the result unchecked, and topLevelItem(-1) is null, so its callers must name
        // a row that exists.
        return -1;
    }
    QString stav(const QString& popis) const { return okno->riadky()->topLevelItem(riadok(popis))->text(3); }

    // Makes the row current before pressing Enter, as the key acts on the current row of the tree,
    // not on a name.
    void enter_na(const QString& popis) {
        okno->riadky()->setFocus();
        okno->riadky()->setCurrentItem(okno->riadky()->topLevelItem(riadok(popis)));
        QTest::keyClick(okno->riadky(), Qt::Key_Return);
    }

    QTemporaryDir dir;
    QPointer<PreparationWindow> okno;
    QStringList nacitane, stiahnute, zbierky;
    // Set when the window asks for the readings and called by the test to end that download.
    SluzbyPripravy::Hotovo dokoncit_citania;
};

// Saturday 19 September at 16:30 must give Sunday the 20th. With one Mass that day the Mass choice
// stays hidden, and the nine rows are compared as a whole list, so a missing, extra or moved row
// fails.
TEST_F(OknoPripravy, OpensOnTheComingSundayWithItsRowsInWordsAndSigns) {
    otvor(QDateTime(QDate(2026, 9, 19), QTime(16, 30)));  // Saturday evening
    EXPECT_EQ(okno->datum()->date(), QDate(2026, 9, 20));
    EXPECT_FALSE(okno->omsa()->isVisible());
    EXPECT_TRUE(okno->nazov_dna()->text().contains(QStringLiteral("cyklus A")));
    QStringList casti;
    for (int i = 0; i < okno->riadky()->topLevelItemCount(); ++i) casti << okno->riadky()->topLevelItem(i)->text(0);
    EXPECT_EQ(casti, (QStringList{QStringLiteral("Deň"), QStringLiteral("Úvodný spev"), QStringLiteral("Čítania"),
                                  QStringLiteral("Žalm"), QStringLiteral("Obetovanie"), QStringLiteral("Prijímanie"),
                                  QStringLiteral("Poďakovanie"), QStringLiteral("Záverečný spev"), QStringLiteral("Vešpery")}));
    EXPECT_TRUE(stav(QStringLiteral("Úvodný spev")).startsWith(QStringLiteral("✔ pripravené")));
    EXPECT_TRUE(stav(QStringLiteral("Záverečný spev")).startsWith(QStringLiteral("✖ chýba")));
    EXPECT_TRUE(stav(QStringLiteral("Čítania")).contains(QStringLiteral("citania.txt")));
    EXPECT_TRUE(okno->suhrn()->text().contains(QStringLiteral("čítania")));
}

// Five rows are tried and three load. The psalm comes with the input "A: ", taken from the version
// the fixture supplies, while the songs come with an empty one.
TEST_F(OknoPripravy, EnterAndDoubleClickLoadAFoundRowOnly) {
    zapis(QStringLiteral("25C2.txt"), test::precitaj(test::fixture(QStringLiteral("refreny/2026/25C2.txt"))));
    otvor(QDateTime(QDate(2026, 9, 20), QTime(8, 0)));
    enter_na(QStringLiteral("Prijímanie"));
    enter_na(QStringLiteral("Žalm"));
    enter_na(QStringLiteral("Záverečný spev"));  // 302 is missing: nothing to load
    enter_na(QStringLiteral("Deň"));
    auto* t = okno->riadky();
    QTreeWidgetItem* uvod = t->topLevelItem(riadok(QStringLiteral("Úvodný spev")));
    // The row has to be scrolled into view first, as the click position is computed in viewport
    // coordinates.
    t->scrollToItem(uvod);
    const QPoint p = t->visualItemRect(uvod).center();
    // The single click before the double click must load nothing: "286|" may appear just once in
    // the list.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(nacitane, (QStringList{QStringLiteral("248|"), QStringLiteral("25C2|A: "), QStringLiteral("286|")}));
    // The message of a refused row is still in the summary after the later double click.
    EXPECT_TRUE(okno->suhrn()->text().contains(QStringLiteral("nie je čo načítať")));
}

// The vespers file already carries the date of the chosen Sunday, so only the readings may be
// requested.
TEST_F(OknoPripravy, PripravitFetchesOnlyWhatIsNotReadyAndShowsTheResult) {
    zapis(QStringLiteral("vespery.txt"), "VEŠPERY  –  VEČERNÁ CHVÁLA\n20.09.2026\n\n[L] Text\n");
    otvor(QDateTime(QDate(2026, 9, 20), QTime(8, 0)));
    ASSERT_TRUE(okno->tlacidlo_pripravit()->isEnabled());
    QTest::mouseClick(okno->tlacidlo_pripravit(), Qt::LeftButton);
    EXPECT_EQ(stiahnute, QStringList{QStringLiteral("citania 2026-09-20")});
    EXPECT_TRUE(okno->suhrn()->text().contains(QStringLiteral("Sťahujem")));

    // The runner wrote the file and reports back: the row turns ready.
    zapis(QStringLiteral("citania.txt"), "ČÍTANIA NA SVÄTÚ OMŠU\n20.09.2026\n\nText.\n");
    // The callback exists only if the window asked for the readings; without this check the next
    // line would call an empty one.
    ASSERT_TRUE(dokoncit_citania);
    // The file is written before this call, because the row's state is checked right after it,
    // with no waiting in between.
    dokoncit_citania(true, {});
    EXPECT_TRUE(stav(QStringLiteral("Čítania")).startsWith(QStringLiteral("✔ pripravené")));
}

// "Pripraviť" starts the readings and the vespers together; when they fail, the plan says
// what and why as soon as they end (once for one reason), no message box pops up and the
// keyboard stays in the plan.
TEST_F(OknoPripravy, FailedPripravitShowsInThePlanAtOnceAndKeepsTheKeyboard) {
    // This setting outlives the test body's objects, so it is put back after the loop.
    nastav_funkciu_cakania([](double) {});  // retry waits of the readings pass at once
    // Answers 404 to everything. In the first case the probe already reports no connection, so the
    // server's answer matters only in the second.
    test::LokalnyServer server([](const httplib::Request&, httplib::Response& res, int) { res.status = 404; });
    struct Pripad {
        const char* nazov;
        bool online;
        const char* dovod;
    };
    const Pripad pripady[] = {
        {"no_connection", false, "čítania, vešpery – žiadne internetové pripojenie."},
        {"http_404", true, "čítania, vešpery – server vrátil HTTP 404."},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazov);
        QWidget hlavne;
        hlavne.show();
        WorkerPool pool(2, QStringLiteral("TobrinDL"));
        ZamkyStahovania zamky;
        QStringList spravy;
        int focus_do_hlavneho = 0;
        ZavislostiStahovania z;
        z.hlavne_okno = &hlavne;
        z.pool = &pool;
        z.zamky = &zamky;
        z.zatvara_sa = [] { return false; };
        z.priecinok_piesni = [this] { return dir.path(); };
        // Information and error boxes go to one list, so a box of either kind makes the later
        // check for an empty list fail.
        z.spravy.info = [&spravy](QWidget*, const QString& t, const QString&) { spravy << t; };
        z.spravy.error = z.spravy.info;
        z.spravy.otazka = [](QWidget*, const QString&, const QString&) { return true; };
        // Really activates the main window besides counting, so an unwanted return of the keyboard
        // shows both in the counter and in the active window.
        z.zamerat_vstup = [&] {
            ++focus_do_hlavneho;
            hlavne.activateWindow();
        };
        z.test_internetu = [online = p.online] { return online; };
        z.volby_citania.base_url = server.base_url();
        z.volby_citania.timeouty = HttpTimeouty{2.0, 5.0};
        z.volby_vespery = z.volby_citania;
        DownloadDialogs dialogy(z);

        SluzbyPripravy s;
        s.priecinok = [this] { return dir.path(); };
        s.filter = [] { return QString(); };
        s.verzia = [] { return QStringLiteral("A"); };
        s.teraz = [] { return QDateTime(QDate(2026, 9, 20), QTime(8, 0)); };
        // The window's completion callback goes on to the real download code, so here the result
        // comes from an actual run and not from the test.
        s.stiahnut_citania = [&dialogy](const QDate& d, SluzbyPripravy::Hotovo hotovo) {
            return dialogy.pripravit_citania(d, std::move(hotovo));
        };
        s.stiahnut_vespery = [&dialogy](const QDate& d, SluzbyPripravy::Hotovo hotovo) {
            return dialogy.pripravit_vespery(d, std::move(hotovo));
        };
        okno = new PreparationWindow(&hlavne, std::move(s));
        okno->show();
        okno->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(okno));
        QTest::mouseClick(okno->tlacidlo_pripravit(), Qt::LeftButton);
        EXPECT_TRUE(okno->suhrn()->text().contains(QStringLiteral("Sťahujem: čítania, vešpery")));
        // The summary says "Sťahujem" while downloads run. Once it is gone, the text must name
        // both failed parts with a single reason.
        ASSERT_TRUE(test::pockaj([&] { return !okno->suhrn()->text().contains(QStringLiteral("Sťahujem")); }, 20000))
            << okno->suhrn()->text().toStdString();
        EXPECT_TRUE(okno->suhrn()->text().startsWith(QStringLiteral("✖ Nepodarilo sa stiahnuť: ") + QString::fromUtf8(p.dovod)))
            << okno->suhrn()->text().toStdString();
        // That no box appeared and no focus moved can be judged only after both downloads have
        // released their locks and the waiting events have been delivered.
        ASSERT_TRUE(test::pockaj([&] { return !zamky.nieco_bezi(); }, 20000));
        QCoreApplication::processEvents();
        EXPECT_TRUE(spravy.isEmpty()) << spravy.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(focus_do_hlavneho, 0);
        EXPECT_EQ(QApplication::activeWindow(), okno.data());
        // Also fails when no widget has the focus, as isAncestorOf() is false for null.
        EXPECT_TRUE(okno->isAncestorOf(QApplication::focusWidget()));

        // A later attempt says it again; another date does not carry it over.
        QTest::mouseClick(okno->tlacidlo_pripravit(), Qt::LeftButton);
        // The new attempt must first replace the old failure text; otherwise the wait below would
        // be satisfied by the previous failure.
        EXPECT_TRUE(okno->suhrn()->text().contains(QStringLiteral("Sťahujem")));
        ASSERT_TRUE(test::pockaj([&] { return okno->suhrn()->text().contains(QStringLiteral("Nepodarilo sa")); }, 20000));
        okno->nastav_datum(QDate(2026, 9, 27));
        EXPECT_FALSE(okno->suhrn()->text().contains(QStringLiteral("Nepodarilo sa")));
        ASSERT_TRUE(test::pockaj([&] { return !zamky.nieco_bezi(); }, 20000));
        // The window's lambdas refer to dialogy, a local of this loop pass, so the window is
        // deleted before the locals go out of scope.
        delete okno.data();
        // Waits for the workers to end, at most 20 seconds, while the objects their jobs use still
        // exist.
        EXPECT_TRUE(pool.ukonci(std::chrono::steady_clock::now() + std::chrono::seconds(20)));
    }
    nastav_funkciu_cakania({});
}

// The day row is first but has nothing to load, so the keyboard starts on the second one, "Úvodný
// spev".
TEST_F(OknoPripravy, OpensWithTheKeyboardOnTheFirstRowThatLoads) {
    otvor(QDateTime(QDate(2026, 9, 19), QTime(16, 30)));
    okno->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno));
    EXPECT_EQ(QApplication::focusWidget(), okno->riadky());
    EXPECT_EQ(okno->riadky()->currentItem()->text(0), QStringLiteral("Úvodný spev"));
    // ↓ goes to the next row, never to another date; Enter loads it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // A date field holding the focus would take the Down key as a step to another day, so an
    // unchanged date shows that the keys reached the rows.
    EXPECT_EQ(okno->datum()->date(), QDate(2026, 9, 20));
    // Three steps from "Úvodný spev": "Čítania", "Žalm", "Obetovanie".
    EXPECT_EQ(okno->riadky()->currentItem()->text(0), QStringLiteral("Obetovanie"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(nacitane, QStringList{QStringLiteral("286|")});
}

TEST_F(OknoPripravy, DayTitleWrapsInsteadOfEnding) {
    otvor(QDateTime(QDate(2025, 12, 20), QTime(16, 0)));  // the fourth Sunday of Advent
    QTreeWidget* t = okno->riadky();
    QTreeWidgetItem* den = t->topLevelItem(0);
    QCoreApplication::processEvents();  // the view lays out its rows
    const QString nazov = den->text(1);
    ASSERT_FALSE(nazov.isEmpty());
    const QFontMetrics fm(t->font());
    const int sirka = t->header()->sectionSize(1);
    // A precondition of the test: a title that fitted its column would pass the height check
    // without any wrapping.
    ASSERT_GT(fm.horizontalAdvance(nazov), sirka) << nazov.toStdString();  // longer than its column
    // The row is as tall as the wrapped title, every word of it on some line.
    const QRect potrebne = fm.boundingRect(QRect(0, 0, sirka - 8, 2000), Qt::TextWordWrap, nazov);
    // The needed height is measured 8 pixels narrower than the column, which can only give as many
    // lines or more. The rectangle's height of 2000 leaves room for them all.
    EXPECT_GE(t->visualItemRect(den).height(), potrebne.height()) << nazov.toStdString();
    EXPECT_EQ(t->textElideMode(), Qt::ElideNone);
    EXPECT_TRUE(okno->nazov_dna()->wordWrap());
    EXPECT_TRUE(okno->nazov_dna()->text().startsWith(nazov));
}

// One part of the Mass may have several recommended songs, here 3, 18 and 19, with only 18 in the
// folder. The file is named 018.txt, yet the row shows and loads plain 18.
TEST_F(OknoPripravy, EachAlternativeHasItsRowAndLoads) {
    zapis(QStringLiteral("018.txt"), "x\n");
    // Six stanzas after the title, so that a recommendation starting from the fifth one has
    // something to point to.
    zapis(QStringLiteral("021.txt"), "Nadpis\n\nJeden _\n\nDva _\n\nTri _\n\nŠtyri _\n\nPäť _\n\nŠesť _\n");
    otvor(QDateTime(QDate(2025, 12, 20), QTime(16, 0)));
    QStringList casti, odporucania;
    for (int i = 0; i < okno->riadky()->topLevelItemCount(); ++i) {
        casti << okno->riadky()->topLevelItem(i)->text(0).trimmed();
        odporucania << okno->riadky()->topLevelItem(i)->text(1);
    }
    const int prijimanie = static_cast<int>(casti.indexOf(QStringLiteral("Prijímanie")));
    // indexOf() gives -1 for a missing row, and 0 is the day row, so a valid position is above
    // zero.
    ASSERT_GT(prijimanie, 0);
    EXPECT_EQ(casti.mid(prijimanie, 3), (QStringList{QStringLiteral("Prijímanie"), QStringLiteral("alebo"), QStringLiteral("alebo")}));
    EXPECT_EQ(odporucania.mid(prijimanie, 3), (QStringList{QStringLiteral("3"), QStringLiteral("18"), QStringLiteral("19")}));
    // One song found among the alternatives is enough for the part not to be listed in the
    // summary, even though 3 and 19 are missing.
    EXPECT_FALSE(okno->suhrn()->text().contains(QStringLiteral("prijímanie")));  // 18 is there
    const QString obetovanie = stav(QStringLiteral("Obetovanie"));
    EXPECT_TRUE(obetovanie.contains(QStringLiteral("od 5. strofy"))) << obetovanie.toStdString();

    okno->riadky()->setFocus();
    // Chosen by position because "alebo" occurs twice; one below "Prijímanie" is song 18.
    okno->riadky()->setCurrentItem(okno->riadky()->topLevelItem(prijimanie + 1));
    QTest::keyClick(okno->riadky(), Qt::Key_Return);
    EXPECT_EQ(nacitane, QStringList{QStringLiteral("18|")});
}

// Checks the placement calculation alone, on plain rectangles, without a window or a real screen.
TEST(MiestoPripravy, BesideTheControlWindowElseBelowItsCurrentText) {
    const QRect obrazovka(0, 0, 1920, 1080);
    const QSize velkost(980, 600);
    struct P {
        const char* nazov;
        QRect ovladacie, text;
        QRect miesto;
    };
    // Right: 900 + 8 = 908, and 908 + 980 fits into 1920. Narrower: from 1208 only 712 pixels
    // remain, so the width shrinks. Left: 1000 - 8 - 980 = 12. Whole screen: 1920 - 980 = 940
    // across and 60 + 250 + 8 = 318 down. With the low text, 958 + 600 would pass 1080, so the
    // window goes above it: 700 - 8 - 600 = 92.
    const P pripady[] = {
        {"room_at_the_right", QRect(0, 0, 900, 800), QRect(0, 60, 900, 250), QRect(908, 0, 980, 600)},
        {"narrower_at_the_right", QRect(0, 100, 1200, 800), QRect(0, 160, 1200, 250), QRect(1208, 100, 712, 600)},
        {"room_at_the_left_only", QRect(1000, 0, 920, 800), QRect(1000, 60, 920, 250), QRect(12, 0, 980, 600)},
        {"whole_screen", obrazovka, QRect(0, 60, 1920, 250), QRect(940, 318, 980, 600)},
        {"whole_screen_low_text", obrazovka, QRect(0, 700, 1920, 250), QRect(940, 92, 980, 600)},
    };
    for (const P& p : pripady) {
        SCOPED_TRACE(p.nazov);
        const QRect r = miesto_pripravy(obrazovka, p.ovladacie, p.text, velkost);
        EXPECT_EQ(r, p.miesto);
        EXPECT_TRUE(obrazovka.contains(r));
        EXPECT_FALSE(r.intersects(p.text));  // the current text stays in view
    }
}

// The psalm of this Sunday is in 25C2.txt, the set for even years, so the button must hand over
// both the collection's key and the year 2026.
TEST_F(OknoPripravy, MissingPsalmNamesItsCollectionAndOpensItForTheRightYear) {
    otvor(QDateTime(QDate(2026, 9, 20), QTime(8, 0)));
    ASSERT_TRUE(okno->tlacidlo_zbierky()->isVisible());
    EXPECT_TRUE(okno->zalm()->text().contains(QStringLiteral("25C2.txt")));
    EXPECT_TRUE(okno->zalm()->text().contains(QStringLiteral("2026")));
    QTest::mouseClick(okno->tlacidlo_zbierky(), Qt::LeftButton);
    EXPECT_EQ(zbierky, QStringList{QStringLiteral("cezrocne-tyzdne 2026")});
    EXPECT_TRUE(stiahnute.isEmpty());  // nothing runs without the operator's click in that dialog

    zapis(QStringLiteral("25C2.txt"), test::precitaj(test::fixture(QStringLiteral("refreny/2026/25C2.txt"))));
    // The file was added while the window was open; after the refresh the psalm is found and the
    // collection button has no more use.
    okno->obnov();
    EXPECT_FALSE(okno->tlacidlo_zbierky()->isVisible());
}

TEST_F(OknoPripravy, ChristmasChoosesTheMassAndItsPsalmEntry) {
    zapis(QStringLiteral("1VI.txt"), test::precitaj(test::fixture(QStringLiteral("refreny/2025/1VI.txt"))));
    otvor(QDateTime(QDate(2025, 12, 24), QTime(20, 0)));  // Christmas Eve: the night Mass comes next
    EXPECT_EQ(okno->datum()->date(), QDate(2025, 12, 25));
    ASSERT_TRUE(okno->omsa()->isVisible());
    EXPECT_EQ(okno->omsa()->count(), 3);
    // At 20:00 on the 24th the night Mass is still ahead, so the first of the three is
    // preselected.
    EXPECT_EQ(okno->omsa()->currentIndex(), 0);
    enter_na(QStringLiteral("Žalm"));
    okno->omsa()->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it to act as the operator.
    emit okno->omsa()->activated(2);
    enter_na(QStringLiteral("Žalm"));
    enter_na(QStringLiteral("Úvodný spev"));  // 42 is missing
    EXPECT_EQ(nacitane, (QStringList{QStringLiteral("1VI|25.1 "), QStringLiteral("1VI|25.3 ")}));

    // Another date: one Mass, no choice.
    okno->nastav_datum(QDate(2025, 12, 28));
    EXPECT_FALSE(okno->omsa()->isVisible());
}

}  // namespace
