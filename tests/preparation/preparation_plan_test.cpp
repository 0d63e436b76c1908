// The plan of a Mass over small song folders: which rows, which files, which states.
#include "foundation/atomic_write.h"
#include "preparation/preparation_plan.h"
#include "songs/stanza_engine.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <optional>

using namespace tobrin;

namespace {

// A refrain file of the fixtures (what the collections write for 2025 and 2026).
QByteArray refreny(const QString& rok, const QString& kod) {
    return test::precitaj(test::fixture(QStringLiteral("refreny/%1/%2.txt").arg(rok, kod)));
}

// Builds the smallest file that looks like a download: heading, the date alone on the second line,
// a blank line, text. The plan reads the date from there to tell whether the file belongs to the
// day.
QByteArray stiahnute(const QString& nadpis, const QString& datum) {
    return (nadpis + QStringLiteral("\n") + datum + QStringLiteral("\n\nText.\n")).toUtf8();
}
QByteArray citania(const QString& datum) {
    return stiahnute(QStringLiteral("ČÍTANIA NA SVÄTÚ OMŠU"), datum);
}
QByteArray vespery(const QString& datum) {
    return stiahnute(QStringLiteral("VEŠPERY  –  VEČERNÁ CHVÁLA"), datum);
}

using Subory = std::map<QString, QByteArray>;

// One expected row of a plan. An empty subor demands that the row names no file at all, which
// differs from a row that names a file not yet there.
struct Riadok {
    DruhPolozky druh;
    const char* popis;
    std::optional<QString> subor;
    StavPolozky stav;
};

// A day with its folder and everything expected of its plan. The rows are compared by position, so
// riadky has to follow the order of the Mass.
struct Pripad {
    const char* nazov;
    QDate datum;
    QString verzia;
    // Which Mass of the day, counted from 0; -1 leaves the choice to the plan.
    int omsa;
    Subory subory;
    QString kod;
    QString cyklus;
    std::vector<Riadok> riadky;
    // The beginning of the stanza to be shown from the psalm file, such as "A: " for a cycle or
    // "20. " for a day of the month. It includes the trailing blank and is empty where no entry
    // fits.
    QString vstup_zalmu;
};

// Writes the given files into a fresh folder and builds the plan from it. The folder is deleted on
// return, so a caller can check just what the plan itself holds. EXPECT is used because ASSERT
// does not compile in a function that returns a value.
PlanPripravy plan_v_priecinku(const QDate& datum, const Subory& subory, const QString& verzia = QStringLiteral("A"),
                              int omsa = -1) {
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    for (const auto& [meno, obsah] : subory) {
        // Creates the parent folder first, so a key may also name a file in a subfolder; for a
        // bare file name this changes nothing.
        QDir(dir.path()).mkpath(QFileInfo(meno).path());
        QFile f(dir.filePath(meno));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obsah);
    }
    return zostav_plan_pripravy(VstupPripravy{datum, dir.path(), {}, verzia, omsa});
}

constexpr auto P = DruhPolozky::Piesen;
constexpr auto Z = DruhPolozky::Zalm;
constexpr auto C = DruhPolozky::Citania;
constexpr auto V = DruhPolozky::Vespery;
constexpr auto OK = StavPolozky::Pripravene;
constexpr auto CH = StavPolozky::Chyba;
constexpr auto ID = StavPolozky::InyDatum;
// Expected of a song that is not in the folder. A missing download or psalm, by contrast, still
// names the file that would have to appear.
const std::optional<QString> ZIADNY;

QString s(const char* t) {
    return QString::fromUtf8(t);
}

