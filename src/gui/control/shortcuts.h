#pragma once
// The control window's keys: one application-wide event filter that tells where a key
// arrived and carries out what the key rules decide (app/key_rules.h).
#include "app/key_rules.h"
#include "remote/remote_protocol.h"

#include <QObject>

class QKeyEvent;
class QWidget;

namespace tobrin {

class Application;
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
    explicit Shortcuts(Application& app);
    ~Shortcuts() override;

    // Installs the filter on the application; called once at construction.
    void nastavit_globalne_skratky();

    // Where a key for `w` arrived.
    MiestoKlavesu miesto(const QWidget* w) const;

    // A paired phone's button: the key it stands for, pressed and let go in the song-number
    // field, so it does exactly what that key does there. A number to load is typed into the
    // field and loaded at once. A Slovak reason when it is refused; after a load, what was loaded.
    VysledokAkcie vzdialena_akcia(const SpravaAkcie& a);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    // Returns whether the widget must not see the key.
    bool vykonaj(AkciaKlavesu akcia);
    void na_uvolnenie(MiestoKlavesu kde, QKeyEvent* e);
    void na_uvolnenie(MiestoKlavesu kde, const Klaves& k);
    bool je_prve_dorucenie(const QWidget* w) const;

    Application& app_;
    AppState& s_;
    ControlView& view_;
    bool nainstalovane_ = false;
    // Backspace in the song-number field blanked the projection; until the key is let go
    // it edits nothing (held down, it repeats).
    bool backspace_len_skryl_ = false;
};

}  // namespace tobrin
