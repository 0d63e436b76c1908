#pragma once
// The loaded song on screen: loading, stepping through stanzas, the stanza panel, the
// highlight in the file-content view and the state label.
#include "app/display_value.h"
#include "app/window_services.h"
#include "remote/remote_protocol.h"
#include "songs/song_library.h"

#include <QFont>
#include <QString>
#include <optional>
#include <utility>

namespace tobrin {

class ControlView;
class ProjectionControl;
struct AppState;

// The description label of a song (and the directory label cleared when it has none).
void ukaz_popis(ControlView& view, const QString& stem);

// The stage page's message: what is shown, as the page draws it.
StavPodia stav_podia_zo_zobrazenia(const Zobrazenie& z);

class StanzaController {
public:
    StanzaController(AppState& s, ControlView& view, ProjectionControl& projekcia, SluzbyOkna sluzby);

    // Loads the resolved file; `nazov`: the name the song goes by (nazov_piesne), empty for its stem.
    // False when nothing was loaded (the previous song stays); an unreadable file is reported.
    bool nacitat_piesne(const OdkazNaPiesen& piesen, bool zobrazit_na_projekcii = false,
                        const QString& nazov = QString());
    // +1 forward, -1 back; no wrap-around.
    void posun_strofu(int direction);
    // Straight to stanza `index` of the loaded song (0..N); the screen follows only while it shows text.
    void prejdi_na_strofu(int index);
    // Projection on with the current stanza (nothing without a loaded song).
    void zapni_projekciu();
    void zobraz_aktualnu_strofu();
    // Vespers read from an older file get their choir marks in memory (the file stays as it is).
    void _dopln_znaky_chorov_do_aktualnych_vespier();
    void oznac_aktualnu_strofu_v_obsahu();
    std::pair<int, int> ziskaj_aktualnu_a_celkovu() const;
    void _update_nazov_label();
    // Unloads the song: no stanzas, no name, empty panels and state label, projection off.
    void vylozit_piesen();
    // After new typing an unreadable file is reported again.
    void zabudni_nahlasenu_chybu() { nahlasena_chyba_.reset(); }
    // Display number of the loaded song (015 -> 15).
    QString zobrazovane_cislo() const;
    // What the stage view shows: the projected stanza and the one after it.
    StavPodia stav_podia() const;

private:
    AppState& s_;
    ControlView& view_;
    ProjectionControl& projekcia_;
    SluzbyOkna sluzby_;
    std::optional<QFont> _strofa_test_font;
    std::optional<QString> nahlasena_chyba_;  // the unreadable file named to the operator last
};

}  // namespace tobrin
