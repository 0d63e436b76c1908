#include "foundation/worker_pool.h"

#include "foundation/log.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <pthread.h>
#endif

namespace tobrin {

// Shared with the threads, which are detached: a job still running after
// shutdown keeps the state alive until it returns.
struct WorkerPool::State {
    mutable std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::function<void()>> queue;
    bool stopped = false;
};

namespace {

void worker_loop(std::shared_ptr<WorkerPool::State> s, QString meno) {
#ifdef __linux__
    pthread_setname_np(pthread_self(), meno.left(15).toUtf8().constData());
#endif
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(s->mutex);
            s->cv.wait(lock, [&] { return s->stopped || !s->queue.empty(); });
            if (s->stopped) return;
            job = std::move(s->queue.front());
            s->queue.pop_front();
        }
        try {
            job();
        } catch (...) {
            log_exception(QStringLiteral("WorkerPool: úloha vo vlákne ") + meno + QStringLiteral(" zlyhala"));
        }
    }
}

}  // namespace

WorkerPool::WorkerPool(int pocet, const QString& prefix) : state_(std::make_shared<State>()) {
    for (int i = 1; i <= pocet; ++i) {
        std::thread(worker_loop, state_, prefix + QStringLiteral("-%1").arg(i)).detach();
    }
}

WorkerPool::~WorkerPool() {
    shutdown();
}

bool WorkerPool::submit(std::function<void()> job) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopped) return false;
        state_->queue.push_back(std::move(job));
    }
    state_->cv.notify_one();
    return true;
}

void WorkerPool::shutdown() {
    std::deque<std::function<void()>> zrusene;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopped = true;
        zrusene.swap(state_->queue);
    }
    state_->cv.notify_all();
}

bool WorkerPool::is_shutdown() const {
    std::lock_guard lock(state_->mutex);
    return state_->stopped;
}

int WorkerPool::pending() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->queue.size());
}

}  // namespace tobrin
