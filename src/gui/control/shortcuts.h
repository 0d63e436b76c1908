#pragma once
// The control window's keys: one application-wide event filter that tells where a key
// arrived and hands it to the key actions (app/key_actions.h).
#include "app/key_actions.h"

#include <QObject>

class QKeyEvent;
class QWidget;

namespace tobrin {

class Application;
class ControlView;

// Keys the projection control takes in the control window; the menus' underlined letters
// leave them free.
inline constexpr Qt::Key KLAVESY_OVLADANIA_PROJEKCIE[] = {
    Qt::Key_Plus,  Qt::Key_Equal, Qt::Key_Minus, Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Enter,
    Qt::Key_Escape, Qt::Key_Tab,  Qt::Key_Left,  Qt::Key_Right,     Qt::Key_Up,     Qt::Key_Down,
    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_C,
};

// What only the windows can do for the key actions.
class ShortcutWindows : public ActionWindows {
public:
    explicit ShortcutWindows(Application& app) : app_(app) {}
    void prepni_focus() override;
    void vyber_zo_zoznamu_piesni() override;
    bool zatvor_nastroj_pri_escape() override;
    void potvrdit_ukoncenie() override;
    bool caka_dialog() const override;

private:
    Application& app_;
};

class Shortcuts : public QObject {
    Q_OBJECT
public:
    explicit Shortcuts(Application& app);
    ~Shortcuts() override;

    // Installs the filter on the application; called once at construction.
    void nastavit_globalne_skratky();

    // Where a key for `w` arrived.
    MiestoKlavesu miesto(const QWidget* w) const;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    bool je_prve_dorucenie(const QWidget* w) const;

    Application& app_;
    ControlView& view_;
    bool nainstalovane_ = false;
};

}  // namespace tobrin
