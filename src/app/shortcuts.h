#pragma once
// The operator's keys: stanza keys everywhere (except while typing in a text field),
// Backspace hides the projection, Enter/Tab/arrows in the two main fields, Escape and "c"
// in the control window. One application-wide event filter.
#include <QObject>
#include <QPointer>

class QKeyEvent;

namespace tobrin {

class ControlApp;
class ControlView;
struct AppState;

// Keys the projection control takes in the control window; the menus' underlined letters
// leave them free.
inline constexpr Qt::Key KLAVESY_OVLADANIA_PROJEKCIE[] = {
    Qt::Key_Plus,  Qt::Key_Equal, Qt::Key_Minus, Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Enter,
    Qt::Key_Escape, Qt::Key_Tab,  Qt::Key_Left,  Qt::Key_Right,     Qt::Key_Up,     Qt::Key_Down,
    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_C,
};

class Shortcuts : public QObject {
    Q_OBJECT
public:
    explicit Shortcuts(ControlApp& app);
    ~Shortcuts() override;

    // Installs the filter on the application; called once at construction.
    void nastavit_globalne_skratky();

    // True for text-input widgets other than the song-number field and the song list.
    bool _udalost_je_v_editovatelnom_widgete(QObject* widget) const;
    // Return whether the key was consumed.
    bool klavesa_plus(QObject* widget);
    bool klavesa_minus(QObject* widget);
    bool klavesa_vpravo();
    bool klavesa_vlavo();
    void _global_backspace_handler();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    bool _na_stlacenie(QWidget* w, QKeyEvent* e);
    void _na_uvolnenie(QWidget* w, QKeyEvent* e);
    bool _je_prve_dorucenie(QObject* obj, QEvent* ev);
    // The control window, the projection window, or the song field and list (whose popup is
    // a window of its own).
    bool _patri_ovladaciemu_oknu(QWidget* w) const;

    ControlApp& app_;
    AppState& s_;
    ControlView& view_;
    bool nainstalovane_ = false;
    // Backspace in the song-number field blanked the projection; until the key is let go
    // it edits nothing (held down, it repeats).
    bool backspace_len_skryl_ = false;
};

}  // namespace tobrin
