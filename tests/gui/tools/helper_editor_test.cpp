// The helper editor as the operator uses it: opening, tabs, text size, the editable pages
// with their automatic saving, closing, and a download landing while it is open.
#include "gui/tools/helper_editor.h"
#include "tools/tools_texts.h"
#include "tools_fixture.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace tobrin {
namespace {

// These tests drive the helper editor through the tools object of the shared fixture and judge it
// by what reaches the disk, the remembered values in pamat and the recorded saves. A test puts
// files into the song folder and values into pamat first, because the window picks them up while
// it opens, and then calls otvor(). Typing goes in as real key events, and delayed saves come due
// when the test moves hodiny forward. The window is asked for anew at each use, so a closed or
// failed window shows up as a null pointer.
class Pomocnik : public Nastroje {
protected:
    HelperEditor* okno() { return nastroje().pomocnik_okno(); }
    HelperEditor* otvor() {
        nastroje().otvorit_pomocnika();
        return okno();
    }
    // Page 4 is the one kept in citania.txt; the window must be open, since okno() is dereferenced
    // unchecked.
    QPlainTextEdit* citania() { return okno()->stranka(4); }
    // The keys land at the page's current cursor, so a test that wants to append moves the cursor
    // to the end first.
    void pis(QPlainTextEdit* p, const QString& text) {
        p->setFocus();
        QTest::keyClicks(p, text);
    }
};

TEST_F(Pomocnik, OpensAtTheDefaultPlaceOnFirstUseAndOnTheRememberedTab) {
    // Pages are numbered 1 to 6, so 0 names no page and the editor has to fall back to page 1.
    pamat.pomocnik_last_tab = 0;
    ASSERT_TRUE(otvor());
    EXPECT_EQ(okno()->windowTitle(), QStringLiteral("Pomocník"));
    EXPECT_EQ(okno()->size(), QSize(920, 620));
    // x plus width is 970 + 920 = 1890, the same right edge the quick-start wizard gets with 1190
    // + 700.
    EXPECT_EQ(okno()->pos(), QPoint(970, 30));
    EXPECT_EQ(okno()->aktualna_karta(), 1);
    EXPECT_TRUE(okno()->stranka(1)->isVisible());
    EXPECT_FALSE(okno()->stranka(2)->isVisible());
    EXPECT_TRUE(okno()->karty().tlacidlo(1)->font().bold());
    EXPECT_FALSE(okno()->karty().tlacidlo(2)->font().bold());
    EXPECT_TRUE(okno()->karty().pruh(1)->styleSheet().contains(QStringLiteral("#F2F2F2")));
    EXPECT_EQ(okno()->karty().tlacidlo(4)->text(), QStringLiteral("Čítania 🖉"));
    okno()->close();

    // The values are set after the close because closing may still write a pending geometry into
    // pamat and would replace them.
    pamat.pomocnik_last_tab = 5;
    pamat.pomocnik_x = 10;
    pamat.pomocnik_y = 20;
    pamat.pomocnik_width = 700;
    pamat.pomocnik_height = 500;
    ASSERT_TRUE(otvor());
    EXPECT_EQ(okno()->geometry(), QRect(10, 20, 700, 500));
    EXPECT_EQ(okno()->aktualna_karta(), 5);
    EXPECT_TRUE(okno()->stranka(5)->isVisible());
    okno()->close();

    // Remembered on a monitor unplugged since: the window comes back whole on a screen.
    pamat.pomocnik_x = 5000;
    // Just the position has to give way: the size stays 700 x 500 while the corner moves back from
    // (5000, 3000).
    pamat.pomocnik_y = 3000;
    ASSERT_TRUE(otvor());
    const QRect g = okno()->geometry();
    EXPECT_EQ(g.size(), QSize(700, 500));
    bool na_obrazovke = false;
    for (const QScreen* s : QGuiApplication::screens()) na_obrazovke = na_obrazovke || s->availableGeometry().contains(g);
    EXPECT_TRUE(na_obrazovke) << g.x() << "," << g.y();
}

TEST_F(Pomocnik, ShowsTheFilesOfTheSongFolderAndTheFixedReference) {
    zapis_subor(subor(QStringLiteral("1 Poznámky.txt")), "Moje poznámky");
    // The byte E8 followed by a plain letter is invalid UTF-8, so the page can come out right only
    // through the Windows-1250 reading. The literal is split because the e after \xe8 is a hex
    // digit and would be taken into the escape.
    zapis_subor(subor(QStringLiteral("Večeradlo.txt")), QByteArray("Ve\xe8" "eradlo"));  // Windows-1250
    zapis_subor(subor(QStringLiteral("citania.txt")), "Prvé čítanie");
    ASSERT_TRUE(otvor());
    EXPECT_EQ(okno()->stranka(1)->toPlainText(), QStringLiteral("Moje poznámky"));
    // No file was written for page 2 or page 5; a missing file gives an empty page and does not
    // stop the opening.
    EXPECT_EQ(okno()->stranka(2)->toPlainText(), QString());
    EXPECT_EQ(okno()->stranka(3)->toPlainText(), QStringLiteral("Večeradlo"));
    EXPECT_EQ(okno()->stranka(4)->toPlainText(), QStringLiteral("Prvé čítanie"));
    EXPECT_EQ(okno()->stranka(5)->toPlainText(), QString());
    EXPECT_EQ(okno()->stranka(6)->toPlainText(), text_skratky_zalmov());
    EXPECT_EQ(okno()->stranka(6)->tabStopDistance(), 80);
    for (int n : {1, 2, 3, 6}) {
        EXPECT_TRUE(okno()->stranka(n)->isReadOnly()) << n;
        EXPECT_EQ(okno()->stranka(n)->focusPolicy(), Qt::TabFocus) << n;  // never from a click
    }
    for (int n : {4, 5}) EXPECT_FALSE(okno()->stranka(n)->isReadOnly()) << n;
    bool poznamka = false;
    for (auto* l : okno()->findChildren<QLabel*>()) poznamka |= l->text() == POMOCNIK_POZNAMKA;
    EXPECT_TRUE(poznamka);
}

TEST_F(Pomocnik, AFileThatCannotBeReadStopsTheOpeningWithAMessage) {
    // These bytes are not valid UTF-8 and have no character assigned in Windows-1250 either, so
    // neither reading can succeed.
    zapis_subor(subor(QStringLiteral("2 Poznámky.txt")), QByteArray("\x81\x83\x88"));
    nastroje().otvorit_pomocnika();
    // A failed opening must leave no half-built window behind, or the next opening would find it
    // and raise it.
    EXPECT_EQ(okno(), nullptr);
    ASSERT_EQ(dialogy.size(), 1);
    EXPECT_TRUE(dialogy[0].startsWith(QStringLiteral("Chyba|Nepodarilo sa otvoriť pomocníka: "))) << qPrintable(dialogy[0]);
}

TEST_F(Pomocnik, TypingInTheReadingsIsOnDiskHalfASecondAfterTheLastKey) {
    zapis_subor(subor(QStringLiteral("citania.txt")), QByteArray("Čítanie\u00a0z\u00a0listu\n"));
    pamat.pomocnik_last_tab = 4;
    ASSERT_TRUE(otvor());
    // The text ends with a line break, so the end of the document is the empty line after it and
    // the word lands there.
    QTextCursor c = citania()->textCursor();
    c.movePosition(QTextCursor::End);
    citania()->setTextCursor(c);
    pis(citania(), QStringLiteral("Amen"));
    // The clock stands still during the typing, so 499 ms is one short of the delay and the file
    // must still hold the old text; the next millisecond completes the 500.
    hodiny.posun(499);
    EXPECT_EQ(obsah_suboru(subor(QStringLiteral("citania.txt"))), QStringLiteral("Čítanie\u00a0z\u00a0listu\n"));
    hodiny.posun(1);
    // No-break spaces and the final line break stay as they were.
    EXPECT_EQ(obsah_suboru(subor(QStringLiteral("citania.txt"))), QStringLiteral("Čítanie\u00a0z\u00a0listu\nAmen"));
    // A delayed save writes the edited page alone; the untouched page 5 gets no file, unlike on
    // closing.
    EXPECT_FALSE(QFile::exists(subor(QStringLiteral("vespery.txt"))));
}

TEST_F(Pomocnik, BackspaceDeletesTheSelectionAndWritesAtOnce) {
    zapis_subor(subor(QStringLiteral("vespery.txt")), "Ó Bože, príď mi na pomoc.");
    pamat.pomocnik_last_tab = 5;
    ASSERT_TRUE(otvor());
    QPlainTextEdit* p = okno()->stranka(5);
    p->setFocus();
    QTextCursor c = p->textCursor();
    c.setPosition(0);
    // Positions 0 to 7 cover seven characters, the comma included but not the space after it,
    // which is why the remaining text starts with a space.
    c.setPosition(7, QTextCursor::KeepAnchor);  // "Ó Bože,"
    p->setTextCursor(c);
    QTest::keyClick(p, Qt::Key_Backspace);
    // The clock has not moved since the key, so the text can be on disk only if Backspace skips
    // the half-second delay.
    EXPECT_EQ(obsah_suboru(subor(QStringLiteral("vespery.txt"))), QStringLiteral(" príď mi na pomoc."));
    QTest::keyClick(p, Qt::Key_Backspace);  // nothing before the cursor
    c = p->textCursor();
    c.movePosition(QTextCursor::End);
    p->setTextCursor(c);
    QTest::keyClick(p, Qt::Key_Backspace);
    EXPECT_EQ(obsah_suboru(subor(QStringLiteral("vespery.txt"))), QStringLiteral(" príď mi na pomoc"));
    // The immediate write must not leave a delayed one queued for the same file.
    EXPECT_FALSE(okno()->autosave().caka(okno()->cesta(5)));
}

TEST_F(Pomocnik, ClosingWritesBothPagesAndGivesTheFocusBack) {
    ASSERT_TRUE(otvor());
    pis(citania(), QStringLiteral("x"));
    // Makes sure that the text is still unsaved, otherwise the later file check would prove
    // nothing about closing.
    ASSERT_TRUE(okno()->autosave().caka(okno()->cesta(4)));
    okno()->move(100, 100);  // a geometry save waits too
    const int pred = fokusy;
    const std::size_t ulozeni = ulozenia.size();
    QTest::keyClick(okno(), Qt::Key_Escape);
    EXPECT_EQ(okno(), nullptr);
    EXPECT_EQ(obsah_suboru(subor(QStringLiteral("citania.txt"))), QStringLiteral("x"));
    // An empty string means the file exists and is empty; a missing one would read as "<chýba>".
    // Closing therefore writes page 5 although nobody typed there.
    EXPECT_EQ(obsah_suboru(subor(QStringLiteral("vespery.txt"))), QString());
    EXPECT_GT(fokusy, pred);
    ASSERT_EQ(ulozenia.size(), ulozeni + 1);  // the pending geometry, written now
    EXPECT_EQ(ulozenia.back().first.pomocnik_x, 100);
    EXPECT_FALSE(ulozenia.back().second);
    // The delay that was pending at the close must be cancelled, or it would add a second save
    // here.
    hodiny.posun(1000);
    EXPECT_EQ(ulozenia.size(), ulozeni + 1);
}

TEST_F(Pomocnik, MovingTheWindowSavesItsGeometryOnceAfterHalfASecond) {
    ASSERT_TRUE(otvor());
    // Lets a save scheduled by the opening itself run out before the count is taken.
    hodiny.posun(1000);
    const std::size_t ulozeni = ulozenia.size();
    // Three changes within one delay must give a single save with the final state: position from
    // the last move, size from the resize, so (70, 80, 800, 500).
    okno()->move(50, 60);
    okno()->resize(800, 500);
    okno()->move(70, 80);
    hodiny.posun(499);
    EXPECT_EQ(ulozenia.size(), ulozeni);
    hodiny.posun(1);
    ASSERT_EQ(ulozenia.size(), ulozeni + 1);
    const Nastavenia& p = ulozenia.back().first;
    EXPECT_EQ(QRect(p.pomocnik_x, p.pomocnik_y, p.pomocnik_width, p.pomocnik_height), QRect(70, 80, 800, 500));
    EXPECT_FALSE(ulozenia.back().second);
}

TEST_F(Pomocnik, TabsAndTextSizeAreRememberedAndClamped) {
    // One step below the upper limit: the first click on plus gives 40 and the second must leave
    // it there.
    pamat.pomocnik_font_size = 39;
    ASSERT_TRUE(otvor());
    const int pred = fokusy;
    okno()->karty().tlacidlo(6)->click();
    EXPECT_EQ(pamat.pomocnik_last_tab, 6);
    // Tab and text size are saved at once with the flag true, while the delayed geometry saves
    // carry false.
    EXPECT_TRUE(ulozenia.back().second);
    EXPECT_TRUE(okno()->stranka(6)->isVisible());
    EXPECT_GT(fokusy, pred);

    okno()->tlacidlo_plus()->click();
    okno()->tlacidlo_plus()->click();
    EXPECT_EQ(okno()->velkost_pisma(), 40);
    EXPECT_EQ(pamat.pomocnik_font_size, 40);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(okno()->stranka(n)->font().pointSize(), 40) << n;
    // 8 is the lower limit, so the click on minus must change nothing.
    okno()->aplikuj_velkost(8);
    okno()->tlacidlo_minus()->click();
    EXPECT_EQ(okno()->velkost_pisma(), 8);
    EXPECT_TRUE(ulozenia.back().second);

    okno()->tlacidlo_reset()->click();
    // The reset has a place and height of its own, not those of the first opening at (970, 30)
    // with height 620.
    EXPECT_EQ(okno()->geometry(), QRect(980, 162, 920, 864));
    EXPECT_EQ(okno()->velkost_pisma(), 13);
    // The clock was not moved, so the reset must put the geometry into pamat itself instead of
    // leaving it to the delayed save.
    EXPECT_EQ(QRect(pamat.pomocnik_x, pamat.pomocnik_y, pamat.pomocnik_width, pamat.pomocnik_height),
              QRect(980, 162, 920, 864));
    EXPECT_EQ(ulozenia.back().first.pomocnik_font_size, 13);
}

TEST_F(Pomocnik, OpeningAgainRaisesTheOpenWindow) {
    ASSERT_TRUE(otvor());
    HelperEditor* prve = okno();
    // Hidden but not closed, the window still exists; opening must show this same object and not
    // build a second one.
    prve->hide();
    nastroje().otvorit_pomocnika();
    EXPECT_EQ(okno(), prve);
    EXPECT_TRUE(prve->isVisible());
}

TEST_F(Pomocnik, ADownloadWhileOpenIsShownAndNeverOverwritten) {
    zapis_subor(subor(QStringLiteral("citania.txt")), "Čítania na pondelok");
    ASSERT_TRUE(otvor());
    // The download writes through a temporary file and a rename, as every download does.
    zapis_subor(subor(QStringLiteral("novy.tmp")), "Čítania na utorok");
    // QFile::rename does not replace an existing target, so the old file goes first. For a moment
    // the path does not exist, and the editor must still notice the new file afterwards.
    QFile::remove(subor(QStringLiteral("citania.txt")));
    QFile::rename(subor(QStringLiteral("novy.tmp")), subor(QStringLiteral("citania.txt")));
    EXPECT_TRUE(pockaj([&] { return citania()->toPlainText() == QStringLiteral("Čítania na utorok"); }));
    EXPECT_FALSE(okno()->autosave().caka(okno()->cesta(4)));  // the reload is no edit

    // The operator corrects the new text; the correction lands on the new text.
    QTextCursor c = citania()->textCursor();
    c.movePosition(QTextCursor::End);
    citania()->setTextCursor(c);
    pis(citania(), QStringLiteral("!"));
    // The save finds on disk the text the page was reloaded from, so it goes through without a
    // question.
    hodiny.posun(500);
    EXPECT_EQ(obsah_suboru(subor(QStringLiteral("citania.txt"))), QStringLiteral("Čítania na utorok!"));
    EXPECT_TRUE(dialogy.isEmpty());
}

TEST_F(Pomocnik, AnEditPendingWhenADownloadLandsAsksFirst) {
    zapis_subor(subor(QStringLiteral("citania.txt")), "pondelok");
    ASSERT_TRUE(otvor());
    pis(citania(), QStringLiteral("X"));
    // The page now holds an unsaved X over "pondelok" while the disk says "utorok"; the conflict
    // comes up when the delayed save falls due.
    zapis_subor(subor(QStringLiteral("citania.txt")), "utorok");
    // Must be set before the clock moves, because the question is answered during that call. A no
    // keeps the downloaded file, and the page takes its text, dropping the X.
    odpoved_ano = false;
    hodiny.posun(500);
    ASSERT_EQ(dialogy.size(), 1);
    EXPECT_TRUE(dialogy[0].contains(QStringLiteral("citania.txt")));
    EXPECT_EQ(obsah_suboru(subor(QStringLiteral("citania.txt"))), QStringLiteral("utorok"));
    EXPECT_EQ(citania()->toPlainText(), QStringLiteral("utorok"));
}

TEST_F(Pomocnik, QuittingWithASavePendingWritesIt) {
    ASSERT_TRUE(otvor());
    pis(citania(), QStringLiteral("posledna uprava"));
    ASSERT_TRUE(okno()->autosave().caka(okno()->cesta(4)));
    // The clock stays put, so the write has to come from the destruction of the window. The tools
    // object outlives the control window here, the reverse of TearDown, which later deletes a null
    // pointer harmlessly.
    delete master.data();  // the application ends: the control window and everything it owns go
    EXPECT_EQ(obsah_suboru(subor(QStringLiteral("citania.txt"))), QStringLiteral("posledna uprava"));
}

}  // namespace
}  // namespace tobrin
