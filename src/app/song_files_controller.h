#pragma once
// What the operator types or chooses becomes a loaded file: the filter and file menus,
// the song-number field (auto-load, Enter), the description and directory labels.
#include "app/window_services.h"
#include "foundation/delayed_call.h"
#include "songs/song_library.h"

#include <QString>
#include <QStringList>

namespace tobrin {

class ControlView;
class ProjectionControl;
class StanzaController;
struct AppState;

class SongFilesController {
public:
    SongFilesController(AppState& s, ControlView& view, StanzaController& strofy, ProjectionControl& projekcia,
                        SluzbyOkna sluzby);

    // Delay of the auto-load after the last key release (tests shorten it).
    int auto_nacitanie_ms;
    DelayedCall& auto_nacitanie_odklad() { return _auto_nacitanie_after_id; }

    void nacitaj_piesne_do_zoznamu_z_priecinka();
    // The song list of the folder and filter in the settings starts being read on another
    // thread; the first filter takes it.
    void predcitat_zoznam();
    QStringList ziskaj_zoznam_suborov();
    void filtrovat_subory(const QString& vybrane_obdobie);
    // Song list and file menu of the filter, read again; nothing else changes.
    void obnov_zoznam_a_menu(const QString& vybrane_obdobie);
    // After a download wrote files into the song folder.
    void obnov_po_stiahnuti();
    void nacitat_podla_menu(const QString& vybrany_subor);
    // Key release in the song-number field (`qt_key`: the released key).
    void odlozene_auto_nacitanie(int qt_key);
    void auto_nacitanie_suboru();
    void manual_entry_enter();
    // Enter in an empty song-number field (and the wizard's test): projection off, or the
    // number typed (or the file menu's entry) loaded and projected.
    void enter_aktivuj_projekciu();
    // "c": the song unloaded and the screen blanked in the background colour.
    void vymazat_obrazovku();
    void skus_manualne_nacitanie();
    void nacitat_z_okna_pomocok(const QString& kod);
    // A row of the Mass plan, loaded like a pick from the viewers; a psalm file with an entry
    // per day starts at the entry opening with `vstup`, a song at its stanza `strofa` (> 0).
    void nacitat_z_pripravy(const QString& kod, const QString& vstup = QString(), int strofa = 0);
    void vymazat_subor_menu();
    void _obnov_focus_manual_entry_bez_vymazania();
    void aktualizuj_popis(const QString& nazov_bez_ext);
    void _aktualizuj_direktorium_pre_subor(const QString& nazov_bez_ext);
    void aktualizovat_direktorium_label();

    // Shown value of the file menu.
    void nastav_subor_menu(const QString& hodnota);
    // Song list back to its header entry.
    void zobraz_hlavicku_zoznamu();

private:
    void _vylozit();  // unload after an emptied or unknown song number

    AppState& s_;
    ControlView& view_;
    StanzaController& strofy_;
    ProjectionControl& projekcia_;
    SluzbyOkna sluzby_;
    PredcitanyZoznam predcitany_;
    DelayedCall _auto_nacitanie_after_id;
};

}  // namespace tobrin
