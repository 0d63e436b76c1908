#include "calendar/directory.h"
#include "songs/song_library.h"

#include <gtest/gtest.h>

namespace tobrin {
namespace {

TEST(DirectoryRecommendation, LabelTexts) {
    prepni_verziu_direktoria("B");
    // STEF: rank forced to "Sviatok"; empty song fields are left out of the label.
    EXPECT_EQ(text_direktoria_pre_subor("STEF"),
              QStringLiteral("  Odporúčané piesne:\n  • Stupeň: Sviatok\n  • Úvod: 58, 1-2\n  • Ofer.: 58 of.\n"
                             "  • Prijím.: 66"));
    prepni_verziu_direktoria("A");

    // A trailing parity digit is dropped and the code upper-cased: 25c1 -> 25C.
    const auto r = nacitaj_piesne_z_direktoria_pre_subor("25c1");
    const auto riadok = riadok_direktoria_pre_kod("25C");
    ASSERT_TRUE(riadok);
    ASSERT_EQ(r.sekcie.size(), 6u);
    EXPECT_EQ(r.sekcie[0], std::make_pair(QStringLiteral("Stupeň"), QStringLiteral("Nedeľa")));
    EXPECT_EQ(r.sekcie[1], std::make_pair(QStringLiteral("Úvod"), riadok->piesne.uvodny));
    EXPECT_EQ(r.sekcie[5], std::make_pair(QStringLiteral("Záver"), riadok->piesne.po_omsi));

    // The first Ordinary Sunday has only a note.
    const auto c1 = nacitaj_piesne_z_direktoria_pre_subor("1C2");
    EXPECT_TRUE(c1.sekcie.empty());
    EXPECT_EQ(text_direktorium_labelu(c1),
              QStringLiteral("Odporúčané piesne:\nDIREKTÓRIUM nemá samostatné JKS\u2011odporúčania pre 1. "
                             "cezročnú nedeľu, lebo ju nahrádza sviatok Krstu Pána."));

    // A note on the first line when the day has one.
    OdporucaniaDirektoria s_poznamkou{QStringLiteral("Palmová nedeľa"), {{"Úvod", "1"}, {"Ofer.", ""}}};
    EXPECT_EQ(text_direktorium_labelu(s_poznamkou), QStringLiteral("Odporúčané piesne: Palmová nedeľa\n  • Úvod: 1"));

    for (const char* bez : {"015", "citania", "NED", "PREM", "", "7"}) {
        EXPECT_TRUE(nacitaj_piesne_z_direktoria_pre_subor(QString::fromUtf8(bez)).prazdne()) << bez;
        EXPECT_EQ(text_direktoria_pre_subor(QString::fromUtf8(bez)), QString()) << bez;
    }
    EXPECT_EQ(text_direktorium_labelu_pre_obdobie("Advent"), QStringLiteral("Odporúčané piesne pre:\nAdvent"));
}

}  // namespace
}  // namespace tobrin
