#pragma once
// One pending delayed call of one purpose: scheduling again replaces the pending one. It runs
// on the event loop's timers unless it is given another clock (a test's, moved by hand).
#include "foundation/delay.h"

#include <functional>
#include <memory>

namespace tobrin {

// Delayed calls on the event loop's timers; a call that throws is logged, never propagated.
VyrobaOdkladov odklady_slucky();

class DelayedCall : public Odklad {
public:
    DelayedCall();
    explicit DelayedCall(const VyrobaOdkladov& hodiny);
    // Moves the call onto another clock; a pending call is dropped.
    void nastav_hodiny(const VyrobaOdkladov& hodiny);

    void schedule(int ms, std::function<void()> fn) override;
    void cancel() override;
    bool pending() const override;

private:
    std::unique_ptr<Odklad> odklad_;
};

}  // namespace tobrin
