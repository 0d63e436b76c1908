// Time from the plus key event to the projection label holding the new fitted text, on the
// real controller with a 1920x1080 projection: 12-line stanzas and a 1500-word reading.
// Run from a Release build; prints median and worst case.
#include "app_bench_support.h"
#include "bench_support.h"
#include "gui/control/application.h"
#include "gui/control/control_view_widgets.h"
#include "gui/control/control_window.h"
#include "foundation/paths.h"
#include "gui/projection/projection_label.h"
#include "gui/projection/projection_window.h"
#include "projection/text_measure.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Drives the real control window with synthetic key events and times how soon the projection label
// holds the next text. The words below fill a song of 40 stanzas and two long readings in a
// temporary folder. One lambda sends a press and a release to the number field; a slot on the
// projection window's signal notes when the text arrives, and both share one timer and one
// variable. The song is measured first, then update_text alone, then the reading. A song that does
// not appear or a stanza that does not change ends the run with its own exit code.
const char* SLOVA[] = {"Pane", "zmiluj", "sa", "nad", "nami", "Kriste", "Aleluja", "chvála", "Tebe", "Bože",
                       "svätý", "nebo", "zem", "plné", "slávy", "tvojej", "Hosana", "výsostiach", "požehnaný",
                       "ktorý", "prichádza", "v", "mene", "Pánovom", "Baránok", "Boží", "snímaš", "hriechy", "sveta",
                       "daruj", "pokoj", "ľud", "tvoj", "spieva", "radostne", "srdcom", "celým", "dušou", "verným"};

// Steps through the 39 words by 3, from a start moved on by 7 per od: od 0 takes words 0, 3, 6 and
// so on. As 39 is 3 * 13, the same 13 words would come round without end; i / n adds 1 after every
// 39 words and so moves to the others.
QString slova(int od, int pocet) {
    QStringList out;
    const int n = static_cast<int>(std::size(SLOVA));
    for (int i = 0; i < pocet; ++i) out << QString::fromUtf8(SLOVA[(od * 7 + i * 3 + i / n) % n]);
    return out.join(QLatin1Char(' '));
}

void zapis(const QString& cesta, const QString& text) {
    QFile f(cesta);
    if (!f.open(QIODevice::WriteOnly)) std::exit(2);
    f.write(text.toUtf8());
}

struct Casy {
    std::vector<double> ms;
    void pridaj(double x) { ms.push_back(x); }
    void vypis(const char* nazov, const char* ciel) {
        std::sort(ms.begin(), ms.end());
        std::printf("%-44s n=%4zu  median %7.3f ms  worst %7.3f ms  (target %s)\n", nazov, ms.size(),
                    ms[ms.size() / 2], ms.back(), ciel);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    bench::izoluj_prostredie(home);
    QApplication app(argc, argv);
    tobrin::_inicializovat_fonty();

    const QString piesne = home.filePath(QStringLiteral("piesne"));
    QDir().mkpath(piesne);
    // 40 stanzas of 12 lines each; lines of 5-7 words, as in a hymn.
    QStringList strofy;
    for (int s = 0; s < 40; ++s) {
        QStringList riadky;
        for (int r = 0; r < 12; ++r) riadky << slova(s * 12 + r, 5 + (r % 3));
        strofy << riadky.join(QLatin1Char('\n'));
    }
    zapis(piesne + QStringLiteral("/300.txt"), strofy.join(QStringLiteral("\n\n")));
    // Two readings of 1500 words each.
    QStringList citania;
    for (int c = 0; c < 2; ++c) {
        QStringList odseky;
        // 15 paragraphs of 100 words make 1500; they are joined by single newlines, so that a
        // reading stays one block between blank lines.
        for (int o = 0; o < 15; ++o) odseky << slova(c * 100 + o, 100);
        citania << odseky.join(QLatin1Char('\n'));
    }
    zapis(piesne + QStringLiteral("/citania.txt"), citania.join(QStringLiteral("\n\n")));

    // The projection on the 1920x1080 monitor.
    const tobrin::Cesty c = bench::cesty_v(home, piesne, "{\"preferred_monitor_index\": 0}");
    const tobrin::Dialogy d = bench::tiche_dialogy();
    auto* okno = new tobrin::ControlWindow();
    auto* ctl = new tobrin::Application(okno, c, d);
    okno->show();
    QApplication::processEvents();
    tobrin::AppState& s = ctl->state();
    tobrin::ControlViewWidgets::Widgety& v = ctl->view().widgety();
    tobrin::ProjectionWindow* pw = ctl->okna().projection_window;
    std::printf("projection window %dx%d\n", pw->width(), pw->height());

    // Time from the key event to the label holding the new text, and to the end of the handling.
    QElapsedTimer t;
    // -1 means that the signal has not come since the last press.
    double na_labeli = -1;
    // A functor connected without a context object is called directly within the emit, so the time
    // is read at that moment and not on a later turn of the event loop.
    QObject::connect(pw, &tobrin::ProjectionWindow::text_zobrazeny,
                     [&] { na_labeli = static_cast<double>(t.nsecsElapsed()) / 1e6; });
    Casy cele;
    auto kluc = [&](Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_Plus ? "+" : "-");
        na_labeli = -1;
        t.start();
        QApplication::sendEvent(v.manual_entry, &press);
        cele.pridaj(static_cast<double>(t.nsecsElapsed()) / 1e6);
        // Copied before the release goes out, so that nothing the release sets off can change the
        // result.
        const double ms = na_labeli;
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(v.manual_entry, &release);
        return ms;
    };
    auto projektuj = [&](const QString& cislo) {
        v.manual_entry->setText(cislo);
        QTest::keyClick(v.manual_entry, Qt::Key_Return);
        if (!s.is_text_visible) std::exit(3);
    };

