// A gate for the worker jobs of a test (pool, download runner, dialogs); the waiting itself is
// support/wait.h's.
#pragma once

#include "support/wait.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tobrin::test {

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
