// Opening the song directory window (construction to first paint) and one search keystroke
// (filter and a full paint of the table), typed letter by letter. Run from a Release build; prints
// median, 95th percentile and worst case, and the two targets as ratios (open: worst of 20 rounds;
// keystroke: 95th percentile).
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
    void vypis(const char* nazov) {
        std::sort(ms.begin(), ms.end());
        std::printf("%-40s n=%4zu  median %7.3f ms  p95 %7.3f ms  worst %7.3f ms\n", nazov, ms.size(),
                    ms[ms.size() / 2], p95(), ms.back());
    }
    double p95() const { return ms[ms.size() * 95 / 100]; }
    double najhorsi() const { return ms.back(); }
};

bool pomer(const char* nazov, double ms, double ciel_ms) {
    std::printf("POMER %-44s %7.1f ms / %.0f ms = %5.2fx  (target <= 1.0x)  %s\n", nazov, ms, ciel_ms, ms / ciel_ms,
                ms <= ciel_ms ? "OK" : "NAD CIEĽOM");
    return ms <= ciel_ms;
}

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
    for (int kolo = 0; kolo < 20; ++kolo) {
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
    otvorenie.vypis("directory window: open to first paint");
    otvorenie_slaveni.vypis("feast window: open to first paint");
    klaves.vypis("directory search: one keystroke");
    const bool ok = pomer("directory window open, worst of 20", otvorenie.najhorsi(), 100.0);
    const bool ok2 = pomer("directory search keystroke, p95", klaves.p95(), 16.0);
    return ok && ok2 ? 0 : 1;
}
