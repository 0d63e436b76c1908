/*
 * Checks how text is wrapped and measured, how word widths are cached, and how a font size is
 * searched for on top of those estimates. Expected heights and widths are computed from
 * QFontMetrics with the same font, so the tests do not depend on the pixel sizes of one installed
 * font. The cache and its counters are reached through free functions and outlive a single test,
 * which is why the cache test compares differences, not totals.
 */
#include "projection/text_measure.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace tobrin {
namespace {

// Googletest builds a new fixture for each test, and the font is created with it, so a
// QGuiApplication must exist before any of these tests starts.
class TextMeasure : public ::testing::Test {
protected:
    QFont font = merajuci_font(24);
    int riadok() const { return QFontMetrics(font).lineSpacing(); }
    int sirka(const QString& s) const { return QFontMetrics(font).horizontalAdvance(s); }
};

TEST_F(TextMeasure, LinesCountedLikeAWrappingLabel) {
    // The words and the space are measured apart, and the limit is their sum. One pixel less must
    // push the second word down, which pins the comparison as "fits when equal".
    const int a = sirka("Pane");
    const int b = sirka("zmiluj");
    const int medzera = sirka(" ");
    struct Case {
        QString text;
        int wrap;
        int riadkov;
    };
    // Each line break starts a paragraph, and a paragraph takes at least one line, so one "\n"
    // gives 2. A word that is too wide is neither split nor preceded by an empty line.
    const Case cases[] = {
        {"", 1000, 1},
        {"\n", 1000, 2},
        {"Pane\nzmiluj\nsa", 1000, 3},
        {"Pane zmiluj", a + medzera + b, 1},        // exactly fits
        {"Pane zmiluj", a + medzera + b - 1, 2},
        {"Pane   \t zmiluj", a + medzera + b, 1},  // runs of whitespace are one separator
        {"Pane", 5, 1},                             // a word wider than the wrap takes one line
        {"Pane zmiluj", 5, 2},
        {"\n\nPane", 1000, 3},                      // empty paragraphs count as lines
        {QString("Pane") + QChar(0x00A0) + "zmiluj", a + medzera + b - 1, 2},  // NBSP separates
    };
    for (const Case& c : cases) {
        EXPECT_EQ(estimate_text_height(c.text, font, c.wrap), c.riadkov * riadok())
            << c.text.toStdString() << " @" << c.wrap;
    }
}

TEST_F(TextMeasure, NbspMeasuresLikeASpace) {
    const QString s_nbsp = QString("a") + QChar(0x00A0) + "Pán";
    // The widths cover both words too wide, only the first fitting, one pixel under the full text,
    // the full text, and ample room.
    for (int wrap : {1, sirka("a"), sirka("a Pán") - 1, sirka("a Pán"), 500}) {
        EXPECT_EQ(estimate_text_height(s_nbsp, font, wrap), estimate_text_height("a Pán", font, wrap)) << wrap;
    }
}

TEST_F(TextMeasure, CacheKeyedByResolvedFont) {
    const QString slovo = QStringLiteral("Aleluja-cache-test");
    QFont f20 = merajuci_font(20);
    QFont f21 = merajuci_font(21);
    ASSERT_FALSE(_kluc_fontu(f20) == _kluc_fontu(f21));
    // The key must depend on the font's properties, not on the QFont object, or an equal font
    // built later would miss the cache.
    EXPECT_TRUE(_kluc_fontu(f20) == _kluc_fontu(merajuci_font(20)));

    // This has to run before the counters are read; otherwise the space could be measured inside
    // the estimate and break the expected + 2.
    _sirka_slova(f21, _kluc_fontu(f21), QStringLiteral(" "));  // the estimate below needs the space
    const auto slov = pocet_slov_v_cache();
    const auto merani = pocet_merani();
    const int w20 = _sirka_slova(f20, _kluc_fontu(f20), slovo);
    const int w21 = _sirka_slova(f21, _kluc_fontu(f21), slovo);
    // One word in two fonts makes two entries. The word must not be measured elsewhere in the
    // process, or these would be hits.
    EXPECT_EQ(pocet_slov_v_cache(), slov + 2);
    EXPECT_EQ(pocet_merani(), merani + 2);
    EXPECT_EQ(w20, QFontMetrics(f20).horizontalAdvance(slovo));
    // Neighbouring sizes may round to the same width, so equality is allowed.
    EXPECT_LE(w20, w21);

    // Again in either font, and inside an estimate: the toolkit is not asked.
    EXPECT_EQ(_sirka_slova(f20, _kluc_fontu(f20), slovo), w20);
    EXPECT_EQ(_sirka_slova(f21, _kluc_fontu(f21), slovo), w21);
    estimate_text_height(slovo + " " + slovo, f21, 10);
    EXPECT_EQ(pocet_merani(), merani + 2);
    EXPECT_EQ(pocet_slov_v_cache(), slov + 2);
}

TEST_F(TextMeasure, BisectionFindsLargestFittingSize) {
    const QString strofa = QStringLiteral("Príď, Duchu Svätý, naplň srdcia svojich veriacich\na zapáľ v nich oheň "
                                          "svojej lásky, ty, ktorý si zhromaždil národy");
    struct Case {
        int sirka;
        int vyska;
    };
    for (const Case c : {Case{1804, 864}, Case{600, 300}, Case{300, 120}, Case{50, 10}}) {
        QFont f = merajuci_font(10);
        const int v = najdi_velkost_pisma(strofa, f, c.sirka, c.vyska, 10, 200);
        ASSERT_GE(v, 10);
        ASSERT_LE(v, 200);
        QFont m = merajuci_font(v);
        // Size 10 is returned even when nothing fits, as the tiny 50 by 10 box may require, so the
        // fit is checked only above it. Likewise 200 is the upper end, and the next size is not
        // tried there.
        if (v > 10) {
            EXPECT_LE(estimate_text_height(strofa, m, c.sirka), c.vyska) << c.sirka;
        }
        m.setPointSize(v + 1);
        if (v < 200) {
            EXPECT_GT(estimate_text_height(strofa, m, c.sirka), c.vyska) << c.sirka;
        }
    }
}

TEST_F(TextMeasure, PanelSizeUsesTheMeasuringFont) {
    QFont f = merajuci_font(40);
    // A box of zero width and height gives 18 without a usable area to fit into.
    EXPECT_EQ(vypocitaj_velkost_pisma_pre_strofu("1\n2\n3\n4\n5", 1, 0, 0, f), 18);
    const int v = vypocitaj_velkost_pisma_pre_strofu("Krátka strofa", 1, 800, 400, f);
    EXPECT_EQ(v, 40);
    // The replace yields 200 words, 1200 characters, far too many for 200 by 100, so the result is
    // the lower limit of 14.
    EXPECT_EQ(vypocitaj_velkost_pisma_pre_strofu(QString(200, 'x').replace("x", "slovo "), 1, 200, 100, f), 14);
}

TEST(InterfaceFont, ChosenFromInstalledFamilies) {
    // Must run before FONT_NAME() is read, since the choice depends on the installed families.
    _inicializovat_fonty();
#if !defined(Q_OS_MACOS) && !defined(Q_OS_WIN)
    const bool ubuntu = QFontDatabase::families().contains(QStringLiteral("Ubuntu"));
    EXPECT_EQ(FONT_NAME(), ubuntu ? QStringLiteral("Ubuntu") : QStringLiteral("DejaVu Sans"));
#endif
    EXPECT_FALSE(font_name_or_default().isEmpty());
}

}  // namespace
}  // namespace tobrin
