// Slovak counts take the noun in one of three forms.
#include "foundation/plural.h"

#include <gtest/gtest.h>

namespace tobrin {
namespace {

const TvaryPoctu SUBORY{QStringLiteral("súbor uložený"), QStringLiteral("súbory uložené"),
                        QStringLiteral("súborov uložených")};

// The whole number picks the form, not its last digit: 21, 22 and 101 take the third form,
// although 1 and 2 do not. The sign is ignored for the choice but kept in the text, so -3 takes
// the form of 3. Zero goes with the rest.
TEST(TvaryPoctu, OneTwoToFourAndTheRest) {
    const struct {
        qint64 pocet;
        const char* text;
    } pripady[] = {
        {0, "0 súborov uložených"},   {1, "1 súbor uložený"},     {2, "2 súbory uložené"},
        {3, "3 súbory uložené"},      {4, "4 súbory uložené"},    {5, "5 súborov uložených"},
        {11, "11 súborov uložených"}, {12, "12 súborov uložených"}, {21, "21 súborov uložených"},
        {22, "22 súborov uložených"}, {101, "101 súborov uložených"}, {-1, "-1 súbor uložený"},
        {-3, "-3 súbory uložené"},    {-7, "-7 súborov uložených"},
    };
    for (const auto& p : pripady) EXPECT_EQ(pocet_s_tvarom(p.pocet, SUBORY), QString::fromUtf8(p.text)) << p.pocet;
}

TEST(TvaryPoctu, FormsWrittenWithBars) {
    // The parts stand in the order one, two to four, the rest, so 4 picks the middle part and 0
    // the last.
    const TvaryPoctu t = tvary_z_textu(QStringLiteral("chyba|chyby|chýb"));
    EXPECT_EQ(tvar_poctu(1, t), QStringLiteral("chyba"));
    EXPECT_EQ(tvar_poctu(4, t), QStringLiteral("chyby"));
    EXPECT_EQ(tvar_poctu(0, t), QStringLiteral("chýb"));
    // Without the three forms the word stands as written.
    EXPECT_EQ(pocet_s_tvarom(2, tvary_z_textu(QStringLiteral("dní"))), QStringLiteral("2 dní"));
}

}  // namespace
}  // namespace tobrin
