/*
 * Opens and closes the settings window and carries out what its controls ask for. The window gets
 * a set of callbacks when it is created; a changed control arrives in po_zmene(), which picks the
 * save and the follow-up work such as restyling, refiltering or restarting remote access. Handlers
 * change s_.nastavenia, the state shared with the application, and save from there. okno_ becomes
 * null when the window is destroyed, so code that can run without a window tests it first.
 */
#include "gui/control/settings_window_controller.h"

#include "gui/kit/secondary_window.h"

#include "gui/control/application.h"
#include "app/projection_control.h"
#include "app/settings_controller.h"
#include "gui/control/control_view_widgets.h"
#include "gui/control/control_window_builder.h"
#include "gui/control/remote_access.h"
#include "app/song_files_controller.h"
#include "calendar/date_rules.h"
#include "foundation/guarded.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "gui/projection/projection_window.h"
#include "settings/utf8_conversion.h"
#include "gui/settings/settings_window.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace tobrin {

SettingsWindowController::SettingsWindowController(Application& app)
    : app_(app), s_(app.state()), aktivacia_(app.hodiny()), navrat_(app.hodiny()) {}

// The QPointer is already null if something else, such as a parent widget, has destroyed the
// window, so it is not deleted twice.
SettingsWindowController::~SettingsWindowController() {
    if (okno_) delete okno_.data();
}

// Expects that no window is open, because okno_ is overwritten; zobrazit_nastavenia() makes that
// test. The callbacks capture this controller, which deletes a window still open in its own
// destructor.
void SettingsWindowController::vytvorit_nastavenia_okno() {
    SettingsWindow::Akcie a;
    a.zmena = [this](const VazbaOvladaca& v) { guarded(QStringLiteral("nastavenia: zmena ovládača"), [&] { po_zmene(v); }); };
    a.vybrat_farbu = [this] { guarded(QStringLiteral("vybrat_vlastnu_farbu_textu"), [&] { vybrat_vlastnu_farbu_textu(); }); };
    a.zmenit_priecinok = [this] { guarded(QStringLiteral("zmenit_priecinok_piesni"), [&] { zmenit_priecinok_piesni(); }); };
    a.skonvertovat = [this] { guarded(QStringLiteral("skonvertovat_piesne_do_utf8"), [&] { skonvertovat_piesne_do_utf8(); }); };
    a.obnovit_predvolene = [this] { obnovit_predvolene(); };
    a.info_rezervy = [this] { guarded(QStringLiteral("zobraz_info_rezervy"), [&] { zobraz_info_rezervy(); }); };
    a.zatvorit = [this] { zatvorit_nastavenia(); };
    // Labels count from 1 while the vector counts from 0: a second entry of 1920 by 1080 reads
    // "Monitor 2: 1920×1080". A monitor whose primary flag is unknown gets no "(hlavný)", and an
    // unavailable monitor list gives an empty one here.
    a.monitory = [] {
        QStringList nazvy;
        const auto monitory = ProjectionWindow::monitory_platformy();
        if (!monitory) return nazvy;
        for (std::size_t i = 0; i < monitory->size(); ++i) {
            const Monitor& m = (*monitory)[i];
            nazvy << QStringLiteral("Monitor %1: %2×%3").arg(i + 1).arg(m.width).arg(m.height) +
                         (m.is_primary.value_or(false) ? QStringLiteral(" (hlavný)") : QString());
        }
        return nazvy;
    };
    // The size is read when the delayed call runs, not when the resize is reported, so the size
    // stored is the latest one. The window may have gone by then, hence the test inside.
    a.geometria = [this] {
        app_._naplanuj_debounced_zapis(
            app_.odklad_geometrie_nastaveni(),
            [this] {
                if (!okno_) return;
                s_.nastavenia.settings_window_width = okno_->width();
                s_.nastavenia.settings_window_height = okno_->height();
                app_.ulozit_nastavenia(false);
            },
            QStringLiteral("nastavenia: geometria okna"));
    };
    a.vzdialeny = [this] { return app_.vzdialeny().panel(); };
    a.odpojit_zariadenia = [this] {
        guarded(QStringLiteral("Vzdialený prístup: odpojiť všetky zariadenia"), [&] { app_.vzdialeny().odpojit_vsetky(); });
    };
    okno_ = new SettingsWindow(s_.nastavenia, app_.cesty().LOG_PATH, std::move(a), app_.okna().master);
    // With Qt::Window a widget is a top-level window even when it has a parent.
    okno_->setWindowFlag(Qt::Window);
    QWidget* master = app_.okna().master;
    // The control window's screen is preferred, then the primary one; with no screen at all a size
    // of 1920 by 1080 is assumed and the origin is (0, 0).
    const QScreen* obrazovka = master && master->screen() ? master->screen() : QGuiApplication::primaryScreen();
    const QSize velkost = obrazovka ? obrazovka->geometry().size() : QSize(1920, 1080);
    const QRect g = geometria_okna_nastaveni(s_.nastavenia.settings_window_width, s_.nastavenia.settings_window_height, velkost);
    okno_->resize(g.size());
    // geometria_okna_nastaveni() is given only the screen's size, so its result is relative to
    // that screen. Adding the screen's corner moves it there: a left edge of 100 on a screen that
    // starts at 1920 becomes 2020.
    okno_->move((obrazovka ? obrazovka->geometry().topLeft() : QPoint()) + g.topLeft());
    aktualizovat_stav_tlacidla_farby();
    app_.aktualizovat_vzhlad();
    okno_->show();
    // The lambda holds its own QPointer copy, which turns null with the window, so a late call
    // finds nothing to activate.
    aktivacia_.schedule(FOKUS_PO_AKTIVACII_MS, [w = okno_] {
        if (w) w->activateWindow();
    });
}

