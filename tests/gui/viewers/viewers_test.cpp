// The directory and feast windows on the offscreen platform, driven like an operator would.
#include "calendar/directory.h"
#include "calendar/viewers/viewer_rows.h"
#include "gui/viewers/direktorium_app.h"
#include "gui/viewers/slavnosti_app.h"
#include "gui/viewers/viewer_models.h"
#include "calendar/test_support.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QAbstractItemModel>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace tobrin;
using tobrin::test::U;

namespace {

// Reads column 0 from top to bottom, so a test can compare the visible rows and their order in one
// assertion. Leading blanks are kept, which is why expected names of indented rows begin with two
// spaces.
QStringList prvy_stlpec(const QAbstractItemModel* m) {
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 0).data().toString();
    return out;
}

// The match is exact, indentation included. The -1 for no match is itself used as evidence that a
// filter has removed a row.
int riadok_s_textom(const QAbstractItemModel* m, const QString& text) {
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == text) return r;
    return -1;
}

// Scrolling comes first because visualRect() gives viewport coordinates, and a row outside the
// visible part would be missed. The events go to the viewport, since that is the widget in which a
// Qt item view receives its mouse input.
void dvojklik(QTableView* t, const QModelIndex& i) {
    t->scrollTo(i);
    const QPoint p = t->visualRect(i).center();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, p);
}

// deleteLater() frees an object once control returns to an event loop, and no such loop runs
// inside a test body. Delivering the deferred deletions by hand makes a closed window really go
// away, so the QPointer checks that follow mean something.
void zmaz_odlozene() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Owns one directory window at a time and records what its callbacks report. The callbacks capture
// the fixture, so the window has to be destroyed before the fixture's fields are.
class DirektoriumOkno : public ::testing::Test {
protected:
    // The active version lives outside the window and outlasts it. It is put back to A before and
    // after a test, so that one which ends on B does not change the expectations of the next.
    void SetUp() override { prepni_verziu_direktoria(QStringLiteral("A")); }
    void TearDown() override {
        // If the window has already deleted itself, for instance after Escape, the QPointer is
        // null and the delete does nothing.
        delete okno.data();
        prepni_verziu_direktoria(QStringLiteral("A"));
    }
    // The default of -1 for width and height stands for no remembered size, which gives the window
    // its own default. The window opens in version A, with three callbacks that store the switched
    // version, the closing size and the chosen song.
    DirektoriumApp* otvor(int w = -1, int h = -1) {
        okno = new DirektoriumApp(
            nullptr, direktorium_data(), QStringLiteral("A"), [this](const QString& v) { verzie << v; }, w, h,
            [this](int sw, int sh) { zatvorene = QSize(sw, sh); }, [this](const QString& c) { vybrane << c; });
        okno->show();
        return okno;
    }
    // Becomes null by itself when the window is destroyed, so it serves both as the handle and as
    // proof that closing deleted the window.
    QPointer<DirektoriumApp> okno;
    QStringList verzie, vybrane;
    // Stays empty until the closing callback runs, so a callback that did not come is told apart
    // from one that reported a wrong size.
    std::optional<QSize> zatvorene;
};

TEST_F(DirektoriumOkno, OtvaraSaVPravomHornomRohuSoZapamatanouVelkostou) {
    auto* o = otvor();
    EXPECT_EQ(o->windowTitle(),
              U("Direktórium (Odporúčané piesne z JKS na jednotlivé nedele a sviatky liturgického roka)"));
    EXPECT_EQ(o->size(), QSize(1000, 660));
    // The window sits 20 pixels from the top and right edges of a screen 1920 pixels wide: 1920 -
    // 1000 - 20 puts its left edge at 900. A width of 1200 further down moves it to 700, so the
    // right margin stays the same.
    EXPECT_EQ(o->pos(), QPoint(1920 - 1000 - 20, 20));
    EXPECT_TRUE(o->isModal());
    // The unfiltered table, with the period header rows counted among the 107.
    EXPECT_EQ(o->tabulka()->model()->rowCount(), 107);
    EXPECT_EQ(o->tlacidlo_verzie()->text(), "Verzia: A");
    EXPECT_EQ(o->tabulka()->model()->headerData(4, Qt::Horizontal).toString(), "Kant.");
    EXPECT_GE(o->tabulka()->columnWidth(0), 350);  // wider where a text needs it
    delete o;
    otvor(350, 250);
    // A remembered size of 350 x 250 is not taken over; the window falls back to its default. The
    // 1200 x 800 below is accepted as it stands.
    EXPECT_EQ(okno->size(), QSize(1000, 660));
    delete okno.data();
    otvor(1200, 800);
    EXPECT_EQ(okno->size(), QSize(1200, 800));
    EXPECT_EQ(okno->pos(), QPoint(1920 - 1200 - 20, 20));
}

