/*
 * Checks the remote protocol without a socket. Incoming JSON goes through rozober_spravu, which
 * answers with a variant holding one parsed message type or ChybnaSprava, while outgoing messages
 * are built and then read back with Qt's JSON parser. A refusal is told by the variant's
 * alternative and has to carry a reason. The last test covers the one-line announcement of a load.
 * The tests share no state, so their order does not matter.
 */
#include "remote/remote_protocol.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace tobrin;

TEST(ProtokolPodia, RozpoznaneSpravy) {
    const auto p = rozober_spravu(R"({"typ":"parovat","kod":"123456"})");
    ASSERT_TRUE(std::holds_alternative<SpravaParovania>(p));
    EXPECT_EQ(std::get<SpravaParovania>(p).kod, QStringLiteral("123456"));

    // The same typ also works with jednorazovy in place of kod, and both forms end in the same
    // struct.
    const auto q = rozober_spravu(R"({"typ":"parovat","jednorazovy":"abcd"})");
    ASSERT_TRUE(std::holds_alternative<SpravaParovania>(q));
    EXPECT_EQ(std::get<SpravaParovania>(q).jednorazovy, QStringLiteral("abcd"));

    const auto r = rozober_spravu(R"({"typ":"prihlasit","token":"00ff"})");
    ASSERT_TRUE(std::holds_alternative<SpravaPrihlasenia>(r));
    // The token stays text: "00ff" gives four bytes, not the two it would decode to as hex.
    EXPECT_EQ(std::get<SpravaPrihlasenia>(r).token, QByteArray("00ff"));

    EXPECT_TRUE(std::holds_alternative<SpravaOzvaSa>(rozober_spravu(R"({"typ":"ozvi_sa"})")));

    // The last column is the text after trimming, so " 254 " must give "254"; actions without an
    // argument leave it empty.
    const struct {
        const char* json;
        DruhAkcie druh;
        const char* text;
    } akcie[] = {
        {R"({"typ":"akcia","akcia":"dalsia"})", DruhAkcie::Dalsia, ""},
        {R"({"typ":"akcia","akcia":"predosla"})", DruhAkcie::Predosla, ""},
        {R"({"typ":"akcia","akcia":"zobrazit"})", DruhAkcie::ZobrazitSkryt, ""},
        {R"({"typ":"akcia","akcia":"zhasnut"})", DruhAkcie::Zhasnut, ""},
        {R"({"typ":"akcia","akcia":"nacitat","text":" 254 "})", DruhAkcie::Nacitat, "254"},
        {R"({"typ":"akcia","akcia":"nacitat","text":"Anjel Pána"})", DruhAkcie::Nacitat, "Anjel Pána"},
    };
    for (const auto& a : akcie) {
        const auto s = rozober_spravu(a.json);
        ASSERT_TRUE(std::holds_alternative<SpravaAkcie>(s)) << a.json;
        EXPECT_EQ(std::get<SpravaAkcie>(s).druh, a.druh) << a.json;
        EXPECT_EQ(std::get<SpravaAkcie>(s).text, QString::fromUtf8(a.text)) << a.json;
    }
}

TEST(ProtokolPodia, OdmietnuteSpravy) {
    // The padding alone is MAX_VELKOST_SPRAVY bytes, so the JSON around it pushes the message over
    // the limit, while its typ and akcia are a pair accepted above.
    const QByteArray dlha = R"({"typ":"akcia","akcia":"dalsia","x":")" + QByteArray(MAX_VELKOST_SPRAVY, 'a') + "\"}";
    // One character over the text limit, made of digits so that trimming cannot shorten it back
    // into range.
    const QByteArray dlhy_text =
        R"({"typ":"akcia","akcia":"nacitat","text":")" + QByteArray(MAX_DLZKA_TEXTU_NACITANIA + 1, '1') + "\"}";
    // Besides broken JSON these are near misses: a number where a string belongs (254, 123456), a
    // required field left out, or a text that is blank once trimmed.
    const QByteArray odmietnute[] = {
        dlha, dlhy_text, "", "nie je json", "[1,2]", R"({"akcia":"dalsia"})", R"({"typ":5})",
        R"({"typ":"vypni_pocitac"})", R"({"typ":"akcia","akcia":"citaj_subor","cesta":"/etc/passwd"})",
        R"({"typ":"akcia"})", R"({"typ":"akcia","akcia":"nacitat"})", R"({"typ":"akcia","akcia":"nacitat","text":"  "})",
        R"({"typ":"akcia","akcia":"nacitat","text":254})", R"({"typ":"parovat"})", R"({"typ":"parovat","kod":123456})",
        R"({"typ":"prihlasit"})", R"({"typ":"prihlasit","token":")" + QByteArray(200, 'f') + "\"}",
    };
    for (const QByteArray& s : odmietnute) {
        const auto v = rozober_spravu(s);
        ASSERT_TRUE(std::holds_alternative<ChybnaSprava>(v)) << s.left(80).toStdString();
        EXPECT_FALSE(std::get<ChybnaSprava>(v).dovod.isEmpty());
    }
}

