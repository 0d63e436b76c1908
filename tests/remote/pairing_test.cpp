/*
 * Exercises pairing, where a six-digit code or a one-time token is exchanged for a session token
 * that is checked on later use. Wrong attempts are counted within a time window and lead to a
 * lock, per address and across all addresses. Time comes from a clock passed in, which moves only
 * when a test changes it, so lock limits are checked to the millisecond without waiting. Each test
 * builds its own Parovanie, so no sessions or failed attempts carry over.
 */
#include "remote/pairing.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace tobrin;

namespace {

struct HodinyTestu {
    qint64 ms = 1'000;
};

// The clock is captured by reference, so later changes to h.ms are seen by the pairing object; h
// must therefore outlive it, and the tests declare it first.
Parovanie parovanie(HodinyTestu& h) {
    return Parovanie([&h] { return h.ms; });
}

// Gives a well-formed code that is certain to be wrong; a fixed one could by chance equal the
// random code.
QString iny_kod(const QString& kod) {
    return kod == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
}

}  // namespace

TEST(Parovanie, KodTokenyARelacie) {
    HodinyTestu h;
    Parovanie p = parovanie(h);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{6}$")).match(p.kod()).hasMatch()) << p.kod().toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(p.jednorazovy_token()).hasMatch());

    // Spaces around a typed code are ignored.
    const auto v = p.sparuj_kodom(QStringLiteral(" %1 ").arg(p.kod()));
    ASSERT_EQ(v.vysledok, Parovanie::Vysledok::Sparovane);
    EXPECT_EQ(v.token_relacie.size(), 32);  // 128 bits in hex
    EXPECT_TRUE(p.over_relaciu(v.token_relacie));
    QByteArray pozmeneny = v.token_relacie;
    // Writing detaches the copy, so the original token stays intact. The altered one keeps its
    // length and hex form and differs only in its last character.
    pozmeneny[31] = pozmeneny[31] == 'a' ? 'b' : 'a';
    EXPECT_FALSE(p.over_relaciu(pozmeneny));
    EXPECT_FALSE(p.over_relaciu(v.token_relacie.left(31)));
    EXPECT_FALSE(p.over_relaciu(QByteArray()));

    // A second device pairs with the same code and gets its own token.
    const auto druhy = p.sparuj_kodom(p.kod());
    ASSERT_EQ(druhy.vysledok, Parovanie::Vysledok::Sparovane);
    EXPECT_NE(druhy.token_relacie, v.token_relacie);
    EXPECT_EQ(p.pocet_relacii(), 2);

    // A new code: every device must pair again.
    const QString stary_kod = p.kod();
    p.obnov();
    EXPECT_FALSE(p.over_relaciu(v.token_relacie));
    EXPECT_FALSE(p.over_relaciu(druhy.token_relacie));
    EXPECT_EQ(p.pocet_relacii(), 0);
    (void)stary_kod;
}

TEST(Parovanie, JednorazovyTokenPlatiRaz) {
    HodinyTestu h;
    Parovanie p = parovanie(h);
    const QString t = p.jednorazovy_token();
    EXPECT_EQ(p.sparuj_tokenom(t).vysledok, Parovanie::Vysledok::Sparovane);
    // A successful pairing replaces the token at once, so the old one is then refused like any
    // wrong token.
    EXPECT_NE(p.jednorazovy_token(), t);
    EXPECT_EQ(p.sparuj_tokenom(t).vysledok, Parovanie::Vysledok::Zamietnute);
    EXPECT_EQ(p.sparuj_tokenom(QString()).vysledok, Parovanie::Vysledok::Zamietnute);
}

TEST(Parovanie, PatZlychKodovZaMinutuZamkne) {
    HodinyTestu h;
    Parovanie p = parovanie(h);
    const QString zly = iny_kod(p.kod());
    // The attempts fall at 0, 10, 20 and 30 s, and the one after the loop at 40 s, all within one
    // minute. The attempt that reaches the limit already reports the lock.
    for (int i = 0; i < Parovanie::MAX_ZLYCH_POKUSOV - 1; ++i) {
        EXPECT_EQ(p.sparuj_kodom(zly).vysledok, Parovanie::Vysledok::Zamietnute) << i;
        h.ms += 10'000;
    }
    const auto piaty = p.sparuj_kodom(zly);
    EXPECT_EQ(piaty.vysledok, Parovanie::Vysledok::Zamknute);
    EXPECT_EQ(piaty.zamknute_este_ms, Parovanie::ZAMKNUTIE_MS);
    // Locked: even the right code and the QR token are refused, and nothing is handed out.
    h.ms += 59'000;
    const auto spravny = p.sparuj_kodom(p.kod());
    EXPECT_EQ(spravny.vysledok, Parovanie::Vysledok::Zamknute);
    EXPECT_TRUE(spravny.token_relacie.isEmpty());
    EXPECT_EQ(spravny.zamknute_este_ms, 1'000);
    EXPECT_EQ(p.sparuj_tokenom(p.jednorazovy_token()).vysledok, Parovanie::Vysledok::Zamknute);
    // The lock ends exactly at 60 s: at 59 s there were 1000 ms left, and now the right code works
    // at once.
    h.ms += 1'000;
    EXPECT_EQ(p.sparuj_kodom(p.kod()).vysledok, Parovanie::Vysledok::Sparovane);
}

TEST(Parovanie, ZlePokusyRozlozeneNadMinutuNezamknu) {
    HodinyTestu h;
    Parovanie p = parovanie(h);
    const QString zly = iny_kod(p.kod());
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(p.sparuj_kodom(zly).vysledok, Parovanie::Vysledok::Zamietnute) << i;
        // Four gaps make 60004 ms, so the first attempt has left the window when the fifth
        // arrives.
        h.ms += 15'001;  // four per minute at most
    }
    // Wrong one-time tokens count like wrong codes.
    for (int i = 0; i < Parovanie::MAX_ZLYCH_POKUSOV - 1; ++i) p.sparuj_tokenom(QStringLiteral("00"));
    EXPECT_TRUE(p.zamknute());
}

