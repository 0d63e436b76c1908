#pragma once
// The worker -> GUI hand-over: a worker thread posts a function to an object of the GUI thread,
// which runs it there, in order, while the object exists.
#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace tobrin {

// Posts functions to an object of the GUI thread while it exists; callable from any thread.
// The functions wait in a queue of their own, and each posted event runs the next one in
// order: the hand-over goes through a lock that a thread checker sees, which Qt's own event
// queue is not.
class PostaGui {
public:
    explicit PostaGui(QObject* ciel);
    // False once disconnected (nothing was posted).
    bool posli(std::function<void()> fn);
    // The target's owner calls this before the target goes: a post under way finishes first,
    // nothing is posted after.
    void odpoj();

    struct Fronta {
        std::mutex mutex;
        std::deque<std::function<void()>> funkcie;
    };

private:
    std::mutex mutex_;
    QObject* prijemca_;  // a child of the target, so it goes with it
    std::shared_ptr<Fronta> fronta_;
};

}  // namespace tobrin
