// tobrin-cli kalendar OD [DO]: one JSON object per day with the calendar's fields.
#include "calendar/calendar.h"
#include "cli/commands.h"

#include <nlohmann/json.hpp>

#include <QStringEncoder>

#include <algorithm>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

namespace tobrin::cli {

namespace {

using Json = nlohmann::ordered_json;

// One JSON object reused for every day of a block: the keys keep their order and the
// strings their capacity, so a day costs little more than the calendar work itself.
class RiadokDna {
public:
    RiadokDna() {
        for (const char* kluc : {"datum", "kod", "nazov", "skratka", "zaltar", "cyklus"}) j_[kluc] = "";
        j_["parnost"] = 0;
        for (const char* kluc : {"titulok", "status", "vigilia", "vynechane", "prednost_nedele"}) j_[kluc] = nullptr;
    }

    void pridaj(Datum d, std::string& vystup) {
        const ZhrnutieDna z = zhrnutie_dna(d);
        text(j_["datum"], format_iso(d));
        text(j_["kod"], z.kod);
        text(j_["nazov"], z.nazov);
        text(j_["skratka"], z.skratka);
        text(j_["zaltar"], z.zaltar);
        text(j_["cyklus"], z.cyklus);
        j_["parnost"] = z.parnost;
        text(j_["titulok"], z.titulok);
        text(j_["status"], z.status);
        text_alebo_null(j_["vigilia"], z.vztahy.vigilia);
        text_alebo_null(j_["vynechane"], z.vztahy.vynechane);
        text_alebo_null(j_["prednost_nedele"], z.vztahy.prednost_nedele);
        vystup += j_.dump(-1, ' ', false);
        vystup += '\n';
    }

private:
    // Encodes straight into the JSON string's own buffer (no temporary byte array).
    void text(Json& pole, const QString& hodnota) {
        if (!pole.is_string()) pole = "";
        std::string& ciel = pole.get_ref<std::string&>();
        ciel.resize(static_cast<std::size_t>(kodovac_.requiredSpace(hodnota.size())));
        char* koniec = kodovac_.appendToBuffer(ciel.data(), hodnota);
        ciel.resize(static_cast<std::size_t>(koniec - ciel.data()));
    }
    void text_alebo_null(Json& pole, const std::optional<QString>& hodnota) {
        if (hodnota) text(pole, *hodnota);
        else pole = nullptr;
    }

    Json j_;
    QStringEncoder kodovac_{QStringEncoder::Utf8};
};

std::string blok_dni(Datum od, int pocet) {
    RiadokDna riadok;
    std::string vystup;
    vystup.reserve(static_cast<std::size_t>(pocet) * 600);
    for (int i = 0; i < pocet; ++i) riadok.pridaj(posun_dni(od, i), vystup);
    return vystup;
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
    // Long ranges are computed in blocks on two threads (the calendar is thread-safe) and
    // written in order; a short range stays on this thread.
    constexpr int BLOK = 2048;
    const int dni = dni_medzi(od, po) + 1;
    std::vector<std::future<std::string>> bezi;
    int dalsi = 0;
    const auto spusti_dalsi = [&] {
        const int pocet = std::min(BLOK, dni - dalsi);
        bezi.push_back(std::async(dni > BLOK ? std::launch::async : std::launch::deferred, blok_dni,
                                  posun_dni(od, dalsi), pocet));
        dalsi += pocet;
    };
    while (dalsi < dni && bezi.size() < 2) spusti_dalsi();
    for (std::size_t i = 0; i < bezi.size(); ++i) {
        const std::string text = bezi[i].get();
        if (dalsi < dni) spusti_dalsi();
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace tobrin::cli
