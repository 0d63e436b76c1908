#include "foundation/log.h"
#include "foundation/thread_join.h"
#include "foundation/worker_pool.h"

#include "support/worker_gate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <pthread.h>
#endif

using namespace tobrin;
using tobrin::test::Brana;
using namespace std::chrono_literals;

namespace {

Termin o(std::chrono::milliseconds ms) {
    return std::chrono::steady_clock::now() + ms;
}

// Threads of this process whose system name starts with `predpona`; -1 where the system
// does not list them.
int vlakna_s_menom(const QString& predpona) {
#ifdef __linux__
    int pocet = 0;
    const QDir ulohy(QStringLiteral("/proc/self/task"));
    for (const QString& tid : ulohy.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(ulohy.filePath(tid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).startsWith(predpona)) ++pocet;
    }
    return pocet;
#else
    (void)predpona;
    return -1;
#endif
}

}  // namespace

TEST(WorkerPool, JobsRunOnTwoNamedThreads) {
    WorkerPool pool;
    auto meno = std::make_shared<std::promise<std::string>>();
    auto f = meno->get_future();
    pool.submit([meno] {
        char buf[32] = {};
#ifdef __linux__
        pthread_getname_np(pthread_self(), buf, sizeof buf);
#endif
        meno->set_value(buf);
    });
    ASSERT_EQ(f.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(f.get().rfind("TobrinDL-", 0) == 0);

    // Two jobs that wait for each other only finish if two threads run them.
    auto prisli = std::make_shared<std::atomic<int>>(0);
    auto obe = std::make_shared<std::promise<void>>();
    auto hotovo = obe->get_future();
    for (int i = 0; i < 2; ++i)
        pool.submit([prisli, obe] {
            if (++*prisli == 2) obe->set_value();
            while (*prisli < 2) std::this_thread::sleep_for(1ms);
        });
    EXPECT_EQ(hotovo.wait_for(5s), std::future_status::ready);
}

TEST(WorkerPool, ShutdownDropsQueuedJobsWithoutWaitingForRunningOnes) {
    auto pool = std::make_unique<WorkerPool>(2);
    auto uvolni = std::make_shared<std::atomic<bool>>(false);
    auto bezia = std::make_shared<std::atomic<int>>(0);
    auto dalsie = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < 2; ++i)
        pool->submit([uvolni, bezia] {
            ++*bezia;
            while (!*uvolni) std::this_thread::sleep_for(1ms);
        });
    ASSERT_TRUE(test::pockaj_bez_udalosti([&] { return *bezia == 2; }));
    for (int i = 0; i < 5; ++i) pool->submit([dalsie] { ++*dalsie; });
    EXPECT_EQ(pool->pending(), 5);

    const auto start = std::chrono::steady_clock::now();
    pool->shutdown();  // must not block on the two running jobs
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(pool->pending(), 0);

    *uvolni = true;
    EXPECT_TRUE(pool->ukonci(o(5s)));
    pool.reset();
    EXPECT_EQ(*dalsie, 0);
}

TEST(WorkerPool, SubmitAfterShutdownIsRefused) {
    WorkerPool pool;
    pool.shutdown();
    EXPECT_TRUE(pool.is_shutdown());
    EXPECT_FALSE(pool.submit([] {}));
}

// The end of the program joins the pool: once ukonci returns, its threads are gone.
TEST(WorkerPool, ShutdownJoinsTheThreads) {
    auto pool = std::make_unique<WorkerPool>(2, QStringLiteral("TobrinJoin"));
    auto zacalo = std::make_shared<std::atomic<int>>(0);
    auto skoncilo = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < 2; ++i)
        pool->submit([zacalo, skoncilo] {
            ++*zacalo;
            std::this_thread::sleep_for(50ms);
            ++*skoncilo;
        });
    ASSERT_TRUE(test::pockaj_bez_udalosti([&] { return *zacalo == 2; }));
    if (vlakna_s_menom(QStringLiteral("TobrinJoin")) >= 0) { EXPECT_EQ(vlakna_s_menom(QStringLiteral("TobrinJoin")), 2); }
    EXPECT_TRUE(pool->ukonci(o(5s)));
    EXPECT_EQ(*skoncilo, 2);  // running jobs end first; they are not cut off
    if (vlakna_s_menom(QStringLiteral("TobrinJoin")) >= 0) { EXPECT_EQ(vlakna_s_menom(QStringLiteral("TobrinJoin")), 0); }
    EXPECT_TRUE(pool->ukonci(o(0ms)));  // a second call has nothing left to wait for
}

