// Refrain batches: year field, refrain cleaning and extraction, date finders, the breaker,
// backups, stops, and every collection's files checked byte for byte against
// tests/fixtures/refreny (pages served from 127.0.0.1 or handed in directly).
#include "calendar/part_codes.h"
#include "download/local_server.h"
#include "download/refrain_collections.h"
#include "download/refrain_runs.h"
#include "foundation/atomic_write.h"
#include "foundation/log.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include "download/qt_print.h"
#include <httplib.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>
#include <functional>
#include <set>
#include <tuple>

using namespace tobrin;

namespace {

Datum D(int r, int m, int d) {
    return datum(r, m, d);
}

// What the readings page of a date says: one refrain naming the date, three on Christmas Day.
QStringList refreny_dna(Datum d) {
    // The refrain carries its date, so the written files reveal which day was fetched for each
    // line. The same texts are used by the server and by the direct downloader, which lets both be
    // compared with one set of fixtures. The three on Christmas Day differ, because equal ones
    // would be merged on extraction.
    const QString iso = format_iso(d);
    if (mesiac_datumu(d) == 12 && den_datumu(d) == 25)
        return {QStringLiteral("Refrén %1 omša 1").arg(iso), QStringLiteral("Refrén %1 omša 2").arg(iso),
                QStringLiteral("Refrén %1 omša 3").arg(iso)};
    return {QStringLiteral("Refrén ") + iso};
}

// A readings site on 127.0.0.1; `zlyha(den, poradie)` makes a request answer 404.
std::unique_ptr<test::LokalnyServer> server_refrenov(std::function<bool(const QString&, int)> zlyha = {}) {
    // The handler outlives this function, so zlyha is captured by value. poradie counts the
    // requests of this server from 1.
    return std::make_unique<test::LokalnyServer>([zlyha](const httplib::Request& req, httplib::Response& res, int poradie) {
        const QString den = QString::fromStdString(req.get_param_value("den"));
        const Datum d = parsuj_datum(den);
        // Calling an empty std::function throws, so the default of a server that does not fail has
        // to be tested first. A 404 is used because the download does not repeat it: one failed
        // day then costs exactly one request, which the counts in the batch tests rely on.
        if (zlyha && zlyha(den, poradie)) {
            res.status = 404;
            return;
        }
        QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><h4>Responzóriový žalm</h4>");
        // The mark and the refrain stand in separate spans under a psalm heading, so the pages go
        // through the extraction of refrain elements and not through the fallback that searches
        // plain lines.
        for (const QString& r : refreny_dna(d)) html += QStringLiteral("<p><span>R.:</span> <span>%1</span></p>").arg(r);
        html += QStringLiteral("</body></html>");
        res.set_content(html.toStdString(), "text/html; charset=utf-8");
    });
}

// No downloader is set here, so the run fetches over HTTP as in real use, only from the local
// address and without pauses between pages.
VolbyRefrenov cez_server(const test::LokalnyServer& s) {
    VolbyRefrenov v;
    v.pauza_s = 0;
    v.stahovanie.base_url = s.base_url();
    v.stahovanie.timeouty = HttpTimeouty{2.0, 5.0};
    return v;
}

// Replaces the whole fetch with a function from a date to its refrains. An empty list stands for a
// page without a refrain and counts as a failure of that slot.
VolbyRefrenov bez_siete(StahovacRefrenov stahovac = &refreny_dna) {
    VolbyRefrenov v;
    v.pauza_s = 0;
    v.stahovac = std::move(stahovac);
    return v;
}

const ZbierkaRefrenov& kolekcia(const char* kluc) {
    const ZbierkaRefrenov* k = najdi_zbierku_refrenov(QString::fromLatin1(kluc));
    // A mistyped key would otherwise be a null dereference. The exception fails the test and
    // carries the key in its message. The reference stays valid because the lookup returns a
    // pointer into the fixed table of collections.
    if (!k) throw std::logic_error(kluc);
    return *k;
}

QString citaj(const QString& cesta) {
    return QString::fromUtf8(test::precitaj(cesta));
}

// ASSERT_TRUE returns from this function only, so the calling test goes on even if the file could
// not be opened. The destructor of QFile flushes and closes the file before the caller reads it.
void zapis(const QString& cesta, const QByteArray& obsah) {
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(obsah);
}

// A backup folder that does not exist gives an empty list, so an empty result also covers runs
// that had nothing to back up.
QStringList zalohy(const QString& priecinok) {
    return QDir(QDir(priecinok).filePath(PRIECINOK_ZALOH)).entryList({QStringLiteral("backup_*")}, QDir::Dirs);
}

// Turns paths into file codes and keeps their order, so comparisons also check the order in which
// the files were written.
QStringList nazvy(const QStringList& cesty) {
    QStringList n;
    for (const QString& c : cesty) n << QFileInfo(c).completeBaseName();
    return n;
}

class Refreny : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(logdir.isValid());
        // The log goes to a directory of its own, because several tests compare the complete list
        // of files in dir and an extra file there would fail them.
        nastav_log_subor(logdir.filePath(QStringLiteral("diagnostika.txt")));
        nastav_diagnostiku(true);
    }
    // Logging has to stop before the temporary directories are removed together with the fixture.
    void TearDown() override { nastav_diagnostiku(false); }
    QString cesta(const QString& meno) const { return dir.filePath(meno); }
    QString log() const { return citaj(logdir.filePath(QStringLiteral("diagnostika.txt"))); }

    QTemporaryDir dir;
    QTemporaryDir logdir;
};

// ---------------------------------------------------------------- year field, refrains

TEST(RefrenyRok, YearFieldAcceptsWholeNumbersInTheCalendarRange) {
    // Blanks around the number are accepted, while one inside it, as in "2 025", is not. Text that
    // is no whole number and a year outside the calendar raise different exceptions, so the caller
    // can tell them apart; 1584 is the first year accepted and 9999 the last that can be.
    EXPECT_EQ(_validuj_rok_pre_gui(QStringLiteral(" 2025 ")), 2025);
    EXPECT_EQ(_validuj_rok_pre_gui(QStringLiteral("1584")), 1584);
    for (const char* zle : {"2025a", "", "20.5", "dva", "2 025"}) {
        SCOPED_TRACE(zle);
        try {
            _validuj_rok_pre_gui(QString::fromUtf8(zle));
            ADD_FAILURE() << "accepted";
        } catch (const NeplatnyRokChyba& e) {
            // The message quotes the input exactly as it was typed, including an empty one.
            EXPECT_EQ(e.sprava(), QStringLiteral("Rok musí byť celé číslo, zadané: „%1“").arg(QString::fromUtf8(zle)));
        }
    }
    EXPECT_THROW(_validuj_rok_pre_gui(QStringLiteral("1583")), RozsahKalendaraChyba);
    EXPECT_THROW(_validuj_rok_pre_gui(QStringLiteral("10000")), RozsahKalendaraChyba);
}

