// Timing of the song lookup and the text fitting: prefix search over 3000 files, the height
// estimate of a 120-word stanza with a warm word cache, and the projection font fit.
#include "projection/text_measure.h"
#include "songs/song_library.h"
#include "songs/stanza_engine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// Figures are microseconds per single call, already divided by the batch size.
struct Vysledok {
    double median_us;
    double priemer_us;
    double cpu_us;  // process CPU time per call: less disturbed by other load on the machine
};

// Runs opakovani batches of v_davke calls and times each batch as a whole, so a very short krok is
// not lost in the timer's own cost. Both counts must be at least 1: the results divide by them and
// index into the sorted times.
Vysledok zmeraj(int opakovani, int v_davke, const std::function<void()>& krok) {
    std::vector<double> casy;
    casy.reserve(static_cast<size_t>(opakovani));
    const std::clock_t cpu_zaciatok = std::clock();
    for (int i = 0; i < opakovani; ++i) {
        QElapsedTimer t;
        t.start();
        for (int j = 0; j < v_davke; ++j) krok();
        // A batch of 2000 calls that takes 30 ms is stored as 30000 us / 2000 = 15 us.
        casy.push_back(static_cast<double>(t.nsecsElapsed()) / 1000.0 / v_davke);
    }
    const double cpu = static_cast<double>(std::clock() - cpu_zaciatok) * 1e6 / CLOCKS_PER_SEC /
                       (static_cast<double>(opakovani) * v_davke);
    double sucet = 0;
    for (double c : casy) sucet += c;
    std::sort(casy.begin(), casy.end());
    // The index relies on the sort above; with 50 batches it picks element 25, the upper of the
    // two middle values.
    return {casy[casy.size() / 2], sucet / static_cast<double>(casy.size()), cpu};
}

void vypis(const char* nazov, const Vysledok& v, const char* ciel) {
    std::printf("%-52s wall median %9.2f us  mean %9.2f us  cpu %9.2f us  (target %s)\n", nazov, v.median_us,
                v.priemer_us, v.cpu_us, ciel);
}

}  // namespace

int main(int argc, char** argv) {
    // Must precede the QGuiApplication constructor, which picks the platform plugin; a value
    // already set in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tobrin::_inicializovat_fonty();

    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const QString hlavny = dir.path();
    // QFile does not create missing folders, so without this the files from i = 1000 on would fail
    // to open.
    QDir().mkpath(hlavny + "/Večeradlo");
    for (int i = 0; i < 3000; ++i) {
        QString meno;
        if (i < 1000) {
            // One arg() call fills both %1 places: i = 253 gives "254 - Pieseň číslo 254.txt".
            meno = QStringLiteral("%1 - Pieseň číslo %1.txt").arg(i + 1, 3, 10, QLatin1Char('0'));
        } else if (i < 2000) {
            // Numbering restarts at 001, so each number exists both here and in the main folder.
            meno = QStringLiteral("Večeradlo/%1 - Modlitba.txt").arg(i - 999, 3, 10, QLatin1Char('0'));
        } else {
            // The codes repeat every 34 files, and the trailing i keeps the names unique: i = 2030
            // gives "25C1 Žalmy týždňa 2030.txt".
            meno = QStringLiteral("%1C%2 Žalmy týždňa %3.txt").arg((i % 34) + 1).arg((i % 2) + 1).arg(i);
        }
        QFile f(QDir(hlavny).filePath(meno));
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write("Text\n\nStrofa\n");
    }

    std::printf("Prefix search over 3000 files (folders read on every call):\n");
    for (const char* text : {"254", "7", "25c1", "tyzdna 2999", "nenajdeny"}) {
        const QString t = QString::fromUtf8(text);
        // Untimed call, needed only for the found/none label.
        const auto najdeny = tobrin::najdi_subor_podla_prefixu(hlavny, {}, t);
        char nazov[128];
        std::snprintf(nazov, sizeof nazov, "  najdi_subor_podla_prefixu(\"%s\") -> %s", text,
                      najdeny ? "found" : "none");
        vypis(nazov, zmeraj(30, 1, [&] { tobrin::najdi_subor_podla_prefixu(hlavny, {}, t); }), "< 15000 us");
    }

    QString strofa;
    const QStringList slova = QStringLiteral(
        "Pane Bože náš Otče nebeský ktorý si stvoril nebo i zem zmiluj sa nad nami a daj nám svoj pokoj "
        "Aleluja Aleluja chváľte Pána všetky národy oslavujte ho všetci ľudia")
                                  .split(' ');
    // The 30 words are used four times over, with a line break after every twelfth, which makes
    // ten lines.
    for (int i = 0; i < 120; ++i) {
        strofa += slova[i % slova.size()];
        strofa += (i % 12 == 11) ? QStringLiteral("\n") : QStringLiteral(" ");
    }
    strofa = strofa.trimmed();

    std::printf("\nText measurement (120-word stanza, warm word cache, %s):\n",
                qUtf8Printable(tobrin::font_name_or_default()));
    QFont font = tobrin::merajuci_font(60);
    // Untimed first call, so that the measured ones start with the word cache filled.
    tobrin::estimate_text_height(strofa, font, 1804);
    // Being volatile, it forces the compiler to keep each stored result.
    volatile int vyska = 0;
    vypis("  estimate_text_height", zmeraj(50, 2000, [&] { vyska = tobrin::estimate_text_height(strofa, font, 1804); }),
          "< 20 us");

    QFont fit_font = tobrin::merajuci_font(10);
    tobrin::najdi_velkost_pisma(strofa, fit_font, 1804, 864, 10, 200);
    volatile int velkost = 0;
    vypis("  najdi_velkost_pisma 10..200 (box 1804x864)",
          zmeraj(50, 200, [&] { velkost = tobrin::najdi_velkost_pisma(strofa, fit_font, 1804, 864, 10, 200); }),
          "< 500 us");
    // Has to be printed before the panel measurement below, which overwrites velkost.
    std::printf("    fitted size: %d\n", static_cast<int>(velkost));

    QFont panel_font = tobrin::merajuci_font(40);
    vypis("  vypocitaj_velkost_pisma_pre_strofu (panel 900x500)",
          zmeraj(50, 200, [&] {
              velkost = tobrin::vypocitaj_velkost_pisma_pre_strofu(strofa, 1, 900, 500, panel_font);
          }),
          "-");

    QByteArray velky;
    while (velky.size() < 2 * 1024 * 1024) velky += "Príď, Duchu Svätý, naplň srdcia svojich veriacich\na zapáľ v nich oheň\n\n";
    {
        // The inner scope closes the file, flushing its buffered data before loading is timed. It
        // is created only now, so the prefix searches above ran over exactly 3000 files.
        QFile f(QDir(hlavny).filePath("velky.txt"));
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(velky);
    }
    std::printf("\nLoading:\n");
    vypis("  nacitaj_piesen of a 2 MB text",
          zmeraj(5, 1, [&] { tobrin::nacitaj_piesen(hlavny, {}, QStringLiteral("velky")); }), "well under 1 s");
    (void)vyska;
    // Missed targets do not change the exit code; only a failed setup returns 1.
    return 0;
}