TEST(Parovanie, KodySuZKryptografickehoZdroja) {
    // The random source decides the code: an injected one shows it is the only input, and the
    // rejection keeps values above the last full million out.
    std::vector<quint32> hodnoty = {0xFFFFFFFFu, 123456u, 7u, 7u, 7u, 7u, 7u, 7u, 7u, 7u};
    std::size_t i = 0;
    // The index is clamped, so draws past the end keep returning 7. Both captured variables must
    // outlive p.
    Parovanie p([] { return qint64(0); }, [&](quint32* d, int n) {
        for (int k = 0; k < n; ++k) d[k] = hodnoty[std::min(i++, hodnoty.size() - 1)];
    });
    // 4294967295 lies above 4294000000, the last full million, and is skipped; a plain remainder
    // would have given 967295. The code must also draw before the one-time token, or 123456 would
    // be used up there.
    EXPECT_EQ(p.kod(), QStringLiteral("123456"));
}

TEST(Parovanie, PorovnanieVKonstantnomCase) {
    struct Pripad {
        const char *a, *b;
        bool rovnake;
    } pripady[] = {
        {"", "", true}, {"abc", "abc", true}, {"abc", "abd", false}, {"abc", "ab", false}, {"xbc", "abc", false},
    };
    // The unequal pairs differ in the last byte, the length or the first byte, so a comparison
    // that overlooks one of these gives a wrong answer.
    for (const auto& p : pripady)
        EXPECT_EQ(rovnake_v_konstantnom_case(QByteArray(p.a), QByteArray(p.b)), p.rovnake) << p.a << " / " << p.b;
}

TEST(Parovanie, ZleKodyZamknuAdresuAMnohoAdriesVsetkych) {
    HodinyTestu h;
    Parovanie p = parovanie(h);
    const QString zly = iny_kod(p.kod());
    for (int i = 0; i < Parovanie::MAX_ZLYCH_POKUSOV; ++i) p.sparuj_kodom(zly, QStringLiteral("10.0.0.5"));
    EXPECT_TRUE(p.zamknute(QStringLiteral("10.0.0.5")));
    EXPECT_EQ(p.sparuj_kodom(p.kod(), QStringLiteral("10.0.0.5")).vysledok, Parovanie::Vysledok::Zamknute);
    // Another device pairs meanwhile.
    EXPECT_FALSE(p.zamknute(QStringLiteral("10.0.0.6")));
    EXPECT_EQ(p.sparuj_kodom(p.kod(), QStringLiteral("10.0.0.6")).vysledok, Parovanie::Vysledok::Sparovane);

    // Guesses spread over many addresses reach the ceiling for all, once, and it passes.
    bool pre_vsetkych = false;
    // Each address guesses wrong once, so none reaches its own limit and only the total can lock.
    for (int i = 0; i < Parovanie::MAX_ZLYCH_POKUSOV_SPOLU; ++i) {
        const auto v = p.sparuj_kodom(zly, QStringLiteral("10.1.0.%1").arg(i));
        // Only the reply that reaches the ceiling may carry the flag. The check must precede the
        // update below, or the first flagged reply would fail against itself.
        EXPECT_FALSE(pre_vsetkych && v.zamknute_pre_vsetkych);
        pre_vsetkych |= v.zamknute_pre_vsetkych;
    }
    EXPECT_TRUE(pre_vsetkych);
    // This address has made no wrong guess, yet the common lock covers it until the clock moves on
    // by the full lock time.
    EXPECT_EQ(p.sparuj_kodom(p.kod(), QStringLiteral("10.0.0.7")).vysledok, Parovanie::Vysledok::Zamknute);
    h.ms += Parovanie::ZAMKNUTIE_MS;
    EXPECT_EQ(p.sparuj_kodom(p.kod(), QStringLiteral("10.0.0.7")).vysledok, Parovanie::Vysledok::Sparovane);
}
