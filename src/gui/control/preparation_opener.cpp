#include "gui/control/preparation_opener.h"

#include "app/song_files_controller.h"
#include "gui/control/application.h"
#include "gui/control/control_view_widgets.h"
#include "gui/download/download_dialogs.h"
#include "gui/kit/secondary_window.h"
#include "gui/preparation/preparation_window.h"

#include <QMargins>
#include <QScreen>

namespace tobrin {

void open_pripravu_omse(Application& app) {
    if (QWidget* otvorene = app.okna().priprava_window) {
        do_popredia(otvorene);
        return;
    }
    SluzbyPripravy s;
    s.priecinok = [&app] { return app.state().nastavenia.song_folder; };
    s.filter = [&app] { return app.state().filter_var; };
    s.verzia = [&app] { return app.state().nastavenia.direktorium_verzia; };
    // A pick goes where a pick of the viewers goes; the next Enter in the song number projects it.
    s.nacitat = [&app](const PolozkaPripravy& p) {
        app.piesne().nacitat_z_pripravy(p.kod, p.vstup, p.strofa);
        app.vratit_sa_do_ovladacieho_okna();
    };
    // The plan shows the outcome itself and keeps the keyboard.
    s.stiahnut_citania = [&app](const QDate& d, SluzbyPripravy::Hotovo hotovo) {
        return app.stahovanie().pripravit_citania(d, std::move(hotovo));
    };
    s.stiahnut_vespery = [&app](const QDate& d, SluzbyPripravy::Hotovo hotovo) {
        return app.stahovanie().pripravit_vespery(d, std::move(hotovo));
    };
    s.otvorit_zbierku = [&app](const QString& kluc, int rok) { app.stahovanie().open_zbierku(kluc, rok); };

    QWidget* hlavne = app.okna().master;
    auto* okno = new PreparationWindow(hlavne, std::move(s));
    app.okna().priprava_window = okno;
    // Closed with Escape or its button: the keyboard goes back to the song number, as after a viewer.
    QObject::connect(okno, &QObject::destroyed, &app, [&app] {
        if (app.state()._closing) return;
        app.odklad_fokusu_po_zatvoreni().schedule(FOKUS_PO_ZATVORENI_MS,
                                                  [&app] { app.piesne()._obnov_focus_manual_entry_bez_vymazania(); });
    });
    // Beside the control window on its own screen, never on the projector: both stay in view
    // during Mass; with no room beside it, the plan leaves its current-text area uncovered.
    if (hlavne && hlavne->screen()) {
        const QRect obrazovka = hlavne->screen()->availableGeometry();
        QRect text;
        if (const QWidget* panel = app.view().widgety().strofa_label; panel && panel->parentWidget())
            text = QRect(panel->parentWidget()->mapToGlobal(QPoint(0, 0)), panel->parentWidget()->size());
        // The plan's frame is not known before it shows; the control window's stands for it.
        const QRect ram = hlavne->frameGeometry();
        const QRect klient = hlavne->geometry();
        const QMargins okraje(klient.left() - ram.left(), klient.top() - ram.top(), ram.right() - klient.right(),
                              ram.bottom() - klient.bottom());
        const QRect miesto = miesto_pripravy(obrazovka, ram, text, okno->size().grownBy(okraje));
        okno->setGeometry(na_obrazovky(miesto.marginsRemoved(okraje)));
    }
    do_popredia(okno);
}

}  // namespace tobrin