TEST(RefrenyText, CleaningStripsTheMarkAndTheAlternativeAlleluia) {
    // The mark is matched loosely, in lower case too and with stray blanks and colons. Only the
    // alternative "alebo Aleluja" is cut off; a refrain that itself consists of alleluias stays.
    // The final full stop is kept here, unlike in the projection re-cut of the readings, which
    // drops it.
    const std::pair<const char*, const char*> pripady[] = {
        {"R.: Pán je môj pastier.", "Pán je môj pastier."},
        {"r :  : Pán je môj pastier", "Pán je môj pastier"},
        {"R.: Zmiluj sa, Pane alebo Aleluja.", "Zmiluj sa, Pane"},
        {"R.: Zmiluj sa, Pane. ALEBO   aleluja", "Zmiluj sa, Pane."},
        {"R.: Hovorí Pán:Ja som svetlo", "Hovorí Pán: Ja som svetlo"},
        {"R.: Pane&nbsp;môj (Ž 23)", "Pane môj (Ž 23)"},
        {"R.: Aleluja, aleluja, aleluja.", "Aleluja, aleluja, aleluja."},
    };
    for (const auto& [vstup, vystup] : pripady)
        EXPECT_EQ(_vycisti_refren_zalmu_lc_kbs(QString::fromUtf8(vstup)), QString::fromUtf8(vystup)) << vstup;
}

TEST(RefrenyText, ExtractionTakesDistinctRefrainsInPageOrder) {
    const HtmlDokument vianoce(citaj(test::fixture(QStringLiteral("sites/lc-kbs/2026-12-25.html"))));
    // The Christmas page holds three Masses, and their refrains come out in the order of the
    // Masses, which is the order the batch files then use.
    EXPECT_EQ(_extrahuj_refreny_zalmov_lc_kbs(&vianoce),
              (QStringList{QStringLiteral("Dnes sa nám narodil Spasiteľ, Kristus Pán."),
                           QStringLiteral("Dnes zažiari nad nami svetlo, lebo sa nám narodil Pán."),
                           QStringLiteral("Uzreli všetky končiny zeme spásu nášho Boha.")}));
    const HtmlDokument popolec(citaj(test::fixture(QStringLiteral("sites/lc-kbs/2026-02-18.html"))));
    EXPECT_EQ(_extrahuj_refreny_zalmov_lc_kbs(&popolec), QStringList{QStringLiteral("Zmiluj sa, Pane, lebo sme zhrešili.")});

    // No refrain element: the page's lines are searched; too short ones never count.
    const HtmlDokument riadky(QStringLiteral("<html><body><div>Žalm 23<br>R.: Pán je môj pastier<br>R.: abc</div></body></html>"));
    // "abc" follows the mark too but is too short to be a refrain, which keeps scraps of text from
    // being taken for one. A page that has only such scraps gives an empty list, as does a null
    // document.
    EXPECT_EQ(_extrahuj_refreny_zalmov_lc_kbs(&riadky), QStringList{QStringLiteral("Pán je môj pastier")});
    const HtmlDokument prazdna(QStringLiteral("<html><body><p>R.: ab</p><p>Bez refrénu</p></body></html>"));
    EXPECT_TRUE(_extrahuj_refreny_zalmov_lc_kbs(&prazdna).isEmpty());
    EXPECT_TRUE(_extrahuj_refreny_zalmov_lc_kbs(nullptr).isEmpty());
}

// ---------------------------------------------------------------- dates

TEST(RefrenyDatumy, YearsByNearness) {
    // The order alternates around the year asked for, with the earlier year first at equal
    // distance. The 101 years run from 2000 to 2100: 1990 lies outside, so its nearest year is
    // 2000, and parity 0 leaves the 51 even years. For an odd year an even parity starts at its
    // neighbours, 2024 and then 2026.
    const std::vector<int> vsetky = _roky_podla_blizkosti(2025);
    ASSERT_EQ(vsetky.size(), 101u);
    EXPECT_EQ(std::vector<int>(vsetky.begin(), vsetky.begin() + 5), (std::vector<int>{2025, 2024, 2026, 2023, 2027}));
    const std::vector<int> parne = _roky_podla_blizkosti(2025, 0);
    ASSERT_EQ(parne.size(), 51u);
    EXPECT_EQ(std::vector<int>(parne.begin(), parne.begin() + 3), (std::vector<int>{2024, 2026, 2022}));
    EXPECT_EQ(_roky_podla_blizkosti(1990).front(), 2000);
}

TEST(RefrenyDatumy, CelebrationDatesAsKeptInTheYear) {
    struct Pripad {
        const char* kod;
        int rok;
        std::optional<Datum> datum;
    };
    // An empty date means that the celebration is not kept that year and its file is to be
    // skipped, not that an error occurred. The Annunciation of 2024 shows a move: 25 March fell in
    // Holy Week, so it is looked for on 8 April. An unknown code also gives no date.
    const Pripad pripady[] = {
        {"ZV", 2025, D(2025, 3, 25)},   {"ZV", 2024, D(2024, 4, 8)},   // moved out of Holy Week
        {"NJK", 2022, D(2022, 6, 23)},  {"KKP", 2026, D(2026, 1, 11)}, {"VPON", 2025, D(2025, 4, 21)},
        {"PS", 2026, D(2026, 2, 18)},   {"NP", 2025, D(2025, 5, 29)},  {"STEF", 2026, D(2026, 12, 26)},
        {"STEF", 2027, std::nullopt},   // a Sunday
        {"FJ", 2026, std::nullopt},     {"OND", 2025, std::nullopt},   // first Sunday of Advent
        {"SR", 2022, D(2022, 12, 30)},  {"7TS", 2025, D(2025, 6, 28)}, {"NEEXISTUJE", 2025, std::nullopt},
        {"VPON", 2024, D(2024, 4, 1)},  // kept whatever code the day carries
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(std::string(p.kod) + " " + std::to_string(p.rok));
        const auto d = _zistí_datum_sviatku(QString::fromLatin1(p.kod), p.rok);
        // Fatal, because the comparison below dereferences both optionals and is reached only when
        // both hold a date or neither does.
        ASSERT_EQ(d.has_value(), p.datum.has_value());
        if (d) {
            EXPECT_EQ(format_iso(*d), format_iso(*p.datum));
        }
    }
}

TEST(RefrenyDatumy, EasterMondayIsTheDayAfterEasterInEveryYear) {
    // Covers the whole range of supported years, since the date moves with Easter and a few sample
    // years could miss a special case. The optional compares directly with the date, so a missing
    // one fails as well.
    for (int rok = CEZROCNE_TYZDNE_ROK_MIN; rok <= CEZROCNE_TYZDNE_ROK_MAX; ++rok)
        EXPECT_EQ(_zistí_datum_sviatku(QStringLiteral("VPON"), rok), posun_dni(velkonocna_nedela(rok), 1)) << rok;
}