// An open window is only brought forward, not built again. The control window's menu is switched
// off here and stays so until zatvorit_nastavenia() switches it back on.
void SettingsWindowController::zobrazit_nastavenia() {
    guarded(QStringLiteral("zobrazit_nastavenia: zlyhanie zobrazenia okna"), [&] {
        if (!okno_) vytvorit_nastavenia_okno();
        do_popredia(okno_);
    });
    nastav_menu_hlavneho_okna(false);
    // value(0) gives a default value instead of failing when there is no entry 0.
    app_.view().zobraz_hlavicku(s_.cele_hodnoty_comboboxu.value(0));
    app_.okno_ovladania().reset_ui();
}

void SettingsWindowController::zatvorit_nastavenia() {
    guarded(QStringLiteral("zatvorit_nastavenia: kritická chyba pri ukladaní"), [&] { app_.ulozit_nastavenia(false); });
    // The settings were saved just above while the window existed; a pending write of its size has
    // no window to read from after this.
    app_.odklad_geometrie_nastaveni().cancel();
    aktivacia_.cancel();  // a window closed at once is not activated after it has gone
    if (okno_) {
        okno_->hide();
        // This method is also reached through the window's own zatvorit callback, so the window
        // must outlive the current call; deleteLater() leaves the deletion to the event loop.
        okno_->deleteLater();
    }
    // Cleared without waiting for the deferred deletion, so opening the settings again at once
    // builds a new window instead of raising the dying one.
    okno_ = nullptr;
    app_.view().povol_pole(true);
    nastav_menu_hlavneho_okna(true);
    navrat_.schedule(FOKUS_PO_ZATVORENI_MS, [this] { app_.vratit_sa_do_ovladacieho_okna(); });
}

void SettingsWindowController::nastav_menu_hlavneho_okna(bool povolene) {
    app_.view().povol_menu(povolene);
}

// The cases that save here do so before their follow-up work. The two colour cases leave saving to
// the methods they call, which first work out the text colour. The flag of ulozit_nastavenia() is
// false where no redraw is wanted.
void SettingsWindowController::po_zmene(const VazbaOvladaca& v) {
    switch (v.akcia) {
        case AkciaZmeny::Ulozit:
            app_.ulozit_nastavenia(true);
            break;
        case AkciaZmeny::UlozitBezPrekreslenia:
            app_.ulozit_nastavenia(false);
            break;
        case AkciaZmeny::UlozitAVzhlad:
            app_.ulozit_nastavenia(true);
            app_.aktualizovat_vzhlad();
            break;
        case AkciaZmeny::UlozitAFiltrovat:
            app_.ulozit_nastavenia(true);
            app_.piesne().filtrovat_subory(s_.filter_var);
            break;
        case AkciaZmeny::UlozitANahlad:
            app_.ulozit_nastavenia(true);
            app_.update_live_preview(QString());
            break;
        case AkciaZmeny::UlozitDirektoriumAFiltrovat:
            app_.ulozit_nastavenia(true);
            app_.piesne().aktualizovat_direktorium_label();
            app_.piesne().filtrovat_subory(s_.filter_var);
            break;
        case AkciaZmeny::FarbaObdobia:
            nastavit_farbu_pisma_podla_obdobia(s_.nastavenia.liturgical_season);
            break;
        case AkciaZmeny::RezimFarby:
            zmenit_rezim_farby();
            break;
        case AkciaZmeny::UlozitAVzdialeny:
            app_.ulozit_nastavenia(false);
            app_.vzdialeny().obnov();  // a port in use is named in the window's section
            break;
        case AkciaZmeny::UlozitAMonitor:
            app_.ulozit_nastavenia(false);
            // With no projection window open, the choice of monitor is only stored.
            if (ProjectionWindow* pw = app_.okna().projection_window) {
                pw->move_and_maximize();
                app_.projekcia().prefitovat(true);  // refit to the new monitor
            }
            break;
    }
}

