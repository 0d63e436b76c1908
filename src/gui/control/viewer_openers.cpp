/*
 * Opens the two viewer windows through one shared helper. Each opener describes its window by
 * pointers to members (open flag, window slot, width, height) and supplies a factory; the helper
 * sets the flag, builds the window and hands it callbacks for closing and for a picked code. The
 * flag in AppState stays set until the window's destroyed signal clears it. Changing the directory
 * version is a separate path that saves the setting and then refreshes the label if there is one
 * to refresh.
 */
#include "gui/control/viewer_openers.h"

#include "gui/kit/secondary_window.h"

#include "gui/control/application.h"
#include "gui/control/control_view_widgets.h"
#include "gui/control/control_window.h"
#include "gui/control/control_window_builder.h"
#include "app/song_files_controller.h"
#include "gui/viewers/direktorium_app.h"
#include "gui/viewers/slavnosti_app.h"
#include "calendar/viewers/viewer_rows.h"
#include "foundation/guarded.h"

#include <QPointer>

#include <functional>

namespace tobrin {
namespace {

using Zatvorenie = std::function<void(int, int)>;
using Vyber = std::function<void(const QString&)>;

// Member pointers let one helper serve both windows: applied to the live state, as in
// s.*p.otvorene, they pick the flag or size of the window being opened. The okno slot is a
// QPointer, so it becomes null by itself when the window is deleted.
struct Prehliadac {
    bool AppState::*otvorene;
    QPointer<QWidget> OknaAplikacie::*okno;
    int Nastavenia::*sirka;
    int Nastavenia::*vyska;
    const char* kontext;
    const char* popis;
};

void _otvor_prehliadaciu_pomocku(Application& app, const Prehliadac& p,
                                 const std::function<QWidget*(int, int, Zatvorenie, Vyber)>& vytvor) {
    AppState& s = app.state();
    if (s.*p.otvorene) return;
    // Set before the window is built, so a repeated call during construction also stops at the
    // check above. From here each way out has to reach ukonci, or the viewer could not be opened
    // again.
    s.*p.otvorene = true;

    // The window stays open without a nested event loop; its end runs when it is destroyed.
    auto ukonci = [&app, p] {
        app.state().*p.otvorene = false;
        app.odklad_fokusu_po_zatvoreni().schedule(FOKUS_PO_ZATVORENI_MS,
                                                  [&app] { app.piesne()._obnov_focus_manual_entry_bez_vymazania(); });
    };
    const bool ok = guarded(QStringLiteral("Kritická chyba pri otváraní okna ") + QString::fromUtf8(p.popis), [&] {
        Zatvorenie pri_zatvoreni = [&app, p](int w, int h) {
            app.state().nastavenia.*p.sirka = w;
            app.state().nastavenia.*p.vyska = h;
            app.ulozit_nastavenia(false);
        };
        // After the pick the next Enter projects it: the keyboard goes back to the song number.
        Vyber pri_vybere = [&app](const QString& kod) {
            app.piesne().nacitat_z_okna_pomocok(kod);
            app.vratit_sa_do_ovladacieho_okna();
        };
        QWidget* okno =
            vytvor(s.nastavenia.*p.sirka, s.nastavenia.*p.vyska, std::move(pri_zatvoreni), std::move(pri_vybere));
        app.okna().*p.okno = okno;
        QObject::connect(okno, &QObject::destroyed, &app, ukonci);
        // This inner guard keeps a failed reset from failing the outer one, which would delete the
        // window just created.
        guarded(QStringLiteral("Chyba pri reset_ui v rámci ") + QString::fromUtf8(p.kontext), [&] {
            app.piesne().zobraz_hlavicku_zoznamu();
            app.okno_ovladania().reset_ui();
        });
        do_popredia(okno);
    });
    if (!ok) {
        if (QWidget* okno = (app.okna().*p.okno).data()) delete okno;   // its destroyed signal ends the opening
        else ukonci();
    }
}

}  // namespace

void open_direktorium(Application& app) {
    static constexpr Prehliadac p{&AppState::_direktorium_open, &OknaAplikacie::direktorium_window,
                                  &Nastavenia::direktorium_window_width, &Nastavenia::direktorium_window_height,
                                  "open_direktorium", "Direktória"};
    _otvor_prehliadaciu_pomocku(app, p, [&app](int w, int h, Zatvorenie z, Vyber v) -> QWidget* {
        return new DirektoriumApp(
            app.okna().master, direktorium_data(), app.state().nastavenia.direktorium_verzia,
            [&app](const QString& verzia) { nastav_verziu_direktoria(app, verzia); }, w, h, std::move(z),
            std::move(v));
    });
}

void open_slavnosti(Application& app) {
    static constexpr Prehliadac p{&AppState::_slavnosti_open, &OknaAplikacie::slavnosti_window,
                                  &Nastavenia::slavnosti_window_width, &Nastavenia::slavnosti_window_height,
                                  "open_slavnosti", "Slávností"};
    _otvor_prehliadaciu_pomocku(app, p, [&app](int w, int h, Zatvorenie z, Vyber v) -> QWidget* {
        return new SlavnostiApp(app.okna().master, w, h, std::move(z), std::move(v));
    });
}

void nastav_verziu_direktoria(Application& app, const QString& verzia) {
    AppState& s = app.state();
    guarded(QStringLiteral("nastav_verziu_direktoria: chyba pri ukladaní/obnove"), [&] {
        s.nastavenia.direktorium_verzia = normalizuj_verziu(verzia);
        app.ulozit_nastavenia(false);
        const QString cislo = s.aktualne_cislo_piesne;
        const bool bez_odporucania = app.view().text_direktoria().isEmpty();
        const bool bez_suboru = s.subor_var.isEmpty() || s.subor_var == QStringLiteral("—");
        const bool bez_piesne = cislo.isEmpty() || cislo == QLatin1String("000") || cislo == QStringLiteral("—");
        // Leaves only this lambda; the version is already saved. With cislo "000" the label is
        // left alone; with "123", a chosen file and a non-empty label it is worked out again for
        // "123".
        if (bez_odporucania || bez_suboru || bez_piesne) return;
        app.piesne()._aktualizuj_direktorium_pre_subor(cislo);
    });
}

}  // namespace tobrin
