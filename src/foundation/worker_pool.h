#pragma once
// A small pool of named worker threads ("TobrinDL-1", "TobrinDL-2") for downloads.
// shutdown() drops queued jobs and does not wait for a running one; ukonci() then joins the
// threads within a deadline (see LIMIT_UKONCENIA_VLAKIEN). A job stuck past it is given up
// and may outlive whoever submitted it: jobs never capture locals by reference, only copies
// or shared state.
#include "foundation/thread_join.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace tobrin {

class WorkerPool {
public:
    explicit WorkerPool(int pocet = 2, const QString& prefix = QStringLiteral("TobrinDL"));
    ~WorkerPool();  // ukonci() with LIMIT_UKONCENIA_VLAKIEN
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues a job; false once the pool is shut down.
    bool submit(std::function<void()> job);
    // Cancels queued jobs and wakes the threads; running jobs finish on their own. Never blocks.
    void shutdown();
    // shutdown(), then waits for the running jobs until `termin` and joins the threads; those
    // still running then are named in the log and given up. True when every thread was joined.
    // Called by the pool's owner.
    bool ukonci(Termin termin);
    bool is_shutdown() const;
    int pending() const;

    struct State;  // shared with the threads

private:
    std::shared_ptr<State> state_;
    std::vector<std::unique_ptr<PripojitelneVlakno>> vlakna_;
};

}  // namespace tobrin