// On Christmas Day Mass 0 looks for "25.1 " and the default Mass for "25.3 ". In 2023 St Joseph is
// kept on 20 March, so readings dated the 19th are for another date. Song 4 is found as "004.txt",
// song 28 as "028 - Poslední.txt". A monthly file can stand in for the Sunday's own psalm file,
// but one from another year counts as wrong: in December 2026 a 2025 file gives InyDatum and an
// empty entry.
std::vector<Pripad> pripady() {
    // A single letter is enough for a song to be ready: its content is not judged beyond being
    // there.
    const QByteArray x = "x\n";
    return {
        {"advent_sunday_psalm_by_cycle_downloads_missing",
         QDate(2025, 11, 30), "A", -1,
         {{"004.txt", x}, {"025.txt", x}, {"008.txt", x}, {"028 - Poslední.txt", x}, {"1AD.txt", refreny("2025", "1AD")}},
         "1AD", "A",
         {{P, "Úvodný spev", s("004.txt"), OK}, {C, "Čítania", s("citania.txt"), CH}, {Z, "Žalm", s("1AD.txt"), OK},
          {P, "Obetovanie", s("004.txt"), OK}, {P, "Prijímanie", s("025.txt"), OK}, {P, "Poďakovanie", s("008.txt"), OK},
          {P, "Záverečný spev", s("028 - Poslední.txt"), OK}, {V, "Vešpery", s("vespery.txt"), CH}},
         "A: "},
        {"christmas_night_mass",
         QDate(2025, 12, 25), "A", 0,
         {{"031.txt", x}, {"035.txt", x}, {"067.txt", x}, {"062.txt", x}, {"050.txt", x}, {"1VI.txt", refreny("2025", "1VI")},
          {"citania.txt", citania("25.12.2025")}, {"vespery.txt", vespery("25.12.2025")}},
         "1VI", "A",
         // Communion "67, 1-2 / 219, 1-3": the alternative in the folder is enough.
         {{P, "Úvodný spev", s("031.txt"), OK}, {C, "Čítania", s("citania.txt"), OK}, {Z, "Žalm", s("1VI.txt"), OK},
          {P, "Obetovanie", s("035.txt"), OK}, {P, "Prijímanie", s("067.txt"), OK}, {P, "Prijímanie", ZIADNY, CH},
          {P, "Poďakovanie", s("062.txt"), OK},
          {P, "Záverečný spev", s("050.txt"), OK}, {V, "Vešpery", s("vespery.txt"), OK}},
         "25.1 "},
        {"christmas_day_mass_is_the_usual_one",
         QDate(2025, 12, 25), "A", -1,
         {{"042.txt", x}, {"1VI.txt", refreny("2025", "1VI")}},
         "1VI", "A",
         {{P, "Úvodný spev", s("042.txt"), OK}, {C, "Čítania", s("citania.txt"), CH}, {Z, "Žalm", s("1VI.txt"), OK},
          {P, "Obetovanie", ZIADNY, CH}, {P, "Prijímanie", ZIADNY, CH}, {P, "Poďakovanie", ZIADNY, CH},
          {P, "Záverečný spev", ZIADNY, CH}, {V, "Vešpery", s("vespery.txt"), CH}},
         "25.3 "},
        {"transferred_st_joseph_monthly_file_of_its_year",
         QDate(2023, 3, 20), "A", -1,
         {{"419.txt", x}, {"295.txt", x}, {"420a.txt", x}, {"420b.txt", x},
          {"3L.txt", "\n3. MESIAC – REFRÉNY ŽALMOV PRE ROK 2023\n\n19. Refrén 19\n\n20. Refrén 20\n"},
          {"citania.txt", citania("19.03.2023")}},
         "3L", "A",
         {{P, "Úvodný spev", s("419.txt"), OK}, {C, "Čítania", s("citania.txt"), ID}, {Z, "Žalm", s("3L.txt"), OK},
          {P, "Obetovanie", s("419.txt"), OK}, {P, "Prijímanie", s("295.txt"), OK}, {P, "Poďakovanie", s("420a.txt"), OK},
          {P, "Záverečný spev", s("420b.txt"), OK}, {V, "Vešpery", s("vespery.txt"), CH}},
         "20. "},
        {"ordinary_sunday_version_a",
         QDate(2026, 9, 20), "A", -1,
         {{"286.txt", x}, {"285.txt", x}, {"248.txt", x}, {"330.txt", x}, {"25C2.txt", refreny("2026", "25C2")},
          {"citania.txt", citania("20.09.2026")}, {"vespery.txt", vespery("19.09.2026")}},
         "25C", "A",
         {{P, "Úvodný spev", s("286.txt"), OK}, {C, "Čítania", s("citania.txt"), OK}, {Z, "Žalm", s("25C2.txt"), OK},
          {P, "Obetovanie", s("286.txt"), OK}, {P, "Prijímanie", s("248.txt"), OK}, {P, "Poďakovanie", s("330.txt"), OK},
          {P, "Záverečný spev", ZIADNY, CH}, {V, "Vešpery", s("vespery.txt"), ID}},
         "A: "},
        {"ordinary_sunday_version_b_has_no_thanksgiving",
         QDate(2026, 9, 20), "B", -1,
         {{"286.txt", x}, {"248.txt", x}, {"302.txt", x}, {"25C2.txt", refreny("2026", "25C2")},
          {"citania.txt", citania("20.09.2026")}, {"vespery.txt", vespery("20.09.2026")}},
         "25C", "A",
         {{P, "Úvodný spev", s("286.txt"), OK}, {C, "Čítania", s("citania.txt"), OK}, {Z, "Žalm", s("25C2.txt"), OK},
          {P, "Obetovanie", ZIADNY, CH}, {P, "Prijímanie", s("248.txt"), OK}, {P, "Záverečný spev", s("302.txt"), OK},
          {V, "Vešpery", s("vespery.txt"), OK}},
         "A: "},
        {"ordinary_sunday_monthly_file_stands_in",
         QDate(2026, 9, 20), "A", -1,
         {{"9L.txt", refreny("2026", "9L")}},
         "25C", "A",
         {{P, "Úvodný spev", ZIADNY, CH}, {C, "Čítania", s("citania.txt"), CH}, {Z, "Žalm", s("9L.txt"), OK},
          {P, "Obetovanie", ZIADNY, CH}, {P, "Prijímanie", ZIADNY, CH}, {P, "Poďakovanie", ZIADNY, CH},
          {P, "Záverečný spev", ZIADNY, CH}, {V, "Vešpery", s("vespery.txt"), CH}},
         "20. "},
        {"weekday_solemnity_monthly_file_of_another_year",
         QDate(2026, 12, 8), "A", -1,
         {{"356.txt", x}, {"373.txt", x}, {"381.txt", x}, {"405.txt", x}, {"12L.txt", refreny("2025", "12L")},
          {"citania.txt", citania("08.12.2026")}, {"vespery.txt", vespery("08.12.2026")}},
         "12L", "B",
         {{P, "Úvodný spev", s("356.txt"), OK}, {C, "Čítania", s("citania.txt"), OK}, {Z, "Žalm", s("12L.txt"), ID},
          {P, "Obetovanie", s("356.txt"), OK}, {P, "Prijímanie", s("373.txt"), OK}, {P, "Poďakovanie", s("381.txt"), OK},
          {P, "Záverečný spev", s("405.txt"), OK}, {V, "Vešpery", s("vespery.txt"), OK}},
         ""},
    };
}

