// Opening the song directory window (construction to first paint) and one search keystroke
// (filter and a full paint of the table), typed letter by letter. Run from a Release build; prints
// median and worst case.
#include "bench_support.h"
#include "calendar/directory.h"
#include "gui/viewers/direktorium_app.h"
#include "gui/viewers/slavnosti_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Casy {
    std::vector<double> ms;
    void pridaj(double x) { ms.push_back(x); }
    double vypis(const char* nazov, const char* ciel) {
        std::sort(ms.begin(), ms.end());
        std::printf("%-40s n=%4zu  median %7.3f ms  p95 %7.3f ms  worst %7.3f ms  (target %s)\n", nazov, ms.size(),
                    ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back(), ciel);
        return ms[ms.size() / 2];
    }
};

double ms_od(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    bench::izoluj_prostredie(home);
    QApplication app(argc, argv);
    using namespace tobrin;

    Casy otvorenie, otvorenie_slaveni, klaves;
    // The first window also loads the fonts and styles, which the running program has done already.
    {
        QElapsedTimer t;
        t.start();
        auto* okno = new DirektoriumApp(nullptr, direktorium_data(), QStringLiteral("A"));
        okno->show();
        (void)okno->grab();
        std::printf("directory window: first open in the process  %7.3f ms\n", ms_od(t));
        delete okno;
    }
    const QStringList dotazy = {QStringLiteral("stefan"), QStringLiteral("adventná"), QStringLiteral("419"),
                                QStringLiteral("panny márie"), QStringLiteral("cezročná nedeľa")};
    for (int kolo = 0; kolo < 30; ++kolo) {
        QElapsedTimer t;
        t.start();
        auto* okno = new DirektoriumApp(nullptr, direktorium_data(), QStringLiteral("A"));
        okno->show();
        (void)okno->grab();
        otvorenie.pridaj(ms_od(t));

        for (const QString& dotaz : dotazy) {
            for (int n = 1; n <= dotaz.size(); ++n) {
                t.restart();
                okno->vyhladavanie()->setText(dotaz.left(n));
                (void)okno->tabulka()->viewport()->grab();
                klaves.pridaj(ms_od(t));
            }
            okno->vyhladavanie()->clear();
        }
        delete okno;

        t.restart();
        auto* slavenia = new SlavnostiApp(nullptr);
        slavenia->show();
        (void)slavenia->grab();
        otvorenie_slaveni.pridaj(ms_od(t));
        delete slavenia;
        QCoreApplication::processEvents();
    }
    const bool ok = otvorenie.vypis("directory window: open to first paint", "< 150 ms") < 150.0;
    otvorenie_slaveni.vypis("feast window: open to first paint", "-");
    const bool ok2 = klaves.vypis("directory search: one keystroke", "< 16 ms") < 16.0;
    return ok && ok2 ? 0 : 1;
}
