// Start-up of the control window: from creating the window and its controller (config load,
// song list of a 1200-file folder, calendar banner, projection window on the second monitor)
// to the first shown frame. Run from a Release build; prints median and worst case.
#include "app_bench_support.h"
#include "bench_support.h"
#include "gui/control/application.h"
#include "gui/control/control_window.h"
#include "foundation/paths.h"
#include "projection/text_measure.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void zapis(const QString& cesta, const QByteArray& text) {
    QFile f(cesta);
    if (!f.open(QIODevice::WriteOnly)) std::exit(2);
    f.write(text);
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    bench::izoluj_prostredie(home);
    QApplication app(argc, argv);
    tobrin::_inicializovat_fonty();

    // A parish folder: the hymnal's numbers plus part codes and prayers.
    const QString piesne = home.filePath(QStringLiteral("piesne"));
    QDir().mkpath(piesne);
    const QByteArray strofa = "Pane, zmiluj sa nad nami\nKriste, zmiluj sa nad nami\n\nPane, zmiluj sa\n";
    for (int i = 1; i <= 1000; ++i)
        zapis(piesne + QStringLiteral("/%1.txt").arg(i, 3, 10, QLatin1Char('0')), strofa);
    for (int i = 1; i <= 200; ++i) zapis(piesne + QStringLiteral("/%1AD.txt").arg(i), strofa);

    const tobrin::Cesty c = bench::cesty_v(home, piesne, "{\"preferred_monitor_index\": 1}");
    const tobrin::Dialogy d = bench::tiche_dialogy();

    std::vector<double> ms;
    double prvy = 0;
    for (int kolo = 0; kolo < 31; ++kolo) {
        QElapsedTimer t;
        t.start();
        auto* okno = new tobrin::ControlWindow();
        new tobrin::Application(okno, c, d);  // owned by the window
        okno->show();
        QApplication::processEvents();
        const double cas = static_cast<double>(t.nsecsElapsed()) / 1e6;
        if (kolo == 0) prvy = cas;
        else ms.push_back(cas);
        delete okno;
        QApplication::processEvents();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("start-up to the first shown frame: first %.1f ms, later median %.1f ms, worst %.1f ms (n=%zu)\n",
                prvy, ms[ms.size() / 2], ms.back(), ms.size());
    return 0;
}