class PlanDna : public ::testing::TestWithParam<Pripad> {};

TEST_P(PlanDna, RowsFilesAndStatesInMassOrder) {
    const Pripad& p = GetParam();
    // Takes the day through the real folder scan, so file name matching and date checks are tested
    // along with the rows.
    const PlanPripravy plan = plan_v_priecinku(p.datum, p.subory, p.verzia, p.omsa);
    EXPECT_EQ(plan.kod, p.kod);
    EXPECT_EQ(plan.cyklus, p.cyklus);
    EXPECT_FALSE(plan.nazov.isEmpty());
    // Has to stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(plan.polozky.size(), p.riadky.size());
    bool vsetko = true;
    for (std::size_t i = 0; i < p.riadky.size(); ++i) {
        const PolozkaPripravy& r = plan.polozky[i];
        // Puts the plan's own explanation into any failure message, which usually tells at once
        // why a state came out differently.
        SCOPED_TRACE(r.popis.toStdString() + ": " + r.vysvetlenie.toStdString());
        EXPECT_EQ(r.druh, p.riadky[i].druh);
        EXPECT_EQ(r.popis, QString::fromUtf8(p.riadky[i].popis));
        EXPECT_EQ(r.subor, p.riadky[i].subor);
        EXPECT_EQ(r.stav, p.riadky[i].stav);
        EXPECT_FALSE(r.vysvetlenie.isEmpty());
        // Asks about the part, not the row's own state: for "67, 1-2 / 219, 1-3" with just 67 in
        // the folder, the row for 219 is missing while communion is ready. Combining the bare
        // states would wrongly call such a day unprepared.
        vsetko = vsetko && plan.cast_pripravena(i);
        if (r.druh == DruhPolozky::Zalm) { EXPECT_EQ(r.vstup, p.vstup_zalmu); }
    }
    EXPECT_EQ(plan.pripravene(), vsetko);
}

// The case name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Dni, PlanDna, ::testing::ValuesIn(pripady()),
                         [](const auto& info) { return std::string(info.param.nazov); });

TEST(PlanPripravy, ChristmasOffersItsThreeMassesWithTheirOwnSongs) {
    const QStringList omse{QStringLiteral("Vo svätej noci"), QStringLiteral("Na úsvite"), QStringLiteral("Vo dne")};
    const QStringList uvodne{QStringLiteral("31"), QStringLiteral("38"), QStringLiteral("42")};
    for (int i = 0; i < 3; ++i) {
        const PlanPripravy plan = plan_v_priecinku(QDate(2025, 12, 25), {}, QStringLiteral("A"), i);
        // The folder is empty on purpose: the list of Masses and the song numbers come from the
        // directory, not from the files.
        EXPECT_EQ(plan.omse, omse);
        EXPECT_EQ(plan.omsa, i);
        // The entrance song tells the three Masses apart, so a plan that ignored the chosen index
        // would fail for two of them.
        EXPECT_EQ(plan.polozky.front().kod, uvodne[i]);
    }
    // Another day has one Mass.
    EXPECT_TRUE(plan_v_priecinku(QDate(2025, 12, 26), {}).omse.isEmpty());
}

