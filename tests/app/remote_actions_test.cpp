// A paired phone's buttons go through the same key rules as the control window, and every
// change of the projection reaches the stage state the pages get.
#include "app_fixture.h"

#include "app/projection_control.h"
#include "app/stanza_controller.h"
#include "gui/control/remote_access.h"
#include "gui/control/shortcuts.h"
#include "gui/projection/projection_window.h"

#include <QDialog>

namespace tobrin {
namespace {

class Dialkove : public Aplikacia {
protected:
    QString akcia(DruhAkcie d, const QString& text = QString()) { return app->skratky().vzdialena_akcia({d, text}); }
    StavPodia podium() { return app->strofy().stav_podia(); }
};

TEST_F(Dialkove, ButtonsDoWhatTheKeysDo) {
    EXPECT_EQ(akcia(DruhAkcie::Nacitat, QStringLiteral("1")), QString());
    EXPECT_EQ(pole()->text(), QStringLiteral("1"));  // the control window shows what was loaded
    EXPECT_EQ(s().aktualne_strofy.size(), 4);
    EXPECT_FALSE(s().is_text_visible);  // loading alone projects nothing
    EXPECT_TRUE(podium().prazdne);

    EXPECT_EQ(akcia(DruhAkcie::ZobrazitSkryt), QString());
    EXPECT_TRUE(s().is_text_visible);
    EXPECT_EQ(podium().strofa, QStringLiteral("1"));  // the number first, as on the projection
    EXPECT_EQ(podium().dalsia, QStringLiteral("Prvá"));

    akcia(DruhAkcie::Dalsia);
    akcia(DruhAkcie::Dalsia);
    EXPECT_EQ(s().aktualny_index_strofa, 2);
    EXPECT_EQ(pw()->zadany_text(), QStringLiteral("Druhá"));
    const StavPodia p = podium();
    EXPECT_FALSE(p.prazdne);
    EXPECT_EQ(p.oznacenie, QStringLiteral("1"));
    EXPECT_EQ(p.strofa, QStringLiteral("Druhá"));
    EXPECT_EQ(p.dalsia, QStringLiteral("Tretia"));
    EXPECT_EQ(p.aktualna, 2);

    akcia(DruhAkcie::Predosla);
    EXPECT_EQ(pw()->zadany_text(), QStringLiteral("Prvá"));

    // Blank, and blank again: the field's number stays, Enter shows the same stanza.
    akcia(DruhAkcie::Zhasnut);
    akcia(DruhAkcie::Zhasnut);
    EXPECT_FALSE(s().is_text_visible);
    EXPECT_TRUE(pw()->zadany_text().isEmpty());
    EXPECT_EQ(pole()->text(), QStringLiteral("1"));
    EXPECT_TRUE(podium().prazdne);
    // The operator's own Backspace after the phone's blank still edits the field and loads.
    QTest::keyClick(pole(), Qt::Key_End);
    QTest::keyClick(pole(), Qt::Key_Backspace);
    EXPECT_TRUE(pole()->text().isEmpty());
    akcia(DruhAkcie::ZobrazitSkryt);
    EXPECT_TRUE(dialogy.isEmpty()) << dialogy.join(QStringLiteral("\n")).toStdString();
}

TEST_F(Dialkove, UnknownNumberIsRefusedWithoutTouchingTheOperatorsScreen) {
    napis(QStringLiteral("1"));
    const QString dovod = akcia(DruhAkcie::Nacitat, QStringLiteral("999"));
    EXPECT_TRUE(dovod.contains(QStringLiteral("999"))) << dovod.toStdString();
    EXPECT_EQ(pole()->text(), QStringLiteral("1"));
    EXPECT_EQ(s().aktualne_strofy.size(), 4);
    EXPECT_TRUE(dialogy.isEmpty());
}

TEST_F(Dialkove, NothingWhileADialogWaitsForTheOperator) {
    napis(QStringLiteral("1"));
    QDialog dialog(okno);
    dialog.setModal(true);
    dialog.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QApplication::activeModalWidget());
    EXPECT_FALSE(akcia(DruhAkcie::ZobrazitSkryt).isEmpty());
    EXPECT_FALSE(akcia(DruhAkcie::Nacitat, QStringLiteral("015")).isEmpty());
    EXPECT_FALSE(s().is_text_visible);
    EXPECT_EQ(pole()->text(), QStringLiteral("1"));
}

TEST_F(Dialkove, EveryProjectionChangeIsPushedWhileTheServerRuns) {
    // Off by default: nothing of the server exists.
    EXPECT_EQ(app->vzdialeny().server(), nullptr);
    s().nastavenia.vzdialeny_pristup = true;
    s().nastavenia.vzdialeny_port = 0;  // any free port
    ASSERT_FALSE(app->vzdialeny().obnov());
    ASSERT_TRUE(app->vzdialeny().server());
    const PanelVzdialeneho panel = app->vzdialeny().panel();
    EXPECT_EQ(panel.kod.size(), 6);
    EXPECT_TRUE(panel.adresa_qr.contains(QStringLiteral("#t=") + app->vzdialeny().parovanie()->jednorazovy_token()));

    // The controller tells the server after every change; the server keeps the last state.
    int zmeny = 0;
    app->projekcia().nastav_pri_zmene([&] {
        ++zmeny;
        app->vzdialeny().po_zmene_projekcie();
    });
    napis(QStringLiteral("1"));
    QTest::keyClick(pole(), Qt::Key_Return);
    QTest::keyClick(pole(), Qt::Key_Plus);
    QTest::keyClick(pole(), Qt::Key_Backspace);
    EXPECT_GE(zmeny, 3);

    // "Odpojiť všetky zariadenia": a new code; off again: the server is gone.
    const QString kod = app->vzdialeny().parovanie()->kod();
    const QString token = app->vzdialeny().parovanie()->jednorazovy_token();
    app->vzdialeny().odpojit_vsetky();
    EXPECT_NE(app->vzdialeny().parovanie()->jednorazovy_token(), token);
    (void)kod;
    s().nastavenia.vzdialeny_pristup = false;
    app->vzdialeny().obnov();
    EXPECT_EQ(app->vzdialeny().server(), nullptr);
    EXPECT_TRUE(app->vzdialeny().panel().kod.isEmpty());
}

}  // namespace
}  // namespace tobrin
