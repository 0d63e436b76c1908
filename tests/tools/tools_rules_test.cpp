// Geometry, tab and size rules of the helper windows, the wizard's monitor list, the QR
// matrix and the psalm-abbreviation reference.
#include "tools/qr_code.h"
#include "tools/tools_rules.h"
#include "tools/tools_texts.h"

#include <gtest/gtest.h>

namespace tobrin {
namespace {

// Only -1 stands for a missing value here; 0 is a real position. A missing x follows from the
// width in effect, leaving 30 pixels on the right: 1920 - 920 - 30 = 970, but 1920 - 600 - 30 =
// 1290 when a width of 600 is remembered.
TEST(HelperGeometry, EachRememberedValueFallsBackOnItsOwn) {
    const struct {
        int x, y, w, h;
        QRect ocakavane;
    } pripady[] = {
        {-1, -1, -1, -1, {970, 30, 920, 620}},
        {100, -1, -1, -1, {100, 30, 920, 620}},
        {-1, 200, 600, -1, {1290, 200, 600, 620}},
        {5, 6, 700, 500, {5, 6, 700, 500}},
        {0, 0, -1, 400, {0, 0, 920, 400}},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(geometria_pomocnika(p.x, p.y, p.w, p.h, 1920), p.ocakavane) << p.x << ',' << p.y << ',' << p.w;
    // After a reset the right margin is 20 pixels (1920 - 920 - 20 = 980), the top is 15 % of the
    // screen height and the height 80 %. For 767 that gives 115.05 and 613.6, hence 115 and 613.
    EXPECT_EQ(reset_geometria_pomocnika({1920, 1080}), QRect(980, 162, 920, 864));
    EXPECT_EQ(reset_geometria_pomocnika({1366, 767}), QRect(426, 115, 920, 613));  // cut toward zero
}

// Tabs are numbered from 1 to 6, and a stored number outside that range moves to the nearer end.
TEST(HelperTabsAndSizes, AreClamped) {
    const std::pair<int, int> pomocnik[] = {{0, 1}, {-3, 1}, {1, 1}, {4, 4}, {6, 6}, {9, 6}};
    for (const auto& [ulozena, karta] : pomocnik) EXPECT_EQ(karta_pomocnika(ulozena), karta) << ulozena;
    const std::pair<int, int> about[] = {{0, 1}, {1, 1}, {6, 6}, {9, 6}, {-1, 1}};
    for (const auto& [ulozena, karta] : about) EXPECT_EQ(karta_o_aplikacii(ulozena), karta) << ulozena;

    // Sizes stay within 8 to 40. A stored 50 stepped down lands on 40, not 49, so the limit
    // applies to the result of the step.
    const struct {
        int velkost, krok, vysledok;
    } velkosti[] = {{40, +1, 40}, {39, +1, 40}, {8, -1, 8}, {9, -1, 8}, {14, +1, 15}, {14, -1, 13}, {50, -1, 40}};
    for (const auto& v : velkosti) EXPECT_EQ(posun_velkost_pisma(v.velkost, v.krok), v.vysledok) << v.velkost;
}

// 500x400 is the smallest stored size still used; the pair just below it gives the default
// 1050x650, as does the missing -1.
TEST(AboutGeometry, SmallStoredSizesAreNotUsed) {
    EXPECT_EQ(velkost_o_aplikacii(499, 399), QSize(1050, 650));
    EXPECT_EQ(velkost_o_aplikacii(500, 400), QSize(500, 400));
    EXPECT_EQ(velkost_o_aplikacii(-1, -1), QSize(1050, 650));
    // The expected widths are the old width plus 30 with a floor of 500: 300 + 30 is too small,
    // 700 + 30 is kept.
    EXPECT_EQ(sirka_o_aplikacii_po_resete(300), 500);
    EXPECT_EQ(sirka_o_aplikacii_po_resete(700), 730);
    EXPECT_EQ(poloha_vpravo_hore(700, 1920), QPoint(1190, 30));
    // A window wider than the screen would get 1000 - 1050 - 30 = -80, so x stops at 0 and the
    // left edge stays visible.
    EXPECT_EQ(poloha_vpravo_hore(1050, 1000), QPoint(0, 30));
}

// Labels count monitors from 1, while the selected entry is an index from 0, with -1 when the list
// is empty.
TEST(WizardMonitors, EntriesAndTheMonitorTheProjectionUses) {
    const std::vector<Monitor> dva = {{0, 0, 1920, 1080, true}, {1920, 0, 1280, 1024, false}};
    EXPECT_EQ(polozky_monitorov(dva),
              QStringList({QStringLiteral("1: 1920x1080 (x=0, y=0)"), QStringLiteral("2: 1280x1024 (x=1920, y=0)")}));
    EXPECT_EQ(pociatocna_polozka_monitora(dva, 1), 1);
    EXPECT_EQ(pociatocna_polozka_monitora(dva, 0), 0);
    EXPECT_EQ(pociatocna_polozka_monitora(dva, 7), 1);  // gone: the projection takes the non-primary one
    EXPECT_EQ(pociatocna_polozka_monitora({}, 0), -1);
    EXPECT_TRUE(polozky_monitorov({}).isEmpty());
}

TEST(QrImage, ShrinkFactor) {
    // The factor is the width divided by 260, rounded down but at least 1: 540 / 260 gives 2, and
    // 100 / 260 would give 0, so it becomes 1.
    const std::pair<int, int> pripady[] = {{540, 2}, {260, 1}, {261, 1}, {520, 2}, {780, 3}, {100, 1}};
    for (const auto& [sirka, faktor] : pripady) EXPECT_EQ(faktor_zmensenia_qr(sirka), faktor) << sirka;
}

TEST(QrMatrix, HasTheFinderPatternsOfAQrCode) {
    const QrMatica m = vytvor_qr_maticu(TOBRIN_WEB_URL);
    // A QR code has 17 + 4 * version modules per side, so 21 is the smallest. The size assertions
    // stop the test before the module lookups below could read outside the matrix.
    ASSERT_GE(m.velkost, 21);
    EXPECT_EQ((m.velkost - 17) % 4, 0);
    ASSERT_EQ(m.tmave.size(), static_cast<std::size_t>(m.velkost * m.velkost));
    const int n = m.velkost;
    // Finder patterns are 7x7 and sit in three corners, top left, top right and bottom left, hence
    // the n - 7 offsets.
    for (const auto& [x0, y0] : {std::pair{0, 0}, std::pair{n - 7, 0}, std::pair{0, n - 7}}) {
        EXPECT_TRUE(m.tmavy(x0, y0));
        EXPECT_TRUE(m.tmavy(x0 + 6, y0 + 6));
        EXPECT_FALSE(m.tmavy(x0 + 1, y0 + 1));  // the light ring
        EXPECT_TRUE(m.tmavy(x0 + 3, y0 + 3));   // the dark core
    }
    EXPECT_FALSE(m.tmavy(7, 7));  // separator
}

TEST(PsalmReference, LayoutAndEntries) {
    const QStringList r = text_skratky_zalmov().split(QLatin1Char('\n'));
    ASSERT_GT(r.size(), 100);
    EXPECT_EQ(r[0], QStringLiteral("SKRATKY ŽALMOVÉHO DIREKTÓRIA"));
    EXPECT_EQ(r[1], QString(36, QChar(0x2550)));
    EXPECT_TRUE(r[2].isEmpty());
    EXPECT_TRUE(r.contains(QStringLiteral("  STEF\t–  Sv. Štefana, prvého mučeníka (26. XII.) – ak nepadne na nedeľu")));
    EXPECT_TRUE(r.contains(QStringLiteral("  1P\t–  1. pôstna nedeľa / týždeň")));
    EXPECT_TRUE(r.contains(QStringLiteral("  ZV\t–  Zvestovanie Pána (25. III.) – ak nepadne do Veľkonočného obdobia")));
    EXPECT_TRUE(r.contains(QStringLiteral("  Xc1\t–  X. týždeň cezročného obdobia, nepárny rok (napr. 14c1)")));

    // The Sunday note is checked both ways: these codes must have it and every other code line
    // must not. ZV is absent because its note is about the Easter season instead.
    const QStringList so_suffixom = {"STEF", "SJE", "NEV", "PDR", "NMJ", "FJ", "NAVPM", "BEN", "BRI",
                                     "VAV", "BAR", "NPMAR", "MATE", "MGR", "OND", "3L", "5L", "12L"};
    int sekcie = 0;
    QStringList kody;
    for (int i = 0; i < r.size(); ++i) {
        // A line of exactly 21 such characters marks a section, so changing its length in the text
        // breaks the count below.
        if (r[i] == QString(21, QChar(0x2500))) {
            ++sekcie;
            continue;
        }
        const int tab = r[i].indexOf(QLatin1Char('\t'));
        // Headings and prose have no tab, so only code lines reach the layout checks.
        if (tab < 0) continue;
        const QString kod = r[i].left(tab).trimmed();
        // These four codes are indented by one space instead of two; other three-character codes
        // such as 1AD keep two.
        const bool jedna_medzera = kod == "10L" || kod == "11L" || kod == "12L" || kod == "xL?";
        EXPECT_TRUE(r[i].startsWith(jedna_medzera ? QStringLiteral(" ") + kod : QStringLiteral("  ") + kod)) << qPrintable(r[i]);
        EXPECT_TRUE(r[i].mid(tab).startsWith(QStringLiteral("\t–  "))) << qPrintable(r[i]);
        EXPECT_EQ(r[i].endsWith(QStringLiteral(" – ak nepadne na nedeľu")), so_suffixom.contains(kod)) << qPrintable(r[i]);
        kody << qPrintable(kod);
    }
    EXPECT_EQ(sekcie, 10);  // nine sections and the practical note
    for (const char* kod : {"1AD", "4AD", "1VI", "KKP", "PS", "5P", "VT", "VP", "VG", "VPON", "7VN", "1TS", "7TS",
                            "Xc2", "FJ", "VPLB", "OND", "1L", "12L", "xL?"})
        EXPECT_TRUE(kody.contains(QString::fromLatin1(kod))) << qPrintable(kod);
    // One addend per section, 73 in total. The lookups above would miss an extra or repeated code,
    // but this count catches it.
    EXPECT_EQ(kody.size(), 4 + 11 + 7 + 3 + 10 + 7 + 2 + 16 + 13);
}

TEST(ManualPages, HeadingsAndCalendarLines) {
    const auto& s = strany_navodu();
    // Stops the test here on a wrong page count, since the lines below index pages 0 to 4
    // directly.
    ASSERT_EQ(s.size(), 5u);
    const char* nadpisy[] = {"Ovládanie", "Vyhľadávanie", "Úprava textov", "Priečinok piesní", "Pomoc pri probléme"};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(s[i].nadpis, QString::fromUtf8(nadpisy[i]));
    EXPECT_TRUE(s[0].text.contains(QStringLiteral("• ENTER\t\tAktivovať projekciu (skryť/zobraziť text)")));
    EXPECT_TRUE(s[4].text.contains(QStringLiteral("• Kalendár je zostavený pre: SK (Slovensko)")));
    EXPECT_TRUE(s[4].text.contains(QStringLiteral("• Zdroje dát: lc.kbs.sk, breviar.sk")));
}

}  // namespace
}  // namespace tobrin
