// tobrin-cli refreny: one yearly refrain collection, run as the menu runs it.
#include "cli/commands.h"

#include "download/refrain_collections.h"
#include "foundation/sites.h"

#include <nlohmann/json.hpp>

#include <QFileInfo>
#include <cmath>

namespace tobrin::cli {

namespace {

// Exit code for a run that stored only part of the collection, kept apart from 1 so that scripts
// can tell it from a run that stored nothing.
constexpr int KOD_CIASTOCNE = 3;

QString zoznam_kolekcii() {
    QString t;
    // Keys are padded to 18 characters to line the names up; leftJustified does not cut a longer
    // key, it only pushes its name to the right.
    for (const ZbierkaRefrenov& k : ZBIERKY_REFRENOV()) t += QStringLiteral("  %1  %2\n").arg(QString(k.kluc).leftJustified(18), k.nazov());
    return t;
}

void pridaj_volby(ParserPrikazu& p) {
    p.pridaj_argument(QStringLiteral("KOLEKCIA"), QStringLiteral("zbierka zo zoznamu nižšie"));
    p.pridaj_argument(QStringLiteral("ROK"), QStringLiteral("2000 až 2100"));
    p.pridaj_volbu(QStringLiteral("priecinok"), QStringLiteral("priečinok piesní, kam sa zapíšu súbory"), QStringLiteral("DIR"));
    p.pridaj_volbu(QStringLiteral("zdroj"),
                   QStringLiteral("adresa stránky čítaní (predvolená: TOBRIN_LC_KBS_URL alebo lc.kbs.sk)"),
                   QStringLiteral("BASE_URL"));
    // The default shown in the help comes from the same constant that initializes
    // Argumenty::pauza_s, so the two cannot drift apart.
    p.pridaj_volbu(QStringLiteral("pauza"),
                   QStringLiteral("pauza po každom stiahnutí (predvolená: %1)").arg(REFRENY_DELAY_S),
                   QStringLiteral("SEKUNDY"));
}

QString napoveda(const ParserPrikazu& p) {
    return p.napoveda() +
           QStringLiteral("\nKOLEKCIA:\n%1\n"
                          "Návratový kód: 0 všetky súbory uložené bez chyby, 3 len časť súborov alebo refrénov\n"
                          "(\"ciastocne\": true), 1 nič neuložené, 2 chybné argumenty.\n")
               .arg(zoznam_kolekcii());
}

std::string u8(const QString& s) {
    return s.toStdString();
}

// Starts from an explicit array so that an empty list is written as [] and not as null.
nlohmann::ordered_json zoznam(const QStringList& l) {
    auto j = nlohmann::ordered_json::array();
    for (const QString& s : l) j.push_back(u8(s));
    return j;
}

// The result record with the keys the collection reports, spelled as the dialogs read them.
nlohmann::ordered_json na_json(const VysledokRefrenov& v) {
    // Most keys are conditional: a reader has to test whether one exists before using it. "zaloha"
    // is different, being written each time, with null when there is no value.
    nlohmann::ordered_json j;
    j["uspech"] = v.uspech;
    if (v.ciastocne) j["ciastocne"] = true;
    j["celkovo"] = v.celkovo;
    j["chyby"] = v.chyby;
    if (v.chybne_kody) j["chybne_kody"] = zoznam(*v.chybne_kody);
    // The test asks whether a value is present, not whether it is non-zero, so a known count of 0
    // is still written.
    if (v.datumy_nezistene) j["datumy_nezistene"] = *v.datumy_nezistene;
    if (v.preskocenych) j["preskocených"] = *v.preskocenych;
    if (v.preskocene_kody) j["preskocene_kody"] = zoznam(*v.preskocene_kody);
    if (v.stiahnutych) j["stiahnutych"] = *v.stiahnutych;
    j["subory"] = zoznam(v.subory);
    j["zaloha"] = v.zaloha ? nlohmann::ordered_json(u8(*v.zaloha)) : nlohmann::ordered_json(nullptr);
    if (v.parita) j["parita"] = *v.parita;
    return j;
}

// Filled by over(); the fields may be relied on only when that returned an empty text. Until then
// kolekcia can be null.
struct Argumenty {
    const ZbierkaRefrenov* kolekcia = nullptr;
    int rok = 0;
    QString priecinok;
    QString zdroj;
    double pauza_s = REFRENY_DELAY_S;
};

// Empty on success; otherwise the message for standard error.
QString over(const ParserPrikazu& p, Argumenty& a) {
    // Options are checked ahead of the positional arguments, so a bad --zdroj is reported even
    // when the collection is missing as well.
    if (p.ma(QStringLiteral("zdroj"))) {
        const QString hodnota = p.hodnota(QStringLiteral("zdroj"));
        a.zdroj = normalizuj_base_url(hodnota);
        if (a.zdroj.isEmpty() || !hodnota.contains(QLatin1String("://")))
            return QStringLiteral("Neplatná adresa --zdroj „%1“ (očakáva sa napr. http://127.0.0.1:8080).").arg(hodnota);
    }
    if (p.ma(QStringLiteral("pauza"))) {
        const QString hodnota = p.hodnota(QStringLiteral("pauza"));
        bool ok = false;
        const double s = hodnota.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(s) || s < 0)
            return QStringLiteral("Neplatná pauza „%1“ (očakáva sa nezáporný počet sekúnd).").arg(hodnota);
        a.pauza_s = s;
    }
    const QStringList pozicne = p.pozicne();
    if (pozicne.size() > 2) return QStringLiteral("Nadbytočný argument: %1").arg(pozicne.at(2));
    if (pozicne.isEmpty()) return QStringLiteral("Chýba kolekcia.");
    a.kolekcia = najdi_zbierku_refrenov(pozicne.at(0));
    if (!a.kolekcia) return QStringLiteral("Neznáma kolekcia: %1\n\nKOLEKCIA:\n%2").arg(pozicne.at(0), zoznam_kolekcii());
    // The year is asked for only after the collection is known, so a lone misspelt collection
    // gives the list of valid ones and not "year missing".
    if (pozicne.size() < 2) return QStringLiteral("Chýba rok.");
    try {
        // Throws std::invalid_argument for a text it rejects; its message is shown to the user as
        // it stands.
        a.rok = _validuj_rok_pre_gui(pozicne.at(1));
    } catch (const std::invalid_argument& e) {
        return QString::fromUtf8(e.what());
    }
    // A second check on top of the validator, with both bounds included in the allowed range.
    if (a.rok < CEZROCNE_TYZDNE_ROK_MIN || a.rok > CEZROCNE_TYZDNE_ROK_MAX)
        return QStringLiteral("Zadaj platný rok v rozsahu %1 – %2.").arg(CEZROCNE_TYZDNE_ROK_MIN).arg(CEZROCNE_TYZDNE_ROK_MAX);
    a.priecinok = p.hodnota(QStringLiteral("priecinok"));
    if (a.priecinok.isEmpty()) return QStringLiteral("Chýba voľba --priecinok DIR.");
    // A path that does not exist is accepted here; only an existing one that is not a folder is
    // refused.
    if (QFileInfo(a.priecinok).exists() && !QFileInfo(a.priecinok).isDir())
        return QStringLiteral("--priecinok nie je priečinok: %1").arg(a.priecinok);
    return {};
}

}  // namespace

