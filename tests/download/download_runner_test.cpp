// Download runners without a display: locks, completion on the GUI thread, probe, shutdown.
#include "support/worker_gate.h"
#include "download/download_messages.h"
#include "download/download_runner.h"
#include "download/refrain_runs.h"
#include "foundation/log.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include "download/qt_print.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

using namespace tobrin;

namespace {

using test::Brana;
using test::pockaj;

// Fixture shared by the runner tests. Jobs run on the pool's two workers, so what they change is
// atomic. Results, dialogs, progress states and the cursor flag sit in plain members, which holds
// only as long as the callbacks that fill them run on the test's own thread.
class Spustac : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(adresar.isValid());
        nastav_log_subor(adresar.filePath(QStringLiteral("diagnostika.txt")));
        nastav_diagnostiku(true);
        // Two workers are what the tests count on: two batches can run side by side, and a third
        // job then has to wait in the queue.
        pool = std::make_unique<WorkerPool>(2, QStringLiteral("TobrinDL"));
        // The closing check reads the fixture's flag at call time, so a test can flip `zatvara_sa`
        // after the runner has been built.
        spustac = std::make_unique<SpustacStahovania>(pool.get(), &zamky, [this] { return zatvara_sa; }, okno());
        // Replaces the connection test, so the outcome depends on `online` and not on the network
        // of the machine running the tests.
        spustac->nastav_test_internetu([this] {
            ++testy_internetu;
            return online.load();
        });
    }
    void TearDown() override {
        // Jobs end while the fixture they report to still stands.
        EXPECT_TRUE(pool->ukonci(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
        // The runner goes only after the pool has finished its jobs. In the test that destroys the
        // runner early the pointer is already null and this does nothing.
        spustac.reset();
    }

    // Both message callbacks append "title|text" to the same list. One comparison therefore checks
    // title and text, but it does not tell an information box from an error box.
    OknoStahovania okno() {
        OknoStahovania o;
        o.okno_existuje = [this] { return okno_existuje; };
        o.info = [this](const QString& t, const QString& x) { dialogy << t + QLatin1Char('|') + x; };
        o.chyba = [this](const QString& t, const QString& x) { dialogy << t + QLatin1Char('|') + x; };
        o.kurzor_cakania = [this](bool c) { kurzor = c; };
        o.zamerat_vstup = [this] { ++focus; };
        return o;
    }
    // Reads the file anew on each call, so it can be polled inside `pockaj` until an expected line
    // appears.
    QString log() const { return QString::fromUtf8(test::precitaj(adresar.filePath(QStringLiteral("diagnostika.txt")))); }

    using Davka = std::function<VysledokUlohy<VysledokRefrenov>(const PriebehCallback&, std::stop_token)>;

    static VysledokUlohy<VysledokRefrenov> uspesna() {
        VysledokUlohy<VysledokRefrenov> v;
        v.data.uspech = true;
        return v;
    }

    // A batch that waits at `brana` and reports how many batches ran at the same time.
    Davka davka(Brana& brana, VysledokUlohy<VysledokRefrenov> vysledok = uspesna()) {
        return [this, &brana, vysledok](const PriebehCallback& p, std::stop_token) {
            const int naraz = ++bezi;
            int max = najviac_naraz.load();
            // Raises the maximum without a lock. A failed exchange reloads `max`, so the
            // comparison is repeated with the current value. If the batch that counted 2 stores
            // first, the one that counted 1 finds 1 > 2 false and leaves the 2 in place.
            while (naraz > max && !najviac_naraz.compare_exchange_weak(max, naraz)) {
            }
            // One report is sent before the gate and one after it, so a test can look at the
            // window at 0 of 5 while the batch is held, and at 3 of 5 once it is let go.
            p(QStringLiteral("Začínam"), 0, 5);
            brana.cakaj();
            p(QStringLiteral("1C1 A: sťahujem 12.01.2025..."), 3, 5);
            // Lowered only past the gate: while the gate is shut, `bezi` equals the number of
            // batches that have started.
            --bezi;
            return vysledok;
        };
    }

    // Builds a batch job whose outcome lands in the fixture: each handled result is appended to
    // `vysledky` and each refresh raises `obnovy`. The initial maximum of 306 differs from the
    // total of 5 that `davka` reports, so a test can see one replace the other.
    UlohaStahovania<VysledokRefrenov> zbierka(SkupinaZamku zamok, const QString& busy, Davka f) {
        UlohaStahovania<VysledokRefrenov> s;
        s.zamok = zamok;
        s.busy_text = busy;
        s.priebeh = NastaveniePriebehu{};
        s.priebeh->text = QStringLiteral("Pripravujem");
        s.priebeh->maximum = 306;
        s.kontext = QStringLiteral("aktualizovat_test_gui");
        s.prace = std::move(f);
        s.handler = [this](const VysledokUlohy<VysledokRefrenov>& v) { vysledky.push_back(v); };
        s.po_uspechu = [this] { ++obnovy; };
        return s;
    }

    // A readings-like job whose worker runs `f`.
    UlohaStahovania<> jednoducha(SkupinaZamku zamok, const QString& kontext, std::function<VysledokUlohy<>()> f) {
        UlohaStahovania<> s;
        s.zamok = zamok;
        s.kontext = kontext;
        s.prace = [f = std::move(f)](const PriebehCallback&, std::stop_token) { return f(); };
        return s;
    }

    // The progress window as a plain object; the test sees what it would show.
    OtvorPriebeh otvor_priebeh() {
        return [this](const NastaveniePriebehu& n, std::function<void()> pri_skryti) {
            auto* o = new QObject(&vlastnik_okien);
            okna.push_back(o);
            // Only the hide callback of the window opened last is kept, so `skryt` is meant for
            // tests with a single window.
            skryt = std::move(pri_skryti);
            PriebehOkna h;
            h.okno = o;
            h.zobraz = [this](const StavPriebehu& s) { stavy.push_back(s); };
            h.ukaz_znova = [this] { ++ukazane_znova; };
            // The opening state is stored as the first entry, so `stavy[0]` is what the window
            // starts with and the reports follow from index 1.
            stavy.push_back({n.text, n.maximum, 0, {}});
            return h;
        };
    }

    QObject vlastnik_okien;
    QTemporaryDir adresar;
    // The runner keeps a pointer to these locks. They are declared before the pool and the runner,
    // and so are destroyed after both.
    ZamkyStahovania zamky;
    std::unique_ptr<WorkerPool> pool;
    std::unique_ptr<SpustacStahovania> spustac;
    bool zatvara_sa = false;
    bool okno_existuje = true;
    std::atomic<bool> online{true};
    std::atomic<int> testy_internetu{0};
    std::atomic<int> bezi{0}, najviac_naraz{0};
    QStringList dialogy;
    bool kurzor = false;
    int focus = 0, obnovy = 0, ukazane_znova = 0;
    std::vector<VysledokUlohy<VysledokRefrenov>> vysledky;
    // A QPointer turns null when its object is destroyed, so a test can ask whether a window is
    // gone without touching freed memory.
    std::vector<QPointer<QObject>> okna;
    std::vector<StavPriebehu> stavy;
    std::function<void()> skryt;
};

TEST_F(Spustac, SameLockExcludesDifferentLocksRunTogether) {
    Brana brana;
    const QString busy = QStringLiteral("Sťahovanie refrénov už prebieha, čakajte prosím.");
    // The gate is still shut, so this batch keeps its lock through all the checks up to
    // `brana.otvor()`.
    ASSERT_TRUE(spustac->spusti(zbierka(SkupinaZamku::Refreny, busy, davka(brana)), otvor_priebeh()));
    EXPECT_TRUE(kurzor);
    // Christmas shares the monthly lock: refused, and the running batch's progress comes back.
    EXPECT_FALSE(spustac->spusti(
        zbierka(SkupinaZamku::Refreny, QStringLiteral("Sťahovanie už prebieha, čakajte prosím."), davka(brana)),
        otvor_priebeh()));
    // The text comes from the refused job, not from the running one, whose `busy` text is
    // different.
    EXPECT_EQ(dialogy, QStringList{QStringLiteral("Tobrin|Sťahovanie už prebieha, čakajte prosím.")});
    EXPECT_EQ(ukazane_znova, 1);
    // Ordinary-time weeks have a lock of their own and run at the same time.
    ASSERT_TRUE(spustac->spusti(
        zbierka(SkupinaZamku::CezrocneTyzdenne, QStringLiteral("x"), davka(brana)), otvor_priebeh()));
    // Waits until both have really started. Opening the gate sooner could let the first finish
    // before the second begins, and the maximum would stay at 1.
    ASSERT_TRUE(pockaj([&] { return bezi.load() == 2; }));
    EXPECT_TRUE(zamky._refreny_lock->locked());
    EXPECT_TRUE(zamky._cezrocne_tyzdenne_lock->locked());

    brana.otvor();
    ASSERT_TRUE(pockaj([&] { return vysledky.size() == 2; }));
    EXPECT_EQ(najviac_naraz.load(), 2);
    // There is no further wait after the two results, so locks, refreshes, cursor and focus have
    // to be settled by the time the results are seen. Only the destruction of the windows gets a
    // wait of its own.
    EXPECT_FALSE(zamky._refreny_lock->locked());
    EXPECT_FALSE(zamky._cezrocne_tyzdenne_lock->locked());
    EXPECT_EQ(obnovy, 2);  // song list refreshed after each successful batch
    EXPECT_FALSE(kurzor);
    EXPECT_EQ(focus, 2);
    ASSERT_TRUE(pockaj([&] { return okna[0].isNull() && okna[1].isNull(); }));  // progress windows gone
    // Still just the refusal: a batch that succeeds adds no message from the runner.
    EXPECT_EQ(dialogy.size(), 1);
}

TEST_F(Spustac, ProgressReportsReachTheWindowWhileItExists) {
    Brana brana;
    ASSERT_TRUE(spustac->spusti(zbierka(SkupinaZamku::Refreny, {}, davka(brana)), otvor_priebeh()));
    // The two states are the opening one and the report sent before the gate; the batch is now
    // held, so no third can arrive.
    ASSERT_TRUE(pockaj([&] { return stavy.size() == 2; }));
    EXPECT_EQ(stavy[0].text, QStringLiteral("Pripravujem"));
    EXPECT_EQ(stavy[0].maximum, 306);
    EXPECT_EQ(stavy[1].maximum, 5);  // the batch's own total replaces the initial maximum
    EXPECT_EQ(stavy[1].pocet, QStringLiteral("0 / 5"));
    // Hiding the window: the batch goes on and its result is still reported.
    skryt();
    EXPECT_FALSE(kurzor);
    EXPECT_TRUE(log().contains(
        QStringLiteral("aktualizovat_test_gui: dialóg priebehu zatvorený používateľom, sťahovanie pokračuje na pozadí.")));
    brana.otvor();
    ASSERT_TRUE(pockaj([&] { return vysledky.size() == 1; }));
    // The report of 3 out of 5 is sent after the hiding, so progress still has to be passed on to
    // a hidden window.
    EXPECT_EQ(stavy.back().hodnota, 3);
}

// Each row starts again from value 7 of 366 and applies one report. The text is always replaced,
// while the "x / y" label changes only when both numbers come: with 4 alone the value becomes 4
// and the label stays "7 / 366"; with 12 alone the maximum becomes 12 and the value stays 7.
TEST(PriebehStav, ReportsUpdateOnlyWhatTheyCarry) {
    const StavPriebehu zaciatok{QStringLiteral("a"), 366, 7, QStringLiteral("7 / 366")};
    struct Pripad {
        std::optional<int> aktualny, celkovo;
        int maximum, hodnota;
        const char* pocet;
    } pripady[] = {
        {std::nullopt, std::nullopt, 366, 7, "7 / 366"},
        {4, std::nullopt, 366, 4, "7 / 366"},
        {std::nullopt, 12, 12, 7, "7 / 366"},
        {0, 0, 366, 0, "0 / 0"},  // a zero total keeps the maximum
        {9, 12, 12, 9, "9 / 12"},
    };
    for (const auto& p : pripady) {
        const StavPriebehu s = aplikuj_priebeh(zaciatok, QStringLiteral("b"), p.aktualny, p.celkovo);
        EXPECT_EQ(s.text, QStringLiteral("b"));
        EXPECT_EQ(s.maximum, p.maximum);
        EXPECT_EQ(s.hodnota, p.hodnota);
        EXPECT_EQ(s.pocet, QString::fromUtf8(p.pocet));
    }
}

TEST_F(Spustac, CompletionAfterTheWindowIsGoneShowsNothing) {
    Brana brana;
    std::atomic<bool> bezalo{false};
    UlohaStahovania<> s = jednoducha(SkupinaZamku::Citania, QStringLiteral("aktualizovat_citania_gui"), [&] {
        bezalo = true;
        brana.cakaj();
        return VysledokUlohy<>{};
    });
    bool handler = false, on_success = false;
    s.po_uspechu = [&] { on_success = true; };
    s.handler = [&](const VysledokUlohy<>&) { handler = true; };
    ASSERT_TRUE(spustac->spusti(s));
    // The job must be running before the window disappears, otherwise the test would cover a start
    // without a window instead of a completion without one.
    ASSERT_TRUE(pockaj([&] { return bezalo.load(); }));
    okno_existuje = false;
    brana.otvor();
    // With the handler expected to stay silent, the freed lock is the only sign that the job has
    // ended.
    ASSERT_TRUE(pockaj([&] { return !zamky._citania_lock->locked(); }));
    EXPECT_FALSE(handler);
    EXPECT_FALSE(on_success);
    EXPECT_TRUE(dialogy.isEmpty());
}

TEST_F(Spustac, WorkerReleasesTheLockWhenTheRunnerIsGone) {
    Brana brana;
    std::atomic<bool> bezalo{false};
    UlohaStahovania<> s = jednoducha(SkupinaZamku::Vespery, QStringLiteral("aktualizovat_vespery_gui"), [&] {
        bezalo = true;
        brana.cakaj();
        return VysledokUlohy<>{};
    });
    s.handler = [&](const VysledokUlohy<>&) { dialogy << QStringLiteral("handler"); };
    ASSERT_TRUE(spustac->spusti(s));
    ASSERT_TRUE(pockaj([&] { return bezalo.load(); }));
    // The job is held at the gate here, so it finishes with no runner left to take its result, and
    // the lock has to be freed without one.
    spustac.reset();
    brana.otvor();
    ASSERT_TRUE(pockaj([&] { return !zamky._vespery_lock->locked(); }));
    // Gives a completion that might still be queued the chance to run; without this, the empty
    // list would prove little.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogy.isEmpty());
    // Polled rather than checked once, so it does not matter whether the log line is written
    // before or after the lock is freed.
    EXPECT_TRUE(pockaj([&] {
        return log().contains(QStringLiteral("aktualizovat_vespery_gui: výsledok sa nedal odovzdať, okno už neexistuje."));
    }));
}

TEST_F(Spustac, OfflineProbeSkipsTheDownload) {
    online = false;
    std::atomic<int> volania{0};
    UlohaStahovania<> s = jednoducha(SkupinaZamku::Citania, QStringLiteral("aktualizovat_citania_gui"), [&] {
        ++volania;
        return VysledokUlohy<>{};
    });
    std::optional<VysledokUlohy<>> vysledok;
    s.handler = [&](const VysledokUlohy<>& u) { vysledok = u; };
    ASSERT_TRUE(spustac->spusti(s));
    // Neither the job nor the handler is expected to run, so the end of the attempt can be seen
    // only from the lock.
    ASSERT_TRUE(pockaj([&] { return !zamky._citania_lock->locked(); }));
    EXPECT_EQ(volania.load(), 0);
    EXPECT_FALSE(vysledok.has_value());
    EXPECT_EQ(dialogy, QStringList{QStringLiteral("Žiadne internetové pripojenie|Nie ste pripojení na internet.\n\n"
                                                  "Skontrolujte Wi-Fi/kábel a skúste znova.")});

    // A batch does not run either, and its handler is not called.
    dialogy.clear();
    Brana brana;
    ASSERT_TRUE(spustac->spusti(zbierka(SkupinaZamku::LiturgickeTyzdne, {}, davka(brana)), otvor_priebeh()));
    ASSERT_TRUE(pockaj([&] { return !zamky._liturgicke_tyzdne_lock->locked(); }));
    // `najviac_naraz` never goes down, so the sum would be above zero even for a batch that had
    // started and already finished.
    EXPECT_EQ(bezi.load() + najviac_naraz.load(), 0);
    EXPECT_TRUE(vysledky.empty());
    EXPECT_EQ(obnovy, 0);
    EXPECT_EQ(dialogy.size(), 1);
    EXPECT_TRUE(dialogy[0].startsWith(QStringLiteral("Žiadne internetové pripojenie|")));
}

// What the worker returns reaches the handler as it is: kind, reason and data.
TEST_F(Spustac, TheHandlerGetsTheWorkersResult) {
    UlohaStahovania<> s = jednoducha(SkupinaZamku::Citania, QStringLiteral("aktualizovat_citania_gui"), [] {
        VysledokStahovania v = VysledokStahovania::zlyhanie(ChybaStahovania::Http, QStringLiteral("server vrátil HTTP 404"));
        v.status = 404;
        return vysledok_ulohy(v);
    });
    bool on_success = false;
    s.po_uspechu = [&] { on_success = true; };
    std::optional<VysledokUlohy<>> vysledok;
    s.handler = [&](const VysledokUlohy<>& u) { vysledok = u; };
    ASSERT_TRUE(spustac->spusti(s));
    ASSERT_TRUE(pockaj([&] { return vysledok.has_value(); }));
    EXPECT_EQ(vysledok->chyba, ChybaStahovania::Http);
    EXPECT_EQ(vysledok->dovod, QStringLiteral("server vrátil HTTP 404"));
    EXPECT_FALSE(on_success);

    Brana brana;
    // Opened in advance: this test needs the result, not a batch held in the middle.
    brana.otvor();
    VysledokUlohy<VysledokRefrenov> ciastocne;
    // `uspech` is not set here, yet the result counts as `ok()` and the refresh runs.
    ciastocne.data.ciastocne = true;
    ciastocne.data.subory = {QStringLiteral("1TS.txt")};
    ASSERT_TRUE(spustac->spusti(zbierka(SkupinaZamku::Refreny, {}, davka(brana, ciastocne)), otvor_priebeh()));
    ASSERT_TRUE(pockaj([&] { return vysledky.size() == 1; }));
    EXPECT_TRUE(vysledky[0].ok());
    EXPECT_TRUE(vysledky[0].data.ciastocne);
    EXPECT_EQ(vysledky[0].data.subory, QStringList{QStringLiteral("1TS.txt")});
    EXPECT_EQ(obnovy, 1);  // new files after a partial run too
}

TEST_F(Spustac, FailingDownloadIsLoggedAndReportedAsFailure) {
    UlohaStahovania<> s = jednoducha(SkupinaZamku::Citania, QStringLiteral("aktualizovat_citania_gui"),
                                     []() -> VysledokUlohy<> { throw std::runtime_error("rozbité"); });
    s.log_text = [](const VysledokUlohy<>& u) { return log_text_citani(QDate(2026, 2, 18), u.ok()); };
    bool on_success = false;
    s.po_uspechu = [&] { on_success = true; };
    std::optional<VysledokUlohy<>> vysledok;
    s.handler = [&](const VysledokUlohy<>& u) { vysledok = u; };
    ASSERT_TRUE(spustac->spusti(s));
    ASSERT_TRUE(pockaj([&] { return vysledok.has_value(); }));
    EXPECT_FALSE(vysledok->ok());
    EXPECT_EQ(vysledok->chyba, ChybaStahovania::Neocakavana);
    // The exception's own text follows a fixed prefix, so "rozbité" becomes "chyba behu: rozbité".
    // The handler is still called, which lets the caller report the failure.
    EXPECT_EQ(vysledok->dovod, QStringLiteral("chyba behu: rozbité"));
    EXPECT_FALSE(on_success);
    EXPECT_TRUE(log().contains(QStringLiteral("aktualizovat_citania_gui: vlákno zlyhalo")));

    // A batch that throws hands an empty failure record to its handler.
    UlohaStahovania<VysledokRefrenov> z = zbierka(SkupinaZamku::Refreny, {},
        [](const PriebehCallback&, std::stop_token) -> VysledokUlohy<VysledokRefrenov> {
            throw std::runtime_error("zápis zlyhal");
        });
    ASSERT_TRUE(spustac->spusti(z, otvor_priebeh()));
    ASSERT_TRUE(pockaj([&] { return vysledky.size() == 1; }));
    EXPECT_FALSE(vysledky[0].ok());
    EXPECT_EQ(vysledky[0].dovod, QStringLiteral("chyba behu: zápis zlyhal"));
    EXPECT_FALSE(vysledky[0].data.uspech);
    EXPECT_TRUE(vysledky[0].data.subory.isEmpty());
    EXPECT_EQ(obnovy, 0);
}

TEST_F(Spustac, NothingStartsWhileClosingOrAfterThePoolStopped) {
    std::atomic<int> volania{0};
    // Makes a fresh job for each attempt; both share the counter, so the final zero covers the two
    // refusals.
    auto stahovanie = [&] {
        return jednoducha(SkupinaZamku::Citania, QStringLiteral("aktualizovat_citania_gui"), [&] {
            ++volania;
            return VysledokUlohy<>{};
        });
    };
    zatvara_sa = true;
    EXPECT_FALSE(spustac->spusti(stahovanie()));
    // A refusal must leave the lock free, or later downloads of this group would be turned away as
    // already running.
    EXPECT_FALSE(zamky._citania_lock->locked());
    EXPECT_FALSE(kurzor);
    EXPECT_TRUE(log().contains(QStringLiteral("aktualizovat_citania_gui: sťahovanie sa nespustilo, aplikácia sa ukončuje.")));
    // While closing, the refusal goes only to the log. Below, with the pool stopped but the
    // application not closing, the user gets a message as well.
    EXPECT_TRUE(dialogy.isEmpty());

    zatvara_sa = false;
    pool->shutdown();
    EXPECT_FALSE(spustac->spusti(stahovanie()));
    EXPECT_FALSE(zamky._citania_lock->locked());
    EXPECT_EQ(dialogy, QStringList{QStringLiteral("Chyba|Sťahovanie sa nepodarilo spustiť. Skúste program reštartovať.")});
    EXPECT_TRUE(log().contains(QStringLiteral("aktualizovat_citania_gui: executor neprijal novú úlohu")));
    EXPECT_EQ(volania.load(), 0);
}

TEST_F(Spustac, ShutdownCancelsQueuedJobsAndStopsRunningBatches) {
    Brana brana;
    std::atomic<int> zastavene{0};
    auto zastavitelna = [&](const PriebehCallback&, std::stop_token zastavit) {
        ++bezi;
        while (!zastavit.stop_requested()) QThread::msleep(2);
        ++zastavene;
        return VysledokUlohy<VysledokRefrenov>{};
    };
    ASSERT_TRUE(spustac->spusti(zbierka(SkupinaZamku::Refreny, {}, zastavitelna), otvor_priebeh()));
    ASSERT_TRUE(spustac->spusti(zbierka(SkupinaZamku::CezrocneTyzdenne, {}, zastavitelna), otvor_priebeh()));
    // Both workers must be taken before the third job is submitted, otherwise it could start at
    // once and the queue would be empty.
    ASSERT_TRUE(pockaj([&] { return bezi.load() == 2; }));
    // Both workers busy: the third download waits in the queue.
    std::atomic<int> volania{0};
    ASSERT_TRUE(spustac->spusti(jednoducha(SkupinaZamku::Citania, QStringLiteral("aktualizovat_citania_gui"), [&] {
        ++volania;
        return VysledokUlohy<>{};
    })));
    EXPECT_EQ(pool->pending(), 1);

    zatvara_sa = true;
    pool->shutdown();
    // Stops the batches that already run, while the queued job is expected to be dropped without
    // running. `zatvara_sa` is set before both steps, so completions arriving from here on find
    // the application closing.
    spustac->zastav_davky();
    EXPECT_EQ(pool->pending(), 0);
    EXPECT_FALSE(zamky._citania_lock->locked());  // the dropped job let its lock go
    ASSERT_TRUE(pockaj([&] { return zastavene.load() == 2; }));
    EXPECT_EQ(volania.load(), 0);
    // The stopped batches end while the window still stands: no message, no result handled.
    ASSERT_TRUE(pockaj([&] { return !zamky._refreny_lock->locked() && !zamky._cezrocne_tyzdenne_lock->locked(); }));
    EXPECT_TRUE(dialogy.isEmpty());
    EXPECT_TRUE(vysledky.empty());
    EXPECT_EQ(obnovy, 0);
}

// A std::mutex must be unlocked by the thread that locked it. This lock has to allow another
// thread to do it, because a worker may be the one that frees it. A second `try_lock` fails at
// once, even on the thread that holds the lock.
TEST(ZamokStahovania, ReleasedFromAnotherThread) {
    ZamokStahovania z;
    ASSERT_TRUE(z.try_lock());
    EXPECT_FALSE(z.try_lock());
    std::thread([&] { z.unlock(); }).join();
    EXPECT_TRUE(z.try_lock());
}

}  // namespace