// Weekdays are counted from Monday as 0, so 3 is a Thursday. A finder may answer with a date of
// another year when the slot is missing in the one asked for: the fourth Advent Thursday asked for
// 2025 is 24 December 2026.
TEST(RefrenyDatumy, FindersAcceptOnlyTheirSlot) {
    // The sixth Easter Thursday is the Ascension.
    EXPECT_EQ(_najdi_datum_veľkonocneho_vs_dna(6, 3, 2025), D(2025, 5, 29));
    EXPECT_EQ(vypocitaj_kod_liturgickej_casti(D(2025, 5, 29)), QStringLiteral("NP"));
    // A weekday taken by a feast is passed over for the nearest year of the same parity.
    EXPECT_EQ(_najdi_datum_cezrocneho_vs_dna(9, 3, 1, 2025), D(2027, 6, 3));
    // Week 1's Sunday is the Baptism of the Lord of that cycle.
    EXPECT_EQ(_najdi_datum_cezrocnej_nedele(1, QStringLiteral("a"), 2025), D(2026, 1, 11));
    EXPECT_EQ(_najdi_datum_adventneho_vs_dna(4, 3, 2025), D(2026, 12, 24));  // 25.12.2025 is Christmas
    // Here the number counts days after Ash Wednesday: in 2026 that is 18 February, and three days
    // later is the 21st.
    EXPECT_EQ(_najdi_datum_pps_dna(3, 2026), D(2026, 2, 21));
    EXPECT_EQ(_najdi_datum_turickeho_sviatku(QStringLiteral("5TS"), QStringLiteral("B"), 2026), D(2027, 5, 27));
    // The weeks end at 34, so no year can offer a 35th and the search has to finish empty-handed.
    EXPECT_FALSE(_najdi_datum_cezrocnej_nedele(35, QStringLiteral("A"), 2025));
}

TEST(RefrenyDatumy, SecondChristmasSectionStartAndEnd) {
    // From 2 January in every year: 2 January 2026, a Friday before the Sunday of the 4th, has
    // the code 2VI and its refrain belongs in this file.
    const auto dni = dni_2vi(2025);
    EXPECT_EQ(dni.front().first, D(2026, 1, 2));
    EXPECT_EQ(vypocitaj_kod_liturgickej_casti(D(2026, 1, 2)), QStringLiteral("2VI"));
    EXPECT_EQ(dni.back().first, D(2026, 1, 11));
    // Both ends count: from 2 to 11 January there are ten days. The section ends on a Sunday, so
    // its length changes with the year; in January 2023 it stops on the 8th after seven days.
    EXPECT_EQ(dni.size(), 10u);
    EXPECT_EQ(dni_2vi(2026).front().first, D(2027, 1, 2));
    const auto neskoro = dni_2vi(2022);            // 1.1.2023 is a Sunday: the next one is the 8th
    EXPECT_EQ(neskoro.front().first, D(2023, 1, 2));
    EXPECT_EQ(neskoro.back().first, D(2023, 1, 8));
    const auto oktava = dni_1vi(2022);             // Christmas on a Sunday: Holy Family on the 30th
    // Index 5 counted from 25 December is the 30th. The last day of this section is 1 January, so
    // it meets the following section, which starts on the 2nd, without gap or overlap.
    EXPECT_EQ(oktava.at(5).second, NAZOV_NEDELE_SVATEJ_RODINY);
    EXPECT_EQ(oktava.back().first, D(2023, 1, 1));
}

// ---------------------------------------------------------------- breaker and slot step

TEST(RefrenyJistic, FiresOnTheFifthFailureInARow) {
    struct Pripad {
        const char* postupnost;  // S success, F failure
        int vystrel;             // 1-based position where the breaker fires, 0 never
    };
    // A success sets the count back to zero. In "SFFFFSFFFFF" the four failures before the second
    // S are forgotten and the five after it end at position 11. "FFFFSFFFF" has eight failures in
    // total and still does not fire.
    const Pripad pripady[] = {
        {"FFFFSFFFF", 0},
        {"FFFFF", 5},
        {"SFFFFSFFFFF", 11},
        {"FFFF", 0},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.postupnost);
        QTemporaryDir dir;
        // The count of failures lives in the context, so every case needs a new one; otherwise
        // failures would carry over from one sequence to the next.
        RefrenyKontext k(2025, dir.path(), QStringLiteral("backup_test"), {}, bez_siete());
        int vystrel = 0;
        for (int i = 0; p.postupnost[i]; ++i) {
            try {
                k.zaznamenaj_vysledok(p.postupnost[i] == 'S');
            } catch (const PredcasneUkoncenieStahovania& e) {
                vystrel = i + 1;
                EXPECT_EQ(e.sprava(), QStringLiteral("5 sťahovaní za sebou zlyhalo – server pravdepodobne neodpovedá."));
                break;
            }
        }
        EXPECT_EQ(vystrel, p.vystrel);
        // The flag has to agree with the exception, because the result of a run is later judged by
        // it and not by the exception, which is caught on the way.
        EXPECT_EQ(k.predcasne_ukoncene, p.vystrel != 0);
    }
}

// One weekly file whose third Sunday has no date.
PlanRoka plan_bez_datumu(int) {
    // The year is ignored and the dates are fixed, so the test depends on no calendar search. A
    // slot holds its date, the text in front of the refrain and the name used in messages; an
    // empty date stands for a search that found nothing.
    BlokPlanu b;
    b.sloty = {{D(2025, 2, 9), QStringLiteral("A: "), QStringLiteral("5C1 A")},
               {D(2024, 2, 4), QStringLiteral("B: "), QStringLiteral("5C1 B")},
               {std::nullopt, QStringLiteral("C: "), QStringLiteral("5C1 C")}};
    for (int den = 1; den <= 3; ++den)
        b.sloty.push_back({D(2025, 2, 9 + den), QStringLiteral("%1. ").arg(den), QStringLiteral("5C1 deň %1").arg(den)});
    PlanRoka p;
    // A parity is set because runs that report one also report the number of dates not found,
    // which the test below reads.
    p.parita = 1;
    p.subory.push_back({.kod = QStringLiteral("5C1"), .titul = QStringLiteral("5. TÝŽDEŇ"), .bloky = {b}});
    return p;
}

// "{rok}" in the texts is replaced by the year, so this run appears in the log as "Test 2025".
// Counting by slots makes the total of this single file six, not one.
const BehZbierky BEH_BEZ_DATUMU{&plan_bez_datumu,          Pocitanie::Sloty,
                                CasZalohy::Vopred,         QStringLiteral("backup_test"),
                                QStringLiteral("Test {rok}"), QStringLiteral("Začínam {rok}."),
                                QStringLiteral("spracovaných")};

