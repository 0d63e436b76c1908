#include "foundation/gui_post.h"

#include <QCoreApplication>
#include <QEvent>

namespace tobrin {

namespace {

QEvent::Type typ_udalosti_posty() {
    static const auto typ = static_cast<QEvent::Type>(QEvent::registerEventType());
    return typ;
}

// Lives on the GUI thread; each of its events runs the next function of the queue. The event
// is created under the queue's lock and never read here, and the lock is taken for every event,
// so whatever the worker wrote before posting is seen here in order.
class PrijemcaPosty : public QObject {
public:
    PrijemcaPosty(QObject* rodic, std::shared_ptr<PostaGui::Fronta> fronta) : QObject(rodic), fronta_(std::move(fronta)) {}
    ~PrijemcaPosty() override {
        // Functions never run are dropped here, on the GUI thread, like Qt's undelivered events.
        std::deque<std::function<void()>> zahodene;
        std::lock_guard lock(fronta_->mutex);
        zahodene.swap(fronta_->funkcie);
    }

protected:
    void customEvent(QEvent*) override {
        std::function<void()> fn;
        {
            std::lock_guard lock(fronta_->mutex);
            if (fronta_->funkcie.empty()) return;
            fn = std::move(fronta_->funkcie.front());
            fronta_->funkcie.pop_front();
        }
        fn();
    }

private:
    std::shared_ptr<PostaGui::Fronta> fronta_;
};

// Qt guards its list of posted events with a lock of its own that a thread checker cannot
// see. The post stays in a function of its own so that PostaGui::posli is named in such a
// report and the checker's suppression list can leave out exactly this call.
[[gnu::noinline]] void posli_udalost_qt(QObject* prijemca, QEvent* udalost) {
    QCoreApplication::postEvent(prijemca, udalost);
}

}  // namespace

PostaGui::PostaGui(QObject* ciel) : fronta_(std::make_shared<Fronta>()) {
    prijemca_ = new PrijemcaPosty(ciel, fronta_);
}

bool PostaGui::posli(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    if (!prijemca_) return false;
    QEvent* udalost = nullptr;
    {
        std::lock_guard lock_fronty(fronta_->mutex);
        fronta_->funkcie.push_back(std::move(fn));
        udalost = new QEvent(typ_udalosti_posty());
    }
    // odpoj() waits on the mutex, so the receiver is alive while the event is posted; Qt drops
    // the event if the receiver goes before delivering it.
    posli_udalost_qt(prijemca_, udalost);
    return true;
}

void PostaGui::odpoj() {
    std::lock_guard lock(mutex_);
    prijemca_ = nullptr;
}

}  // namespace tobrin
