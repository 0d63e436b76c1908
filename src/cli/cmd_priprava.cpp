/*
 * Prints the state of a day's preparation in a song folder as one line of JSON, after downloading
 * what is lacking if asked to. The arguments are first checked into a Volby record, from which a
 * plan is built. With --stiahnut that plan tells the download step what to fetch, and a second
 * plan is then built from the same input, so the printed states describe the folder after the
 * downloads. The exit code follows the printed plan: 0 when it is ready, 1 when it is not; bad
 * arguments give 2 and no JSON.
 */
#include "cli/commands.h"

#include "calendar/date_rules.h"
#include "foundation/atomic_write.h"
#include "foundation/sites.h"
#include "preparation/preparation_download.h"
#include "preparation/preparation_plan.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <nlohmann/json.hpp>

namespace tobrin::cli {

namespace {

// Two fields may stay empty after a successful check: zdroj, which then gives way to
// lc_kbs_base_url(), and verzia, which is handed to the plan as it is.
struct Volby {
    QDate datum;
    QString priecinok;
    QString zdroj;
    QString verzia;
    bool stiahnut = false;
};

// An error text for the operator, empty when the arguments are usable.
QString over(const ParserPrikazu& p, Volby& v) {
    const QStringList pozicne = p.pozicne();
    if (!pozicne.isEmpty()) {
        if (QString chyba_datumu = nacitaj_datum(pozicne.first(), v.datum); !chyba_datumu.isEmpty()) return chyba_datumu;
    }
    if (pozicne.size() > 1) return QStringLiteral("Nadbytočný argument: %1").arg(pozicne.at(1));
    if (!v.datum.isValid()) return QStringLiteral("Chýba dátum (RRRR-MM-DD).");
    v.priecinok = p.hodnota(QStringLiteral("priecinok"));
    // Trimmed and upper-cased before the check below, so " b " is accepted as "B".
    v.verzia = p.hodnota(QStringLiteral("verzia")).trimmed().toUpper();
    v.stiahnut = p.ma(QStringLiteral("stiahnut"));
    if (v.priecinok.isEmpty()) return QStringLiteral("Chýba voľba --priecinok DIR.");
    if (!QFileInfo(v.priecinok).isDir()) return QStringLiteral("Priečinok piesní neexistuje: %1").arg(v.priecinok);
    // An absent option leaves verzia empty, which is allowed; a given value has to come out as
    // exactly A or B.
    if (!v.verzia.isEmpty() && v.verzia != QLatin1String("A") && v.verzia != QLatin1String("B"))
        return QStringLiteral("Neplatná verzia direktória „%1“ (A alebo B).").arg(v.verzia);
    if (p.ma(QStringLiteral("zdroj"))) {
        const QString zdroj = p.hodnota(QStringLiteral("zdroj"));
        v.zdroj = normalizuj_base_url(zdroj);
        // The raw text must contain "://" as well, so an address typed without a scheme is refused
        // even if normalizing it gives something non-empty.
        if (v.zdroj.isEmpty() || !zdroj.contains(QLatin1String("://")))
            return QStringLiteral("Neplatná adresa --zdroj „%1“ (očakáva sa napr. http://127.0.0.1:8080).").arg(zdroj);
    }
    return {};
}

std::string utf8(const QString& s) {
    return s.toStdString();
}

// ordered_json keeps the order of insertion, so the order of the assignments below is the order of
// the keys in the output.
nlohmann::ordered_json ako_json(const PlanPripravy& plan) {
    nlohmann::ordered_json j;
    j["datum"] = utf8(plan.datum.toString(Qt::ISODate));
    j["nazov"] = utf8(plan.nazov);
    j["pripravene"] = plan.pripravene();
    auto polozky = nlohmann::ordered_json::array();
    for (const PolozkaPripravy& p : plan.polozky) {
        nlohmann::ordered_json r;
        const bool piesen = p.druh == DruhPolozky::Piesen;
        r["druh"] = utf8(kluc_druhu(p.druh));
        r["popis"] = utf8(p.popis);
        // A song names what the directory asks for, so that a missing one still says which.
        if (piesen) r["odporucane"] = utf8(p.odporucanie);
        // The key is there for each item, with null when no file was found. Both branches are
        // wrapped because the conditional operator needs one common type.
        r["subor"] = p.subor ? nlohmann::ordered_json(utf8(*p.subor)) : nlohmann::ordered_json(nullptr);
        // Only songs carry "titul"; for them an empty title becomes null, while for other items
        // the key is absent.
        if (piesen)
            r["titul"] = p.titul.isEmpty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(utf8(p.titul));
        r["stav"] = utf8(kluc_stavu(p.stav));
        polozky.push_back(std::move(r));
    }
    j["polozky"] = std::move(polozky);
    return j;
}

}  // namespace

int prikaz_priprava(const QStringList& args) {
    ParserPrikazu p(QStringLiteral("priprava"));
    p.pridaj_argument(QStringLiteral("RRRR-MM-DD"), QStringLiteral("deň omše"));
    p.pridaj_volbu(QStringLiteral("priecinok"), QStringLiteral("hlavný priečinok piesní"), QStringLiteral("DIR"));
    p.pridaj_volbu(QStringLiteral("stiahnut"),
                   QStringLiteral("stiahne chýbajúce alebo zastarané čítania a vešpery do priečinka piesní"));
    p.pridaj_volbu(QStringLiteral("zdroj"),
                   QStringLiteral("základná adresa stránky čítaní, napr. http://127.0.0.1:8080"), QStringLiteral("URL"));
    p.pridaj_volbu(QStringLiteral("verzia"), QStringLiteral("čísla piesní direktória, predvolená A"), QStringLiteral("A|B"));
    QString e = p.parsuj(args);
    if (p.ziada_napovedu()) {
        vypis(p.napoveda());
        return 0;
    }
    Volby v;
    // The values are checked only after a clean parse, so a parser message is never overwritten by
    // a later one.
    if (e.isEmpty()) e = over(p, v);
    if (!e.isEmpty()) {
        chyba(e + QLatin1Char('\n') + p.riadok_pouzitia() + QLatin1Char('\n'));
        return 2;
    }
    // Leftovers of downloads killed before their final rename, as tobrin-cli citania sweeps them.
    for (const char* meno : {"citania.txt", "vespery.txt"})
        vycisti_stare_docasne_subory_ciela(QDir(v.priecinok).filePath(QString::fromLatin1(meno)));
    VstupPripravy vstup{v.datum, v.priecinok, {}, v.verzia, -1};
    // For a run without --stiahnut this is the plan that gets printed; otherwise it serves as the
    // list of work for the download.
    PlanPripravy plan = zostav_plan_pripravy(vstup);
    if (v.stiahnut) {
        VolbyStahovania citania, vespery;
        citania.base_url = v.zdroj.isEmpty() ? lc_kbs_base_url() : v.zdroj;
        // --zdroj replaces the address of the readings only; vespers keep their own base address.
        vespery.base_url = breviar_base_url();
        for (const KrokPripravy& k : stiahni_chybajuce(plan, v.priecinok, citania, vespery)) {
            // A failed step is reported but does not set the exit code by itself: if the rebuilt
            // plan is ready all the same, the command ends with 0.
            if (k.ok) continue;
            const bool citanie = k.druh == DruhPolozky::Citania;
            chyba(QStringLiteral("%1 sa nepodarilo stiahnuť: %2. Pôvodný súbor zostal bez zmeny.\n")
                      .arg(citanie ? QStringLiteral("Čítania") : QStringLiteral("Vešpery"), k.dovod));
        }
        // Needed because the first plan was made before the files changed and would still show
        // them in their old state.
        plan = zostav_plan_pripravy(vstup);
    }
    // Printed for an unready plan too, so a caller that gets exit code 1 can read from the items
    // what is wanting.
    vypis(QString::fromStdString(ako_json(plan).dump()) + QLatin1Char('\n'));
    return plan.pripravene() ? 0 : 1;
}

}  // namespace tobrin::cli