TEST_F(Refreny, SlotWithoutDateNeitherBreaksNorExtendsTheRun) {
    QStringList spravy;
    const ProgressCallback zapamataj = [&](const QString& s, std::optional<int>, std::optional<int>) { spravy << s; };
    // No page answers: the slot without a date neither counts toward the five failures in a
    // row nor starts them anew, so the breaker fires on the sixth slot.
    const VysledokRefrenov v = vykonaj_plan(BEH_BEZ_DATUMU, 2025, dir.path(), zapamataj, bez_siete([](Datum) { return QStringList{}; }));
    // The failures run A, B, then day 1, day 2 and day 3. The fifth of them is the sixth slot,
    // since C lies between and only keeps the count at two. The six errors are these five and the
    // missing date.
    EXPECT_EQ(v.celkovo, 6);
    EXPECT_EQ(v.chyby, 6);  // the failing slot is counted before the breaker fires
    EXPECT_EQ(v.datumy_nezistene, 1);
    EXPECT_EQ(v.chybne_kody, QStringList{QStringLiteral("5C1")});
    // The breaker fires before the file is complete, so nothing is written, not even with
    // placeholders.
    EXPECT_TRUE(v.subory.isEmpty());
    EXPECT_TRUE(spravy.contains(QStringLiteral("5C1 C: dátum sa nepodarilo nájsť.")));
    EXPECT_TRUE(spravy.contains(QStringLiteral("5C1 deň 1: sťahujem 10.02.2025...")));
    EXPECT_TRUE(log().contains(QStringLiteral("[LC-KBS] Test 2025: predčasne ukončené – 5 sťahovaní za sebou zlyhalo")));
    // The failure dialog names it instead of the possible causes.
    EXPECT_EQ(vysledok_zbierky(v).dovod, QStringLiteral("5 sťahovaní za sebou zlyhalo – server pravdepodobne neodpovedá"));

    // Each missing refrain keeps its line, marked by what went wrong.
    const VysledokRefrenov w = vykonaj_plan(BEH_BEZ_DATUMU, 2025, dir.path(), {}, bez_siete([](Datum d) {
        return d == D(2024, 2, 4) ? QStringList{} : refreny_dna(d);
    }));
    // One page without a refrain and one slot without a date make two errors, but never five in a
    // row, so the file is written. Its two placeholders differ, which tells the reader whether the
    // page or the date was missing.
    EXPECT_EQ(w.chyby, 2);
    EXPECT_EQ(citaj(cesta(QStringLiteral("5C1.txt"))),
              QStringLiteral("\n5. TÝŽDEŇ\n\nA: Refrén 2025-02-09\n\nB: ") + REFREN_NESTIAHNUTY + QStringLiteral("\n\nC: ") +
                  DATUM_NENAJDENY + QStringLiteral("\n\n1. Refrén 2025-02-10\n\n2. Refrén 2025-02-11\n\n3. Refrén 2025-02-12\n"));
}

// ---------------------------------------------------------------- files of every collection

struct Ocakavanie {
    const char* kluc;
    int rok;
    int celkovo;
    int pocet_suborov;
    const char* preskocene;  // comma-separated, "" none; nullptr: the key is not reported
    int parita;              // 0: not reported
};

// For the feasts the total counts files, so the written and the skipped ones add up to it: 9 + 1 =
// 10 for Christmas and 12 + 4 = 16 for the feasts of 2025. For the weekly collections it counts
// slots, as in 36 slots for 4 Advent files. Parity is 1 for an odd year and 2 for an even one.
const Ocakavanie OCAKAVANIA[] = {
    {"mesacne", 2025, 365, 12, nullptr, 0},
    {"adventne", 2025, 36, 4, nullptr, 0},
    {"vianocne", 2025, 10, 9, "NEV", 0},  // 28.12.2025 is the Sunday of the Holy Family
    {"postne-velkonocne", 2025, 124, 20, "", 0},
    {"turice", 2025, 15, 7, "", 0},
    {"cezrocne-tyzdne", 2025, 306, 34, nullptr, 1},
    {"cezrocne-sviatky", 2025, 16, 12, "VAV,BAR,MATE,OND", 0},
    {"mesacne", 2026, 365, 12, nullptr, 0},
    {"adventne", 2026, 36, 4, nullptr, 0},
    {"vianocne", 2026, 10, 8, "SJE,NMJ", 0},
    {"postne-velkonocne", 2026, 124, 20, "", 0},
    {"turice", 2026, 15, 7, "", 0},
    {"cezrocne-tyzdne", 2026, 306, 34, nullptr, 2},
    {"cezrocne-sviatky", 2026, 16, 15, "FJ", 0},
};

// The fixture folder holds the files of all collections of one year together, so call this after
// all of them have run. Comparing the lists of names first also catches a file too many, which
// comparing contents alone would miss.
void porovnaj_s_fixture(const QString& priecinok, int rok) {
    const QDir ocakavany(test::fixture(QStringLiteral("refreny/%1").arg(rok)));
    const QStringList mena = ocakavany.entryList(QDir::Files, QDir::Name);
    // A wrong fixture path gives an empty list, and without this check an empty output folder
    // would then match it.
    ASSERT_FALSE(mena.isEmpty());
    EXPECT_EQ(QDir(priecinok).entryList(QDir::Files, QDir::Name), mena);
    for (const QString& m : mena) {
        SCOPED_TRACE(m.toStdString());
        EXPECT_EQ(citaj(QDir(priecinok).filePath(m)), citaj(ocakavany.filePath(m)));
    }
}

TEST_F(Refreny, EveryCollectionWritesItsFilesForBothYears) {
    for (int rok : {2025, 2026}) {
        SCOPED_TRACE(rok);
        // The folder is not created here; the run has to make it. All seven collections of a year
        // write into the same one, which shows that their file names do not collide.
        const QString priecinok = cesta(QString::number(rok));
        for (const Ocakavanie& o : OCAKAVANIA) {
            if (o.rok != rok) continue;
            SCOPED_TRACE(o.kluc);
            const VysledokRefrenov v = kolekcia(o.kluc).stiahni(rok, priecinok, {}, bez_siete());
            EXPECT_TRUE(v.uspech);
            EXPECT_EQ(v.celkovo, o.celkovo);
            EXPECT_EQ(v.chyby, 0);
            EXPECT_EQ(v.subory.size(), o.pocet_suborov);
            EXPECT_FALSE(v.zaloha);
            // An absent list and an empty one mean different things: absent says that the
            // collection does not report skipped files, empty says that it reports them and
            // skipped none. The same holds for the parity and for the dates not found.
            EXPECT_EQ(v.preskocene_kody.has_value(), o.preskocene != nullptr);
            if (o.preskocene) {
                const QString ocakavane = QString::fromLatin1(o.preskocene);
                EXPECT_EQ(*v.preskocene_kody, ocakavane.isEmpty() ? QStringList{} : ocakavane.split(QLatin1Char(',')));
                // The fallback of -1 can never equal the length of a list, so a missing counter
                // fails even when nothing was skipped.
                EXPECT_EQ(v.preskocenych.value_or(-1), v.preskocene_kody->size());
            }
            EXPECT_EQ(v.parita.value_or(0), o.parita);
            EXPECT_EQ(v.datumy_nezistene.has_value(), o.parita != 0);
            for (const QString& s : v.subory) EXPECT_EQ(QFileInfo(s).absolutePath(), QDir(priecinok).absolutePath());
        }
        porovnaj_s_fixture(priecinok, rok);
        // No backup may arise in a new folder. If one collection had found files written by
        // another, it would have backed them up and this list would not be empty.
        EXPECT_TRUE(zalohy(priecinok).isEmpty());
    }
}

