// "Príprava omše" over a song folder of 3 000 files: (a) computing the plan of a Sunday,
// (b) opening the window (construction, plan, first paint), (c) the whole "Pripraviť" of one
// day (readings fetched, cut and written, vespers fetched and written, plan again) against
// both sites on 127.0.0.1. Run from a Release build; prints median, p95 and worst case.
#include "bench_support.h"
#include "download/local_server.h"
#include "gui/preparation/preparation_window.h"
#include "preparation/preparation_download.h"
#include "support/test_env.h"

#include <httplib.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace tobrin;

// Fills a temporary song folder and times three things on it: computing the plan of one day,
// opening the window up to its first picture, and a round of plan, download and plan again. Each
// timing adds its milliseconds to a series, which is sorted and printed at the end. The downloads
// go to an HTTP server set up by this program, which answers from fixture pages. The summary reads
// the worst values from the back of the sorted series, so it must come after the printing.
struct Casy {
    std::vector<double> ms;
    void pridaj(double x) { ms.push_back(x); }
    void vypis(const char* nazov, const char* ciel) {
        // Sorts in place, so ms.back() is the worst sample from here on. At least one sample is
        // needed; 50 give ms[25] as the median and ms[47] as p95, while 10 give ms[9] for both p95
        // and worst.
        std::sort(ms.begin(), ms.end());
        std::printf("%-44s n=%3zu  median %8.3f ms  p95 %8.3f ms  worst %8.3f ms  (target %s)\n", nazov, ms.size(),
                    ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back(), ciel);
    }
};

double ms_od(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

void zapis(const QString& cesta, const QByteArray& obsah) {
    QFile f(cesta);
    if (f.open(QIODevice::WriteOnly)) f.write(obsah);
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    bench::izoluj_prostredie(home);
    QApplication app(argc, argv);

    QTemporaryDir piesne;
    const QDir dir(piesne.path());
    // The first number is padded to three digits: 1 gives "001 - Pieseň číslo 1.txt", while 3000
    // keeps its four.
    for (int i = 1; i <= 3000; ++i)
        zapis(dir.filePath(QStringLiteral("%1 - Pieseň číslo %2.txt").arg(i, 3, 10, QLatin1Char('0')).arg(i)),
              "Sloha prvá\nriadok\n\nSloha druhá\nriadok\n");
    zapis(dir.filePath(QStringLiteral("25C2.txt")), test::precitaj(test::fixture(QStringLiteral("refreny/2026/25C2.txt"))));
    const QDate nedela(2026, 9, 20);
    std::printf("song folder: %lld files\n", static_cast<long long>(dir.entryList(QDir::Files).size()));

    Casy plan, okno, pripravit;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer t;
        t.start();
        const PlanPripravy p = zostav_plan_pripravy(VstupPripravy{nedela, piesne.path(), {}, QStringLiteral("A"), -1});
        plan.pridaj(ms_od(t));
        if (p.polozky.size() != 8) std::printf("unexpected plan: %zu rows\n", p.polozky.size());
    }
    SluzbyPripravy s;
    s.priecinok = [&] { return piesne.path(); };
    s.verzia = [] { return QStringLiteral("A"); };
    // The window is given a fixed clock, the evening before nedela, so the figures do not hang on
    // the day of the run.
    s.teraz = [] { return QDateTime(QDate(2026, 9, 19), QTime(18, 0)); };
    {
        // The first window also pays for one-time set-up in the process, so it is printed alone
        // and kept out of okno.
        QElapsedTimer t;
        t.start();
        auto* o = new PreparationWindow(nullptr, s);
        o->show();
        (void)o->grab();
        std::printf("window: first open in the process               %8.3f ms\n", ms_od(t));
        delete o;
    }
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer t;
        t.start();
        auto* o = new PreparationWindow(nullptr, s);
        // show() alone leaves the painting to the event loop; grab() renders the window at once,
        // so the first paint falls inside the time.
        o->show();
        (void)o->grab();
        okno.pridaj(ms_od(t));
        delete o;
    }

    test::LokalnyServer server([](const httplib::Request& req, httplib::Response& res, int) {
        const QByteArray telo = req.path.find("l.cgi") != std::string::npos
                                    ? test::precitaj(test::fixture(QStringLiteral("sites/breviar/vespery-2026-04-26.html")))
                                    : test::stranka_z_fixtures(req);
        if (telo.isEmpty()) res.status = 404;
        else res.set_content(telo.toStdString(), "text/html; charset=utf-8");
    });
    VolbyStahovania volby;
    volby.base_url = server.base_url();
    for (int i = 0; i < 10; ++i) {
        // Both files have to go before each round, outside the timed part; otherwise the plan
        // would find them in place and leave nothing to download.
        QFile::remove(dir.filePath(QStringLiteral("citania.txt")));
        QFile::remove(dir.filePath(QStringLiteral("vespery.txt")));
        QElapsedTimer t;
        t.start();
        const PlanPripravy pred = zostav_plan_pripravy(VstupPripravy{nedela, piesne.path(), {}, QStringLiteral("A"), -1});
        const auto kroky = stiahni_chybajuce(pred, piesne.path(), volby, volby);
        const PlanPripravy po = zostav_plan_pripravy(VstupPripravy{nedela, piesne.path(), {}, QStringLiteral("A"), -1});
        pripravit.pridaj(ms_od(t));
        const bool ok = kroky.size() == 2 && kroky[0].ok && kroky[1].ok;
        if (!ok || po.co_chyba().contains(QStringLiteral("čítania")))
            std::printf("download failed: %s\n", qUtf8Printable(kroky.empty() ? QString() : kroky[0].dovod));
    }

    plan.vypis("plan of a Sunday (3 000 files)", "< 100 ms");
    okno.vypis("window open to first paint (3 000 files)", "< 100 ms");
    pripravit.vypis("Pripraviť: readings + vespers on 127.0.0.1", "report");
    // The summary line of scripts/bench: the worst plan against its 100 ms budget.
    const double najhorsi = std::max(plan.ms.back(), okno.ms.back());
    // Takes the larger of the two worst values, not their sum: 40 ms and 60 ms give 0.60x.
    std::printf("POMER %-44s %8.1f ms / 100 ms = %5.2fx  (target <= 1.0x)  %s\n", "Mass preparation plan + window, worst",
                najhorsi, najhorsi / 100.0, najhorsi <= 100.0 ? "OK" : "NAD CIEĽOM");
    return 0;
}
