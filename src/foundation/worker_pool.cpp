/*
 * Feeds jobs from one locked queue to a fixed set of threads. submit appends a job and wakes one
 * worker; worker_loop takes the oldest job and runs it with the mutex released, so a job may
 * itself submit more. shutdown sets the stop flag for good, and ukonci then joins through
 * pripoj_vsetky.
 */
#include "foundation/worker_pool.h"

#include "foundation/log.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace tobrin {

// Shared with the threads: one given up after the deadline keeps it alive until it returns.
struct WorkerPool::State {
    mutable std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::function<void()>> queue;
    bool stopped = false;
};

namespace {

void worker_loop(const std::shared_ptr<WorkerPool::State>& s, const QString& meno) {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(s->mutex);
            s->cv.wait(lock, [&] { return s->stopped || !s->queue.empty(); });
            // Tested before the queue is read, so a stop wins over waiting jobs.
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
        const QString meno = prefix + QStringLiteral("-%1").arg(i);
        vlakna_.push_back(std::make_unique<PripojitelneVlakno>(meno, [s = state_, meno] { worker_loop(s, meno); }));
    }
}

WorkerPool::~WorkerPool() {
    ukonci(std::chrono::steady_clock::now() + LIMIT_UKONCENIA_VLAKIEN);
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
    // Outlives the lock, so dropped jobs and what they captured are destroyed with the mutex free.
    std::deque<std::function<void()>> zrusene;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopped = true;
        zrusene.swap(state_->queue);
    }
    state_->cv.notify_all();
}

bool WorkerPool::ukonci(Termin termin) {
    shutdown();
    // The list is empty after the first call, so a repeat, such as the destructor's, returns true
    // at once, even if threads were given up.
    return pripoj_vsetky(vlakna_, termin, QStringLiteral("WorkerPool"));
}

bool WorkerPool::is_shutdown() const {
    std::lock_guard lock(state_->mutex);
    return state_->stopped;
}

int WorkerPool::pending() const {
    std::lock_guard lock(state_->mutex);
    // Queued jobs only; a running one has already left the queue.
    return static_cast<int>(state_->queue.size());
}

}  // namespace tobrin