TEST_F(DirektoriumOkno, HladaPriPisaniAResetUkazeVsetko) {
    auto* o = otvor();
    const auto* m = o->tabulka()->model();
    // Typed without accent or capital, the word still finds "Štefana". The period header stays
    // above the hit, so one matching day gives two rows.
    QTest::keyClicks(o->vyhladavanie(), QStringLiteral("stefan"));
    EXPECT_EQ(prvy_stlpec(m), QStringList({U("Vianočné"), U("  Sv. Štefana, prvého mučeníka (26.XII.)")}));
    o->vyhladavanie()->setText(QStringLiteral("419"));
    // The name of the day contains no 419, so this hit comes from another column than the first:
    // the search covers the song numbers too.
    EXPECT_EQ(prvy_stlpec(m), QStringList({U("Pôstne"), U("  Sv. Jozefa, ženícha (19.III.)")}));
    o->vyhladavanie()->setText(QStringLiteral("nic take nie je"));
    EXPECT_EQ(m->rowCount(), 0);
    o->findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    // The reset button is found by its visible label, so renaming it leaves the search text in
    // place and the row count below fails.
    for (auto* b : o->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Obnoviť")) QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(m->rowCount(), 107);
    EXPECT_TRUE(o->vyhladavanie()->text().isEmpty());
}

TEST_F(DirektoriumOkno, PrepnutieVerziePocasHladania) {
    auto* o = otvor();
    const auto* m = o->tabulka()->model();
    o->vyhladavanie()->setText(U("adventná"));
    // One period header and the four Sundays of Advent.
    ASSERT_EQ(m->rowCount(), 5);
    QTest::mouseClick(o->tlacidlo_verzie(), Qt::LeftButton);
    EXPECT_EQ(o->tlacidlo_verzie()->text(), "Verzia: B");
    // The switch has to reach three places: the button's label, the version shared by the rest of
    // the program, and the callback checked on the next line.
    EXPECT_EQ(zisti_aktivnu_verziu_direktoria(), "B");
    EXPECT_EQ(verzie, QStringList({"B"}));
    EXPECT_EQ(prvy_stlpec(m), QStringList({U("Adventné"), U("  1. adventná nedeľa"), U("  2. adventná nedeľa"),
                                           U("  3. adventná nedeľa"), U("  4. adventná nedeľa")}));
    // The names in column 0 would look the same in either version, so the song cell shows that the
    // data was exchanged under the running search: "4, 1" in B, "4, 1-2" in A.
    EXPECT_EQ(m->index(1, 1).data().toString(), "4, 1");
    EXPECT_EQ(m->index(1, 5).data().toString(), "");
    // The rows put in by the switch must bring their background colour with them, not just their
    // text.
    EXPECT_EQ(m->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor("#d1b3ff"));

    // Back to A with only blanks in the field: the whole table again.
    o->vyhladavanie()->setText(QStringLiteral("   "));
    QTest::mouseClick(o->tlacidlo_verzie(), Qt::LeftButton);
    EXPECT_EQ(o->tlacidlo_verzie()->text(), "Verzia: A");
    EXPECT_EQ(verzie, QStringList({"B", "A"}));
    EXPECT_EQ(m->rowCount(), 107);
    EXPECT_EQ(m->index(1, 1).data().toString(), "4, 1-2");
}

TEST_F(DirektoriumOkno, DvojklikPosielaPrvuPiesen) {
    auto* o = otvor();
    auto* t = o->tabulka();
    const auto* m = t->model();
    const int piatok = riadok_s_textom(m, U("  Veľký piatok"));
    ASSERT_GE(piatok, 0);
    // This cell has no song number, so the row's first song is sent instead: 131, from the list
    // "131, 129, 146".
    dvojklik(t, m->index(piatok, 1));   // "Poklona krížu:"
    dvojklik(t, m->index(1, 0));        // day name of the 1st Sunday of Advent
    // Sends nothing, which is why two entries are expected after three double clicks.
    dvojklik(t, m->index(0, 2));        // period header: nothing
    EXPECT_EQ(vybrane, QStringList({"131", "4"}));

    QTest::mouseClick(o->tlacidlo_verzie(), Qt::LeftButton);
    const int stefan = riadok_s_textom(m, U("  Sv. Štefana, prvého mučeníka (26.XII.)"));
    // Makes sure the cell really holds a number followed by text; the double click must then send
    // the bare "58".
    ASSERT_EQ(m->index(stefan, 2).data().toString(), "58 of.");
    dvojklik(t, m->index(stefan, 2));
    EXPECT_EQ(vybrane.last(), "58");
}

TEST_F(DirektoriumOkno, EscapeZatvoriAOznamiVelkost) {
    auto* o = otvor(1100, 700);
    o->activateWindow();
    // The key goes to the search field, not to the window, because that is where an operator's
    // cursor is likely to be; the field must not swallow it.
    QTest::keyClick(o->vyhladavanie(), Qt::Key_Escape);
    zmaz_odlozene();
    EXPECT_TRUE(okno.isNull());
    // The size reported is the one the window had on closing, ready to be passed in as the
    // remembered size next time.
    EXPECT_EQ(zatvorene, QSize(1100, 700));
}

TEST_F(DirektoriumOkno, ZlyhanieCallbackovNevypadneZOkna) {
    // Each of the three callbacks throws. An exception must not travel out through Qt's event
    // handling, so the window has to stop it itself. The version is given as a lower-case "b" on
    // purpose: the button below must still read "B".
    okno = new DirektoriumApp(
        nullptr, direktorium_data(), QStringLiteral("b"), [](const QString&) { throw std::runtime_error("v"); }, -1,
        -1, [](int, int) { throw std::runtime_error("z"); }, [](const QString&) { throw std::runtime_error("s"); });
    okno->show();
    EXPECT_EQ(okno->tlacidlo_verzie()->text(), "Verzia: B");
    dvojklik(okno->tabulka(), okno->tabulka()->model()->index(1, 1));
    QTest::mouseClick(okno->tlacidlo_verzie(), Qt::LeftButton);
    // The version has changed although its callback threw, so a failing listener does not undo or
    // block the switch.
    EXPECT_EQ(okno->tlacidlo_verzie()->text(), "Verzia: A");
    okno->close();
    zmaz_odlozene();
    EXPECT_TRUE(okno.isNull());
}

TEST_F(DirektoriumOkno, KazdyTextSaVojdeDoSvojhoStlpca) {
    // Song lists such as "67, 1-2 / 219, 1-3" were cut to "…" by the fixed widths.
    auto* o = otvor();
    for (const char* verzia : {"A", "B"}) {
        // Switches when the window is not yet in the wanted version; an unconditional toggle would
        // leave the loop measuring the wrong table.
        if (o->verzia() != QLatin1String(verzia)) o->prepnut_verziu();
        const auto* m = o->tabulka()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                // Measured in the font the model gives for this very cell, since a bold text needs
                // more room than a plain one of the same length.
                const QFont f = m->index(r, c).data(Qt::FontRole).value<QFont>();
                const QString text = m->index(r, c).data().toString();
                // Both sides of the cell keep their margin.
                EXPECT_GE(o->tabulka()->columnWidth(c), QFontMetrics(f).horizontalAdvance(text) + 8)
                    << verzia << " " << text.toStdString();
            }
    }
}

