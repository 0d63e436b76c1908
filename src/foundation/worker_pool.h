#pragma once
// A small pool of named worker threads ("TobrinDL-1", "TobrinDL-2") for downloads.
// shutdown() drops queued jobs and does not wait for a running one, so a job may outlive
// whoever submitted it: jobs never capture locals by reference, only copies or shared state.
#include <QString>
#include <functional>
#include <memory>

namespace tobrin {

class WorkerPool {
public:
    explicit WorkerPool(int pocet = 2, const QString& prefix = QStringLiteral("TobrinDL"));
    ~WorkerPool();  // same as shutdown()
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues a job; false once the pool is shut down.
    bool submit(std::function<void()> job);
    // Cancels queued jobs, lets running ones finish on their own; never blocks.
    void shutdown();
    bool is_shutdown() const;
    int pending() const;

    struct State;  // shared with the detached threads

private:
    std::shared_ptr<State> state_;
};

}  // namespace tobrin