TEST_F(Refreny, PagesFromTheLocalServerGiveTheSameFiles) {
    const auto server = server_refrenov();
    for (const char* kluc : {"vianocne", "adventne", "turice"}) {
        SCOPED_TRACE(kluc);
        // The downloader is not replaced here, so request, decoding and extraction are all
        // exercised, yet the files must equal those of the direct runs.
        const VysledokRefrenov v = kolekcia(kluc).stiahni(2025, dir.path(), {}, cez_server(*server));
        EXPECT_TRUE(v.uspech);
        EXPECT_EQ(v.chyby, 0);
        for (const QString& s : v.subory) {
            SCOPED_TRACE(s.toStdString());
            EXPECT_EQ(citaj(s), citaj(test::fixture(QStringLiteral("refreny/2025/") + QFileInfo(s).fileName())));
        }
    }
    // The requests are checked after the runs and in one place, since the same server recorded all
    // three collections. Header names are stored in lower case, and at() throws if the header was
    // not sent.
    for (const auto& z : server->poziadavky()) {
        EXPECT_EQ(z.cesta, "/");
        EXPECT_TRUE(z.hlavicky.at("user-agent").find("refreny-zalmov") != std::string::npos);
    }
}

TEST_F(Refreny, TransferredAnnunciationIsFetchedOnItsNewDate) {
    const auto server = server_refrenov();
    const VysledokRefrenov v = kolekcia("postne-velkonocne").stiahni(2024, dir.path(), {}, cez_server(*server));
    EXPECT_TRUE(v.uspech);
    EXPECT_EQ(citaj(cesta(QStringLiteral("ZV.txt"))), QStringLiteral("\nZVESTOVANIE PÁNA\n\n1. Refrén 2024-04-08\n"));
    // Monday of Holy Week 2024 (25 March) is the Holy Week refrain, not the Annunciation.
    EXPECT_TRUE(citaj(cesta(QStringLiteral("VT.txt"))).contains(QStringLiteral("PONDELOK VEĽKÉHO TÝŽDŇA\n\n1. Refrén 2024-03-25")));
}

TEST_F(Refreny, MonthlyBatchStoppedInMarchWritesOnlyCompleteMonths) {
    const QStringList mesiace = {QStringLiteral("1L"), QStringLiteral("2L"), QStringLiteral("3L"), QStringLiteral("12L")};
    for (const QString& m : mesiace) zapis(cesta(m + QStringLiteral(".txt")), "starý obsah\n");
    // ISO dates sort as text in the order of the calendar, so this comparison means "from 10 March
    // on".
    const auto server = server_refrenov([](const QString& den, int) { return den >= QStringLiteral("2025-03-10"); });
    const VysledokRefrenov v = kolekcia("mesacne").stiahni(2025, dir.path(), {}, cez_server(*server));
    // Two of twelve months written: a partial result, never a success.
    EXPECT_FALSE(v.uspech);
    EXPECT_TRUE(v.ciastocne);
    EXPECT_EQ(nazvy(v.subory), (QStringList{QStringLiteral("1L"), QStringLiteral("2L")}));
    EXPECT_EQ(v.celkovo, 31 + 28 + 9 + 4);  // the fifth failure stops before its day counts
    EXPECT_EQ(v.chyby, 4);
    // January, February and nine days of March answer, then five days fail: 31 + 28 + 9 + 5 = 73
    // requests. The total above is 72, because the day on which the breaker fires is requested but
    // no longer counted.
    EXPECT_EQ(server->poziadavky().size(), 31u + 28 + 9 + 5);
    for (const char* m : {"1L.txt", "2L.txt"})
        EXPECT_EQ(citaj(cesta(QString::fromLatin1(m))), citaj(test::fixture(QStringLiteral("refreny/2025/") + QLatin1String(m))));
    // March was under way and December was not reached. Both keep their old content, because a
    // file is written only once all its days have been processed.
    for (const char* m : {"3L.txt", "12L.txt"}) EXPECT_EQ(test::precitaj(cesta(QString::fromLatin1(m))), QByteArray("starý obsah\n"));
    EXPECT_FALSE(QFile::exists(cesta(QStringLiteral("4L.txt"))));
    // Every file that existed was backed up before the batch began.
    ASSERT_TRUE(v.zaloha);
    // The names are sorted as text, and "2" comes before "L", so 12L stands first.
    EXPECT_EQ(QDir(*v.zaloha).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("12L.txt"), QStringLiteral("1L.txt"), QStringLiteral("2L.txt"), QStringLiteral("3L.txt")}));
    EXPECT_TRUE(log().contains(QStringLiteral("[LC-KBS] Refrény 2025: predčasne ukončené – 5 sťahovaní za sebou zlyhalo")));
    EXPECT_TRUE(log().contains(QStringLiteral("[LC-KBS] Refrény 2025 – súhrn: spracovaných 72, bez refrénu 4.")));
}

