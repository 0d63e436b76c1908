#pragma once
// Which projection key does what, decided in one place from where the key arrived. The
// control window's event filter only classifies the widget and carries the answer out.
#include <Qt>
#include <QString>

namespace tobrin {

// Where a key arrived.
enum class MiestoKlavesu {
    PoleCisla,        // the song-number field
    ZoznamPiesni,     // the song list (or its popup)
    OvladacieOkno,    // any other widget of the control window
    EditorOvladacieho,  // a text field, spin box or combo box of the control window
    ProjekcneOkno,    // the projection window
    IneOkno,          // every other window: the key edits that window only
};

struct Klaves {
    int kluc = 0;  // Qt::Key
    QString text;
    Qt::KeyboardModifiers modifikatory;
    bool opakovanie = false;  // auto-repeat
};

enum class AkciaKlavesu {
    Nic,               // not ours: the widget gets it
    Pohltit,           // ours, nothing to do (a held Backspace after blanking)
    Skryt,             // blank the projection
    DalsiaStrofa,
    PredoslaStrofa,
    PrepnutFokus,      // Tab between the field and the list
    OtvoritZoznam,
    EnterVPoli,
    VyberZoZoznamu,
    Escape,            // close a helper window, else ask to quit
    VymazatObrazovku,  // "c"
};

struct RozhodnutieKlavesu {
    AkciaKlavesu akcia = AkciaKlavesu::Nic;
    // The widget does not see the key (false: it still does, e.g. the list's cursor moves).
    bool pohltene = false;
};

// A key pressed. `projekcia_viditelna`: a stanza is on the projector; `backspace_skryl`:
// the Backspace now held down blanked it.
RozhodnutieKlavesu rozhodni_stlacenie(const Klaves& k, MiestoKlavesu kde, bool projekcia_viditelna,
                                      bool backspace_skryl);

// A key let go.
struct RozhodnutieUvolnenia {
    bool skryt = false;            // Backspace blanks the projection when it shows a stanza
    bool koniec_backspace = false; // the held Backspace that blanked it is let go
    bool auto_nacitanie = false;   // the song-number field changed: plan the auto-load
};
RozhodnutieUvolnenia rozhodni_uvolnenie(const Klaves& k, MiestoKlavesu kde, bool backspace_skryl);

}  // namespace tobrin
