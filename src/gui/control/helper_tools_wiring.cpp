/*
 * Assembles the context through which the helper tools reach the rest of the program. The
 * projection window is looked up anew in each call that needs it, as it may be absent, while the
 * master window, the clock and the dialogs are taken once, when the function runs. The lambdas
 * hold the Application by reference and the settings go in as a pointer, so the Application and
 * its state must outlive the returned tools.
 */
#include "gui/control/helper_tools_wiring.h"

#include "gui/control/application.h"
#include "gui/control/control_view_widgets.h"
#include "gui/control/control_window.h"
#include "gui/control/control_window_builder.h"
#include "app/projection_control.h"
#include "app/song_files_controller.h"
#include "app/stanza_controller.h"
#include "gui/projection/projection_window.h"
#include "gui/tools/helper_tools.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace tobrin {

std::unique_ptr<HelperTools> vytvor_pomocne_nastroje(Application& app) {
    AppState& s = app.state();
    KontextNastrojov k;
    k.master = app.okna().master;
    k.nastavenia = &s.nastavenia;
    k.odklady = app.hodiny();
    k.ulozit_nastavenia = [&app](bool aktualizovat_label) { app.ulozit_nastavenia(aktualizovat_label); };
    k.zamerat_manual_entry = [&app] {
        if (app.okna().master) app.okna().master->activateWindow();
        app.zamerat_manual_entry();
    };
    k.reset_ui = [&app, &s] {
        app.view().zobraz_hlavicku(s.cele_hodnoty_comboboxu.value(0));
        app.okno_ovladania().reset_ui();
    };
    k.enter_aktivuj_projekciu = [&app] { app.piesne().enter_aktivuj_projekciu(); };
    k.ma_projekcne_okno = [&app] { return !app.okna().projection_window.isNull(); };
    k.presun_projekciu = [&app](int index) {
        ProjectionWindow* pw = app.okna().projection_window;
        if (!pw) return;
        MoznostiProjekcie m = pw->moznosti();
        m.preferred_monitor_index = index;
        pw->nastav_moznosti(m);
        pw->move_and_maximize();
    };
    k.ukaz_test_projekcie = [&app](int index) {
        ProjectionWindow* pw = app.okna().projection_window;
        if (!pw) return false;
        app.projekcia().zobraz_test(QStringLiteral("TEST"), QStringLiteral("Test projekcie\nMonitor %1").arg(index + 1));
        // Shown means: visible, and standing on the chosen monitor (the move may take a moment).
        const auto na_monitore = [pw, index] {
            const auto monitory = ProjectionWindow::monitory_platformy();
            // The range is tested before the cast below, since a negative index would turn into a
            // huge one.
            if (!pw->isVisible() || !monitory || index < 0 || index >= static_cast<int>(monitory->size())) return false;
            // The window's centre decides: on a monitor at x 1920 with width 1920, a centre at x
            // 2880 counts and one at 960 does not.
            const Monitor& m = (*monitory)[static_cast<std::size_t>(index)];
            return QRect(m.x, m.y, m.width, m.height).contains(pw->frameGeometry().center());
        };
        // Running the event loop lets the show and the move take effect. A window already in place
        // costs no wait, and after a second the last test decides.
        QElapsedTimer t;
        t.start();
        while (!na_monitore() && t.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return na_monitore();
    };
    k.ukonci_test_projekcie = [&app, &s] {
        ProjectionWindow* pw = app.okna().projection_window;
        if (!pw) return;
        // A stanza shown before the test comes back; otherwise empty texts replace the test
        // picture.
        if (s.is_text_visible) {
            app.strofy().zobraz_aktualnu_strofu();
        } else {
            app.projekcia().zobraz_test(QString(), QString());
        }
    };
    k.monitory = [] { return ProjectionWindow::monitory_platformy(); };
    k.dialogy = app.dialogy();
    return std::make_unique<HelperTools>(std::move(k));
}

}  // namespace tobrin
