#include "gui/kit/secondary_window.h"

#include "foundation/delay.h"
#include "foundation/guarded.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

namespace tobrin {

namespace {

class WheelOnlyWithFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() != QEvent::Wheel || !w || w->hasFocus()) return false;
        // The control keeps its value; the page around it scrolls instead.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) {
                QCoreApplication::sendEvent(area->verticalScrollBar(), e);
                break;
            }
        }
        return true;
    }
};

// Remembers that the Escape being handled belongs to an open drop-down list or menu. Qt
// closes such a list already while it asks who takes the key, so by the time the window's
// Escape runs no list is open any more, and the window closed with it.
class ListEscapeFilter : public QObject {
public:
    static ListEscapeFilter& instancia() {
        static auto* e = [] {
            auto* x = new ListEscapeFilter(qApp);
            qApp->installEventFilter(x);
            return x;
        }();
        return *e;
    }
    bool zoznamu() const { return zoznamu_; }

protected:
    bool eventFilter(QObject* o, QEvent* ev) override {
        const QEvent::Type t = ev->type();
        if ((t != QEvent::ShortcutOverride && t != QEvent::KeyPress) || zoznamu_ ||
            static_cast<QKeyEvent*>(ev)->key() != Qt::Key_Escape)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (QApplication::activePopupWidget() || (w && w->window()->windowType() == Qt::Popup)) {
            zoznamu_ = true;
            // One key: forgotten once its handling is over, a zero-delay post rather than a
            // DelayedCall, which a test's clock would hold back.
            QTimer::singleShot(0, this, [this] { zoznamu_ = false; });
        }
        return false;
    }

private:
    using QObject::QObject;
    bool zoznamu_ = false;
};

// Watches the window's own events; a child of the window, so it goes with it.
class WindowGuard : public QObject {
public:
    WindowGuard(QWidget* okno, SekundarneOkno n) : QObject(okno), okno_(okno), n_(std::move(n)) {
        ListEscapeFilter::instancia();
        okno->installEventFilter(this);
        // Escape from anywhere in the active window; the filter below catches it when the
        // window is not active (the key then reaches it only through its children).
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), okno);
        esc->setContext(Qt::WindowShortcut);
        connect(esc, &QShortcut::activated, this, [this] { escape(); });
    }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (obj != okno_) return false;
        switch (ev->type()) {
        case QEvent::KeyPress:
            // Reaches the window only when the focused child did not take it.
            if (static_cast<QKeyEvent*>(ev)->key() != Qt::Key_Escape) return false;
            ev->accept();
            escape();
            return true;
        case QEvent::Close:
            if (!n_.zatvorit) return false;
            ev->ignore();  // the owner's close decides and destroys the window itself
            zatvor();
            return true;
        case QEvent::Move:
        case QEvent::Resize:
            if (okno_->isVisible() && n_.geometria)
                guarded(QStringLiteral("sekundárne okno: zmena geometrie"), n_.geometria);
            return false;
        default:
            return false;
        }
    }

private:
    void escape() {
        // An open drop-down list or menu takes its Escape: only it closes, the window stays.
        if (ListEscapeFilter::instancia().zoznamu()) return;
        if (QWidget* zoznam = QApplication::activePopupWidget()) {
            zoznam->close();
            return;
        }
        zatvor();
    }
    void zatvor() {
        if (n_.zatvorit)
            guarded(QStringLiteral("sekundárne okno: zatvorenie"), n_.zatvorit);
        else
            okno_->close();
    }

    QWidget* okno_;
    SekundarneOkno n_;
};

}  // namespace

void nastav_sekundarne_okno(QWidget* okno, SekundarneOkno nastavenie) {
    // Qt takes the modality only from a window not yet shown.
    if (nastavenie.modalne) okno->setWindowModality(Qt::ApplicationModal);
    // A scroll bar is a slider too, but the page's wheel goes through it: it keeps the wheel.
    for (auto* w : okno->findChildren<QAbstractSlider*>())
        if (!qobject_cast<QScrollBar*>(w)) koliesko_len_s_fokusom(w);
    for (auto* w : okno->findChildren<QAbstractSpinBox*>()) koliesko_len_s_fokusom(w);
    for (auto* w : okno->findChildren<QComboBox*>()) koliesko_len_s_fokusom(w);
    if (nastavenie.po_zatvoreni)
        QObject::connect(okno, &QObject::destroyed, [po = nastavenie.po_zatvoreni] {
            guarded(QStringLiteral("sekundárne okno: po zatvorení"), po);
        });
    new WindowGuard(okno, std::move(nastavenie));
}

void do_popredia(QWidget* okno, Odklad* fokus) {
    okno->show();
    okno->raise();
    okno->activateWindow();
    if (fokus)
        fokus->schedule(FOKUS_PO_AKTIVACII_MS, [w = QPointer<QWidget>(okno)] {
            if (w) w->setFocus();
        });
}

QRect na_obrazovky(const QRect& ziadana) {
    QScreen* najlepsia = QGuiApplication::primaryScreen();
    qint64 najviac = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect prienik = s->availableGeometry().intersected(ziadana);
        const qint64 plocha = qint64(prienik.width()) * prienik.height();
        if (plocha > najviac) {
            najviac = plocha;
            najlepsia = s;
        }
    }
    if (!najlepsia) return ziadana;
    const QRect plocha = najlepsia->availableGeometry();
    QRect r(ziadana.topLeft(), ziadana.size().boundedTo(plocha.size()));
    r.moveLeft(qBound(plocha.left(), r.left(), plocha.right() - r.width() + 1));
    r.moveTop(qBound(plocha.top(), r.top(), plocha.bottom() - r.height() + 1));
    return r;
}

void koliesko_len_s_fokusom(QWidget* w) {
    static WheelOnlyWithFocus* filter = new WheelOnlyWithFocus(qApp);
    w->setFocusPolicy(Qt::StrongFocus);
    w->installEventFilter(filter);
}

}  // namespace tobrin