    projektuj(QStringLiteral("300"));
    Casy studene, teple;
    // Round 0 gives studene its 40 samples, the other five rounds give teple 200.
    for (int kolo = 0; kolo < 6; ++kolo) {
        for (int i = 0; i < 40; ++i) {
            const QString pred = pw->text_label->text();
            const double ms = kluc(Qt::Key_Plus);
            if (pw->text_label->text() == pred || ms < 0) std::exit(4);  // the label must hold the new text
            (kolo == 0 ? studene : teple).pridaj(ms);
        }
        for (int i = 0; i < 40; ++i) kluc(Qt::Key_Minus);
        QApplication::processEvents();
    }
    kluc(Qt::Key_Plus);
    std::printf("12-line stanza fitted at %d pt\n", pw->posledna_velkost());
    kluc(Qt::Key_Minus);
    // The projection window alone, for comparison with the whole key handling.
    Casy okno_samo;
    for (int kolo = 0; kolo < 5; ++kolo)
        for (int i = 1; i < s.aktualne_strofy.size(); ++i) {
            // This t hides the outer one; the slot still reads the outer timer, and the next kluc
            // resets what it wrote to na_labeli.
            QElapsedTimer t;
            t.start();
            pw->update_text(s.aktualne_strofy.at(i));
            okno_samo.pridaj(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
    okno_samo.vypis("update_text alone, 12-line stanza", "-");
    studene.vypis("plus -> label, 12-line stanza, first visit", "median < 2 ms, worst < 16 ms");
    teple.vypis("plus -> label, 12-line stanza, later visits", "median < 2 ms, worst < 16 ms");
    cele.vypis("whole key handling (plus and minus), stanza", "-");
    // Emptied only after printing, so the 482 stanza key presses, 6 * 80 + 2, stay out of the
    // figures for the reading.
    cele.ms.clear();

    // With the song still shown, the check in projektuj would pass without the reading having
    // appeared.
    QTest::keyClick(v.manual_entry, Qt::Key_Return);  // projection off
    projektuj(QStringLiteral("citania"));
    Casy citanie;
    for (int kolo = 0; kolo < 30; ++kolo) {
        citanie.pridaj(kluc(Qt::Key_Plus));
        citanie.pridaj(kluc(Qt::Key_Plus));
        if (kolo == 0) std::printf("reading fitted at %d pt\n", pw->posledna_velkost());
        kluc(Qt::Key_Minus);
        kluc(Qt::Key_Minus);
    }
    citanie.vypis("plus -> label, 1500-word reading", "< 16 ms");
    cele.vypis("whole key handling (plus and minus), reading", "-");
    delete okno;
    return 0;
}