int prikaz_refreny(const QStringList& args) {
    ParserPrikazu p(QStringLiteral("refreny"),
                    QStringLiteral("Stiahne ročnú zbierku refrénov žalmov do priečinka piesní.\n"
                                   "Priebeh ide na štandardný chybový výstup, výsledok ako JSON na štandardný výstup."));
    pridaj_volby(p);
    QString e = p.parsuj(args);
    if (p.ziada_napovedu()) {
        vypis(napoveda(p));
        return 0;
    }
    Argumenty a;
    // Runs only after a clean parse and keeps e empty on success, which is what guarantees a
    // non-null a.kolekcia below.
    if (e.isEmpty()) e = over(p, a);
    if (!e.isEmpty()) {
        chyba(e + QLatin1Char('\n') + p.riadok_pouzitia() + QLatin1Char('\n'));
        return 2;
    }
    VolbyRefrenov volby;
    volby.pauza_s = a.pauza_s;
    volby.stahovanie.base_url = a.zdroj;  // empty: the readings-site setting
    // Progress goes out through chyba so that standard output holds nothing but the JSON record.
    // The two optional numbers are ignored; only the text is passed on.
    const ProgressCallback progress = [](const QString& sprava, std::optional<int>, std::optional<int>) {
        chyba(sprava + QLatin1Char('\n'));
    };
    VysledokRefrenov v;
    try {
        // The collection entry carries its own download function, so this command needs no branch
        // per collection.
        v = a.kolekcia->stiahni(a.rok, a.priecinok, progress, volby);
    } catch (const std::exception& e) {
        chyba(QStringLiteral("Sťahovanie zlyhalo: %1\n").arg(QString::fromUtf8(e.what())));
        // An exception is turned into a failure record, so the JSON line is printed in this case
        // too and the caller can always parse the output.
        v = zlyhanie_refrenov();
    }
    vypis(QString::fromStdString(na_json(v).dump()) + QLatin1Char('\n'));
    // uspech is looked at first and ciastocne only when it is false: false with true gives 3,
    // false with false gives 1.
    return v.uspech ? 0 : v.ciastocne ? KOD_CIASTOCNE : 1;
}

}  // namespace tobrin::cli