TEST(PlanPripravy, PsalmStatesNameTheirCollectionAndYear) {
    // This local name hides the constant Z used in the tables above, which is why the psalm is
    // written out as DruhPolozky::Zalm below.
    struct Z {
        QDate datum;
        Subory subory;
        QString subor;
        StavPolozky stav;
        QString zbierka;
        // The year of the collection, not necessarily that of the date: 4 January 2026 belongs to
        // the one for 2025.
        int rok;
    };
    // The psalm can fail in two ways. A compiled file without an entry for the day gives InyDatum,
    // as 1VI.txt with just "25.1" does on 30 December. An entry holding the placeholder of a
    // failed download counts as Chyba, since there is no refrain to show. On 26 December the
    // feast's own STEF.txt wins over such a placeholder in 1VI.txt.
    const std::vector<Z> pripady = {
        // Nothing there: the file the status bar names, and the collection that writes it.
        {QDate(2026, 9, 20), {}, QStringLiteral("25C2.txt"), CH, QStringLiteral("cezrocne-tyzdne"), 2026},
        {QDate(2025, 11, 30), {}, QStringLiteral("1AD.txt"), CH, QStringLiteral("adventne"), 2025},
        // January belongs to the Christmas collection of the December before.
        {QDate(2026, 1, 4), {}, QStringLiteral("2VI.txt"), CH, QStringLiteral("vianocne"), 2025},
        {QDate(2025, 6, 24), {}, QStringLiteral("NJK.txt"), CH, QStringLiteral("cezrocne-sviatky"), 2025},
        {QDate(2024, 4, 8), {}, QStringLiteral("ZV.txt"), CH, QStringLiteral("postne-velkonocne"), 2024},
        {QDate(2025, 6, 8), {}, QStringLiteral("1TS.txt"), CH, QStringLiteral("turice"), 2025},
        // A compiled file without the day, or with the day's placeholder.
        {QDate(2025, 12, 30), {{"1VI.txt", "\nNARODENIE PÁNA\n\n25.1 R1\n"}}, QStringLiteral("1VI.txt"), ID,
         QStringLiteral("vianocne"), 2025},
        {QDate(2025, 12, 26), {{"STEF.txt", "\nSTEF\n\n1. R\n"}, {"1VI.txt", "\nX\n\n26. [refrén sa nepodarilo stiahnuť]\n"}},
         QStringLiteral("STEF.txt"), OK, QStringLiteral("vianocne"), 2025},
        {QDate(2025, 12, 29), {{"1VI.txt", "\nX\n\n29. [refrén sa nepodarilo stiahnuť]\n"}}, QStringLiteral("1VI.txt"), CH,
         QStringLiteral("vianocne"), 2025},
        // A code names exactly its file: 10L.txt is not the file of 1L.
        {QDate(2026, 1, 6), {{"10L.txt", refreny("2026", "10L")}}, QStringLiteral("1L.txt"), CH,
         QStringLiteral("mesacne"), 2026},
    };
    for (const Z& z : pripady) {
        SCOPED_TRACE(z.datum.toString(Qt::ISODate).toStdString());
        const PlanPripravy plan = plan_v_priecinku(z.datum, z.subory);
        const auto zalm = std::find_if(plan.polozky.begin(), plan.polozky.end(),
                                       [](const PolozkaPripravy& p) { return p.druh == DruhPolozky::Zalm; });
        // Stops before the iterator is dereferenced if the plan has no psalm row.
        ASSERT_NE(zalm, plan.polozky.end());
        EXPECT_EQ(zalm->subor, z.subor);
        EXPECT_EQ(zalm->stav, z.stav) << zalm->vysvetlenie.toStdString();
        EXPECT_EQ(zalm->zbierka, z.zbierka);
        EXPECT_EQ(zalm->rok_zbierky, z.rok);
    }
}

TEST(PlanPripravy, SongNumberNeverTakesACodeFile) {
    // The communion of the first Sunday of Advent is song 25; 25C1.txt is a refrain file.
    const PlanPripravy plan = plan_v_priecinku(QDate(2025, 11, 30), {{"25C1.txt", "x"}, {"004a.txt", "x"}});
    for (const PolozkaPripravy& p : plan.polozky) {
        // A number followed by a letter and another digit is a code, so 25C1.txt leaves song 25
        // missing, while a single letter after the number, as in 004a.txt, still means song 4.
        if (p.popis == QStringLiteral("Prijímanie")) { EXPECT_EQ(p.stav, CH); }
        if (p.popis == QStringLiteral("Úvodný spev")) { EXPECT_EQ(p.subor, QStringLiteral("004a.txt")); }  // a variant of 4
    }
}

TEST(PlanPripravy, WeekdayWithoutSundayRankHasNoVespers) {
    // 23 September 2026 is an ordinary Wednesday. Whether there is a vespers row depends on the
    // day, so no files are needed.
    const PlanPripravy plan = plan_v_priecinku(QDate(2026, 9, 23), {});
    for (const PolozkaPripravy& p : plan.polozky) { EXPECT_NE(p.druh, DruhPolozky::Vespery); }
}