TEST(ProtokolPodia, PrazdnaProjekciaNeprezradiText) {
    StavPodia s;
    s.prazdne = true;
    // The texts are filled in although prazdne is set, so the empty fields below can come only
    // from sprava_stavu holding them back.
    s.oznacenie = QStringLiteral("254");
    s.strofa = QStringLiteral("text");
    s.dalsia = QStringLiteral("ďalšia");
    const QJsonObject o = QJsonDocument::fromJson(sprava_stavu(s)).object();
    EXPECT_EQ(o.value(QStringLiteral("typ")).toString(), QStringLiteral("stav"));
    EXPECT_TRUE(o.value(QStringLiteral("prazdne")).toBool());
    EXPECT_TRUE(o.value(QStringLiteral("strofa")).toString().isEmpty());
    EXPECT_TRUE(o.value(QStringLiteral("dalsia")).toString().isEmpty());
    EXPECT_TRUE(o.value(QStringLiteral("oznacenie")).toString().isEmpty());

    // Only the flag changes, which shows that the same texts go out again once the projection is
    // not blank.
    s.prazdne = false;
    const QJsonObject p = QJsonDocument::fromJson(sprava_stavu(s)).object();
    EXPECT_EQ(p.value(QStringLiteral("strofa")).toString(), QStringLiteral("text"));
    EXPECT_EQ(p.value(QStringLiteral("dalsia")).toString(), QStringLiteral("ďalšia"));
}

TEST(ProtokolPodia, OdpovedeStranke) {
    const QJsonObject hotovo = QJsonDocument::fromJson(sprava_hotovo(QStringLiteral("Načítané: 254"))).object();
    EXPECT_EQ(hotovo.value(QStringLiteral("typ")).toString(), QStringLiteral("hotovo"));
    EXPECT_EQ(hotovo.value(QStringLiteral("sprava")).toString(), QStringLiteral("Načítané: 254"));
    EXPECT_EQ(QJsonDocument::fromJson(sprava_som_tu()).object().value(QStringLiteral("typ")).toString(),
              QStringLiteral("som_tu"));
}

TEST(ProtokolPodia, HlasenieNacitaniaMenujeCisloATitul) {
    // Runs of spaces and tabs shrink to one space before the title is compared: "Anjel  Pána "
    // becomes "Anjel Pána", equals the label and is not repeated.
    const struct {
        const char* oznacenie;
        const char* titul;
        const char* hlasenie;
    } pripady[] = {
        {"254", "K Tebe, Pane, dvíham dušu", "Načítané: 254 – K Tebe, Pane, dvíham dušu"},
        {"Anjel Pána", "Anjel  Pána ", "Načítané: Anjel Pána"},  // a file named by its title: once
        {"1AD", "", "Načítané: 1AD"},                              // an empty file has no title
        {"Čítania", "------------------------------", "Načítané: Čítania"},  // the readings' ruled line
        {"15", "  Príď,\tDuchu Svätý  ", "Načítané: 15 – Príď, Duchu Svätý"},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(hlasenie_nacitania(QString::fromUtf8(p.oznacenie), QString::fromUtf8(p.titul)),
                  QString::fromUtf8(p.hlasenie));
    // A first line that is a whole sentence is cut, not sent whole.
    const QString dlhy = hlasenie_nacitania(QStringLiteral("citania"), QString(300, QLatin1Char('a')));
    // The title part may take at most 80 UTF-16 units, the closing ellipsis included; the 300
    // letters given here must be cut to fit.
    EXPECT_LE(dlhy.size(), QStringLiteral("Načítané: citania – ").size() + 80);
    EXPECT_TRUE(dlhy.endsWith(QChar(0x2026)));
}
