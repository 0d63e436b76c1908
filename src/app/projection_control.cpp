#include "app/projection_control.h"

#include "app/control_app.h"
#include "app/main_window_widgets.h"
#include "app/song_files_controller.h"
#include "app/stanza_controller.h"
#include "foundation/guarded.h"
#include "projection/projection_window.h"
#include "songs/song_library.h"


namespace tobrin {

ProjectionControl::ProjectionControl(ControlApp& app) : app_(app), s_(app.state()) {}

void ProjectionControl::set_projection_indicator(bool active) {
    if (s_.indikator_ziarovka)
        s_.indikator_ziarovka->nastav_farbu(active ? QColor(0x00, 0xcc, 0x00) : QColor(0x88, 0x88, 0x88));
}

void ProjectionControl::vyprazdni_projekciu() {
    guarded(QStringLiteral("vyprazdni_projekciu"), [&] {
        if (!s_.projection_window) return;
        s_.projection_window->update_text(QString());
        s_.projection_window->update_title(QString());
    });
}

void ProjectionControl::zapni_projekciu() {
    if (s_.aktualne_strofy.isEmpty()) return;
    s_.is_text_visible = true;
    guarded(QStringLiteral("zapni_projekciu: náhľad"), [&] {
        if (s_.nastavenia.zobrazovat_live_preview && s_.live_preview_label) s_.live_preview_label->show();
    });
    guarded(QStringLiteral("zapni_projekciu: zobrazenie strofy"), [&] { app_.strofy().zobraz_aktualnu_strofu(); });
    guarded(QStringLiteral("zapni_projekciu: indikátor"), [&] { set_projection_indicator(true); });
}

void ProjectionControl::vypni_projekciu() {
    s_.is_text_visible = false;
    vyprazdni_projekciu();
    guarded(QStringLiteral("vypni_projekciu: indikátor"), [&] { set_projection_indicator(false); });
    guarded(QStringLiteral("vypni_projekciu: náhľad"), [&] {
        if (s_.live_preview_label) {
            s_.live_preview_label->clear();
            s_.live_preview_label->hide();
        }
    });
}

void ProjectionControl::enter_aktivuj_projekciu() {
    if (s_.is_text_visible) {
        vypni_projekciu();
        return;
    }
    const QString napisane = s_.manual_entry ? s_.manual_entry->text().trimmed() : QString();
    const bool z_menu = napisane.isEmpty() && !s_.subor_var.isEmpty() && s_.subor_var != SUBOR_MENU_PRAZDNE;
    if (napisane.isEmpty() && !z_menu) {
        guarded(QStringLiteral("enter_aktivuj_projekciu: popis"),
                [&] { app_.piesne().aktualizuj_popis(s_.nazov_piesne); });
        return;
    }
    const QString hladane = z_menu ? s_.subor_var : napisane;
    const auto piesen = najdi_piesen(s_.nastavenia.song_folder, s_.filter_var, hladane);
    if (!piesen) {
        app_.dialogy().error(s_.master, TITUL_NENAJDENE, sprava_nenajdene_manualne(hladane));
        return;
    }

    bool nacitana = false;
    guarded(QStringLiteral("enter_aktivuj_projekciu: načítanie"),
            [&] { nacitana = app_.strofy().nacitat_piesne(*piesen, true); });
    if (!nacitana) return;
    guarded(QStringLiteral("enter_aktivuj_projekciu: zapnutie"), [&] { zapni_projekciu(); });
    if (!z_menu) {
        guarded(QStringLiteral("enter_aktivuj_projekciu: menu"), [&] {
            app_.piesne().nastav_subor_menu(SUBOR_MENU_PRAZDNE);
            if (s_.popis_label) s_.popis_label->clear();
            if (s_.direktorium_label) s_.direktorium_label->clear();
        });
    }
    guarded(QStringLiteral("enter_aktivuj_projekciu: popis"), [&] { app_.piesne().aktualizuj_popis(piesen->stem); });
}

bool ProjectionControl::clear_screen(bool v_poli_cisla) {
    if (v_poli_cisla) return false;
    s_.is_text_visible = false;
    s_.aktualne_strofy.clear();
    s_.nazov_piesne.clear();
    vyprazdni_projekciu();
    guarded(QStringLiteral("clear_screen: pozadie projekcie"), [&] {
        if (s_.projection_window) s_.projection_window->update_style(BACKGROUND_COLOR);
    });
    guarded(QStringLiteral("clear_screen: indikátor a náhľad"), [&] {
        set_projection_indicator(false);
        if (s_.live_preview_label) {
            s_.live_preview_label->clear();
            s_.live_preview_label->hide();
        }
    });
    guarded(QStringLiteral("clear_screen: chyba pri čistení strofa_label"), [&] {
        if (s_.strofa_label) s_.strofa_label->clear();
    });
    guarded(QStringLiteral("clear_screen: pozadie"), [&] {
        if (s_.master) {
            QPalette pal = s_.master->palette();
            pal.setColor(QPalette::Window, QColor(BACKGROUND_COLOR));
            s_.master->setPalette(pal);
        }
    });
    guarded(QStringLiteral("clear_screen: uloženie"), [&] { app_.ulozit_nastavenia(); });
    return true;
}

}  // namespace tobrin
