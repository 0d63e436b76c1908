// What the download dialogs accept and say.
#include "download/download_messages.h"
#include "download/refrain_runs.h"

#include <gtest/gtest.h>
#include "download/qt_print.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <set>

using namespace tobrin;

namespace {

// An invalid QDate in the table stands for a refusal. 29 February passes for 2024 and not for
// 2025, blanks around the year are ignored, and 1584 is the first year taken: 1 January 1583 is
// refused although QDate itself could hold it.
TEST(PolickaDialogov, DateFieldsMakeOnlyRealDates) {
    struct Pripad {
        const char *den, *mesiac, *rok;
        QDate datum;
    } pripady[] = {
        {"18", "02", "2026", QDate(2026, 2, 18)},
        {"31", "02", "2026", QDate()},
        {"29", "02", "2024", QDate(2024, 2, 29)},
        {"29", "02", "2025", QDate()},
        {"01", "01", " 1584 ", QDate(1584, 1, 1)},
        {"01", "01", "1583", QDate()},
        {"01", "01", "2026x", QDate()},
        {"", "01", "2026", QDate()},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::string(p.den) + "." + p.mesiac + "." + p.rok);
        // The function returns an empty optional for a refusal. Turning it into an invalid QDate
        // allows one comparison for both outcomes, since two such dates are equal.
        const auto d = datum_z_policok(QString::fromUtf8(p.den), QString::fromUtf8(p.mesiac), QString::fromUtf8(p.rok));
        EXPECT_EQ(d.value_or(QDate()), p.datum);
    }
}

// The range is narrower than that of the date fields: 1584 is accepted there and refused here.
// Both ends, 2000 and 2100, belong to it.
TEST(PolickaDialogov, YearDialogsAcceptOnly2000To2100) {
    const std::pair<const char*, std::optional<int>> pripady[] = {
        {"1999", std::nullopt}, {"2000", 2000}, {" 2026 ", 2026}, {"2100", 2100},
        {"2101", std::nullopt}, {"1584", std::nullopt}, {"20x6", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, rok] : pripady) EXPECT_EQ(rok_na_stiahnutie(QString::fromUtf8(text)), rok) << text;
    // `rok_na_stiahnutie` refuses quietly with an empty optional, while `rok_z_policka` throws and
    // quotes the text as typed. FAIL() makes the test fail if nothing is thrown.
    try {
        rok_z_policka(QStringLiteral("2026a"));
        FAIL();
    } catch (const std::invalid_argument& e) {
        // The exception carries its text as UTF-8 bytes, so it must be decoded as such before the
        // Slovak letters can be compared.
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Rok musí byť celé číslo, zadané: „2026a“"));
    }
}

