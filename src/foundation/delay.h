#pragma once
// A pending delayed call of one purpose, on whatever clock drives it: the event loop's timers
// in the program, a clock a test moves by hand.
#include <functional>
#include <memory>

namespace tobrin {

class Odklad {
public:
    virtual ~Odklad() = default;
    // Scheduling again replaces the pending call.
    virtual void schedule(int ms, std::function<void()> fn) = 0;
    virtual void cancel() = 0;
    virtual bool pending() const = 0;
};

// Makes the delayed calls of one clock; a window or controller takes one instead of a clock.
using VyrobaOdkladov = std::function<std::unique_ptr<Odklad>()>;

}  // namespace tobrin
