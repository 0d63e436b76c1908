// tobrin-cli kalendar OD [DO]: one JSON object per day with the calendar's fields.
#include "calendar/calendar.h"
#include "cli/commands.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tobrin::cli {

namespace {

using Json = nlohmann::ordered_json;

// One day's line, its values serialized by nlohmann's serializer. Most values repeat over the
// centuries (codes, names, titles, status lines), so each field keeps the serialized text of the
// values it met: escaping a title costs far more than finding it again. The memories are bounded.
class RiadokDna {
public:
    // Lines are appended to `vystup`, which must outlive this object.
    explicit RiadokDna(std::string& vystup)
        : vystup_(vystup), zapisovac_(nlohmann::detail::output_adapter<char, std::string>(serializovane_), ' ') {
        const char* kluce[POCET_KLUCOV] = {"datum",  "kod",    "nazov",   "skratka",   "zaltar",    "cyklus",
                                           "parnost", "titulok", "status", "vigilia", "vynechane", "prednost_nedele"};
        // The keys as nlohmann writes them in an object: "{" or "," before, ":" after.
        for (int i = 0; i < POCET_KLUCOV; ++i) {
            std::string& p = predpony_[static_cast<std::size_t>(i)];
            p.assign(1, i == 0 ? '{' : ',');
            p.append(serializuj(Json(kluce[i])));
            p.push_back(':');
        }
        null_ = serializuj(Json(nullptr));
    }

    void pridaj(Datum d) {
        const ZhrnutieDna z = zhrnutie_dna(d);
        // Every date is new: it goes to the serializer without a memory, in a reused string.
        pridaj_kluc(DATUM);
        const QString iso = format_iso(d);
        std::string& datum = datum_.get_ref<std::string&>();
        datum.resize(static_cast<std::size_t>(iso.size()));
        for (qsizetype i = 0; i < iso.size(); ++i) datum[static_cast<std::size_t>(i)] = static_cast<char>(iso[i].unicode());
        vystup_ += serializuj(datum_);
        text(KOD, z.kod);
        text(NAZOV, z.nazov);
        text(SKRATKA, z.skratka);
        text(ZALTAR, z.zaltar);
        text(CYKLUS, z.cyklus);
        pridaj_kluc(PARNOST);
        vystup_ += cele_cislo(z.parnost);
        text(TITULOK, z.titulok);
        text(STATUS, z.status);
        text_alebo_null(VIGILIA, z.vztahy.vigilia);
        text_alebo_null(VYNECHANE, z.vztahy.vynechane);
        text_alebo_null(PREDNOST_NEDELE, z.vztahy.prednost_nedele);
        vystup_ += "}\n";
    }

private:
    // Positions of the keys in the object, in output order.
    enum : int { DATUM, KOD, NAZOV, SKRATKA, ZALTAR, CYKLUS, PARNOST, TITULOK, STATUS, VIGILIA, VYNECHANE,
                 PREDNOST_NEDELE, POCET_KLUCOV };
    // Distinct values a field remembers before it starts over (a title is about 100 bytes).
    static constexpr std::size_t MAX_HODNOT = 4096;
    // Keyed by the UTF-16 text itself: the standard string hash is several times cheaper than
    // QHash's, and the map keeps each key's hash, so a lookup compares one key at most.
    using Pamat = std::unordered_map<std::u16string, std::string>;

    // The serializer's text of a small number, kept after its first use.
    const std::string& cele_cislo(int n) {
        if (n < 0 || n >= static_cast<int>(cisla_.size())) return serializuj(Json(n));
        std::string& t = cisla_[static_cast<std::size_t>(n)];
        if (t.empty()) t = serializuj(Json(n));
        return t;
    }

    void pridaj_kluc(int kluc) { vystup_ += predpony_[static_cast<std::size_t>(kluc)]; }

    const std::string& serializuj(const Json& hodnota) {
        serializovane_.clear();
        zapisovac_.dump(hodnota, false, false, 0);
        return serializovane_;
    }

    void text(int kluc, const QString& hodnota) {
        pridaj_kluc(kluc);
        // Most fields keep their value from one day to the next.
        Posledna& posledna = posledne_[static_cast<std::size_t>(kluc)];
        if (posledna.platna && hodnota == posledna.hodnota) {
            vystup_ += posledna.json;
            return;
        }
        posledna.platna = true;
        posledna.hodnota = hodnota;
        Pamat& pamat = pamat_[static_cast<std::size_t>(kluc)];
        // The key buffer keeps its capacity: no allocation per lookup.
        kluc_.assign(reinterpret_cast<const char16_t*>(hodnota.utf16()), static_cast<std::size_t>(hodnota.size()));
        if (const auto it = pamat.find(kluc_); it != pamat.end()) {
            posledna.json = it->second;
            vystup_ += it->second;
            return;
        }
        const std::string& json = serializuj(Json(hodnota.toStdString()));
        posledna.json = json;
        vystup_ += json;
        if (pamat.size() >= MAX_HODNOT) pamat.clear();
        pamat.emplace(kluc_, json);
    }
    void text_alebo_null(int kluc, const std::optional<QString>& hodnota) {
        if (hodnota) {
            text(kluc, *hodnota);
        } else {
            pridaj_kluc(kluc);
            vystup_ += null_;
        }
    }

    std::array<std::string, POCET_KLUCOV> predpony_;
    struct Posledna {
        bool platna = false;
        QString hodnota;
        std::string json;
    };
    std::array<Posledna, POCET_KLUCOV> posledne_;
    std::array<Pamat, POCET_KLUCOV> pamat_;
    std::u16string kluc_;
    Json datum_ = "";
    std::array<std::string, 8> cisla_;
    std::string null_;
    std::string& vystup_;
    std::string serializovane_;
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
    ParserPrikazu p(QStringLiteral("kalendar"));
    p.pridaj_argument(QStringLiteral("OD"), QStringLiteral("prvý deň (RRRR-MM-DD, roky 1584 až 9999)"));
    p.pridaj_argument(QStringLiteral("DO"), QStringLiteral("posledný deň; bez neho len deň OD"));
    const QString e = p.parsuj(args);
    if (p.ziada_napovedu()) {
        vypis(p.napoveda());
        return 0;
    }
    const QString pouzitie = QStringLiteral("Použitie: tobrin-cli kalendar OD [DO]   (dátumy v tvare RRRR-MM-DD)\n");
    const QStringList datumy = p.pozicne();
    if (!e.isEmpty() || datumy.isEmpty() || datumy.size() > 2) {
        chyba(e.isEmpty() ? pouzitie : e + QLatin1Char('\n') + pouzitie);
        return 2;
    }
    Datum od, po;
    try {
        od = parsuj_datum(datumy.at(0));
        po = datumy.size() > 1 ? parsuj_datum(datumy.at(1)) : od;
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
