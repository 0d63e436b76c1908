// Waiting helpers of the download runner and dialog tests.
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

// A gate the worker jobs wait at until the test opens it.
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
        cv.wait_for(l, std::chrono::seconds(10), [&] { return otvorena; });
    }
};

}  // namespace tobrin::test
