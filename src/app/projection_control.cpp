#include "app/projection_control.h"

#include "app/control_app.h"
#include "gui/control/control_view.h"
#include "app/song_files_controller.h"
#include "app/stanza_controller.h"
#include "foundation/guarded.h"
#include "gui/projection/projection_window.h"
#include "songs/song_library.h"

namespace tobrin {

ProjectionControl::ProjectionControl(ControlApp& app) : app_(app), s_(app.state()), view_(app.view()) {}

void ProjectionControl::set_projection_indicator(bool active) {
    view_.set_indicator(active);
}

void ProjectionControl::zobraz(const QString& titul, int aktualna, int celkova, const QString& text) {
    ProjectionWindow* pw = app_.okna().projection_window;
    guarded(QStringLiteral("zobraz_aktualnu_strofu: titulok"), [&] {
        if (pw) pw->update_title(titul, aktualna, celkova);
    });
    guarded(QStringLiteral("zobraz_aktualnu_strofu: projekcia"), [&] {
        if (pw) pw->update_text(text);
    });
    guarded(QStringLiteral("zobraz_aktualnu_strofu: náhľad"), [&] { app_.update_live_preview(text); });
}

void ProjectionControl::zobraz_test(const QString& titul, const QString& text) {
    ProjectionWindow* pw = app_.okna().projection_window;
    if (!pw) return;
    pw->update_title(titul);
    pw->update_text(text);
}

void ProjectionControl::prefitovat(bool aj_bez_zmeny) {
    ProjectionWindow* pw = app_.okna().projection_window;
    if (!pw || pw->raw_text_content.isEmpty()) return;
    const QString text = pw->raw_text_content;
    if (aj_bez_zmeny) pw->current_text_content.clear();
    pw->update_text(text);
}

void ProjectionControl::zapni_projekciu() {
    if (s_.aktualne_strofy.isEmpty()) return;
    s_.is_text_visible = true;
    if (s_.nastavenia.zobrazovat_live_preview) view_.zobraz_text_nahladu(true);
    app_.strofy().zobraz_aktualnu_strofu();
    set_projection_indicator(true);
}

void ProjectionControl::vypni_projekciu() {
    s_.is_text_visible = false;
    guarded(QStringLiteral("vypni_projekciu: projekcia"), [&] {
        ProjectionWindow* pw = app_.okna().projection_window;
        if (!pw) return;
        pw->update_text(QString());
        pw->update_title(QString());
    });
    set_projection_indicator(false);
    view_.vycisti_nahlad();
    view_.zobraz_text_nahladu(false);
}

void ProjectionControl::enter_aktivuj_projekciu() {
    if (s_.is_text_visible) {
        vypni_projekciu();
        return;
    }
    const QString napisane = s_.text_pola.trimmed();
    const bool z_menu = napisane.isEmpty() && !s_.subor_var.isEmpty() && s_.subor_var != SUBOR_MENU_PRAZDNE;
    if (napisane.isEmpty() && !z_menu) {
        app_.piesne().aktualizuj_popis(s_.nazov_piesne);
        return;
    }
    const QString hladane = z_menu ? s_.subor_var : napisane;
    const auto piesen = najdi_piesen(s_.nastavenia.song_folder, s_.filter_var, hladane);
    if (!piesen) {
        app_.dialogy().error(app_.okna().master, TITUL_NENAJDENE, sprava_nenajdene_manualne(hladane));
        return;
    }

    if (!app_.strofy().nacitat_piesne(*piesen, true)) return;
    zapni_projekciu();
    if (!z_menu) {
        app_.piesne().nastav_subor_menu(SUBOR_MENU_PRAZDNE);
        view_.vycisti_popisy();
    }
    app_.piesne().aktualizuj_popis(piesen->stem);
}

bool ProjectionControl::clear_screen(bool v_poli_cisla) {
    if (v_poli_cisla) return false;
    // The song is unloaded whole: no state label or file text of it is left behind.
    app_.strofy().vylozit_piesen();
    guarded(QStringLiteral("clear_screen: pozadie projekcie"), [&] {
        if (ProjectionWindow* pw = app_.okna().projection_window) pw->update_style(BACKGROUND_COLOR);
    });
    view_.nastav_pozadie(BACKGROUND_COLOR);
    app_.ulozit_nastavenia();
    return true;
}

}  // namespace tobrin
