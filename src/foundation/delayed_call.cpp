#include "foundation/delayed_call.h"

#include "foundation/guarded.h"

namespace tobrin {

DelayedCall::DelayedCall() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        auto fn = std::move(fn_);
        fn_ = nullptr;
        if (fn) guarded(QStringLiteral("DelayedCall: odložené volanie zlyhalo"), fn);
    });
}

void DelayedCall::schedule(int ms, std::function<void()> fn) {
    fn_ = std::move(fn);
    timer_.start(ms);
}

void DelayedCall::cancel() {
    timer_.stop();
    fn_ = nullptr;
}

bool DelayedCall::pending() const {
    return timer_.isActive();
}

}  // namespace tobrin
