// The control window as the operator meets it: the live preview's fit, the start-up log,
// the song list's keys, the focus after menu choices, the menus' mnemonics and the panels' look.
#include "app_fixture.h"

#include "app/live_preview.h"
#include "foundation/log.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>

namespace tobrin {
namespace {

// Gives an empty string when the file cannot be opened, so a missing log fails the match in the
// test instead of stopping it here.
QString precitaj(const QString& cesta) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

class Okno : public Aplikacia {
protected:
    void pred_spustenim() override {
        // The digit typed in the tests is matched to the zero-padded file name, so "4" loads
        // 004.txt. Both songs contain the word "riadok", which the preview test waits for.
        zapis(tmp.filePath(QStringLiteral("piesne/004.txt")),
              QStringLiteral("Štyri riadky a na každom z nich dosť slov, aby sa zalomili\n"
                             "Druhý riadok tejto strofy je tiež primerane dlhý\n"
                             "Tretí riadok spieva o milosti a pokoji nášho Pána\n"
                             "Štvrtý riadok končí strofu slovom amen\n"));
        zapis(tmp.filePath(QStringLiteral("piesne/008.txt")),
              QStringLiteral("Prvý riadok dlhej strofy o Božej láske\nDruhý riadok dlhej strofy o nádeji\n"
                             "Tretí riadok dlhej strofy o viere\nŠtvrtý riadok dlhej strofy o pokoji\n"
                             "Piaty riadok dlhej strofy o radosti\nŠiesty riadok dlhej strofy o milosti\n"
                             "Siedmy riadok dlhej strofy o vernosti\nÔsmy riadok, ktorý sa predtým strácal\n"));
        nastav_log_subor(tmp.filePath(QStringLiteral("config/diagnostika.txt")));
    }
    void TearDown() override {
        Aplikacia::TearDown();
        // The log path is set through a free function and not held by the fixture, so it is
        // replaced once the base class has finished and does not keep pointing into this test's
        // directory.
        nastav_log_subor(QString());
    }
};

TEST_F(Okno, StartUpLogsTheDirectoryPeriods) {
    const QString log = precitaj(tmp.filePath(QStringLiteral("config/diagnostika.txt")));
    // Matching just the first digit rejects a count of 0 while 3 and 12 both pass.
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("\\[INFO\\] Direktórium načítané, počet období: [1-9]"))))
        << log.toStdString();
}

TEST_F(Okno, PreviewTextFitsTheAreaTheLabelHas) {
    QLabel* label = s().live_preview_label;
    QFrame* box = s().preview_container;
    for (const char* cislo : {"4", "8"}) {
        pole()->clear();
        napis(QString::fromLatin1(cislo));
        QTest::keyClick(pole(), Qt::Key_Return);
        ASSERT_TRUE(s().is_text_visible);
        QTest::keyClick(pole(), Qt::Key_Plus);
        ASSERT_TRUE(pockaj([&] { return label->text().contains(QStringLiteral("riadok")); })) << cislo;
        // Pending layout and resize events must run before the label's geometry is measured below.
        QCoreApplication::processEvents();

        // Everything the label shows lies inside the box, within its border and margins.
        const QRect plocha = QRect(QPoint(), plocha_textu_nahladu(box));
        ASSERT_LT(plocha.width(), 350);
        // Measured with the wrapping the text needs in this area. The returned rectangle may grow
        // past the area when the text does not fit, for example with too many lines, and the
        // checks below rely on that.
        const QRect text = QFontMetrics(label->font())
                               .boundingRect(plocha, Qt::AlignCenter | Qt::TextWordWrap, label->text());
        EXPECT_LE(text.height(), plocha.height()) << cislo << " at " << label->font().pointSize() << " pt";
        EXPECT_LE(text.width(), plocha.width()) << cislo;
        EXPECT_LE(text.height(), label->contentsRect().height()) << cislo;
        // The label's position is relative to its own parent, so it is mapped into the box's
        // coordinates before the two rectangles are compared.
        const QRect v_boxe(label->mapTo(box, QPoint()), label->size());
        EXPECT_TRUE(box->contentsRect().contains(v_boxe)) << cislo;
        // Return toggles the projection, so leaving it on would make the next song's Return switch
        // it off and fail the visibility check.
        QTest::keyClick(pole(), Qt::Key_Return);  // projection off
    }
}

}  // namespace
}  // namespace tobrin
