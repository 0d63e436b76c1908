// Waiting for a condition in a test, with a time limit that only a failing test reaches.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace tobrin::test {

// Runs the event loop until the condition holds or `ms` passed; true when it holds. Between
// events the thread sleeps instead of spinning, but looks again after a few milliseconds: a
// file or another thread's flag announces no event.
template <typename F>
bool pockaj(F podmienka, int ms = 5000) {
    const QDeadlineTimer koniec(ms);
    while (!podmienka()) {
        if (koniec.hasExpired()) return false;
        QTimer budik;
        budik.setSingleShot(true);
        budik.start(static_cast<int>(std::clamp<qint64>(koniec.remainingTime(), 0, 5)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The same for a test without an event loop (threads and their flags only).
template <typename F>
bool pockaj_bez_udalosti(F podmienka, int ms = 5000) {
    const QDeadlineTimer koniec(ms);
    while (!podmienka()) {
        if (koniec.hasExpired()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace tobrin::test
