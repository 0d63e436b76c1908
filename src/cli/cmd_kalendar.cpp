// tobrin-cli kalendar OD [DO]: one JSON object per day with the calendar's fields.
#include "calendar/calendar.h"
#include "cli/commands.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace tobrin::cli {

namespace {

nlohmann::ordered_json text_alebo_null(const std::optional<QString>& t) {
    if (!t) return nullptr;
    return t->toStdString();
}

std::string riadok_dna(Datum d) {
    const CasoveVztahyTitulku vztahy = zostavit_casove_vztahy_titulku(d);
    nlohmann::ordered_json j;
    j["datum"] = format_iso(d).toStdString();
    j["kod"] = vypocitaj_kod_liturgickej_casti(d).toStdString();
    j["nazov"] = vypocitaj_aktualnu_liturgicku_cast(d).toStdString();
    j["skratka"] = format_skratky_liturgickej_casti(d).toStdString();
    j["zaltar"] = vypocitaj_tyzden_zaltara(d).toStdString();
    j["cyklus"] = vypocitaj_liturgicky_rok(d).toStdString();
    j["parnost"] = get_parnost_roka(d);
    j["titulok"] = zostav_text_hlavicky(std::nullopt, d).toStdString();
    j["status"] = zostav_text_status_baru(d, true, true).toStdString();
    j["vigilia"] = text_alebo_null(vztahy.vigilia);
    j["vynechane"] = text_alebo_null(vztahy.vynechane);
    j["prednost_nedele"] = text_alebo_null(vztahy.prednost_nedele);
    return j.dump(-1, ' ', false) + '\n';
}

}  // namespace

int prikaz_kalendar(const QStringList& args) {
    if (args.isEmpty() || args.size() > 2) {
        chyba(QStringLiteral("Použitie: tobrin-cli kalendar OD [DO]   (dátumy v tvare RRRR-MM-DD)\n"));
        return 2;
    }
    Datum od, po;
    try {
        od = parsuj_datum(args.at(0));
        po = args.size() > 1 ? parsuj_datum(args.at(1)) : od;
    } catch (const KalendarChyba& e) {
        chyba(e.sprava() + QLatin1Char('\n'));
        return 2;
    }
    if (po < od) {
        chyba(QStringLiteral("Dátum DO (%1) je skôr ako dátum OD (%2).\n").arg(format_iso(po), format_iso(od)));
        return 2;
    }
    std::string blok;
    blok.reserve(1 << 20);
    for (Datum d = od;; d = posun_dni(d, 1)) {
        blok += riadok_dna(d);
        if (blok.size() > (1 << 20) - 4096) {
            std::fwrite(blok.data(), 1, blok.size(), stdout);
            blok.clear();
        }
        if (d == po) break;
    }
    std::fwrite(blok.data(), 1, blok.size(), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace tobrin::cli