// The rule is the next Sunday or solemnity, today included. The hour matters when today is such a
// day and tomorrow is one too: on Saturday 15 August 2026 the Assumption is offered at 10:00, but
// Sunday at 14:00. On 20 September the evening changes nothing, because an ordinary Monday
// follows.
TEST(PredvolenyDatum, EveningBeforeSundayOrSolemnityMeansTomorrow) {
    struct T {
        QDateTime teraz;
        QDate datum;
    };
    const std::vector<T> pripady = {
        {QDateTime(QDate(2026, 9, 19), QTime(15, 0)), QDate(2026, 9, 20)},   // Saturday evening
        {QDateTime(QDate(2026, 9, 19), QTime(9, 0)), QDate(2026, 9, 20)},    // Saturday morning: the next one
        {QDateTime(QDate(2026, 9, 20), QTime(18, 0)), QDate(2026, 9, 20)},   // Sunday evening stays Sunday
        {QDateTime(QDate(2026, 9, 23), QTime(10, 0)), QDate(2026, 9, 27)},   // Wednesday: next Sunday
        {QDateTime(QDate(2026, 8, 15), QTime(10, 0)), QDate(2026, 8, 15)},   // Assumption on a Saturday morning
        {QDateTime(QDate(2026, 8, 15), QTime(14, 0)), QDate(2026, 8, 16)},   // ... its evening: Sunday
        {QDateTime(QDate(2026, 12, 7), QTime(13, 59)), QDate(2026, 12, 8)},  // Immaculate Conception on Tuesday
        {QDateTime(QDate(2024, 12, 8), QTime(16, 0)), QDate(2024, 12, 9)},   // moved to Monday
    };
    for (const T& t : pripady) { EXPECT_EQ(predvoleny_datum_pripravy(t.teraz), t.datum) << t.teraz.toString().toStdString(); }
    // The numbers are positions in the list of Masses: on Christmas Eve at 20:00 the night Mass,
    // 0, is next, and on the day itself at 9:00 the Mass during the day, 2.
    EXPECT_EQ(predvolena_omsa(QDate(2025, 12, 25), QDateTime(QDate(2025, 12, 24), QTime(20, 0))), 0);
    EXPECT_EQ(predvolena_omsa(QDate(2025, 12, 25), QDateTime(QDate(2025, 12, 25), QTime(9, 0))), 2);
}

TEST(PlanPripravy, DateInDownloadedFile) {
    // A ruled line above the heading does not hide the date.
    EXPECT_EQ(datum_v_subore(QStringLiteral("====\nČÍTANIA NA SVÄTÚ OMŠU\n20.09.2026\n====\n")), QDate(2026, 9, 20));
    EXPECT_EQ(datum_v_subore(QStringLiteral("ČÍTANIA NA SVÄTÚ OMŠU\n20.09.2026\nNedeľa\n\nText")), QDate(2026, 9, 20));
    // A date inside a sentence of the text is not the date of the file; taking it would let a file
    // without a heading pass for the day's readings.
    EXPECT_EQ(datum_v_subore(QStringLiteral("Bez dátumu\n\nText 20.09.2026 v riadku")), std::nullopt);
    // Has the right shape but is no calendar day, so it counts as no date at all.
    EXPECT_EQ(datum_v_subore(QStringLiteral("31.02.2026\n")), std::nullopt);
}

// Whatever a download may write (up to the bound of every text file), the plan reads: a large
// readings file of the day is ready, not "too large"; a larger one was never written.
TEST(PlanPripravy, DownloadedFileUpToTheCommonBoundIsRead) {
    // Returns an empty row if the plan has none for the readings; the checks on the state and
    // explanation then report the failure.
    const auto riadok_citani = [](const PlanPripravy& plan) {
        for (const PolozkaPripravy& p : plan.polozky)
            if (p.druh == DruhPolozky::Citania) return p;
        return PolozkaPripravy{};
    };
    QByteArray velke = citania(QStringLiteral("20.09.2026"));
    // Fills the file up to exactly the limit: the heading and date already take velke.size()
    // bytes, and just the rest is added.
    velke += QByteArray(MAX_VELKOST_TEXTOVEHO_SUBORU - velke.size(), 'a');
    const PolozkaPripravy c = riadok_citani(plan_v_priecinku(QDate(2026, 9, 20), {{QStringLiteral("citania.txt"), velke}}));
    EXPECT_EQ(c.stav, StavPolozky::Pripravene) << c.vysvetlenie.toStdString();
    // One byte more crosses the limit, so the two checks together fix the boundary itself as still
    // allowed.
    velke += 'a';
    const PolozkaPripravy v = riadok_citani(plan_v_priecinku(QDate(2026, 9, 20), {{QStringLiteral("citania.txt"), velke}}));
    EXPECT_EQ(v.stav, StavPolozky::Chyba);
    EXPECT_EQ(v.vysvetlenie, QStringLiteral("súbor je príliš veľký"));
}

