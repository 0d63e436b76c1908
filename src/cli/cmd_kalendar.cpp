// tobrin-cli kalendar OD [DO]: one JSON object per day with the calendar's fields.
#include "calendar/calendar.h"
#include "cli/commands.h"

#include <nlohmann/json.hpp>

#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tobrin::cli {

namespace {

using Json = nlohmann::ordered_json;

// One JSON object reused for every day of a block: the keys keep their order and the
// strings their capacity, so a day costs little more than the calendar work itself.
class RiadokDna {
public:
    // Lines are appended to `vystup`, which must outlive this object.
    explicit RiadokDna(std::string& vystup)
        : vystup_(vystup), zapisovac_(nlohmann::detail::output_adapter<char, std::string>(vystup), ' ') {
        for (const char* kluc : {"datum", "kod", "nazov", "skratka", "zaltar", "cyklus"}) j_[kluc] = "";
        j_["parnost"] = 0;
        for (const char* kluc : {"titulok", "status", "vigilia", "vynechane", "prednost_nedele"}) j_[kluc] = nullptr;
        // The object gets no more keys, so its values stay where they are: no key lookups per day.
        std::size_t i = 0;
        for (auto& polozka : j_.items()) pole_[i++] = &polozka.value();
    }

    void pridaj(Datum d) {
        const ZhrnutieDna z = zhrnutie_dna(d);
        text(DATUM, format_iso(d));
        text(KOD, z.kod);
        text(NAZOV, z.nazov);
        text(SKRATKA, z.skratka);
        text(ZALTAR, z.zaltar);
        text(CYKLUS, z.cyklus);
        *pole_[PARNOST] = z.parnost;
        text(TITULOK, z.titulok);
        text(STATUS, z.status);
        text_alebo_null(VIGILIA, z.vztahy.vigilia);
        text_alebo_null(VYNECHANE, z.vztahy.vynechane);
        text_alebo_null(PREDNOST_NEDELE, z.vztahy.prednost_nedele);
        // The same as j_.dump() appended to the output, without a fresh serializer and
        // result string per line.
        zapisovac_.dump(j_, false, false, 0);
        vystup_.push_back('\n');
    }

private:
    // Encodes straight into the JSON string's own buffer (no temporary byte array).
    void text(int kluc, const QString& hodnota) {
        Json& pole = *pole_[static_cast<std::size_t>(kluc)];
        if (!pole.is_string()) pole = "";
        std::string& ciel = pole.get_ref<std::string&>();
        ciel.resize(static_cast<std::size_t>(kodovac_.requiredSpace(hodnota.size())));
        char* koniec = kodovac_.appendToBuffer(ciel.data(), hodnota);
        ciel.resize(static_cast<std::size_t>(koniec - ciel.data()));
    }
    void text_alebo_null(int kluc, const std::optional<QString>& hodnota) {
        if (hodnota) text(kluc, *hodnota);
        else *pole_[static_cast<std::size_t>(kluc)] = nullptr;
    }

    // Positions of the keys in the object, in output order.
    enum : int { DATUM, KOD, NAZOV, SKRATKA, ZALTAR, CYKLUS, PARNOST, TITULOK, STATUS, VIGILIA, VYNECHANE,
                 PREDNOST_NEDELE, POCET_KLUCOV };

    Json j_;
    std::array<Json*, POCET_KLUCOV> pole_{};
    QStringEncoder kodovac_{QStringEncoder::Utf8};
    std::string& vystup_;
    nlohmann::detail::serializer<Json> zapisovac_;
};

void blok_dni(RiadokDna& riadok, Datum od, int pocet) {
    for (int i = 0; i < pocet; ++i) riadok.pridaj(posun_dni(od, i));
}

// A long range goes to a fixed pair of workers: worker w computes blocks w, w + 2, … into its
// own buffer and swaps it into the ring slot of the block; this thread writes the slots in
// order. Buffers keep their capacity, so a block allocates nothing once the ring is warm.
// Joined threads of its own, not the WorkerPool: the pool never waits for its jobs, and these write into this frame.
void vypis_paralelne(Datum od, int dni, int blok) {
    constexpr int VLAKNA = 2;
    constexpr int SLOTY = 4;
    struct Slot {
        std::string text;
        bool hotovy = false;
    };
    const int bloky = (dni + blok - 1) / blok;
    std::array<Slot, SLOTY> sloty;
    std::mutex m;
    std::condition_variable cv;
    int zapisane = 0;             // blocks already written
    std::exception_ptr chyba;
    bool koniec = false;          // the writer gave up: workers stop

    const auto pracuj = [&](int prvy) {
        std::string text;
        try {
            RiadokDna riadok(text);
            for (int b = prvy; b < bloky; b += VLAKNA) {
                text.clear();
                const int zaciatok = b * blok;
                blok_dni(riadok, posun_dni(od, zaciatok), std::min(blok, dni - zaciatok));
                std::unique_lock lock(m);
                cv.wait(lock, [&] { return koniec || b - zapisane < SLOTY; });
                if (koniec) return;
                Slot& s = sloty[static_cast<std::size_t>(b % SLOTY)];
                s.text.swap(text);
                s.hotovy = true;
                cv.notify_all();
            }
        } catch (...) {
            std::lock_guard lock(m);
            if (!chyba) chyba = std::current_exception();
            cv.notify_all();
        }
    };
    std::vector<std::thread> pracovnici;
    for (int w = 0; w < VLAKNA; ++w) pracovnici.emplace_back(pracuj, w);

    for (int b = 0; b < bloky; ++b) {
        Slot& s = sloty[static_cast<std::size_t>(b % SLOTY)];
        {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return s.hotovy || chyba; });
            if (!s.hotovy) break;
        }
        // The slot stays ours until `zapisane` moves past it.
        std::fwrite(s.text.data(), 1, s.text.size(), stdout);
        std::lock_guard lock(m);
        s.hotovy = false;
        zapisane = b + 1;
        cv.notify_all();
    }
    {
        std::lock_guard lock(m);
        koniec = true;
        cv.notify_all();
    }
    for (std::thread& t : pracovnici) t.join();
    if (chyba) std::rethrow_exception(chyba);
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
    constexpr int BLOK = 2048;
    const int dni = dni_medzi(od, po) + 1;
    if (dni > BLOK) {
        vypis_paralelne(od, dni, BLOK);
    } else {
        std::string text;
        RiadokDna riadok(text);
        blok_dni(riadok, od, dni);
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace tobrin::cli