TEST_F(Refreny, ServerFailingMidBatchLeavesTheUnfinishedFileUntouched) {
    for (const char* kod : {"1AD", "2AD", "3AD"}) zapis(cesta(QString::fromLatin1(kod) + QStringLiteral(".txt")), "pôvodný\n");
    {
        // The file has to be open for its time to be changed, and appending leaves its content
        // alone. The block closes it again before the run. A date far in the past makes a
        // preserved time stamp distinguishable from the moment of copying.
        QFile f(cesta(QStringLiteral("2AD.txt")));
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)), QFileDevice::FileModificationTime));
    }
    // The first 12 pages answer: 1AD (9 slots) and the three Sundays of 2AD.
    const auto server = server_refrenov([](const QString&, int poradie) { return poradie > 12; });
    const VysledokRefrenov v = kolekcia("adventne").stiahni(2025, dir.path(), {}, cez_server(*server));
    // Twelve pages answer and five fail, so the breaker stops the run after 17 of the 36 slots.
    // The failures lie on the weekdays of 2AD, which leaves 1AD as the only finished file.
    EXPECT_EQ(server->poziadavky().size(), 17u);
    EXPECT_EQ(v.celkovo, 17);
    EXPECT_EQ(v.chyby, 5);
    EXPECT_EQ(v.chybne_kody, QStringList{QStringLiteral("2AD")});
    EXPECT_FALSE(v.uspech);
    EXPECT_TRUE(v.ciastocne);
    EXPECT_TRUE(log().contains(
        QStringLiteral("[LC-KBS] Adventné/vianočné refrény 2025 – súhrn: spracovaných 17/36, chyby 5 (2AD).")))
        << log().toStdString();
    EXPECT_EQ(nazvy(v.subory), QStringList{QStringLiteral("1AD")});
    EXPECT_EQ(citaj(cesta(QStringLiteral("1AD.txt"))), citaj(test::fixture(QStringLiteral("refreny/2025/1AD.txt"))));
    EXPECT_EQ(test::precitaj(cesta(QStringLiteral("2AD.txt"))), QByteArray("pôvodný\n"));
    EXPECT_EQ(test::precitaj(cesta(QStringLiteral("3AD.txt"))), QByteArray("pôvodný\n"));
    EXPECT_FALSE(QFile::exists(cesta(QStringLiteral("4AD.txt"))));
    // The backup folder holds the three files that existed, with their time stamps.
    ASSERT_TRUE(v.zaloha);
    // The folder name holds the collection, the year and the time of the run as eight and six
    // digits. The time is not known to the test, so only its form is checked.
    static const QRegularExpression meno(QStringLiteral("^backup_adventne_2025_\\d{8}_\\d{6}$"));
    EXPECT_TRUE(meno.match(QFileInfo(*v.zaloha).fileName()).hasMatch()) << v.zaloha->toStdString();
    EXPECT_EQ(zalohy(dir.path()).size(), 1);
    EXPECT_EQ(QDir(*v.zaloha).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(test::precitaj(QDir(*v.zaloha).filePath(QStringLiteral("2AD.txt"))), QByteArray("pôvodný\n"));
    EXPECT_EQ(QFileInfo(QDir(*v.zaloha).filePath(QStringLiteral("2AD.txt"))).lastModified(),
              QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
}

TEST_F(Refreny, SkippedCelebrationKeepsItsFileAndIsNotBackedUp) {
    // 26 December 2027 is a Sunday.
    zapis(cesta(QStringLiteral("STEF.txt")), "Štefan\n");
    zapis(cesta(QStringLiteral("SJE.txt")), "Ján\n");
    // Both files exist beforehand, but only SJE.txt is going to be rewritten. The backup holds
    // just what the run may change, so the skipped STEF.txt must not appear in it.
    const VysledokRefrenov v = kolekcia("vianocne").stiahni(2027, dir.path(), {}, bez_siete());
    EXPECT_EQ(v.preskocene_kody, QStringList{QStringLiteral("STEF")});
    EXPECT_EQ(v.preskocenych, 1);
    EXPECT_FALSE(nazvy(v.subory).contains(QStringLiteral("STEF")));
    EXPECT_EQ(test::precitaj(cesta(QStringLiteral("STEF.txt"))), QByteArray("Štefan\n"));
    ASSERT_TRUE(v.zaloha);
    EXPECT_EQ(QDir(*v.zaloha).entryList(QDir::Files), QStringList{QStringLiteral("SJE.txt")});
    EXPECT_EQ(citaj(cesta(QStringLiteral("SJE.txt"))), QStringLiteral("\nSV. JÁNA, APOŠTOLA A EVANJELISTU\n\n1. Refrén 2027-12-27\n"));
}

TEST_F(Refreny, PagesWithoutRefrainFillTheirLinesAndNameTheFile) {
    // Every third page has no refrain: never five failures in a row.
    std::atomic<int> volania{0};
    const VysledokRefrenov v = kolekcia("turice").stiahni(2025, dir.path(), {}, bez_siete([&](Datum d) {
        // The calls numbered 3, 6, 9, 12 and 15 fail, two successes lie between any two of them,
        // and the breaker stays silent. The fifteen slots thus give five errors, each in a
        // different file. The third call is cycle C of 1TS.
        return ++volania % 3 == 0 ? QStringList{} : refreny_dna(d);
    }));
    EXPECT_EQ(v.celkovo, 15);
    EXPECT_EQ(v.chyby, 5);
    EXPECT_EQ(v.chybne_kody, (QStringList{QStringLiteral("1TS"), QStringLiteral("4TS"), QStringLiteral("5TS"),
                                          QStringLiteral("6TS"), QStringLiteral("7TS")}));
    EXPECT_EQ(citaj(cesta(QStringLiteral("1TS.txt"))),
              QStringLiteral("\nNEDEĽA ZOSLANIA DUCHA SVÄTÉHO (TURÍCE)\n\nA: Refrén 2026-05-24\n\nB: Refrén 2024-05-19\n\nC: ") +
                  REFREN_NESTIAHNUTY + QLatin1Char('\n'));
    EXPECT_TRUE(QFile::exists(cesta(QStringLiteral("3TS.txt"))));
    EXPECT_FALSE(QFile::exists(cesta(QStringLiteral("7TS.txt"))));  // a one-day file without refrain is left alone
    EXPECT_TRUE(log().contains(QStringLiteral("[LC-KBS] Turíce a nadväzujúce sviatky 2025 – súhrn: spracovaných 15/15, "
                                              "preskočených 0, chyby 5 (1TS, 4TS, 5TS, 6TS, 7TS).")));
}

// A server that answers without refrains: 1TS gets none of its three cycles before the
// breaker stops the batch. The parish's file stays as it was, not three placeholders;
// a file that did not exist yet is written, placeholders and all.
TEST_F(Refreny, FileWithoutASingleRefrainKeepsTheOlderOne) {
    zapis(cesta(QStringLiteral("1TS.txt")), "pôvodný\n");
    const auto server = server_refrenov([](const QString&, int) { return true; });
    // All three cycles of 1TS fail, so the file is complete before the breaker fires on the fifth
    // failure. Only the rule that a file without any refrain does not replace an older one
    // protects it here.
    const VysledokRefrenov v = kolekcia("turice").stiahni(2025, dir.path(), {}, cez_server(*server));
    EXPECT_FALSE(v.uspech);
    EXPECT_TRUE(v.subory.isEmpty());
    EXPECT_EQ(test::precitaj(cesta(QStringLiteral("1TS.txt"))), QByteArray("pôvodný\n"));
    EXPECT_TRUE(log().contains(QStringLiteral("[LC-KBS] 1TS: nestiahol sa ani jeden refrén, pôvodný súbor zostáva.")));

    // With the older file gone there is nothing to lose, so the second run against the same
    // failing server writes the placeholders.
    ASSERT_TRUE(QFile::remove(cesta(QStringLiteral("1TS.txt"))));
    const VysledokRefrenov novy = kolekcia("turice").stiahni(2025, dir.path(), {}, cez_server(*server));
    EXPECT_EQ(nazvy(novy.subory), QStringList{QStringLiteral("1TS")});
    EXPECT_TRUE(citaj(cesta(QStringLiteral("1TS.txt"))).contains(REFREN_NESTIAHNUTY));
}

TEST_F(Refreny, StopRequestEndsTheBatchLikeTheBreaker) {
    ASSERT_TRUE(QDir().mkpath(cesta(QStringLiteral("b"))));
    zapis(cesta(QStringLiteral("b/2P.txt")), "pôvodný\n");
    std::stop_source stop;
    VolbyRefrenov volby = bez_siete();
    volby.zastavenie = stop.get_token();
    std::atomic<int> volania{0};
    volby.stahovac = [&](Datum d) {
        // The stop arrives in the middle of the twelfth fetch. That fetch is still finished and
        // counted, hence the total of 12, and the run ends before the next one. The file in
        // progress is dropped, as it is when the breaker fires.
        if (++volania == 12) stop.request_stop();
        return refreny_dna(d);
    };
    const VysledokRefrenov v = kolekcia("postne-velkonocne").stiahni(2025, cesta(QStringLiteral("b")), {}, volby);
    EXPECT_EQ(nazvy(v.subory), QStringList{QStringLiteral("1P")});
    EXPECT_EQ(v.celkovo, 12);
    EXPECT_EQ(test::precitaj(cesta(QStringLiteral("b/2P.txt"))), QByteArray("pôvodný\n"));
    EXPECT_TRUE(log().contains(QStringLiteral("[LC-KBS] Pôstne/veľkonočné refrény 2025: predčasne ukončené – sťahovanie bolo zastavené.")));

    // A stop also cuts the pause after a fetch short.
    std::stop_source stop2;
    VolbyRefrenov dlha = bez_siete();
    dlha.zastavenie = stop2.get_token();
    // Without the early wake-up the run would sleep for a minute after its first page. The other
    // thread asks for the stop after 200 ms, and the bound of 30 seconds leaves room for a slow
    // machine while still ruling out the full pause.
    dlha.pauza_s = 60;
    std::thread zastav([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop2.request_stop();
    });
    QElapsedTimer cas;
    cas.start();
    const VysledokRefrenov w = kolekcia("adventne").stiahni(2025, cesta(QStringLiteral("c")), {}, dlha);
    // The thread uses stop2 and must be finished before either of them is destroyed; destroying a
    // thread that was not joined would end the program.
    zastav.join();
    EXPECT_LT(cas.elapsed(), 30000);
    EXPECT_EQ(w.celkovo, 1);
    EXPECT_TRUE(w.subory.isEmpty());
}

TEST_F(Refreny, StaleTemporaryFilesOfKilledWritesAreRemoved) {
    // A temporary name may carry the process number of its writer. If it does, what decides is
    // whether that process still runs, not the age of the file. If it does not, only a file older
    // than DOCASNY_SUBOR_MIN_VEK_S is taken as abandoned.
    const QString vlastny = QString::number(QCoreApplication::applicationPid());
    const QString mrtvy = QStringLiteral("2000000000");  // above every pid_max
    const QString stary = cesta(QStringLiteral(".1AD.txt.Ab12Cd.tmp"));
    const QString cerstvy = cesta(QStringLiteral(".2AD.txt.Ef34Gh.tmp"));
    const QString po_mrtvom = cesta(QStringLiteral(".3AD.txt.") + mrtvy + QStringLiteral("-Ij56Kl.tmp"));
    const QString bezi = cesta(QStringLiteral(".4AD.txt.") + vlastny + QStringLiteral("-Mn78Op.tmp"));
    const QString cudzi = cesta(QStringLiteral(".piesen.txt.Ij56Kl.tmp"));
    for (const QString& c : {stary, cerstvy, po_mrtvom, bezi, cudzi}) zapis(c, "polovica");
    // Both files are made twice as old as the limit. cudzi is aged as well, so it can survive only
    // because its name belongs to no file of the Advent collection.
    for (const QString& c : {stary, cudzi}) {
        QFile f(c);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-2 * DOCASNY_SUBOR_MIN_VEK_S),
                                  QFileDevice::FileModificationTime));
    }
    const VysledokRefrenov v = kolekcia("adventne").stiahni(2025, dir.path(), {}, bez_siete());
    EXPECT_TRUE(v.uspech);
    EXPECT_FALSE(QFile::exists(stary));
    EXPECT_FALSE(QFile::exists(po_mrtvom));  // its writer is gone
    EXPECT_TRUE(QFile::exists(cerstvy));    // may belong to a write still running
    EXPECT_TRUE(QFile::exists(bezi));       // a write of a process still running
    EXPECT_TRUE(QFile::exists(cudzi));      // not a file of this collection
}

