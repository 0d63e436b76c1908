/*
 * Runs scheduled callbacks in due order against a clock that only moves when a test tells it to.
 * Each delay object registers itself with the clock on construction and removes itself on
 * destruction, so the clock must outlive all its delays. Moving the clock reads and clears the due
 * time and callback that the delay holds.
 */
#pragma once
// Delayed calls on a clock the test moves by hand.
#include "foundation/delay.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tobrin::test {

class FalosneHodiny {
public:
    class Odklad_ : public Odklad {
    public:
        explicit Odklad_(FalosneHodiny& h) : h_(h) { h_.vsetky_.push_back(this); }
        ~Odklad_() override { std::erase(h_.vsetky_, this); }
        void schedule(int ms, std::function<void()> fn) override {
            termin_ = h_.cas + ms;
            fn_ = std::move(fn);
        }
        void cancel() override {
            termin_.reset();
            fn_ = nullptr;
        }
        bool pending() const override { return termin_.has_value(); }

    private:
        friend class FalosneHodiny;
        FalosneHodiny& h_;
        std::optional<std::int64_t> termin_;
        std::function<void()> fn_;
    };

    VyrobaOdkladov vyroba() {
        return [this] { return std::make_unique<Odklad_>(*this); };
    }

    // Moves the clock, firing every call that falls due on the way, earliest first.
    void posun(int ms) {
        const std::int64_t koniec = cas + ms;
        for (;;) {
            Odklad_* najskorsi = nullptr;
            // The scan restarts after each callback, because a callback may schedule, cancel,
            // create or destroy delays. On equal due times the one created first wins.
            for (Odklad_* o : vsetky_)
                if (o->termin_ && *o->termin_ <= koniec && (!najskorsi || *o->termin_ < *najskorsi->termin_))
                    najskorsi = o;
            if (!najskorsi) break;
            cas = *najskorsi->termin_;
            // The callback is moved out and the delay cleared before the call, so the callback can
            // schedule the same delay again. With posun(100) from 0, a 40 ms call that reschedules
            // itself runs at 40 and 80.
            auto fn = std::move(najskorsi->fn_);
            najskorsi->cancel();
            if (fn) fn();
        }
        cas = koniec;
    }

    std::int64_t cas = 0;

private:
    std::vector<Odklad_*> vsetky_;
};

}  // namespace tobrin::test
