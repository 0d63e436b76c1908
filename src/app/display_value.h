#pragma once
// What is shown, worked out once from the state and the settings and handed to every output:
// the projector, the stage page, the preview and the control window's panel draw this value
// and never compute their own text.
#include <QString>

namespace tobrin {

struct AppState;

struct Zobrazenie {
    bool viditelne = false;  // the congregation sees it (projection on)
    bool cislo = false;      // the song's number alone, before its first stanza
    QString oznacenie;       // song number or part code, as read ("254", "Čítania")
    QString titul;           // the projector's title line: empty while the number itself is shown
    QString text;            // exactly as the congregation reads it, marks kept or removed by the settings
    QString dalsia;          // the stanza after it in the same form, empty at the end
    int index = 0;           // stanza index, 0 being the number
    int aktualna = 0, celkova = 0;  // position among the stanzas, the title screen counted
    int vers = 0, versov = 0;       // verses as the singers count them, without the title screen
    QString farba_textu, farba_pozadia;

    bool operator==(const Zobrazenie&) const = default;
};

// The one place that decides what is shown. The stanza is carried also while the projection
// is off (the control window still shows it); `viditelne` says whether anyone else does.
Zobrazenie vypocitaj_zobrazenie(const AppState& s);

}  // namespace tobrin