// ---- feast viewer ----------------------------------------------------------------------

class SlavnostiOkno : public ::testing::Test {
protected:
    // The window goes first, because its callbacks write into the fields of this fixture.
    void TearDown() override { delete okno.data(); }
    // Works like the directory fixture's opener, but fixes the year at 2025, so the dates shown in
    // the rows do not depend on the day the test is run.
    SlavnostiApp* otvor(int w = -1, int h = -1) {
        okno = new SlavnostiApp(
            nullptr, w, h, [this](int sw, int sh) { zatvorene = QSize(sw, sh); },
            [this](const QString& c) { vybrane << c; }, 2025);
        okno->show();
        return okno;
    }
    QPointer<SlavnostiApp> okno;
    QStringList vybrane;
    std::optional<QSize> zatvorene;
};

TEST_F(SlavnostiOkno, OtvoriSaSoVsetkymiSekciamiAFiltrujePodlaObdobia) {
    auto* o = otvor();
    EXPECT_EQ(o->windowTitle(), U("Liturgické slávenia pre celý rok"));
    EXPECT_EQ(o->size(), QSize(960, 680));
    EXPECT_EQ(o->pos(), QPoint(1920 - 960 - 20, 20));
    const auto* m = o->tabulka()->model();
    // Three section headers, and two rows for each of the 9 + 22 + 17 feasts, the name and the "↳"
    // line under it: 3 + 96 = 99.
    EXPECT_EQ(m->rowCount(), 3 + 2 * (9 + 22 + 17));
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), U("Slávenia"));
    EXPECT_EQ(o->tabulka()->rowHeight(1), 38);
    {
        // The column is as wide as the longest line needs (or the view): scrolling sideways
        // always reveals text, never an empty stretch.
        QFont tucne = o->tabulka()->font();
        // Measures every row in bold, the wider face, so the result is an upper estimate for rows
        // drawn in the normal one.
        tucne.setBold(true);
        int najdlhsi = 0;
        const auto* mod = o->tabulka()->model();
        for (int r = 0; r < mod->rowCount(); ++r)
            najdlhsi = std::max(najdlhsi, QFontMetrics(tucne).horizontalAdvance(mod->index(r, 0).data().toString()));
        const int sirka = o->tabulka()->columnWidth(0);
        EXPECT_GE(sirka, najdlhsi);
        // The upper limit is the larger of the view and the longest line plus 30 pixels. A wider
        // column would let the operator scroll into blank space.
        EXPECT_LE(sirka, std::max(o->tabulka()->viewport()->width(), najdlhsi + 30));
    }
    o->resize(1500, 700);
    // Lets the layout and resize events arrive before the column is measured again; at this width
    // the view is wider than any line, so the column should fill it exactly.
    QCoreApplication::processEvents();
    EXPECT_EQ(o->tabulka()->columnWidth(0), o->tabulka()->viewport()->width());
    EXPECT_EQ(o->pasik_filtra(U("Všetko"))->palette().color(QPalette::Window), QColor("#666666"));

    QTest::mouseClick(o->tlacidlo_filtra(U("Vianočné")), Qt::LeftButton);
    EXPECT_EQ(o->aktivny_filter(), U("Vianočné"));
    // The number in the section header follows the filter: it counts the feasts left under it.
    EXPECT_EQ(m->index(0, 0).data().toString(), U("Prikázané sviatky na Slovensku (3)"));
    // The same name is found again once the filter is lifted at the end, so the -1 here cannot
    // come from a misspelt name.
    EXPECT_EQ(riadok_s_textom(m, U("  Sv. Neviniatok, mučeníkov")), -1);
    EXPECT_EQ(o->pasik_filtra(U("Vianočné"))->palette().color(QPalette::Window), QColor("#FFBF00"));
    EXPECT_NE(o->pasik_filtra(U("Všetko"))->palette().color(QPalette::Window), QColor("#666666"));

    QTest::mouseClick(o->tlacidlo_filtra(U("Všetko")), Qt::LeftButton);
    // No filter is represented by an empty optional, not by the label "Všetko".
    EXPECT_EQ(o->aktivny_filter(), std::nullopt);
    EXPECT_GE(riadok_s_textom(m, U("  Sv. Neviniatok, mučeníkov")), 0);
}