TEST_F(Refreny, FailingProgressCallbackIsIgnored) {
    // The callback throws on every message, as a window that has been closed might. The run must
    // log this and go on, since the files matter more than the display of progress.
    const VysledokRefrenov v = kolekcia("turice").stiahni(
        2026, dir.path(), [](const QString&, std::optional<int>, std::optional<int>) { throw std::runtime_error("okno zmizlo"); },
        bez_siete());
    EXPECT_TRUE(v.uspech);
    EXPECT_EQ(v.subory.size(), 7);
    EXPECT_TRUE(log().contains(QStringLiteral("Progress callback zlyhal")));
}

TEST(RefrenyKolekcie, MenuOrderKeysNamesAndLocks) {
    const auto k = ZBIERKY_REFRENOV();
    // Fatal, because the loop below uses the same index for the expected rows, and there are seven
    // of them.
    ASSERT_EQ(k.size(), 7u);
    const std::tuple<const char*, const char*, SkupinaZamku> ocakavane[] = {
        {"mesacne", "Mesačné (1L–12L)", SkupinaZamku::Refreny},
        {"adventne", "Adventné (1AD–4AD)", SkupinaZamku::LiturgickeTyzdne},
        {"vianocne", "Vianočné (1VI, 2VI, SJE, NEV...)", SkupinaZamku::Refreny},
        {"postne-velkonocne", "Pôstne a veľkonočné (PS, 1P–VT–7VN)", SkupinaZamku::LiturgickeTyzdne},
        {"turice", "Turíce a nadväzujúce sviatky (1TS–7TS)", SkupinaZamku::LiturgickeTyzdne},
        {"cezrocne-tyzdne", "Cezročné týždne (1C1–34C2)", SkupinaZamku::CezrocneTyzdenne},
        {"cezrocne-sviatky", "Cezročné sviatky (OND, NJK, BAR...)", SkupinaZamku::Refreny},
    };
    for (size_t i = 0; i < k.size(); ++i) {
        const auto& [kluc, nazov, zamok] = ocakavane[i];
        EXPECT_EQ(QString(k[i].kluc), QString::fromLatin1(kluc));
        EXPECT_EQ(k[i].nazov(), QString::fromUtf8(nazov));
        EXPECT_EQ(k[i].zamok, zamok);
        // Comparing addresses shows that the lookup returns the entry of the table itself and not
        // a copy, so a reference kept by a caller stays valid.
        EXPECT_EQ(najdi_zbierku_refrenov(QString::fromLatin1(kluc)), &k[i]);
    }
    // Only the key finds a collection. The displayed name does not, so it can be reworded without
    // breaking the lookup.
    EXPECT_EQ(najdi_zbierku_refrenov(QStringLiteral("Mesačné (1L–12L)")), nullptr);
}

