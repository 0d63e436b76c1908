// The about window: size and tab rules, text size, the manual pages, and the web page whose
// QR code must decode to the program's address.
#include "gui/tools/about_window.h"
#include "tools/tools_texts.h"
#include "tools_fixture.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextEdit>

namespace tobrin {
namespace {

// Drives the about window through the fixture's tools object, with settings, saves, resets, focus
// returns, opened web addresses and the clock all held by the fixture. A test writes the stored
// values first, then opens the window, acts on it and compares both the window and the stored
// values. The stored values must be set before opening, since size, tab and text size are checked
// right after it. The window pointer is fetched anew on each use, because it becomes null once the
// window closes.
class OAplikacii : public Nastroje {
protected:
    AboutWindow* okno() { return nastroje().about_window(); }
    AboutWindow* otvor() {
        nastroje().zobrazit_o_aplikacii();
        return okno();
    }
    int velkost_nadpisu(int strana) {
        // charFormat() reads the character before the cursor, so one step right from the start
        // gives the format of the heading's first letter.
        QTextCursor c(okno()->text_stranky(strana)->document());
        c.movePosition(QTextCursor::Right);
        return c.charFormat().font().pointSize();
    }
};

TEST_F(OAplikacii, SizeFromTheStoredValuesPlacedTopRight) {
    const struct {
        int w, h;
        // 500x400 is the smallest stored size that is kept; 499x399 and the -1 pair both give
        // 1050x650. With a width of 1050 the left edge is at 1920 - 1050 - 30 = 840.
        QSize velkost;
    } pripady[] = {{499, 399, {1050, 650}}, {500, 400, {500, 400}}, {-1, -1, {1050, 650}}, {800, 700, {800, 700}}};
    for (const auto& p : pripady) {
        pamat.about_window_width = p.w;
        pamat.about_window_height = p.h;
        ASSERT_TRUE(otvor());
        EXPECT_EQ(okno()->size(), p.velkost) << p.w;
        EXPECT_EQ(okno()->pos(), QPoint(1920 - p.velkost.width() - 30, 30)) << p.w;
        EXPECT_TRUE(okno()->isModal());
        okno()->zatvorit();
    }
}

TEST_F(OAplikacii, OpeningClearsTheSongAndTheRememberedTabIsClamped) {
    // Tabs count from 1 to 6, so a stored 9 opens tab 6 and a stored 0 opens tab 1.
    const std::pair<int, int> pripady[] = {{9, 6}, {0, 1}, {3, 3}};
    for (const auto& [ulozena, karta] : pripady) {
        pamat.about_last_tab = ulozena;
        const int resety_pred = resety;
        ASSERT_TRUE(otvor());
        EXPECT_EQ(resety, resety_pred + 1);
        EXPECT_EQ(okno()->aktualna_karta(), karta);
        EXPECT_TRUE(okno()->stranka(karta)->isVisible());
        okno()->zatvorit();
    }
    ASSERT_TRUE(otvor());
    okno()->karty().tlacidlo(2)->click();
    EXPECT_EQ(pamat.about_last_tab, 2);
    EXPECT_FALSE(ulozenia.back().second);
    EXPECT_TRUE(okno()->stranka(2)->isVisible());
}

TEST_F(OAplikacii, ManualPagesBeginWithTheirHeading) {
    ASSERT_TRUE(otvor());
    for (int n = 1; n <= 5; ++n) {
        const QString text = okno()->text_stranky(n)->toPlainText();
        // Pages are numbered from 1 but the manual's array from 0, hence n - 1.
        EXPECT_TRUE(text.startsWith(strany_navodu()[static_cast<std::size_t>(n - 1)].nadpis + QStringLiteral("\n\n")))
            << n;
        // A click never takes the keyboard there; Tab does, to scroll the text by keys.
        EXPECT_EQ(okno()->text_stranky(n)->focusPolicy(), Qt::TabFocus);
    }
    EXPECT_EQ(okno()->karty().tlacidlo(6)->text(), QStringLiteral("Web"));
}

TEST_F(OAplikacii, TextSizeIsClampedAndHeadingsStayAtLeastTwelve) {
    pamat.about_font_size = 40;
    ASSERT_TRUE(otvor());
    okno()->tlacidlo_plus()->click();
    EXPECT_EQ(okno()->velkost_pisma(), 40);
    // The heading is 4 points above the text here: 40 gives 44, and below 8 gives 12.
    EXPECT_EQ(velkost_nadpisu(1), 44);
    okno()->aplikuj_velkost(8);
    okno()->tlacidlo_minus()->click();
    EXPECT_EQ(okno()->velkost_pisma(), 8);
    EXPECT_EQ(pamat.about_font_size, 8);
    EXPECT_EQ(velkost_nadpisu(3), 12);
    EXPECT_FALSE(ulozenia.back().second);

    okno()->tlacidlo_reset()->click();
    EXPECT_EQ(okno()->velkost_pisma(), 12);
    EXPECT_EQ(okno()->height(), 650);
    // The header row sets the width, with 500 as the floor: a hint of 600 gives 630, a hint of 400
    // gives 500. The position is then checked against the new width.
    EXPECT_EQ(okno()->width(), std::max(500, okno()->hlavicka()->sizeHint().width() + 30));
    EXPECT_EQ(okno()->pos(), QPoint(1920 - okno()->width() - 30, 30));
    EXPECT_EQ(pamat.about_font_size, 12);
}

TEST_F(OAplikacii, SizeIsSavedAfterResizingAndAtOnceOnClosing) {
    ASSERT_TRUE(otvor());
    // Lets a save still pending from opening run before the count is taken, so that the later
    // differences come from the resizes alone.
    hodiny.posun(1000);
    const std::size_t pred = ulozenia.size();
    okno()->resize(900, 600);
    // The save comes 500 ms after the resize: nothing at 499, one save at the next millisecond.
    hodiny.posun(499);
    EXPECT_EQ(ulozenia.size(), pred);
    hodiny.posun(1);
    ASSERT_EQ(ulozenia.size(), pred + 1);
    EXPECT_EQ(QSize(pamat.about_window_width, pamat.about_window_height), QSize(900, 600));

    okno()->resize(700, 500);
    const int fokusy_pred = fokusy;
    QTest::keyClick(okno(), Qt::Key_Escape);
    EXPECT_EQ(okno(), nullptr);
    EXPECT_EQ(ulozenia.size(), pred + 2);
    EXPECT_EQ(QSize(pamat.about_window_width, pamat.about_window_height), QSize(700, 500));
    EXPECT_GT(fokusy, fokusy_pred);
    // Closing has already saved 700x500; the delayed save of that resize must not follow as a
    // second one.
    hodiny.posun(1000);
    EXPECT_EQ(ulozenia.size(), pred + 2);
}

TEST_F(OAplikacii, TheAddressOpensInTheBrowserOnAClick) {
    pamat.about_last_tab = 6;
    ASSERT_TRUE(otvor());
    ASSERT_TRUE(okno()->web_label());
    EXPECT_EQ(okno()->web_label()->text(), TOBRIN_WEB_URL);
    QTest::mouseClick(okno()->web_label(), Qt::LeftButton);
    EXPECT_EQ(otvorene_weby, QList<QUrl>{QUrl(TOBRIN_WEB_URL)});
}

TEST_F(OAplikacii, TheQrCodeOnTheWebPageDecodesToTheAddress) {
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    ASSERT_FALSE(zbarimg.isEmpty()) << "zbarimg (zbar-tools) is needed";
    pamat.about_last_tab = 6;
    ASSERT_TRUE(otvor());
    ASSERT_TRUE(okno()->qr_label());
    EXPECT_EQ(okno()->_about_qr_photo_ref().size(), QSize(270, 270));
    // What the operator sees: the whole page as rendered.
    const QString png = tmp.filePath(QStringLiteral("web.png"));
    ASSERT_TRUE(okno()->stranka(6)->grab().save(png));
    QProcess p;
    // With --raw the decoder prints only the data, without the code type in front. A second code
    // on the page would add a line and fail the comparison; trimmed() drops just the closing
    // newline.
    p.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), TOBRIN_WEB_URL);
}

}  // namespace
}  // namespace tobrin