TEST_F(SlavnostiOkno, ObdobieSaVyberaKlavesnicouSoZnackouFokusu) {
    auto* o = otvor();
    QApplication::setActiveWindow(o);
    // Keyboard focus exists only in an active window, so without this wait the hasFocus() checks
    // below could fail for no reason of their own.
    ASSERT_TRUE(QTest::qWaitForWindowActive(o));
    // Tab leaves the table for the next control instead of walking its rows.
    o->tabulka()->setFocus();
    QTest::keyClick(o->tabulka(), Qt::Key_Tab);
    EXPECT_FALSE(o->tabulka()->hasFocus());
    for (const QString& nazov : FILTRE_SLAVENI()) EXPECT_TRUE(o->tlacidlo_filtra(nazov)->focusPolicy() & Qt::TabFocus);

    auto* vsetko = o->tlacidlo_filtra(U("Všetko"));
    auto* advent = o->tlacidlo_filtra(U("Adventné"));
    // Taken before the button gets the focus, for the comparison after the key steps.
    const QImage bez_fokusu = advent->grab().toImage();
    vsetko->setFocus(Qt::TabFocusReason);
    // The steps build on one another, each starting from the filter the previous one left. An
    // empty filter means that "Všetko" is chosen.
    const struct {
        Qt::Key klaves;
        Qt::KeyboardModifiers s;
        std::optional<QString> filter;
    } kroky[] = {
        {Qt::Key_Right, {}, U("Adventné")},
        {Qt::Key_Right, {}, U("Vianočné")},
        {Qt::Key_Left, {}, U("Adventné")},
        {Qt::Key_End, {}, U("Cezročné")},
        {Qt::Key_Right, {}, U("Cezročné")},  // the row ends here
        {Qt::Key_Home, {}, std::nullopt},
        {Qt::Key_Tab, Qt::ControlModifier, U("Adventné")},
        {Qt::Key_PageDown, Qt::ControlModifier, U("Vianočné")},
        {Qt::Key_PageUp, Qt::ControlModifier, U("Adventné")},
    };
    for (const auto& k : kroky) {
        // Sent to whichever widget has the focus at that moment, because the focus moves along
        // with the chosen period; a fixed button would receive keys the operator never typed
        // there.
        QTest::keyClick(QApplication::focusWidget(), k.klaves, k.s);
        EXPECT_EQ(o->aktivny_filter(), k.filter) << k.klaves;
        EXPECT_TRUE(o->tlacidlo_filtra(k.filter.value_or(U("Všetko")))->hasFocus()) << k.klaves;
    }
    // The focused button shows it.
    ASSERT_TRUE(advent->hasFocus());
    EXPECT_NE(advent->grab().toImage(), bez_fokusu);
    // Ctrl+Tab works from the table too.
    o->tabulka()->setFocus();
    QTest::keyClick(o->tabulka(), Qt::Key_Tab, Qt::ControlModifier);
    // The steps ended on "Adventné", so one step forward from the table gives "Vianočné".
    EXPECT_EQ(o->aktivny_filter(), U("Vianočné"));
}

