// The tests' wait helper: it sees a condition set by an event, by another thread or by nobody,
// and it leaves the core alone while it waits.
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <ctime>
#include <thread>

using namespace tobrin;
using namespace std::chrono_literals;

namespace {

TEST(Pockaj, SeesAnEventAThreadOrTheEndOfItsTime) {
    bool udalost = false;
    QTimer::singleShot(20, [&] { udalost = true; });
    EXPECT_TRUE(test::pockaj([&] { return udalost; }, 2000));

    // A flag set without any event: looked at again a few milliseconds later.
    std::atomic<bool> vlakno = false;
    std::thread t([&] {
        std::this_thread::sleep_for(20ms);
        vlakno = true;
    });
    EXPECT_TRUE(test::pockaj([&] { return vlakno.load(); }, 2000));
    t.join();

    std::atomic<bool> bez_slucky = false;
    std::thread u([&] {
        std::this_thread::sleep_for(20ms);
        bez_slucky = true;
    });
    EXPECT_TRUE(test::pockaj_bez_udalosti([&] { return bez_slucky.load(); }, 2000));
    u.join();

    QElapsedTimer cas;
    cas.start();
    EXPECT_FALSE(test::pockaj([] { return false; }, 100));
    EXPECT_GE(cas.elapsed(), 100);
    cas.restart();
    EXPECT_FALSE(test::pockaj_bez_udalosti([] { return false; }, 100));
    EXPECT_GE(cas.elapsed(), 100);
}

// Other processes (the program under test, a compiler) keep the cores while a test waits.
TEST(Pockaj, SleepsInsteadOfSpinning) {
    const std::clock_t pred = std::clock();
    EXPECT_FALSE(test::pockaj([] { return false; }, 500));
    const double procesor_ms = 1000.0 * double(std::clock() - pred) / CLOCKS_PER_SEC;
    EXPECT_LT(procesor_ms, 100.0);
}

}  // namespace