// Remote access can change while the settings are closed; there is then no section to redraw.
void SettingsWindowController::obnov_vzdialeny() {
    if (okno_) okno_->obnov_vzdialeny();
}

void SettingsWindowController::aktualizovat_stav_tlacidla_farby() {
    if (okno_) okno_->aktualizovat_stav_tlacidla_farby();
}

// Leaving the own colour brings back the colour of the stored season, or keeps the present one if
// that season has none. Turning the own colour on changes no value: the colour in use becomes the
// starting point.
void SettingsWindowController::zmenit_rezim_farby() {
    Nastavenia& n = s_.nastavenia;
    if (!n.pouzit_vlastnu_farbu) {
        if (const auto farba = farba_obdobia(n.liturgical_season)) n.text_color = *farba;
    }
    aktualizovat_stav_tlacidla_farby();
    app_.aktualizovat_vzhlad();
    app_.ulozit_nastavenia(true);
}

void SettingsWindowController::vybrat_vlastnu_farbu_textu() {
    Nastavenia& n = s_.nastavenia;
    // A missing colour dialog is treated like a cancelled one: the empty string ends the method
    // with nothing changed.
    const QString vybrana = app_.dialogy().vyber_farbu ? app_.dialogy().vyber_farbu(okno_, QStringLiteral("Vybrať farbu textu"), n.text_color)
                                                       : QString();
    if (vybrana.isEmpty()) return;
    // Stored in one form, "#RRGGBB" in capitals and without transparency: "#ff8c00" becomes
    // "#FF8C00".
    n.text_color = QColor(vybrana).name(QColor::HexRgb).toUpper();
    // Picking a colour also switches the own-colour mode on; otherwise the next change of season
    // would replace the pick. The window's controls are reloaded because this flag did not come
    // from them.
    n.pouzit_vlastnu_farbu = true;
    if (okno_) okno_->obnovit_nastavenia_v_gui();
    aktualizovat_stav_tlacidla_farby();
    app_.aktualizovat_vzhlad();
    app_.ulozit_nastavenia(true);
}

// Does nothing while an own colour is in use. A season without a colour is refused before anything
// is written, so the stored colour and season change together or not at all.
void SettingsWindowController::nastavit_farbu_pisma_podla_obdobia(const QString& obdobie) {
    Nastavenia& n = s_.nastavenia;
    if (n.pouzit_vlastnu_farbu) return;
    const auto farba = farba_obdobia(obdobie);
    if (!farba) return;
    n.text_color = *farba;
    // po_zmene() passes this very field as the argument, in which case the string is assigned to
    // itself.
    n.liturgical_season = obdobie;
    aktualizovat_stav_tlacidla_farby();
    app_.aktualizovat_vzhlad();
    app_.ulozit_nastavenia(true);
}

// The folder is read before the filter is applied, so the filter works on the new list. A default
// filter from the settings takes precedence; the current filter is used only when the default is
// empty.
void SettingsWindowController::obnov_zoznam_piesni(const QString& kontext) {
    guarded(kontext, [&] {
        app_.piesne().nacitaj_piesne_do_zoznamu_z_priecinka();
        const QString filter = s_.nastavenia.default_filter_obdobie;
        app_.piesne().filtrovat_subory(filter.isEmpty() ? s_.filter_var : filter);
    });
}

void SettingsWindowController::zmenit_priecinok_piesni() {
    const auto& d = app_.dialogy();
    if (!d.vyber_priecinok) return;
    const QString vybrany = d.vyber_priecinok(okno_, QStringLiteral("Vyber priečinok s piesňami"), s_.nastavenia.song_folder);
    if (vybrany.isEmpty()) return;
    // Normalises the path before it is shown and saved: "C:/Piesne/../Omsa/" becomes "C:/Omsa".
    s_.nastavenia.song_folder = QDir::cleanPath(vybrany);
    if (okno_) okno_->nastav_priecinok(s_.nastavenia.song_folder);
    // Saved before the list is read again, so the chosen folder does not depend on that reading.
    app_.ulozit_nastavenia(true);
    obnov_zoznam_piesni(QStringLiteral("zmenit_priecinok_piesni: obnovenie zoznamu súborov zlyhalo"));
}