// A job stuck in a call that ignores the stop holds the end of the program only until the
// deadline; the thread is named in the log and ends on its own later.
TEST(WorkerPool, AStuckJobIsWaitedForOnlyUntilTheDeadline) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("diagnostika.txt"));
    nastav_log_subor(log);
    nastav_diagnostiku(true);
    auto brana = std::make_shared<Brana>();
    auto bezi = std::make_shared<std::atomic<bool>>(false);
    auto pool = std::make_unique<WorkerPool>(2, QStringLiteral("TobrinStuck"));
    pool->submit([brana, bezi] {
        *bezi = true;
        brana->cakaj();
    });
    ASSERT_TRUE(test::pockaj_bez_udalosti([&] { return bezi->load(); }));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(pool->ukonci(o(200ms)));
    pool.reset();  // nothing left to wait for
    const auto trvanie = std::chrono::steady_clock::now() - start;
    EXPECT_GE(trvanie, 200ms);
    EXPECT_LT(trvanie, 2s);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[ERROR] WorkerPool: vlákno TobrinStuck-")) &&
                text.contains(QStringLiteral("sa v časovom limite neukončilo, beží ďalej až do konca programu.")))
        << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("sa v časovom limite neukončilo")), 1);  // the idle thread was joined

    brana->otvor();
    test::pockaj_bez_udalosti([] { return vlakna_s_menom(QStringLiteral("TobrinStuck")) <= 0; });
    EXPECT_LE(vlakna_s_menom(QStringLiteral("TobrinStuck")), 0);
    nastav_log_subor(QString());
}

// Helper threads (name lookups past their time limit) are joined once they end.
TEST(PomocneVlakna, AreJoinedWhenTheyEndOrAtTheEnd) {
    ASSERT_TRUE(pripoj_pomocne_vlakna(o(5s)));
    auto brana = std::make_shared<Brana>();
    spusti_pomocne_vlakno(QStringLiteral("TobrinPomoc"), [brana] { brana->cakaj(); });
    spusti_pomocne_vlakno(QStringLiteral("TobrinPomoc"), [] {});
    EXPECT_EQ(pocet_pomocnych_vlakien(), 2);
    EXPECT_FALSE(pripoj_pomocne_vlakna(o(100ms)));  // the waiting one is given up
    EXPECT_EQ(pocet_pomocnych_vlakien(), 0);
    brana->otvor();

    // A start joins the ones that have ended; the running one stays.
    auto brana2 = std::make_shared<Brana>();
    spusti_pomocne_vlakno(QStringLiteral("TobrinPomoc"), [brana2] { brana2->cakaj(); });
    for (int i = 0; i < 50; ++i) {
        spusti_pomocne_vlakno(QStringLiteral("TobrinPomoc"), [] {});
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GE(pocet_pomocnych_vlakien(), 1);
    EXPECT_LT(pocet_pomocnych_vlakien(), 10);
    brana2->otvor();
    EXPECT_TRUE(pripoj_pomocne_vlakna(o(5s)));
    EXPECT_EQ(pocet_pomocnych_vlakien(), 0);
    test::pockaj_bez_udalosti([] { return vlakna_s_menom(QStringLiteral("TobrinPomoc")) <= 0; });
    EXPECT_LE(vlakna_s_menom(QStringLiteral("TobrinPomoc")), 0);
}
