#pragma once
// Runs one step of a longer operation; a failure is logged with `kontext` and swallowed,
// so the next step still runs and nothing reaches the event loop.
#include "foundation/log.h"

#include <QString>
#include <utility>

namespace tobrin {

template <typename F>
bool guarded(const QString& kontext, F&& krok) noexcept {
    try {
        std::forward<F>(krok)();
        return true;
    } catch (...) {
        log_exception(kontext);
        return false;
    }
}

}  // namespace tobrin
