#pragma once
// A real controller on the offscreen platform over a temporary song folder and config folder;
// dialogs are recorded and answered by the test.
#include "gui/control/application.h"
#include "gui/control/control_view_widgets.h"
#include "gui/control/control_window.h"
#include "app/song_files_controller.h"
#include "foundation/paths.h"
#include "support/wait.h"
#include "tools/fake_clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace tobrin {

class ProjectionWindow;

inline void zapis(const QString& cesta, const QString& text) {
    QDir().mkpath(QFileInfo(cesta).absolutePath());
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

using test::pockaj;

class Aplikacia : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    Cesty c;
    QPointer<ControlWindow> okno;
    Application* app = nullptr;
    QStringList dialogy;  // "title|text" of every dialog shown
    bool odpoved_ano = false;
    // With it set before SetUp, every delayed call of the controller waits for `hodiny`.
    bool na_falosnych_hodinach = false;
    test::FalosneHodiny hodiny;
    // Cleared before SetUp: the projection window is placed hidden, as the program starts it.
    bool projekcia_hned = true;

    // Runs before the controller is built (e.g. to write a config.json).
    virtual void pred_spustenim() {}

    void SetUp() override {
        const QString piesne = tmp.filePath(QStringLiteral("piesne"));
        zapis(piesne + QStringLiteral("/001.txt"), QStringLiteral("Prvá\n\nDruhá\n\nTretia\n"));
        zapis(piesne + QStringLiteral("/015 - Pieseň.txt"), QStringLiteral("Príď, Duchu\n\nSvätý_·\n"));
        zapis(piesne + QStringLiteral("/1AD.txt"), QStringLiteral("Ku Tebe, Pane\n\nOdpoveď\n"));
        zapis(piesne + QStringLiteral("/ned Ruženec.txt"), QStringLiteral("Radostný ruženec\n\nZdravas\n"));
        c.BASE_DIR = tmp.path();
        c.CONFIG_DIR = tmp.filePath(QStringLiteral("config"));
        QDir().mkpath(c.CONFIG_DIR);
        c.CONFIG_FILE_PATH = c.CONFIG_DIR + QStringLiteral("/config.json");
        c.DEFAULT_SONG_FOLDER = piesne;
        pred_spustenim();

        Dialogy d;
        auto zaznam = [this](QWidget*, const QString& t, const QString& x) { dialogy << t + QLatin1Char('|') + x; };
        d.info = d.warning = d.error = zaznam;
        d.otazka = [this](QWidget*, const QString& t, const QString& x) {
            dialogy << t + QLatin1Char('|') + x;
            return odpoved_ano;
        };
        okno = new ControlWindow();
        app = new Application(okno, c, d, na_falosnych_hodinach ? hodiny.vyroba() : VyrobaOdkladov{}, projekcia_hned);
        okno->show();
        QApplication::setActiveWindow(okno);
        v().manual_entry->setFocus();
    }
    void TearDown() override { delete okno.data(); }

    AppState& s() { return app->state(); }
    ControlViewWidgets::Widgety& v() { return app->view().widgety(); }
    QLineEdit* pole() { return v().manual_entry; }
    ProjectionWindow* pw() { return app->okna().projection_window; }
    // Moves the test clock in steps of `krok_ms` while the event loop runs (layout, repaint),
    // until the condition holds.
    template <typename F>
    bool posun_kym(F podmienka, int krok_ms = 50, int krokov = 100) {
        for (int i = 0; i < krokov && !podmienka(); ++i) {
            QCoreApplication::processEvents();
            hodiny.posun(krok_ms);
        }
        return podmienka();
    }
    void napis(const QString& text) {
        QTest::keyClicks(pole(), text);
        app->piesne().auto_nacitanie_suboru();  // the 400 ms auto-load, without waiting
    }
};

}  // namespace tobrin