TEST(PlanPripravy, EntryStanzaSkipsTheMonthlyHeading) {
    // The heading of the month begins with "1. " just like the entry for the first day, so a plain
    // search for the prefix would stop at index 1 and show the heading instead of the refrain.
    const QStringList strofy{QString(), QStringLiteral("1. MESIAC – REFRÉNY ŽALMOV PRE ROK 2026"),
                             QStringLiteral("1. Refrén"), QStringLiteral("10. Refrén")};
    EXPECT_EQ(index_strofy_so_vstupom(strofy, QStringLiteral("1. ")), 2);
    // The dot and blank in the entry keep "1. " and "10. " apart.
    EXPECT_EQ(index_strofy_so_vstupom(strofy, QStringLiteral("10. ")), 3);
    // An entry that is not found leads to index 0, the empty screen in front, so nothing wrong is
    // projected.
    EXPECT_EQ(index_strofy_so_vstupom(strofy, QStringLiteral("2. ")), 0);
}

TEST(PolePiesni, StanzaRangesAlternativesAndLists) {
    // Expected result of splitting one cell of the directory. The flag alternativy tells whether
    // one of the songs is enough or all are sung.
    struct P {
        const char* text;
        std::vector<PiesenDirektoria> piesne;
        bool alternativy;
    };
    // Zero for both stanza numbers means that the cell names no stanzas.
    const auto piesen = [](const char* cislo, int od, int po, const char* text) {
        return PiesenDirektoria{s(cislo), od, po, s(text)};
    };
    // A slash separates alternatives, a comma either stanzas or further songs. In "2 / 30, 1-2"
    // the range belongs to 30 alone, so song 2 keeps 0 and 0. In "4, 1" the 1 is a stanza, but in
    // "26, 17" the 17 is a song of its own. Text around a number stays in text but not in cislo,
    // and a cell without a number gives no songs.
    const std::vector<P> pripady = {
        {"25", {piesen("25", 0, 0, "25")}, false},
        {"21, 5-6", {piesen("21", 5, 6, "21, 5-6")}, false},
        {"4, 8-10", {piesen("4", 8, 10, "4, 8-10")}, false},
        {"4, 1", {piesen("4", 1, 1, "4, 1")}, false},
        {"3/18/19", {piesen("3", 0, 0, "3"), piesen("18", 0, 0, "18"), piesen("19", 0, 0, "19")}, true},
        {"2 / 30, 1-2", {piesen("2", 0, 0, "2"), piesen("30", 1, 2, "30, 1-2")}, true},
        {"67, 1-2 / 219, 1-3", {piesen("67", 1, 2, "67, 1-2"), piesen("219", 1, 3, "219, 1-3")}, true},
        // Songs sung one after another; a number above any stanza is the next song.
        {"131, 129, 146", {piesen("131", 0, 0, "131"), piesen("129", 0, 0, "129"), piesen("146", 0, 0, "146")}, false},
        {"26, 17", {piesen("26", 0, 0, "26"), piesen("17", 0, 0, "17")}, false},
        {"58 of.", {piesen("58", 0, 0, "58 of.")}, false},
        {"Asperges - 484", {piesen("484", 0, 0, "Asperges - 484")}, false},
        {"Poklona krížu:", {}, false},
        {"", {}, false},
    };
    for (const P& p : pripady) {
        SCOPED_TRACE(p.text);
        const PolePiesni pole = rozober_pole_direktoria(s(p.text));
        EXPECT_EQ(pole.alternativy, p.alternativy);
        // Guards the indexing below, as the two lists are walked together.
        ASSERT_EQ(pole.piesne.size(), p.piesne.size());
        for (std::size_t i = 0; i < p.piesne.size(); ++i) {
            EXPECT_EQ(pole.piesne[i].cislo, p.piesne[i].cislo);
            EXPECT_EQ(pole.piesne[i].strofa_od, p.piesne[i].strofa_od);
            EXPECT_EQ(pole.piesne[i].strofa_do, p.piesne[i].strofa_do);
            EXPECT_EQ(pole.piesne[i].text, p.piesne[i].text);
        }
    }
}

