// Waiting helpers of the tests that start worker jobs (pool, download runner, dialogs).
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tobrin::test {

// Runs the event loop until the condition holds or the time is up.
template <typename F>
bool pockaj(F podmienka, int ms) {
    QElapsedTimer t;
    t.start();
    while (!podmienka() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return podmienka();
}

// A gate the worker jobs wait at until the test opens it, whatever stop is requested (a call
// that ignores the stop); it gives way by itself only after 30 s.
struct Brana {
    std::mutex m;
    std::condition_variable cv;
    bool otvorena = false;
    void otvor() {
        {
            std::lock_guard l(m);
            otvorena = true;
        }
        cv.notify_all();
    }
    void cakaj() {
        std::unique_lock l(m);
        cv.wait_for(l, std::chrono::seconds(30), [&] { return otvorena; });
    }
};

}  // namespace tobrin::test