TEST(SpravyStahovania, ReadingsAndVespers) {
    // Log lines write the date year first, as 2026-02-18, while the dialog texts below use the day
    // first with zero padding, as 08.02.2026.
    EXPECT_EQ(log_text_citani(QDate(2026, 2, 18), true), QStringLiteral("Čítania pre 2026-02-18 stiahnuté: áno"));
    EXPECT_EQ(log_text_vespier(QDate(2026, 2, 18), false),
              QStringLiteral("[BREVIAR] Vešpery pre 2026-02-18 stiahnuté: nie"));
    const SpravaChyby c = sprava_citania_stiahnute(QDate(2026, 2, 8), QStringLiteral("citania.txt"), QStringLiteral("lc.kbs.sk"));
    EXPECT_EQ(c.nazov, QStringLiteral("Čítania aktualizované"));
    EXPECT_TRUE(c.text.startsWith(QStringLiteral("Čítania pre 08.02.2026 boli úspešne stiahnuté!\n\n"
                                                 "Zdroj: Konferencia biskupov Slovenska\nSúbor: citania.txt\n\n")));
    const SpravaChyby v = sprava_vespery_stiahnute(QDate(2026, 4, 1), QStringLiteral("vespery.txt"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(v.nazov, QStringLiteral("Vešpery aktualizované"));
    // The host is passed in by the caller and appears in the text as given. The blank line after
    // the file name separates the facts from the advice that follows.
    EXPECT_TRUE(v.text.contains(QStringLiteral("Vešpery pre 01.04.2026 boli úspešne stiahnuté!\n\nZdroj: 127.0.0.1\n"
                                               "Súbor: vespery.txt\n\n")));
    EXPECT_TRUE(v.text.contains(QStringLiteral("(do vstupného poľa zadajte „vespery“)")));
}

// The source named is where the readings came from; only the readings site itself is named
// by its publisher.
TEST(SpravyStahovania, ReadingsNameTheHostReallyUsed) {
    const std::pair<const char*, const char*> pripady[] = {
        {"lc.kbs.sk", "Zdroj: Konferencia biskupov Slovenska\n"},
        {"127.0.0.1", "Zdroj: 127.0.0.1\n"},
        {"zrkadlo.example.org", "Zdroj: zrkadlo.example.org\n"},
    };
    for (const auto& [host, riadok] : pripady) {
        const QString text = sprava_citania_stiahnute(QDate(2026, 2, 8), QStringLiteral("citania.txt"), QString::fromUtf8(host)).text;
        EXPECT_TRUE(text.contains(QString::fromUtf8(riadok))) << text.toStdString();
        // A host named in addition to the publisher, on a second source line, would pass the check
        // above and fail here.
        EXPECT_EQ(text.count(QStringLiteral("Zdroj:")), 1);
    }
}

// The shared pieces bring their own line breaks, so the messages that join them must not add more.
TEST(SpravyStahovania, MessagePieces) {
    EXPECT_EQ(_formatuj_zalohu_text(QStringLiteral("/p/_zaloha_2026")), QStringLiteral("\nZáloha pôvodných súborov:\n/p/_zaloha_2026\n"));
    // Without a backup path the sentence says that none was needed, and the second argument
    // supplies the noun for the files concerned.
    EXPECT_EQ(_formatuj_zalohu_text(std::nullopt, QStringLiteral("mesačné súbory")),
              QStringLiteral("\nPôvodné mesačné súbory neexistovali, záloha nebola potrebná.\n"));
    // An empty list gives an empty text, not a label with nothing after it, so callers can append
    // the result without a condition.
    EXPECT_EQ(_formatuj_chybne_kody_text({}), QString());
    // The suffix is added to each code and not once at the end: SJE and NEV with .txt become
    // "SJE.txt, NEV.txt".
    EXPECT_EQ(_formatuj_chybne_kody_text({QStringLiteral("SJE"), QStringLiteral("NEV")}, QStringLiteral("Chybné súbory"),
                                         QStringLiteral(".txt")),
              QStringLiteral("Chybné súbory: SJE.txt, NEV.txt\n"));
}

TEST(ZbierkyRefrenov, TableInMenuOrderWithTheirLettersAndLocks) {
    const auto z = ZBIERKY_REFRENOV();
    // Fatal, because the loop below indexes the table and the seven expected rows together.
    ASSERT_EQ(z.size(), 7u);
    // The menu's entries keep their underlined letters.
    const std::pair<const char*, SkupinaZamku> ocakavane[] = {
        {"&Mesačné (1L–12L)", SkupinaZamku::Refreny},
        {"&Adventné (1AD–4AD)", SkupinaZamku::LiturgickeTyzdne},
        {"&Vianočné (1VI, 2VI, SJE, NEV...)", SkupinaZamku::Refreny},
        {"&Pôstne a veľkonočné (PS, 1P–VT–7VN)", SkupinaZamku::LiturgickeTyzdne},
        {"T&uríce a nadväzujúce sviatky (1TS–7TS)", SkupinaZamku::LiturgickeTyzdne},
        {"Cezročné &týždne (1C1–34C2)", SkupinaZamku::CezrocneTyzdenne},
        {"Cezročné &sviatky (OND, NJK, BAR...)", SkupinaZamku::Refreny},
    };
    // Collects the operation names to show that no two collections share one. A repeated name
    // would leave the set smaller than seven.
    std::set<QString> operacie;
    for (size_t i = 0; i < z.size(); ++i) {
        EXPECT_EQ(QString(z[i].menu), QString::fromUtf8(ocakavane[i].first));
        // The plain name is the menu text without its ampersands, wherever they stand: "T&uríce"
        // becomes "Turíce".
        EXPECT_EQ(z[i].nazov(), QString::fromUtf8(ocakavane[i].first).remove(QLatin1Char('&')));
        // The lock goes with the group of collections, not with the single one: months, Christmas
        // and feasts share Refreny, Advent, Lent and Pentecost share LiturgickeTyzdne, and the
        // ordinary weeks have their own.
        EXPECT_EQ(z[i].zamok, ocakavane[i].second) << i;
        operacie.insert(z[i].operacia());
        EXPECT_FALSE(z[i].potvrdenie.isEmpty() || z[i].pociatocny_text.isEmpty() || z[i].text_uspechu.isEmpty());
    }
    EXPECT_EQ(operacie.size(), 7u);
    EXPECT_EQ(z[0].operacia(), QStringLiteral("aktualizovat_zbierku_gui(mesacne)"));
    EXPECT_EQ(z[5].nastavenie_priebehu(2026).vyska, 150);
    // The bar's maximum has to match the number of items the batch works through. It is the same
    // 306 that the command-line run for 2026 reports as `celkovo`.
    EXPECT_EQ(z[5].nastavenie_priebehu(2026).maximum, 306);
    EXPECT_EQ(z[5].nastavenie_priebehu(2026).text, QStringLiteral("Pripravujem sťahovanie cezročných týždňov pre rok 2026..."));
    // The whole text is compared so that both the year and the list of files to be overwritten are
    // checked, as the user agrees to exactly these.
    EXPECT_EQ(z[3].text_potvrdenia(2026),
              QStringLiteral("Naozaj stiahnuť refrény žalmov pre pôstne a veľkonočné obdobie na rok 2026?\n\n"
                             "Súbory 1P–5P, VT, 1VN–7VN, PS, ZV, ZST, VP, VG, VPON, NP sa prepíšu, pôvodné verzie "
                             "sa uložia do zálohy.\n"));
}

// The embedded table is read once; a row that lacks a value or names an unknown rule is
// refused with the row and the key, never half read.
TEST(ZbierkyRefrenov, TableIsCheckedWhenRead) {
    // Reads the embedded JSON directly, to have an intact original from which the broken variants
    // below are made.
    QFile f(QStringLiteral(":/download/refrain_collections.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray json = f.readAll();
    const std::vector<ZbierkaRefrenov> precitane = nacitaj_zbierky_refrenov(json);
    ASSERT_EQ(precitane.size(), ZBIERKY_REFRENOV().size());
    // Same keys in the same order: other tests pick collections by index, such as 5 for the
    // ordinary weeks, so moving a row would break them.
    for (std::size_t i = 0; i < precitane.size(); ++i) EXPECT_EQ(precitane[i].kluc, ZBIERKY_REFRENOV()[i].kluc);

    using Uprava = std::function<void(QJsonArray&)>;
    // Builds an edit that changes one value in one section of a row, or removes the key when no
    // value is given. Captures are copies because the edit runs after this call has returned.
    const auto v_sekcii = [](int riadok, const char* sekcia, const char* kluc, std::optional<QJsonValue> hodnota) {
        return [=](QJsonArray& a) {
            // Qt hands out copies of nested objects, so a change reaches the array only when the
            // section is put back into the row and the row into the array.
            QJsonObject r = a[riadok].toObject();
            QJsonObject s = r[QLatin1String(sekcia)].toObject();
            if (hodnota) s[QLatin1String(kluc)] = *hodnota;
            else s.remove(QLatin1String(kluc));
            r[QLatin1String(sekcia)] = s;
            a[riadok] = r;
        };
    };
    // Rows are indexed from zero here but numbered from one in the messages, so index 1 is
    // reported as "zbierka 2". The cases cover a missing key, an unknown rule, a number written as
    // text, a list with a non-text item, and a repeated key: the copy of the first row becomes row
    // 8.
    const std::pair<Uprava, const char*> pripady[] = {
        {v_sekcii(1, "dialog", "titul", std::nullopt), "zbierka 2.dialog.titul chýba"},
        {v_sekcii(0, "beh", "plan", QJsonValue(QStringLiteral("rocne"))), "zbierka 1.beh.plan má neznámu hodnotu"},
        {v_sekcii(4, "priebeh", "sirka", QJsonValue(QStringLiteral("490"))), "zbierka 5.priebeh.sirka nie je celé číslo"},
        {v_sekcii(6, "spravy", "text_uspechu", QJsonArray{QStringLiteral("a"), 1}), "zbierka 7.spravy.text_uspechu nie je zoznam textov"},
        {[](QJsonArray& a) { a.append(a[0]); }, "zbierka 8: kľúč mesacne už je"},
    };
    for (const auto& [uprava, sprava] : pripady) {
        // Parsed afresh for each case, so that one edit does not carry over into the next and
        // change which error is met first.
        QJsonArray a = QJsonDocument::fromJson(json).array();
        uprava(a);
        try {
            nacitaj_zbierky_refrenov(QJsonDocument(a).toJson());
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << sprava;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(sprava));
        }
    }
    // An object at the top level is refused as well, where the table has to be an array of rows.
    EXPECT_THROW(nacitaj_zbierky_refrenov("{}"), std::invalid_argument);
}

TEST(ZbierkyRefrenov, OrdinaryWeeksLineFollowsTheYearsParity) {
    // The row is picked by position: index 5 is the ordinary weeks, index 2 below is Christmas.
    const auto& tyzdne = ZBIERKY_REFRENOV()[5];
    EXPECT_EQ(tyzdne.riadok_pod_rokom(2025),
              QStringLiteral("Prepíšu sa súbory 1C1.txt až 34C1.txt (nepárny rok).\n"
                             "Existujúce súbory sa predtým automaticky zálohujú."));
    EXPECT_EQ(tyzdne.riadok_pod_rokom(2026),
              QStringLiteral("Prepíšu sa súbory 1C2.txt až 34C2.txt (párny rok).\n"
                             "Existujúce súbory sa predtým automaticky zálohujú."));
    // Without a valid year there is no parity to name, so the line shows the accepted range
    // instead.
    EXPECT_EQ(tyzdne.riadok_pod_rokom(std::nullopt), QStringLiteral("Zadaj rok v rozsahu 2000 - 2100."));
    // The season runs over New Year: 2025 stands for 25 December 2025 to the Baptism of the Lord
    // in 2026, and the text names both years.
    EXPECT_EQ(ZBIERKY_REFRENOV()[2].riadok_nad_rokom(2025),
              QStringLiteral("Vianočné obdobie 2025 / 2026  (25.12.2025 – Krst Krista Pána 2026)"));
}

// A batch that wrote nothing with a refrain is a failed job without a known reason; one that
// wrote something is done, and its record says whether fully or in part.
TEST(ZbierkyRefrenov, FailureRecords) {
    const VysledokUlohy<VysledokRefrenov> zlyhanie = vysledok_zbierky(zlyhanie_refrenov());
    EXPECT_FALSE(zlyhanie.ok());
    // An empty reason means that none is known; the record still comes with zero counts and no
    // files.
    EXPECT_TRUE(zlyhanie.dovod.isEmpty());
    EXPECT_FALSE(zlyhanie.data.uspech);
    EXPECT_EQ(zlyhanie.data.celkovo, 0);
    EXPECT_EQ(zlyhanie.data.chyby, 0);
    EXPECT_TRUE(zlyhanie.data.subory.isEmpty());
    EXPECT_FALSE(zlyhanie.data.zaloha.has_value());
    VysledokRefrenov ciastocne;
    ciastocne.ciastocne = true;
    // The partial flag alone is enough for the job to count as done. Whoever shows the result must
    // look at the record to choose between the full and the partial message.
    EXPECT_TRUE(vysledok_zbierky(ciastocne).ok());
    VysledokRefrenov uspech;
    uspech.uspech = true;
    EXPECT_TRUE(vysledok_zbierky(uspech).ok());
}

// Covers the parts in which the collections' messages differ, and the Slovak plural forms: 1 takes
// "chyba", 2 and 4 take "chyby" or "súbory", 0 takes "chýb" and "súborov".
TEST(ZbierkyRefrenov, SuccessMessages) {
    const auto& z = ZBIERKY_REFRENOV();
    VysledokRefrenov vianoce;
    vianoce.uspech = true;
    vianoce.stiahnutych = 2;
    vianoce.preskocenych = 1;
    vianoce.preskocene_kody = QStringList{QStringLiteral("SR")};
    vianoce.chyby = 1;
    vianoce.chybne_kody = QStringList{QStringLiteral("NEV")};
    // Full paths go in, but the message lists bare file names in the order given.
    vianoce.subory = QStringList{QStringLiteral("/p/STEF.txt"), QStringLiteral("/p/SJE.txt")};
    const SpravaChyby v = z[2].sprava_uspechu(2025, vianoce, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(v.nazov, QStringLiteral("Refrény žalmov aktualizované"));
    // The skipped feast is counted apart from the error: two saved, SR not celebrated in that
    // season, and NEV failed. A code in the wrong list would tell the user to retry a feast that
    // does not occur.
    EXPECT_EQ(v.text, QStringLiteral("Refrény žalmov vianočného obdobia 2025/2026 boli úspešne stiahnuté.\n\n"
                                     "Zdroj: 127.0.0.1\nStiahnutých: 2\nPreskočených (neslávi sa v 2025/2026): 1 (SR)\n"
                                     "Chyby pri sťahovaní: 1\nSúhrn: 2 súbory uložené, 1 preskočený, 1 chyba.\n"
                                     "Chybné súbory: NEV.txt\n"
                                     "\nPôvodné súbory sviatkov neexistovali, záloha nebola potrebná.\n"
                                     "\nStiahnuté súbory:\nSTEF.txt\nSJE.txt\n"));
    // Fields a collection does not report read as zero and empty lists.
    VysledokRefrenov mesacne;
    mesacne.uspech = true;
    mesacne.zaloha = QStringLiteral("/p/zal");
    const SpravaChyby m = z[0].sprava_uspechu(2026, mesacne, QStringLiteral("lc.kbs.sk"));
    // With nothing skipped the summary leaves that part out. The range 1L.txt to 12L.txt is fixed
    // text for this collection and does not depend on the empty file list.
    EXPECT_EQ(m.text, QStringLiteral("Refrény žalmov pre rok 2026 boli úspešne stiahnuté.\n\nZdroj: lc.kbs.sk\n"
                                     "Spracovaných dní: 0\nBez refrénu: 0\nSúhrn: 0 súborov uložených, 0 chýb.\n"
                                     "Súbory: 1L.txt až 12L.txt\n\nZáloha pôvodných súborov:\n/p/zal\n"));
    VysledokRefrenov sviatky;
    sviatky.uspech = true;
    const SpravaChyby f = z[6].sprava_uspechu(2026, sviatky, QStringLiteral("h"));
    // An empty list is spelled out as "žiadne" so that the heading is not left with nothing under
    // it.
    EXPECT_TRUE(f.text.endsWith(QStringLiteral("\nStiahnuté súbory:\n– žiadne –\n")));
    VysledokRefrenov tyzdne;
    // The summary counts the four saved files, not the 306 items. Week 3C1 is both saved and
    // listed with an error, since a file may be written although part of its content failed.
    tyzdne.celkovo = 306;
    tyzdne.chyby = 2;
    tyzdne.subory = QStringList{QStringLiteral("/p/1C1.txt"), QStringLiteral("/p/2C1.txt"), QStringLiteral("/p/3C1.txt"),
                                QStringLiteral("/p/4C1.txt")};
    tyzdne.chybne_kody = QStringList{QStringLiteral("3C1")};
    const SpravaChyby t = z[5].sprava_uspechu(2025, tyzdne, QStringLiteral("h"));
    // No parity is set yet, so the file range follows the year: 2025 is odd and gives 1C1 to 34C1.
    EXPECT_TRUE(t.text.contains(QStringLiteral("Chyby: 2\nSúhrn: 4 súbory uložené, 2 chyby.\nTýždne s chybou: 3C1\n"
                                               "Súbory: 1C1.txt až 34C1.txt\n")));
    tyzdne.parita = 2;  // the parity the batch used wins over the year's
    EXPECT_TRUE(z[5].sprava_uspechu(2025, tyzdne, QStringLiteral("h")).text.contains(QStringLiteral("Súbory: 1C2.txt až 34C2.txt\n")));
}

}  // namespace

// Two errors go with a single failed code, and 4TS is also among the saved files. The message must
// therefore report the number of errors, the failed codes and the saved files independently of
// each other.
TEST(SpravyZbierok, PartialRunNamesWhatWasSavedAndWhatFailed) {
    VysledokRefrenov v;
    v.ciastocne = true;
    v.chyby = 2;
    v.chybne_kody = QStringList{QStringLiteral("4TS")};
    v.subory = QStringList{QStringLiteral("/p/1TS.txt"), QStringLiteral("/p/4TS.txt")};
    const SpravaChyby s = sprava_ciastocneho_stiahnutia(QStringLiteral("refrény Turíc"), 2026, v, QStringLiteral("lc.kbs.sk"));
    EXPECT_EQ(s.nazov, QStringLiteral("Stiahnuté len čiastočne"));
    // The separate pieces are checked rather than the whole text, so wording between them may
    // change without breaking the test.
    for (const char* cast : {"Nepodarilo sa stiahnuť všetky refrény Turíc pre rok 2026.", "Uložené súbory (2):\n1TS.txt\n4TS.txt",
                             "Chyby: 2", "Chybné súbory: 4TS", "zostali bez zmeny"})
        EXPECT_TRUE(s.text.contains(QString::fromUtf8(cast))) << cast << "\n" << s.text.toStdString();
    // The word for "successfully" belongs to the full message, and its presence here would hide
    // that something is missing.
    EXPECT_FALSE(s.text.contains(QStringLiteral("úspešne")));
}
