#pragma once
// The settings window as the controller drives it: opening and closing, what each control's
// change sets off, the colour mode, the song folder, the UTF-8 conversion and restore defaults.
#include "foundation/delayed_call.h"
#include "gui/settings/settings_window.h"

#include <QPointer>
#include <QString>

namespace tobrin {

class Application;
struct AppState;

class SettingsWindowController {
public:
    explicit SettingsWindowController(Application& app);
    ~SettingsWindowController();

    void zobrazit_nastavenia();
    void vytvorit_nastavenia_okno();
    void zatvorit_nastavenia();
    void obnovit_predvolene();
    void obnovit_nastavenia_v_gui(bool prefiltrovat = true);  // false: the filter stays
    void aktualizovat_stav_tlacidla_farby();
    void zmenit_rezim_farby();
    void vybrat_vlastnu_farbu_textu();
    void nastavit_farbu_pisma_podla_obdobia(const QString& obdobie);
    void zmenit_priecinok_piesni();
    void skonvertovat_piesne_do_utf8();
    void zobraz_info_rezervy();
    void obnov_vzdialeny();  // the remote-access section, when the window is open

    SettingsWindow* settings_window() const { return okno_; }

private:
    void po_zmene(const VazbaOvladaca& v);
    void obnov_zoznam_piesni(const QString& kontext);
    void nastav_menu_hlavneho_okna(bool povolene);

    Application& app_;
    AppState& s_;
    QPointer<SettingsWindow> okno_;
    // The new window activated once shown; the keyboard back to the song number after closing.
    DelayedCall aktivacia_, navrat_;
};

}  // namespace tobrin