// Checks the folder, looks for files to convert and asks the operator, in that order; the
// conversion starts only after a yes. Each early exit except a refusal tells the operator why.
void SettingsWindowController::skonvertovat_piesne_do_utf8() {
    const auto& d = app_.dialogy();
    const QString priecinok = s_.nastavenia.song_folder;
    if (priecinok.isEmpty() || !QFileInfo(priecinok).isDir()) {
        d.error(okno_, QStringLiteral("Priečinok neexistuje"), text_priecinok_neexistuje(priecinok));
        return;
    }
    const QStringList subory = najdi_txt_subory_na_konverziu(priecinok);
    if (subory.isEmpty()) {
        d.info(okno_, QStringLiteral("Skonvertovať do UTF-8"), text_nenajdene_subory(priecinok));
        return;
    }
    if (!d.otazka(okno_, QStringLiteral("Skonvertovať do UTF-8"), text_otazky_konverzie(subory.size(), priecinok))) return;
    const VysledokKonverzie v = skonvertuj_subory_do_utf8(priecinok, subory);
    // Without a backup folder the run ends with its own error, and neither the list nor the
    // summary below is touched.
    if (v.stav == VysledokKonverzie::Stav::ZalohaZlyhala) {
        d.error(okno_, QStringLiteral("Chyba"), QStringLiteral("Nepodarilo sa vytvoriť zálohovací priečinok:\n") + v.chyba_zalohy);
        return;
    }
    // The song list is read again only if at least one file was rewritten.
    if (v.prepisanych > 0)
        obnov_zoznam_piesni(QStringLiteral("skonvertovat_piesne_do_utf8: obnovenie zoznamu súborov zlyhalo"));
    const SpravaKonverzie sprava = sprava_po_konverzii(v);
    (sprava.varovanie ? d.warning : d.info)(okno_, sprava.titulok, sprava.text);
}

// Writes the defaults to the configuration file and then loads them through the usual reading of
// settings, so memory is filled from what is on the disk. The monitor and the filter in use are
// carried over.
void SettingsWindowController::obnovit_predvolene() {
    const auto& d = app_.dialogy();
    if (!d.otazka(okno_, QStringLiteral("Tobrin: Obnoviť predvolené"),
                  QStringLiteral("Naozaj chceš obnoviť všetky nastavenia na pôvodné hodnoty?")))
        return;
    try {
        const Cesty& c = app_.cesty();
        KontextConfigu k{c.BASE_DIR, c.DEFAULT_SONG_FOLDER, vypocitaj_liturgicky_rok()};
        ordered_json predvolene = DEFAULT_CONFIG(k);
        // The projection stays on the monitor it uses now (the default would be the operator's
        // own screen), and the file names it.
        predvolene["preferred_monitor_index"] = s_.nastavenia.preferred_monitor_index;
        // A failed write is turned into an exception to reach the error dialog below. It comes
        // before the loading, so the settings in memory are still the previous ones.
        const VysledokZapisu z = tobrin::_zapis_config_na_disk(c.CONFIG_FILE_PATH, predvolene);
        if (z.stav != StavZapisu::Ulozene) throw std::runtime_error(z.chyba.toStdString());
        // The control window keeps the filter the operator works with.
        const QString filter = s_.filter_var;
        app_.nastavenia().nacitat_nastavenia();
        // With true this would apply the default filter and override the one the operator works
        // with.
        obnovit_nastavenia_v_gui(false);
        // Loading may have replaced filter_var; only then is the remembered filter applied again.
        if (s_.filter_var != filter) app_.piesne().filtrovat_subory(filter);
        app_.vzdialeny().obnov();  // remote access off again by default
        d.info(okno_, QStringLiteral("Tobrin: Hotovo"),
               QStringLiteral("Predvolené nastavenia boli obnovené.\n\nNiektoré zmeny sa prejavia až po reštarte aplikácie."));
    } catch (const std::exception& e) {
        log_exception(QStringLiteral("obnovit_predvolene: Chyba"));
        d.error(okno_, QStringLiteral("Tobrin: Chyba"), QStringLiteral("Nepodarilo sa obnoviť nastavenia:\n") + QString::fromUtf8(e.what()));
    }
}

// Brings the open window, if there is one, and the control window's look in line with the
// settings; the song list is refiltered only on request.
void SettingsWindowController::obnovit_nastavenia_v_gui(bool prefiltrovat) {
    if (okno_) okno_->obnovit_nastavenia_v_gui();
    if (prefiltrovat)
        guarded(QStringLiteral("obnovit_nastavenia_v_gui: filter"), [&] { app_.piesne().filtrovat_subory(s_.nastavenia.default_filter_obdobie); });
    app_.aktualizovat_vzhlad();
}

void SettingsWindowController::zobraz_info_rezervy() {
    // The two branches have different pointer types, so both are cast to QWidget*; the control
    // window is the owner when the settings are closed.
    vytvor_info_rezervy(okno_ ? static_cast<QWidget*>(okno_) : static_cast<QWidget*>(app_.okna().master));
}

}  // namespace tobrin
