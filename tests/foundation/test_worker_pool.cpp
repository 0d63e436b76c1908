#include "foundation/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#ifdef __linux__
#include <pthread.h>
#endif

using namespace tobrin;
using namespace std::chrono_literals;

TEST(WorkerPool, JobsRunOnTwoNamedThreads) {
    // Jobs may outlive this test (the pool never waits), so they hold shared state only.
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
    while (*bezia < 2) std::this_thread::sleep_for(1ms);
    for (int i = 0; i < 5; ++i) pool->submit([dalsie] { ++*dalsie; });
    EXPECT_EQ(pool->pending(), 5);

    const auto start = std::chrono::steady_clock::now();
    pool->shutdown();
    pool.reset();  // must not block on the two running jobs
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);

    *uvolni = true;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(*dalsie, 0);
}

TEST(WorkerPool, SubmitAfterShutdownIsRefused) {
    WorkerPool pool;
    pool.shutdown();
    EXPECT_TRUE(pool.is_shutdown());
    EXPECT_FALSE(pool.submit([] {}));
}