TEST(PlanPripravy, HymnStanzaAsAScreenOfItsFile) {
    // A title screen, a stanza over two screens, an offertory stanza closed by "·".
    const QStringList so_znackami = strofy_s_nultou(
        QStringLiteral("Nadpis\n\nPrvá _\n\nDruhá, začiatok\n\nDruhá, koniec _\n\nTretia ·\n\nŠtvrtá _\n"));
    // No stanza ends with a closing mark here, so each screen counts as a stanza of its own.
    const QStringList bez_znaciek = strofy_s_nultou(QStringLiteral("A\n\nB\n\nC\n"));
    struct T {
        const QStringList* strofy;
        int strofa;
        int index;
    };
    // With marks, a stanza starts on the screen after the previous closing mark. The screens are 1
    // title, 2 first, 3 and 4 second, 5 third, 6 fourth, so stanza 2 starts at 3 and stanza 3 at
    // 5. The title belongs to stanza 1, which therefore starts at 1. Stanza 0 and numbers past the
    // end give 0, the empty screen in front.
    const std::vector<T> pripady = {
        {&so_znackami, 1, 1}, {&so_znackami, 2, 3}, {&so_znackami, 3, 5}, {&so_znackami, 4, 6},
        {&so_znackami, 5, 0}, {&so_znackami, 0, 0}, {&bez_znaciek, 2, 2}, {&bez_znaciek, 3, 3},
        {&bez_znaciek, 4, 0},
    };
    for (const T& t : pripady) { EXPECT_EQ(index_strofy_piesne(*t.strofy, t.strofa), t.index) << t.strofa; }
    // Counts the closing marks, not the screens: six screens after the empty one make four
    // stanzas.
    EXPECT_EQ(pocet_strof_piesne(so_znackami), 4);
    EXPECT_EQ(pocet_strof_piesne(bez_znaciek), 3);
}

// The fourth Sunday of Advent, version A: "21, 1-2", "21, 5-6", "3/18/19", "20, 1-2", "30".
TEST(PlanPripravy, SongRowsLoadAtTheirStanzaAndOfferEachAlternative) {
    // One expected song row. Alternatives from one cell share popis but get a row each, told apart
    // by moznost.
    struct R {
        const char* popis;
        const char* odporucanie;
        const char* kod;
        // The stanza the song is loaded at; 0 means from its beginning, also when the wanted
        // stanza cannot be used.
        int strofa;
        // The position among the alternatives, from 0, and how many there are. A cell with one
        // song has 0 and 1.
        int moznost, moznosti;
        StavPolozky stav;
        const char* vysvetlenie;
    };
    struct Pripad {
        const char* nazov;
        Subory subory;
        std::vector<R> riadky;
        // Whether communion has to appear in the plan's summary of what is missing.
        bool prijimanie_chyba;
    };
    // The fifth stanza takes two screens and has a line break inside the first, so counting
    // screens or lines instead of closing marks would put stanza 5 in the wrong place.
    const QByteArray sestslohova = "Nadpis\n\nJeden _\n\nDva _\n\nTri _\n\nŠtyri _\n\nPäť,\nprvá časť\n\nPäť, druhá _\n\nŠesť _\n";
    // In the first case song 18 covers communion, so 3 and 19 are missing but say that another
    // choice is enough. In the second none is there and that hint disappears. Its song 21 has
    // three stanzas, so "21, 5-6" stays ready but loads from the beginning and explains why. Song
    // 20 has no file, so its stanza is 0 although the directory asks for 1-2.
    const std::vector<Pripad> pripady = {
        {"one_alternative_is_enough",
         {{"021.txt", sestslohova}, {"018.txt", "x\n"}, {"020.txt", "Dvadsať _\n"}},
         {{"Úvodný spev", "21, 1-2", "21", 1, 0, 1, OK, "v priečinku piesní, načíta sa od 1. strofy"},
          {"Obetovanie", "21, 5-6", "21", 5, 0, 1, OK, "v priečinku piesní, načíta sa od 5. strofy"},
          {"Prijímanie", "3", "3", 0, 0, 3, CH, "nie je v priečinku piesní – stačí iná možnosť"},
          {"Prijímanie", "18", "18", 0, 1, 3, OK, "v priečinku piesní"},
          {"Prijímanie", "19", "19", 0, 2, 3, CH, "nie je v priečinku piesní – stačí iná možnosť"},
          {"Poďakovanie", "20, 1-2", "20", 1, 0, 1, OK, "v priečinku piesní, načíta sa od 1. strofy"},
          {"Záverečný spev", "30", "30", 0, 0, 1, CH, "nie je v priečinku piesní"}},
         false},
        {"no_alternative_and_a_range_past_the_file",
         {{"021.txt", "Jeden _\n\nDva _\n\nTri _\n"}},
         {{"Úvodný spev", "21, 1-2", "21", 1, 0, 1, OK, "v priečinku piesní, načíta sa od 1. strofy"},
          {"Obetovanie", "21, 5-6", "21", 0, 0, 1, OK, "v priečinku piesní, ale súbor má len 3 strofy – načíta sa od začiatku"},
          {"Prijímanie", "3", "3", 0, 0, 3, CH, "nie je v priečinku piesní"},
          {"Prijímanie", "18", "18", 0, 1, 3, CH, "nie je v priečinku piesní"},
          {"Prijímanie", "19", "19", 0, 2, 3, CH, "nie je v priečinku piesní"},
          {"Poďakovanie", "20, 1-2", "20", 0, 0, 1, CH, "nie je v priečinku piesní"},
          {"Záverečný spev", "30", "30", 0, 0, 1, CH, "nie je v priečinku piesní"}},
         true},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazov);
        const PlanPripravy plan = plan_v_priecinku(QDate(2025, 12, 21), p.subory);
        std::vector<PolozkaPripravy> piesne;
        // Readings, psalm and vespers are left out, so the index i matches the rows listed in the
        // case.
        for (const PolozkaPripravy& r : plan.polozky)
            if (r.druh == DruhPolozky::Piesen) piesne.push_back(r);
        ASSERT_EQ(piesne.size(), p.riadky.size());
        for (std::size_t i = 0; i < piesne.size(); ++i) {
            const PolozkaPripravy& r = piesne[i];
            const R& o = p.riadky[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(r.popis, s(o.popis));
            EXPECT_EQ(r.odporucanie, s(o.odporucanie));
            EXPECT_EQ(r.kod, s(o.kod));
            EXPECT_EQ(r.strofa, o.strofa);
            EXPECT_EQ(r.moznost, o.moznost);
            EXPECT_EQ(r.moznosti, o.moznosti);
            EXPECT_EQ(r.stav, o.stav);
            EXPECT_EQ(r.vysvetlenie, s(o.vysvetlenie));
        }
        // The summary works by parts of the Mass: two missing alternatives out of three do not
        // count as a missing communion.
        EXPECT_EQ(plan.co_chyba().contains(QStringLiteral("prijímanie")), p.prijimanie_chyba) << plan.co_chyba().toStdString();
    }
}

