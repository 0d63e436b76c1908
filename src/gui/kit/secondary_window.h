#pragma once
// One set-up for every secondary window: modality taken before the first show, Escape and
// the close button ending the same way, geometry reported on each move or resize while
// shown, sliders, spin boxes and combo boxes taking the wheel only with the focus, and a last call once
// the window is gone (the keyboard back to the song number).
#include <QRect>
#include <functional>

class QWidget;

namespace tobrin {

class Odklad;

// A window shown in front is activated by the window manager a moment later; the keyboard
// is handed to it only after that.
inline constexpr int FOKUS_PO_AKTIVACII_MS = 50;

struct SekundarneOkno {
    bool modalne = true;
    // Escape that no child took, and the close button. Empty: the window simply closes.
    std::function<void()> zatvorit;
    // The window moved or was resized while shown; the owner decides when to save.
    std::function<void()> geometria;
    // After the window is destroyed.
    std::function<void()> po_zatvoreni;
};

// Call once the window's children exist and before it is first shown.
void nastav_sekundarne_okno(QWidget* okno, SekundarneOkno nastavenie);

// Shows the window in front and active; with `fokus` (a delayed call of the window's owner)
// the window itself takes the keyboard FOKUS_PO_AKTIVACII_MS later.
void do_popredia(QWidget* okno, Odklad* fokus = nullptr);

// `ziadana` moved, and shrunk where needed, to lie whole on the screen it overlaps most
// (the primary screen when it overlaps none).
QRect na_obrazovky(const QRect& ziadana);

// Sliders, spin boxes and combo boxes take the wheel only once they have the focus, so that scrolling a
// page never changes a value under the pointer.
void koliesko_len_s_fokusom(QWidget* w);

}  // namespace tobrin
