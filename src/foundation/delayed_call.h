#pragma once
// One pending delayed call of one purpose: scheduling again replaces the pending one.
#include <QObject>
#include <QTimer>
#include <functional>

namespace tobrin {

class DelayedCall {
public:
    DelayedCall();
    void schedule(int ms, std::function<void()> fn);
    void cancel();
    bool pending() const;

private:
    QTimer timer_;
    std::function<void()> fn_;
};

}  // namespace tobrin
