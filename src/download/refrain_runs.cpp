#include "download/refrain_runs.h"

#include "download/refrain_collections.h"

namespace tobrin {

QVariantMap vysledok_ako_mapa(const VysledokRefrenov& v) {
    QVariantMap m{{QStringLiteral("uspech"), v.uspech},
                  {QStringLiteral("celkovo"), v.celkovo},
                  {QStringLiteral("chyby"), v.chyby},
                  {QStringLiteral("subory"), v.subory}};
    if (v.ciastocne) m.insert(QStringLiteral("ciastocne"), true);
    if (v.chybne_kody) m.insert(QStringLiteral("chybne_kody"), *v.chybne_kody);
    if (v.datumy_nezistene) m.insert(QStringLiteral("datumy_nezistene"), *v.datumy_nezistene);
    if (v.preskocenych) m.insert(QStringLiteral("preskocených"), *v.preskocenych);
    if (v.preskocene_kody) m.insert(QStringLiteral("preskocene_kody"), *v.preskocene_kody);
    if (v.stiahnutych) m.insert(QStringLiteral("stiahnutych"), *v.stiahnutych);
    if (v.zaloha) m.insert(QStringLiteral("zaloha"), *v.zaloha);
    if (v.parita) m.insert(QStringLiteral("parita"), *v.parita);
    if (v.bez_internetu) m.insert(QStringLiteral("_bez_internetu"), true);
    return m;
}

std::vector<FunkciaZbierky> funkcie_zbierok_refrenov() {
    std::vector<FunkciaZbierky> f;
    for (const ZbierkaRefrenov& k : ZBIERKY_REFRENOV()) {
        f.push_back([&k](int rok, const QString& priecinok, const ProgressCallback& priebeh, std::stop_token zastavenie) {
            return vysledok_ako_mapa(k.spusti(rok, priecinok, priebeh, std::move(zastavenie)));
        });
    }
    return f;
}

}  // namespace tobrin