TEST(PlanPripravy, SongListGivesARowToEachSong) {
    // Good Friday's offertory: "131, 129, 146", all of them sung.
    const PlanPripravy plan = plan_v_priecinku(QDate(2026, 4, 3), {{"131.txt", "x"}, {"129.txt", "x"}});
    QStringList kody;
    std::vector<bool> dalsie;
    for (const PolozkaPripravy& r : plan.polozky)
        if (r.popis == QStringLiteral("Obetovanie")) {
            kody << r.kod;
            // Marks a song that continues the same part after an earlier one; the first song of
            // the list does not carry it.
            dalsie.push_back(r.dalsia);
            // Songs sung one after another are not alternatives, so having one of them does not
            // make up for the others.
            EXPECT_EQ(r.moznosti, 1);
        }
    EXPECT_EQ(kody, (QStringList{QStringLiteral("131"), QStringLiteral("129"), QStringLiteral("146")}));
    EXPECT_EQ(dalsie, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(plan.co_chyba().contains(QStringLiteral("obetovanie")));  // 146 is missing
}

TEST(PlanPripravy, EmptyFileIsSaidToBeEmpty) {
    struct T {
        const char* nazov;
        Subory subory;
        DruhPolozky druh;
        StavPolozky stav;
        const char* vysvetlenie;
        // Whether a usable file was found. It is false for an empty file even though one lies in
        // the folder, and true for a file that merely lacks its date.
        bool najdeny;
    };
    // Blanks, tabs and line ends alone count as empty. Text without a date is a different case:
    // the file is there, but cannot be shown to belong to the day, so its state is InyDatum.
    const std::vector<T> pripady = {
        {"empty_readings", {{"citania.txt", ""}}, C, CH, "súbor je prázdny", false},
        {"blank_readings", {{"citania.txt", " \n\r\n\t\n"}}, C, CH, "súbor je prázdny", false},
        {"readings_without_date", {{"citania.txt", "Text bez dátumu\n"}}, C, ID, "v súbore chýba dátum", true},
        {"empty_vespers", {{"vespery.txt", ""}}, V, CH, "súbor je prázdny", false},
        {"empty_psalm", {{"25C2.txt", ""}}, Z, CH, "súbor je prázdny", false},
    };
    for (const T& t : pripady) {
        SCOPED_TRACE(t.nazov);
        const PlanPripravy plan = plan_v_priecinku(QDate(2026, 9, 20), t.subory);
        const auto r = std::find_if(plan.polozky.begin(), plan.polozky.end(),
                                    [&t](const PolozkaPripravy& p) { return p.druh == t.druh; });
        ASSERT_NE(r, plan.polozky.end());
        EXPECT_EQ(r->stav, t.stav);
        EXPECT_EQ(r->vysvetlenie, s(t.vysvetlenie));
        EXPECT_EQ(r->najdeny, t.najdeny);
        // Depends on the kind of row, not on its state: the readings and vespers can be fetched
        // for a single day, the psalm row cannot.
        EXPECT_EQ(r->stiahnutelna(), t.druh != Z);  // Pripraviť fetches an empty download again
    }
}

}  // namespace
