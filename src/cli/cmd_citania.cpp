/*
 * Turns the arguments of a one-day download command into VolbyDna and runs the command that saves
 * a day's readings to a file. nacitaj_volby_dna settles everything that can be refused without the
 * network, so prikaz_citania starts its work only with a valid date, a target path and a usable
 * address. The text is gathered in memory and written once, as the last step. Exit code 2 stands
 * for bad arguments, 1 for a failed download or write, 0 for success or help.
 */
#include "cli/commands.h"

#include "download/fetch.h"
#include "download/readings.h"
#include "foundation/atomic_write.h"
#include "foundation/sites.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace tobrin::cli {

// An empty result means "carry on with v"; a value is the exit code the command has to return at
// once. After a 2, v may be only partly filled.
std::optional<int> nacitaj_volby_dna(const QString& meno, const QStringList& args, VolbyDna& v) {
    const bool citania = meno == QLatin1String("citania");
    ParserPrikazu p(meno);
    p.pridaj_argument(QStringLiteral("RRRR-MM-DD"), citania ? QStringLiteral("deň čítaní") : QStringLiteral("deň vešpier"));
    p.pridaj_volbu(QStringLiteral("vystup"),
                   QStringLiteral("cieľový súbor; nahradí sa naraz až po úspešnom stiahnutí, pri chybe zostane nezmenený"),
                   QStringLiteral("SUBOR"));
    p.pridaj_volbu(QStringLiteral("zdroj"),
                   QStringLiteral("základná adresa stránky, napr. http://127.0.0.1:8080; má prednosť pred premennou "
                                  "prostredia"),
                   QStringLiteral("URL"));
    if (citania)
        p.pridaj_volbu(QStringLiteral("pre-projekciu"),
                       QStringLiteral("čítania sa pred zápisom rozdelia na bloky na premietanie"));
    const QString e = p.parsuj(args);
    // Help is tested before the parse error, so a request for help ends with 0 even when e holds a
    // message.
    if (p.ziada_napovedu()) {
        vypis(p.napoveda());
        return 0;
    }
    const auto zle = [&](const QString& dovod) {
        chyba(dovod + QLatin1Char('\n') + p.riadok_pouzitia() + QLatin1Char('\n'));
        return 2;
    };
    if (!e.isEmpty()) return zle(e);
    const QStringList pozicne = p.pozicne();
    if (!pozicne.isEmpty()) {
        if (QString chyba_datumu = nacitaj_datum(pozicne.first(), v.datum); !chyba_datumu.isEmpty()) return zle(chyba_datumu);
    }
    if (pozicne.size() > 1) return zle(QStringLiteral("Nadbytočný argument: %1").arg(pozicne.at(1)));
    // Without a positional argument v.datum is still as the caller passed it in; a default QDate
    // is invalid and is caught here.
    if (!v.datum.isValid()) return zle(QStringLiteral("Chýba dátum (RRRR-MM-DD)."));
    v.vystup = p.hodnota(QStringLiteral("vystup"));
    if (v.vystup.isEmpty()) return zle(QStringLiteral("Chýba voľba --vystup SUBOR."));
    // A path that does not exist yet passes, since isDir() is false for it.
    if (QFileInfo(v.vystup).isDir()) return zle(QStringLiteral("--vystup je priečinok: %1").arg(v.vystup));
    if (p.ma(QStringLiteral("zdroj"))) {
        const QString zdroj = p.hodnota(QStringLiteral("zdroj"));
        v.zdroj = normalizuj_base_url(zdroj);
        if (v.zdroj.isEmpty() || !zdroj.contains(QLatin1String("://")))
            return zle(QStringLiteral("Neplatná adresa --zdroj „%1“ (očakáva sa napr. http://127.0.0.1:8080).").arg(zdroj));
    }
    v.pre_projekciu = citania && p.ma(QStringLiteral("pre-projekciu"));
    return std::nullopt;
}

int prikaz_citania(const QStringList& args) {
    VolbyDna d;
    if (const auto koniec = nacitaj_volby_dna(QStringLiteral("citania"), args, d)) return *koniec;
    const QDate& datum = d.datum;
    const QString& vystup = d.vystup;
    const QString base = d.zdroj.isEmpty() ? lc_kbs_base_url() : d.zdroj;
    // Leftovers of runs killed before their final rename.
    vycisti_stare_docasne_subory_ciela(vystup);
    // Download and re-cut stay in memory: SUBOR changes only in one final atomic step, and a
    // run killed at any moment leaves no working files behind.
    auto zlyhalo = [&](const QString& dovod) {
        chyba(sprava_chyby_stahovania(QStringLiteral("čítania"), host_z_base_url(base)).text +
              QStringLiteral("\nDôvod: %1. Súbor %2 nebol zmenený.\n").arg(dovod, vystup));
        return 1;
    };
    try {
        VolbyStahovania volby;
        volby.base_url = base;
        QString text;
        // Failures come back in two ways, as a result that is not ok() and as exceptions; only an
        // ok() result reaches the write.
        const VysledokStahovania v = stiahni_text_citani(datum, volby, text, d.pre_projekciu);
        if (!v.ok()) return zlyhalo(v.text_chyby);
        _zapis_text_atomicky(vystup, text, QStringLiteral("utf-8"));
    } catch (const PrilisVelkyTextChyba& e) {
        // This handler has to precede the general one to be reached with its own type; it reports
        // like a failed download, naming the unchanged target.
        return zlyhalo(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        // Exceptions from the write land here too, so this message says nothing about the state of
        // the target.
        chyba(QStringLiteral("Úprava čítaní zlyhala: %1\n").arg(QString::fromUtf8(e.what())));
        return 1;
    }
    return 0;
}

}  // namespace tobrin::cli
