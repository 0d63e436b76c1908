/*
 * Keeps at most one callback waiting on a single-shot timer, and lets the owner swap that timer
 * for another clock through a factory. An empty factory falls back to the event loop's timer.
 */
#include "foundation/delayed_call.h"

#include "foundation/guarded.h"

#include <QObject>
#include <QTimer>

namespace tobrin {

namespace {

class OdkladSlucky : public Odklad {
public:
    OdkladSlucky() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The callback is moved out and the member cleared before the call, so the callback
            // may schedule again: the new function is neither wiped afterwards nor assigned over
            // the one still running.
            auto fn = std::move(fn_);
            fn_ = nullptr;
            if (fn) guarded(QStringLiteral("DelayedCall: odložené volanie zlyhalo"), fn);
        });
    }
    void schedule(int ms, std::function<void()> fn) override {
        fn_ = std::move(fn);
        timer_.start(ms);
    }
    void cancel() override {
        timer_.stop();
        fn_ = nullptr;
    }
    bool pending() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> fn_;
};

}  // namespace

VyrobaOdkladov odklady_slucky() {
    return [] { return std::make_unique<OdkladSlucky>(); };
}

DelayedCall::DelayedCall() : odklad_(std::make_unique<OdkladSlucky>()) {}

DelayedCall::DelayedCall(const VyrobaOdkladov& hodiny) {
    nastav_hodiny(hodiny);
}

void DelayedCall::nastav_hodiny(const VyrobaOdkladov& hodiny) {
    odklad_ = hodiny ? hodiny() : std::make_unique<OdkladSlucky>();
}

void DelayedCall::schedule(int ms, std::function<void()> fn) {
    odklad_->schedule(ms, std::move(fn));
}

void DelayedCall::cancel() {
    odklad_->cancel();
}

bool DelayedCall::pending() const {
    return odklad_->pending();
}

}  // namespace tobrin