TEST_F(SlavnostiOkno, DatumyKonciaBodkou) {
    auto* o = otvor();
    const auto* m = o->tabulka()->model();
    const int petra = riadok_s_textom(m, U("  Sv. Petra a Pavla, apoštolov"));
    ASSERT_GE(petra, 0);
    // The date line is the row directly below the name, and a dot follows the month as well as the
    // day.
    EXPECT_EQ(m->index(petra + 1, 0).data().toString(), U("  ↳ 29. 6."));
}

TEST_F(SlavnostiOkno, PoznamkyADvojklik) {
    auto* o = otvor();
    EXPECT_FALSE(o->poznamky_zobrazene());
    QTest::mouseClick(o->tlacidlo_poznamok(), Qt::LeftButton);
    EXPECT_TRUE(o->poznamky_zobrazene());
    EXPECT_EQ(o->tlacidlo_poznamok()->text(), U("Poznámky ▲"));
    QTest::mouseClick(o->tlacidlo_poznamok(), Qt::LeftButton);
    EXPECT_EQ(o->tlacidlo_poznamok()->text(), U("Poznámky ▼"));

    auto* t = o->tabulka();
    const auto* m = t->model();
    const int advent = riadok_s_textom(m, U("  Prvá adventná nedeľa (začína nový liturgický rok)"));
    ASSERT_GE(advent, 0);
    // The second half is computed for the fixture's year 2025; another year there changes this
    // date.
    EXPECT_EQ(m->index(advent + 1, 0).data().toString(),
              U("  ↳ Nasleduje po slávnosti Krista Kráľa.  |  tento rok pripadá na 30.11.2025"));
    dvojklik(t, m->index(advent, 0));
    dvojklik(t, m->index(advent + 1, 0));
    dvojklik(t, m->index(0, 0));   // section header
    // The name row and the line below it both send the feast's code, while the section header
    // sends nothing.
    EXPECT_EQ(vybrane, QStringList({"1AD", "1AD"}));

    QTest::keyClick(t, Qt::Key_Escape);
    zmaz_odlozene();
    EXPECT_TRUE(okno.isNull());
    // The window was opened without a size, so closing reports the default one.
    EXPECT_EQ(zatvorene, QSize(960, 680));
}

}  // namespace
