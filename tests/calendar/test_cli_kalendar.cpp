// tobrin-cli kalendar through the built binary: output shape, keys, order and exit codes.
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDate>

#include <nlohmann/json.hpp>

namespace {

// Runs the calendar subcommand and checks its exit code and both output streams. Arguments go
// through one helper that adds the subcommand name and returns the result as bytes, which the
// tests split into lines and parse as JSON. One date gives one line, and two dates give an
// inclusive range in date order. Bad input must end with code 2, a message on the error stream and
// nothing on the output.
struct Vysledok {
    int kod = -1;
    QByteArray out;
    QByteArray err;
};

Vysledok spusti(const QStringList& args) {
    // The text is turned back into UTF-8 bytes, so that lines can be compared byte for byte and
    // searched for escapes.
    const tobrin::test::BehCli b = tobrin::test::spusti_cli(QStringList{QStringLiteral("kalendar")} + args);
    return {b.kod, b.out.toUtf8(), b.err.toUtf8()};
}

// The order is part of the check, because the list is compared as a vector with the keys as they
// were written.
const std::vector<std::string> KLUCE = {"datum",  "kod",     "nazov",  "skratka", "zaltar",    "cyklus",
                                        "parnost", "titulok", "status", "vigilia", "vynechane", "prednost_nedele"};

TEST(CliKalendar, JedenRiadokNaDenSKlucmiVPoradi) {
    const Vysledok v = spusti({QStringLiteral("2025-06-22"), QStringLiteral("2025-06-24")});
    ASSERT_EQ(v.kod, 0) << v.err.toStdString();
    EXPECT_TRUE(v.err.isEmpty());
    const QList<QByteArray> riadky = v.out.trimmed().split('\n');
    ASSERT_EQ(riadky.size(), 3);
    const char* datumy[] = {"2025-06-22", "2025-06-23", "2025-06-24"};
    for (int i = 0; i < 3; ++i) {
        // The ordered variant keeps keys in input order. The default nlohmann::json sorts them,
        // which would make the order check useless.
        const auto j = nlohmann::ordered_json::parse(riadky[i].toStdString());
        std::vector<std::string> kluce;
        for (auto it = j.begin(); it != j.end(); ++it) kluce.push_back(it.key());
        EXPECT_EQ(kluce, KLUCE);
        EXPECT_EQ(j["datum"], datumy[i]);
        EXPECT_TRUE(j["parnost"].is_number_integer());
    }
    // Non-ASCII letters are written as UTF-8, not escaped.
    EXPECT_TRUE(riadky[1].contains("NARODENIE SV. JÁNA KRSTITEĽA"));
    EXPECT_FALSE(riadky[1].contains("\\u"));
    const auto j = nlohmann::ordered_json::parse(riadky[1].toStdString());
    EXPECT_EQ(j["kod"], "12C");
    // 23 June 2025 lies in Ordinary Time week 12 with year parity 1, giving "12c1". The part after
    // "zajtra" is the code of 24 June.
    EXPECT_EQ(j["skratka"], "12c1 zajtra NJK");
    EXPECT_EQ(j["zaltar"], "IV.");
    EXPECT_EQ(j["cyklus"], "C");
    EXPECT_EQ(j["parnost"], 1);
    EXPECT_EQ(j["titulok"], "Tobrin v3.2 | Liturgický rok C – časť: 12. TÝŽDEŇ CEZROČNÉHO OBDOBIA, pondelok");
    // The vigil field names the feast of the following day, here 24 June.
    EXPECT_EQ(j["vigilia"], "NARODENIE SV. JÁNA KRSTITEĽA");
    // A value that does not apply is written as null and its key stays, so the key list is the
    // same on each line.
    EXPECT_TRUE(j["vynechane"].is_null());
    EXPECT_TRUE(j["prednost_nedele"].is_null());
}

TEST(CliKalendar, OkrajeRozsahu) {
    // The last day has no following day inside the supported range, yet its line must still be
    // produced.
    const Vysledok v = spusti({QStringLiteral("9999-12-30"), QStringLiteral("9999-12-31")});
    ASSERT_EQ(v.kod, 0) << v.err.toStdString();
    EXPECT_EQ(v.out.count('\n'), 2);
    const Vysledok z = spusti({QStringLiteral("1584-01-01")});
    ASSERT_EQ(z.kod, 0) << z.err.toStdString();
    EXPECT_EQ(nlohmann::ordered_json::parse(z.out.toStdString())["zaltar"], "II.");
}

TEST(CliKalendar, DlhyRozsahVPoradiAZhodnySJednotlivymiDnami) {
    // Long ranges are computed in blocks of 2048 days on two threads through a ring of four
    // buffers; five blocks reuse a buffer, and the output must still be in order.
    const Vysledok v = spusti({QStringLiteral("2020-01-01"), QStringLiteral("2045-12-31")});
    ASSERT_EQ(v.kod, 0) << v.err.toStdString();
    const QList<QByteArray> riadky = v.out.trimmed().split('\n');
    // 26 years of 365 days are 9490, plus 7 leap days from 2020 to 2044, which makes 9497 lines.
    ASSERT_EQ(riadky.size(), 9497);
    QDate ocakavany(2020, 1, 1);
    for (const QByteArray& r : riadky) {
        ASSERT_EQ(QString::fromStdString(nlohmann::ordered_json::parse(r.toStdString())["datum"].get<std::string>()),
                  ocakavany.toString(Qt::ISODate));
        ocakavany = ocakavany.addDays(1);
    }
    for (const int i : {0, 2047, 2048, 4095, 4096, 8191, 8192, 9496}) {
        const QString datum = QDate(2020, 1, 1).addDays(i).toString(Qt::ISODate);
        EXPECT_EQ(spusti({datum}).out, riadky[i] + '\n') << datum.toStdString();
    }
}

TEST(CliKalendar, ZlyVstupKonciKodom2BezVystupu) {
    const struct {
        QStringList args;
        const char* v_chybe;
    } pripady[] = {
        {{QStringLiteral("1583-12-31")}, "v rozsahu 1584-9999. Zadaný rok: 1583"},
        {{QStringLiteral("10000-01-01")}, "Zadaný rok: 10000"},
        {{QStringLiteral("2025-02-29")}, "Neplatný dátum"},
        {{QStringLiteral("zajtra")}, "Neplatný dátum"},
        {{QStringLiteral("2025-01-01"), QStringLiteral("2025-13-01")}, "Neplatný dátum"},
        {{QStringLiteral("9999-12-31"), QStringLiteral("10000-01-01")}, "Zadaný rok: 10000"},
        {{QStringLiteral("2025-01-02"), QStringLiteral("2025-01-01")}, "je skôr ako"},
        {{}, "Použitie"},
        {{QStringLiteral("2025-01-01"), QStringLiteral("2025-01-02"), QStringLiteral("x")}, "Použitie"},
    };
    for (const auto& p : pripady) {
        const Vysledok v = spusti(p.args);
        EXPECT_EQ(v.kod, 2) << p.args.join(' ').toStdString();
        // Output must be empty even when the first date is valid, as in the range from 9999-12-31
        // to 10000-01-01. Both ends therefore have to be checked before the first line is printed.
        EXPECT_TRUE(v.out.isEmpty()) << p.args.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(v.err).contains(QString::fromUtf8(p.v_chybe))) << v.err.toStdString();
    }
}

}  // namespace
