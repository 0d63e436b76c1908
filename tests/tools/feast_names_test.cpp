// The fixed-date feasts carry one name in the song description and on the psalm-code help page;
// the refrain collection's progress lines have their own shorter names for the same codes.
#include "calendar/feast_names.h"
#include "download/refrain_collections.h"
#include "songs/vocabulary.h"
#include "tools/tools_texts.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace tobrin {
namespace {

// The description the help page gives `kod`, without its Sunday note; empty without a line.
QString popis_v_pomocnikovi(const QString& kod) {
    for (const QString& riadok : text_skratky_zalmov().split(QLatin1Char('\n'))) {
        if (!riadok.trimmed().startsWith(kod + QLatin1Char('\t'))) continue;
        QString popis = riadok.mid(riadok.indexOf(QStringLiteral("\t–  ")) + 4);
        if (popis.endsWith(QStringLiteral(" – ak nepadne na nedeľu"))) popis.chop(23);
        return popis;
    }
    return {};
}

TEST(SviatkyCezRok, EveryCodeHasTheSameNameForTheSongsAndTheHelpAndTheRefrainsTheSameCodes) {
    const auto& tabulka = SVIATKY_CEZ_ROK();
    ASSERT_EQ(tabulka.size(), 16u);
    const PlanRoka refreny = plan_liturgickych_sviatkov(2026);
    ASSERT_EQ(refreny.subory.size(), tabulka.size());
    QStringList kody;
    for (std::size_t i = 0; i < tabulka.size(); ++i) {
        const auto& [kod, nazov] = tabulka[i];
        kody << kod;
        EXPECT_EQ(popis_suboru(kod.toLower()).value_or(QString()), nazov) << kod.toStdString();
        EXPECT_EQ(popis_v_pomocnikovi(kod), nazov) << kod.toStdString();
        EXPECT_EQ(refreny.subory[i].kod, kod);
        EXPECT_TRUE(refreny.subory[i].sprava_zaciatku.startsWith(kod + QStringLiteral(" – ")))
            << refreny.subory[i].sprava_zaciatku.toStdString();
    }
    // The song filter of these feasts offers the same codes in the same order.
    const FilterSubory* filter = najdi_filter(QStringLiteral("Cezročné sviatky"));
    ASSERT_TRUE(filter && filter->kody);
    EXPECT_EQ(*filter->kody, kody);
}

}  // namespace
}  // namespace tobrin
