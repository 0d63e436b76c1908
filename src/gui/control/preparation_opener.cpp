#include "gui/control/preparation_opener.h"

#include "app/song_files_controller.h"
#include "gui/control/application.h"
#include "gui/download/download_dialogs.h"
#include "gui/kit/secondary_window.h"
#include "gui/preparation/preparation_window.h"

#include <QScreen>
#include <QTimer>

namespace tobrin {

namespace {
constexpr int FOCUS_PO_ZATVORENI_MS = 100;
}  // namespace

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
        app.piesne().nacitat_z_pripravy(p.kod, p.vstup);
        app.vratit_sa_do_ovladacieho_okna();
    };
    s.stiahnut_citania = [&app](const QDate& d, std::function<void()> hotovo) {
        return app.stahovanie().stiahnut_citania(d, std::move(hotovo));
    };
    s.stiahnut_vespery = [&app](const QDate& d, std::function<void()> hotovo) {
        return app.stahovanie().aktualizovat_vespery_gui(d, std::move(hotovo));
    };
    s.otvorit_zbierku = [&app](const QString& kluc, int rok) { app.stahovanie().open_zbierku(kluc, rok); };

    QWidget* hlavne = app.okna().master;
    auto* okno = new PripravaOmseOkno(hlavne, std::move(s));
    app.okna().priprava_window = okno;
    // Closed with Escape or its button: the keyboard goes back to the song number, as after a viewer.
    QObject::connect(okno, &QObject::destroyed, &app, [&app] {
        if (app.state()._closing) return;
        QTimer::singleShot(FOCUS_PO_ZATVORENI_MS, &app, [&app] { app.piesne()._obnov_focus_manual_entry_bez_vymazania(); });
    });
    // Beside the control window on its own screen, never on the projector: both stay in view
    // during Mass, the plan over the control window's right edge when there is no room beside it.
    if (hlavne && hlavne->screen()) {
        const QRect obrazovka = hlavne->screen()->availableGeometry();
        QRect r(hlavne->frameGeometry().topRight() + QPoint(8, 0), okno->size().boundedTo(obrazovka.size()));
        if (r.right() > obrazovka.right()) r.moveRight(obrazovka.right());
        if (r.bottom() > obrazovka.bottom()) r.moveBottom(obrazovka.bottom());
        okno->setGeometry(na_obrazovky(r));
    }
    do_popredia(okno);
}

}  // namespace tobrin
