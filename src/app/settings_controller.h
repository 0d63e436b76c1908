#pragma once
// config.json as the controller sees it: load and apply at start, save after every change,
// and keep the projection and the live preview in step with what was saved.
#include "app/window_services.h"
#include "app/projection_output.h"
#include "settings/config_file.h"

#include <QString>

namespace tobrin {

class ControlView;
class LivePreview;
class ProjectionControl;
class StanzaController;
struct AppState;
struct Cesty;

class SettingsController {
public:
    SettingsController(AppState& s, const Cesty& cesty, ControlView& view, LivePreview& nahlad,
                       StanzaController& strofy, ProjectionControl& projekcia, std::function<ProjectionOutput*()> okno,
                       ZdrojMonitorov monitory, SluzbyOkna sluzby);

    // Reads, repairs and applies config.json; saves at once when it had to be created or repaired.
    void nacitat_nastavenia();
    // The one save of all settings. `aktualizovat_label`: also redraw the current stanza.
    void ulozit_nastavenia(bool aktualizovat_label = true);

    Nastavenia _zbieraj_a_normalizuj_nastavenia_z_gui();
    void _synchronizuj_zivy_nahlad_a_projekciu(bool aktualizovat_label);
    void _zapis_config_na_disk(const ordered_json& new_config);
    // The colour actually projected (fixed blue under Večeradlo when asked for).
    QString _farba_textu_pre_projekciu(const QString& base_color) const;

    const ordered_json& config() const { return config_; }
    // The projection's option set from the current settings and colour.
    MoznostiProjekcie moznosti_projekcie() const;

private:
    void aplikuj(const Nastavenia& n);
    void uloz_alternativne_s_dialogom(const QByteArray& obsah);
    // No monitor remembered yet: the platform lists the operator's primary monitor first, so
    // index 0 would cover the control window; take the fallback choice (the non-primary one).
    void _zvol_predvoleny_monitor();

    AppState& s_;
    const Cesty& cesty_;
    ControlView& view_;
    LivePreview& nahlad_;
    StanzaController& strofy_;
    ProjectionControl& projekcia_;
    std::function<ProjectionOutput*()> okno_;
    ZdrojMonitorov monitory_;
    SluzbyOkna sluzby_;
    ordered_json config_ = ordered_json::object();
};

}  // namespace tobrin
