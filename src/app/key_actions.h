#pragma once
// What a projection key or a phone button does, carried out on the state and its outputs.
// The windows' key filter only classifies the widget and hands the key here; a phone's button
// comes here straight from the remote, never through a widget.
#include "app/key_rules.h"
#include "remote/remote_protocol.h"

namespace tobrin {

struct AppState;
class ControlView;
class ProjectionControl;
class StanzaController;
class SongFilesController;

// What only the windows can do.
class ActionWindows {
public:
    virtual ~ActionWindows() = default;
    virtual void prepni_focus() = 0;              // Tab between the field and the list
    virtual void vyber_zo_zoznamu_piesni() = 0;
    virtual bool zatvor_nastroj_pri_escape() = 0;  // true: a helper window took the Escape
    virtual void potvrdit_ukoncenie() = 0;
    virtual bool caka_dialog() const = 0;  // a dialog waits for the operator
};

class KeyActions {
public:
    KeyActions(AppState& s, ControlView& view, ProjectionControl& projekcia, StanzaController& strofy,
                   SongFilesController& piesne, ActionWindows& okna);

    // A key pressed where `kde` says; returns whether the widget must not see it.
    bool stlacenie(const Klaves& k, MiestoKlavesu kde);
    // A key let go.
    void na_uvolnenie(MiestoKlavesu kde, const Klaves& k);
    // A paired phone's button: the key it stands for, pressed and let go in the song-number
    // field, so it does exactly what that key does there. A number to load is typed into the
    // field and loaded at once. A Slovak reason when it is refused; after a load, what was loaded.
    VysledokAkcie vzdialena_akcia(const SpravaAkcie& a);

private:
    // Returns whether the key was ours.
    bool vykonaj(AkciaKlavesu akcia);

    AppState& s_;
    ControlView& view_;
    ProjectionControl& projekcia_;
    StanzaController& strofy_;
    SongFilesController& piesne_;
    ActionWindows& okna_;
    // Backspace in the song-number field blanked the projection; until the key is let go
    // it edits nothing (held down, it repeats).
    bool backspace_len_skryl_ = false;
};

}  // namespace tobrin
