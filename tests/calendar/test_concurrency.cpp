// Several threads ask for different (and the same) years at once; run under the sanitizers.
#include "calendar/calendar.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace tobrin;
using tobrin::test::D;

namespace {

TEST(Subeznost, PamatRokovZViacerychVlakien) {
    constexpr int VLAKNA = 6;
    std::atomic<int> chyby{0};
    std::vector<std::thread> vlakna;
    for (int v = 0; v < VLAKNA; ++v) {
        vlakna.emplace_back([v, &chyby] {
            // Years overlap between threads so that first computations race.
            for (int rok = 3000 + v * 7; rok < 3000 + v * 7 + 60; ++rok) {
                const auto tabulka = vypocitaj_datum_pohyblivych_slaveni(rok);
                if (tabulka->datum(Pohyblive::VelkonocnaNedela) != velkonocna_nedela(rok)) ++chyby;
                if (tabulka.get() != vypocitaj_datum_pohyblivych_slaveni(rok).get()) ++chyby;
                for (int m = 1; m <= 12; ++m) {
                    const Datum d = D(rok, m, 15);
                    if (vypocitaj_kod_liturgickej_casti(d).isEmpty()) ++chyby;
                    if (vypocitaj_tyzden_zaltara(d).isEmpty()) ++chyby;
                }
                if (zostav_text_status_baru(D(rok, 6, 23)).isEmpty()) ++chyby;
            }
        });
    }
    // The version switch runs meanwhile, as from the window thread.
    vlakna.emplace_back([&chyby] {
        for (int i = 0; i < 200; ++i) {
            prepni_verziu_direktoria(i % 2 ? QStringLiteral("A") : QStringLiteral("B"));
            const auto d = direktorium_data();
            if (d->size() != 6) ++chyby;
            if (!riadok_direktoria_pre_kod(QStringLiteral("1AD"))) ++chyby;
        }
    });
    for (auto& t : vlakna) t.join();
    prepni_verziu_direktoria(QStringLiteral("A"));
    EXPECT_EQ(chyby.load(), 0);
}

}  // namespace
