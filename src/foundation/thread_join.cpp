/*
 * Runs a function on its own thread and lets others wait for its end with a deadline. The thread
 * sets a flag in the shared Stav and signals it; pripoj waits for that flag and only then calls
 * the real join, which can no longer hang on the function. pripoj_vsetky applies this to a list,
 * and the helper threads live in one process-wide list guarded by its own mutex.
 */
#include "foundation/thread_join.h"

#include "foundation/log.h"

#include <condition_variable>
#include <mutex>

#ifdef __linux__
#include <pthread.h>
#endif

namespace tobrin {

// Shared with the thread, which may outlive its handle when it is given up.
struct PripojitelneVlakno::Stav {
    mutable std::mutex mutex;
    std::condition_variable cv;
    bool skoncilo = false;
};

PripojitelneVlakno::PripojitelneVlakno(const QString& meno, std::function<void()> fn)
    : meno_(meno), stav_(std::make_shared<Stav>()) {
    // Captures the shared state and copies, not `this`: the handle may be destroyed while the
    // thread runs.
    vlakno_ = std::thread([stav = stav_, meno, fn = std::move(fn)] {
#ifdef __linux__
        pthread_setname_np(pthread_self(), meno.left(15).toUtf8().constData());
#endif
        // An exception leaving a thread function would end the process; caught here, a failed run
        // still counts as ended.
        try {
            fn();
        } catch (...) {
            log_exception(QStringLiteral("Vlákno ") + meno + QStringLiteral(" zlyhalo"));
        }
        {
            std::lock_guard lock(stav->mutex);
            stav->skoncilo = true;
        }
        stav->cv.notify_all();
    });
}

PripojitelneVlakno::~PripojitelneVlakno() {
    if (!vlakno_.joinable()) return;
    if (skoncilo()) {
        vlakno_.join();
    } else {
        vlakno_.detach();
    }
}

bool PripojitelneVlakno::skoncilo() const {
    std::lock_guard lock(stav_->mutex);
    return stav_->skoncilo;
}

bool PripojitelneVlakno::pripoj(Termin termin) {
    if (!vlakno_.joinable()) return skoncilo();
    {
        std::unique_lock lock(stav_->mutex);
        // The flag is tested before the clock, so an ended thread is joined even when `termin` has
        // passed.
        if (!stav_->cv.wait_until(lock, termin, [&] { return stav_->skoncilo; })) return false;
    }
    vlakno_.join();  // the function has returned: only the thread's own exit remains
    return true;
}

void PripojitelneVlakno::opusti() {
    if (vlakno_.joinable()) vlakno_.detach();
}

bool pripoj_vsetky(std::vector<std::unique_ptr<PripojitelneVlakno>>& vlakna, Termin termin, const QString& kontext) {
    bool vsetky = true;
    for (auto& v : vlakna) {
        if (v->pripoj(termin)) continue;
        vsetky = false;
        log_error(QStringLiteral("%1: vlákno %2 sa v časovom limite neukončilo, beží ďalej až do konca programu.")
                      .arg(kontext, v->meno()));
        v->opusti();
    }
    vlakna.clear();
    return vsetky;
}

namespace {

struct PomocneVlakna {
    std::mutex mutex;
    std::vector<std::unique_ptr<PripojitelneVlakno>> vlakna;
};

PomocneVlakna& pomocne() {
    static PomocneVlakna p;
    return p;
}

}  // namespace

void spusti_pomocne_vlakno(const QString& meno, std::function<void()> fn) {
    PomocneVlakna& p = pomocne();
    // Declared before the lock, so destroyed after it: the joins run with the mutex free.
    std::vector<std::unique_ptr<PripojitelneVlakno>> skoncene;
    std::lock_guard lock(p.mutex);
    std::erase_if(p.vlakna, [&](std::unique_ptr<PripojitelneVlakno>& v) {
        if (!v->skoncilo()) return false;
        skoncene.push_back(std::move(v));
        return true;
    });
    p.vlakna.push_back(std::make_unique<PripojitelneVlakno>(meno, std::move(fn)));
    // `skoncene` is joined here, on leaving: their functions have returned.
}

bool pripoj_pomocne_vlakna(Termin termin) {
    PomocneVlakna& p = pomocne();
    std::vector<std::unique_ptr<PripojitelneVlakno>> vlakna;
    {
        std::lock_guard lock(p.mutex);
        // Taken out so that the wait does not hold the mutex; helpers started meanwhile enter the
        // fresh list.
        vlakna.swap(p.vlakna);
    }
    return pripoj_vsetky(vlakna, termin, QStringLiteral("Pomocné vlákna"));
}

int pocet_pomocnych_vlakien() {
    PomocneVlakna& p = pomocne();
    std::lock_guard lock(p.mutex);
    return static_cast<int>(p.vlakna.size());
}

}  // namespace tobrin
