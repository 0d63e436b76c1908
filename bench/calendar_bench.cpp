// Timing of the liturgical calendar: the classifier, name and psalter week per day, the whole
// day summary per day, and `tobrin-cli kalendar` over 1584-01-01 … 9999-12-31 into /dev/null.
// Usage: tobrin_bench_calendar [path/to/tobrin-cli]   (default: the tobrin-cli beside this program)
#include "cli_bench_support.h"
#include "calendar/calendar.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <ctime>

namespace {

using namespace tobrin;

// Times the calendar at three depths over one run of dates: the per-day lookups called directly,
// the whole day summary, and the command-line program as a child process. The first two pass a
// callable to one helper that reads a wall clock and a CPU clock around it; the child's CPU time
// is instead the growth of what finished children have used. The year tables are warmed before the
// first timing, so that it holds per-day work alone. A missed target does not change the exit
// code.
struct Meranie {
    double wall_s;
    double cpu_s;
};

template <typename F>
Meranie zmeraj(F&& krok) {
    QElapsedTimer t;
    t.start();
    const std::clock_t cpu = std::clock();
    krok();
    // Braced initialisers are evaluated left to right, so the wall clock is read first and the CPU
    // clock second.
    return {static_cast<double>(t.nsecsElapsed()) / 1e9,
            static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC};
}

void vypis_na_den(const char* nazov, const Meranie& m, int dni, const char* ciel) {
    std::printf("%-46s %8d days  wall %7.3f s  cpu %7.3f s  %7.3f us/day (cpu)  (target %s)\n", nazov, dni,
                m.wall_s, m.cpu_s, m.cpu_s * 1e6 / dni, ciel);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Datum od = datum(1584, 1, 1);
    const Datum po = datum(9999, 12, 31);
    // The + 1 counts both end days, so the last i of the loop lands on po itself.
    const int vsetky_dni = dni_medzi(od, po) + 1;

    // Warm the per-year tables so that (a) measures the per-day work.
    for (int rok = GREGORIANSKY_MIN_ROK; rok <= GREGORIANSKY_MAX_ROK; ++rok) (void)velkonocna_nedela(rok);

    qsizetype dlzka = 0;  // keeps the results alive
    const Meranie a = zmeraj([&] {
        for (int i = 0; i < vsetky_dni; ++i) {
            const Datum d = posun_dni(od, i);
            dlzka += vypocitaj_kod_liturgickej_casti(d).size() + vypocitaj_aktualnu_liturgicku_cast(d).size() +
                     vypocitaj_tyzden_zaltara(d).size();
        }
    });
    vypis_na_den("(a) kod + nazov + zaltar", a, vsetky_dni, "< 1 us/day");

    // 400 * 365 + 97 = 146 097 days, one full Gregorian cycle, since 1700, 1800 and 1900 are not
    // leap years.
    constexpr int DNI_ZHRNUTIA = 400 * 365 + 97;  // 1584 … 1983
    const Meranie b = zmeraj([&] {
        for (int i = 0; i < DNI_ZHRNUTIA; ++i) dlzka += zhrnutie_dna(posun_dni(od, i)).status.size();
    });
    vypis_na_den("(b) zhrnutie_dna", b, DNI_ZHRNUTIA, "none; the CLI's share");

    const QString cli = bench::najdi_cli(app.arguments());
    if (cli.isEmpty()) {
        std::printf("(c) tobrin-cli not found beside this program; pass its path as the argument\n");
        return dlzka > 0 ? 1 : 2;
    }
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Children count only once they have been waited for, so the second reading has to follow
    // waitForFinished.
    const double cpu_pred = bench::cpu_deti_s();
    QElapsedTimer t;
    t.start();
    p.start(cli, {QStringLiteral("kalendar"), format_iso(od), format_iso(po)});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::printf("(c) %s failed: %s\n", qPrintable(cli), qPrintable(p.errorString()));
        return 1;
    }
    const Meranie c{static_cast<double>(t.nsecsElapsed()) / 1e9, bench::cpu_deti_s() - cpu_pred};
    std::printf("(c) tobrin-cli kalendar %s %s > /dev/null: wall %.2f s (target < 10 s), cpu %.2f s, "
                "%.2f us/day (cpu)\n",
                qPrintable(format_iso(od)), qPrintable(format_iso(po)), c.wall_s, c.cpu_s,
                c.cpu_s * 1e6 / vsetky_dni);
    return 0;
}
