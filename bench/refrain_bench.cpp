// Timing of the refrain collections apart from their fixed pauses:
//   (a) the date finders of a whole ordinary-time collection (306 slots), cold and warm;
//   (b) every collection through `tobrin-cli refreny ... --pauza 0` against a readings site
//       on 127.0.0.1 whose every page holds one refrain.
// Usage: tobrin_bench_refrain [path/to/tobrin-cli]   (default: the tobrin-cli beside this program)
#include "cli_bench_support.h"
#include "download/local_server.h"
#include "download/refrain_collections.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace tobrin;

// Every date finder that the ordinary-time collection calls for `rok`; returns the slots found.
int najdi_vsetky_cezrocne(int rok) {
    int najdene = 0;
    for (int w = 1; w <= 34; ++w) {
        for (const QString& c : CEZROCNE_NEDIELNE_CYKLY) najdene += _najdi_datum_cezrocnej_nedele(w, c, rok).has_value();
        for (const auto& [cislo, index] : CEZROCNE_DNI_TYZDNA)
            najdene += _najdi_datum_cezrocneho_vs_dna(w, index, rok % 2, rok).has_value();
    }
    return najdene;
}

double ms(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (int rok : {2025, 2026, 2100}) {
        QElapsedTimer t;
        t.start();
        const int najdene = najdi_vsetky_cezrocne(rok);
        const double studene = ms(t);
        t.restart();
        najdi_vsetky_cezrocne(rok);
        std::printf("(a) date finders, ordinary time %d: %d/306 slots, first run %.1f ms, again %.1f ms (target < 100 ms)\n",
                    rok, najdene, studene, ms(t));
    }

    const QString cli = bench::najdi_cli(app.arguments());
    if (cli.isEmpty()) {
        std::printf("(b) tobrin-cli not found beside this program; pass its path as the argument\n");
        return 1;
    }
    test::LokalnyServer server([](const httplib::Request& req, httplib::Response& res, int) {
        res.set_content("<html><body><p>R.: Refrén " + req.get_param_value("den") + "</p></body></html>",
                        "text/html; charset=utf-8");
    });
    int zlyhania = 0;
    for (const ZbierkaRefrenov& k : ZBIERKY_REFRENOV()) {
        QTemporaryDir dir;
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        const double cpu_pred = bench::cpu_deti_s();
        QElapsedTimer t;
        t.start();
        p.start(cli, {QStringLiteral("refreny"), k.kluc, QStringLiteral("2025"), QStringLiteral("--priecinok"), dir.path(),
                      QStringLiteral("--zdroj"), server.base_url(), QStringLiteral("--pauza"), QStringLiteral("0")});
        const bool ok = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        zlyhania += ok ? 0 : 1;
        std::printf("(b) tobrin-cli refreny %-18s 2025 --pauza 0: %s wall %.2f s (target < 2 s), cpu %.2f s\n",
                    qPrintable(k.kluc), ok ? "ok    " : "FAILED", ms(t) / 1000.0, bench::cpu_deti_s() - cpu_pred);
    }
    std::printf("(b) pages served: %zu\n", server.poziadavky().size());
    return zlyhania == 0 ? 0 : 1;
}