// The progress bar's maximum, shown before the run starts, is what the run then counts:
// every slot (pages of the weekly collections, days of the year) or every file (feasts).
TEST_F(Refreny, ProgressMaximumIsWhatThePlanHolds) {
    struct Pripad {
        const char* kluc;
        int kroky_2024, kroky_2025;  // the same in the other years but for the leap year
    };
    // Only the monthly collection depends on the length of the year. 2100 is divisible by four but
    // is not a leap year, so it has 365 steps like 2025.
    const Pripad pripady[] = {
        {"mesacne", 366, 365}, {"adventne", 36, 36}, {"vianocne", 10, 10}, {"postne-velkonocne", 124, 124},
        {"turice", 15, 15},    {"cezrocne-tyzdne", 306, 306}, {"cezrocne-sviatky", 16, 16},
    };
    for (const Pripad& p : pripady) {
        for (int rok : {2024, 2025, 2026, 2100}) {
            SCOPED_TRACE(std::string(p.kluc) + " " + std::to_string(rok));
            const ZbierkaRefrenov& z = kolekcia(p.kluc);
            const int maximum = z.nastavenie_priebehu(rok).maximum;
            EXPECT_EQ(maximum, rok == 2024 ? p.kroky_2024 : p.kroky_2025);
            // Every total reported during the run is collected. The set must end up with the
            // single value announced beforehand; a total that changed on the way would make the
            // bar jump.
            std::set<int> spolu;
            int posledny = 0;
            const QString priecinok = cesta(QStringLiteral("%1-%2").arg(QString::fromLatin1(p.kluc)).arg(rok));
            const VysledokRefrenov v = z.stiahni(rok, priecinok, [&](const QString&, std::optional<int> a, std::optional<int> c) {
                if (c) spolu.insert(*c);
                // The highest step reached has to equal the maximum, so the bar ends full even in
                // collections where some feasts are skipped.
                if (a) posledny = std::max(posledny, *a);
            }, bez_siete());
            EXPECT_TRUE(v.uspech);
            EXPECT_EQ(spolu, std::set<int>{maximum});
            EXPECT_EQ(posledny, maximum);
            EXPECT_EQ(v.celkovo, maximum);
        }
    }
}

}  // namespace

TEST_F(Refreny, SuccessPartialAndFailureFollowWhatWasWritten) {
    // Every planned file written: success. Some refrains missing: partial. Nothing written: failure.
    struct Pripad {
        const char* nazov;
        std::function<bool(const QString&, int)> zlyha;
        bool uspech;
        bool ciastocne;
    };
    // The middle case loses one page of fifteen, which is enough to turn success into a partial
    // result. In the last case the breaker stops the run; a file that holds nothing but
    // placeholders does not make it partial.
    const std::vector<Pripad> pripady = {
        {"vsetko", {}, true, false},
        {"jedna stranka chyba", [](const QString&, int poradie) { return poradie == 3; }, false, true},
        {"nic", [](const QString&, int) { return true; }, false, false},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazov);
        QTemporaryDir priecinok;
        // Every case gets its own server and folder: the request numbers start again at 1, and no
        // file of an earlier case can be kept or backed up.
        const auto server = server_refrenov(p.zlyha);
        const VysledokRefrenov v = kolekcia("turice").stiahni(2025, priecinok.path(), {}, cez_server(*server));
        EXPECT_EQ(v.uspech, p.uspech);
        EXPECT_EQ(v.ciastocne, p.ciastocne);
        // A partial result counts as ok here, so only a run that brought nothing leads to the
        // failure dialog.
        EXPECT_EQ(vysledok_zbierky(v).ok(), p.uspech || p.ciastocne);
    }
}

TEST_F(Refreny, BackupsStayInTheirFolderAndOnlyTheNewestFiveRemain) {
    const QDir zalohy_dir(QDir(dir.path()).filePath(PRIECINOK_ZALOH));
    // Six older backups of this collection, one of them from an older version beside the
    // songs, one of another collection and one left incomplete by a killed run.
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(QDir().mkpath(zalohy_dir.filePath(QStringLiteral("backup_turice_2024_2026010%1_120000").arg(i))));
    ASSERT_TRUE(QDir().mkpath(cesta(QStringLiteral("backup_turice_2023_20250101_120000"))));
    ASSERT_TRUE(QDir().mkpath(zalohy_dir.filePath(QStringLiteral("backup_adventne_2024_20200101_120000"))));
    // Its time stamp is newer than those of the other old backups, so sorting by age would keep
    // it. It has to go because of the marker inside, which says that copying was never finished.
    const QString neuplna = zalohy_dir.filePath(QStringLiteral("backup_turice_2025_20260201_120000"));
    ASSERT_TRUE(QDir().mkpath(neuplna));
    zapis(QDir(neuplna).filePath(ZNACKA_NEUPLNEJ_ZALOHY), "");
    zapis(cesta(QStringLiteral("1TS.txt")), "pôvodný\n");

    const VysledokRefrenov v = kolekcia("turice").stiahni(2025, dir.path(), {}, bez_siete());
    ASSERT_TRUE(v.uspech);
    ASSERT_TRUE(v.zaloha);
    EXPECT_EQ(QFileInfo(*v.zaloha).absolutePath(), zalohy_dir.absolutePath());
    // Hidden files are listed too, so a marker left in the finished backup would show up here and
    // make the next run treat a complete backup as incomplete.
    EXPECT_EQ(QDir(*v.zaloha).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("1TS.txt")});
    EXPECT_FALSE(QFileInfo::exists(neuplna));
    // The new backup and the four newest older ones; the other collection's is not touched.
    QStringList turice = zalohy_dir.entryList({QStringLiteral("backup_turice_*")}, QDir::Dirs, QDir::Name);
    // The new backup and the four from 2 to 5 January 2026 make five. The one of 1 January 2026
    // and the one of 2025 beside the songs are the oldest and are removed, so the limit covers
    // both places.
    EXPECT_EQ(turice.size(), MAX_ZALOH_KOLEKCIE);
    EXPECT_TRUE(turice.contains(QFileInfo(*v.zaloha).fileName()));
    EXPECT_FALSE(turice.contains(QStringLiteral("backup_turice_2024_20260101_120000")));
    EXPECT_FALSE(QFileInfo::exists(cesta(QStringLiteral("backup_turice_2023_20250101_120000"))));
    // This backup bears the oldest date of all, 2020, and still stays, because the limit is
    // applied to each collection separately.
    EXPECT_TRUE(QFileInfo::exists(zalohy_dir.filePath(QStringLiteral("backup_adventne_2024_20200101_120000"))));
}
