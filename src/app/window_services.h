#pragma once
// What the controllers need of the window around them, handed in by whoever builds them:
// the owner of the operator's dialogs, the dialogs, and the few redraws the window does
// from the state itself.
#include "app/dialogs.h"

#include <functional>

class QWidget;

namespace tobrin {

struct SluzbyOkna {
    std::function<QWidget*()> okno;  // owner of the dialogs: the control window, once it exists
    const Dialogy* dialogy = nullptr;
    std::function<void()> obnov_status_bar;
    std::function<void()> obnov_vzhlad;                    // colours of both windows
    std::function<void()> ulozit_nastavenia;               // save, the current stanza redrawn
    std::function<void(const QString& rok)> obnov_titulok;  // title with the liturgical year
};

}  // namespace tobrin
