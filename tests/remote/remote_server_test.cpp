#include "remote/remote_server.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include <memory>
#include <vector>

using namespace tobrin;

namespace {

// A page as the server sees it: one WebSocket, every message it got, whether it was closed.
struct Stranka {
    explicit Stranka(quint16 port, const QString& povod = QString(), const QString& cesta = QStringLiteral("/ws"))
        : ws(povod.isNull() ? QStringLiteral("http://127.0.0.1:%1").arg(port) : povod) {
        QObject::connect(&ws, &QWebSocket::textMessageReceived, [this](const QString& t) {
            spravy.push_back(QJsonDocument::fromJson(t.toUtf8()).object());
        });
        QObject::connect(&ws, &QWebSocket::disconnected, [this] { zatvorena = true; });
        ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(cesta)));
    }
    bool pripojena() { return QTest::qWaitFor([&] { return ws.state() == QAbstractSocket::ConnectedState || zatvorena; }, 5000) && !zatvorena; }
    // Waits for the n-th message (1-based) and returns it.
    QJsonObject sprava(std::size_t n) {
        (void)QTest::qWaitFor([&] { return spravy.size() >= n || zatvorena; }, 5000);
        return spravy.size() >= n ? spravy[n - 1] : QJsonObject();
    }
    void posli(const QByteArray& json) { ws.sendTextMessage(QString::fromUtf8(json)); }

    QWebSocket ws;
    std::vector<QJsonObject> spravy;
    bool zatvorena = false;
};

QString typ(const QJsonObject& o) {
    return o.value(QStringLiteral("typ")).toString();
}

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<VzdialenyServer>(parovanie, [this](const SpravaAkcie& a) {
            akcie.push_back(a);
            return QString();
        });
        ASSERT_FALSE(server->spusti(0));
        port = server->port();
        ASSERT_NE(port, 0);
        StavPodia s;
        s.prazdne = false;
        s.oznacenie = QStringLiteral("254");
        s.strofa = QStringLiteral("Prvá strofa");
        s.dalsia = QStringLiteral("Druhá strofa");
        server->posli_stav(s);
    }

    // A page paired with the code: its session token.
    QByteArray sparuj(Stranka& st) {
        EXPECT_EQ(typ(st.sprava(1)), QStringLiteral("parovanie_potrebne"));
        st.posli(QStringLiteral(R"({"typ":"parovat","kod":"%1"})").arg(parovanie.kod()).toUtf8());
        const QJsonObject o = st.sprava(2);
        EXPECT_EQ(typ(o), QStringLiteral("sparovane"));
        EXPECT_EQ(typ(st.sprava(3)), QStringLiteral("stav"));
        return o.value(QStringLiteral("token")).toString().toLatin1();
    }

    Parovanie parovanie;
    std::vector<SpravaAkcie> akcie;
    std::unique_ptr<VzdialenyServer> server;
    quint16 port = 0;
};

}  // namespace

TEST_F(ServerTest, StrankaZoZdrojovSBezpecnostnymiHlavickami) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(s.waitForConnected(5000));
    s.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray odpoved;
    (void)QTest::qWaitFor([&] {
        odpoved += s.readAll();
        return odpoved.contains("</html>");
    }, 5000);
    EXPECT_TRUE(odpoved.startsWith("HTTP/1.1 200")) << odpoved.left(200).toStdString();
    EXPECT_TRUE(odpoved.contains("Content-Security-Policy: default-src 'none'"));
    EXPECT_TRUE(odpoved.contains("/podium.js"));

    // Nothing but the page, its script and its style: no file of the disk behind another path.
    for (const char* cesta : {"/../../etc/passwd", "/config.json", "/podium.html", "/ws/../podium.js"}) {
        QTcpSocket t;
        t.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(t.waitForConnected(5000));
        t.write(QByteArray("GET ") + cesta + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray o;
        (void)QTest::qWaitFor([&] {
            o += t.readAll();
            return o.contains("\r\n\r\n");
        }, 5000);
        EXPECT_FALSE(o.startsWith("HTTP/1.1 200")) << cesta;
    }
}

TEST_F(ServerTest, BezParovaniaLenAkJePodiumPovolene) {
    Stranka st(port);
    ASSERT_TRUE(st.pripojena());
    EXPECT_EQ(typ(st.sprava(1)), QStringLiteral("parovanie_potrebne"));
    // Unpaired: no state, no actions.
    st.posli(R"({"typ":"akcia","akcia":"dalsia"})");
    EXPECT_EQ(typ(st.sprava(2)), QStringLiteral("chyba"));
    EXPECT_TRUE(akcie.empty());

    server->nastav_podium_bez_parovania(true);
    const QJsonObject stav = st.sprava(3);
    EXPECT_EQ(typ(stav), QStringLiteral("stav"));
    EXPECT_EQ(stav.value(QStringLiteral("strofa")).toString(), QStringLiteral("Prvá strofa"));
    // The stage yes, the remote still not.
    st.posli(R"({"typ":"akcia","akcia":"dalsia"})");
    EXPECT_EQ(typ(st.sprava(4)), QStringLiteral("chyba"));
    EXPECT_TRUE(akcie.empty());

    StavPodia novy;
    novy.prazdne = true;
    server->posli_stav(novy);
    EXPECT_TRUE(st.sprava(5).value(QStringLiteral("prazdne")).toBool());
}

TEST_F(ServerTest, SparovaneZariadenieOvladaAPrihlasiSaZnova) {
    QByteArray token;
    {
        Stranka st(port);
        ASSERT_TRUE(st.pripojena());
        token = sparuj(st);
        EXPECT_EQ(token.size(), 32);
        st.posli(R"({"typ":"akcia","akcia":"dalsia"})");
        st.posli(R"({"typ":"akcia","akcia":"nacitat","text":"254"})");
        ASSERT_TRUE(QTest::qWaitFor([&] { return akcie.size() == 2; }, 5000));
        EXPECT_EQ(akcie[0].druh, DruhAkcie::Dalsia);
        EXPECT_EQ(akcie[1].druh, DruhAkcie::Nacitat);
        EXPECT_EQ(akcie[1].text, QStringLiteral("254"));
        // An action not in the list reaches nothing.
        st.posli(R"({"typ":"akcia","akcia":"vypnut"})");
        EXPECT_EQ(typ(st.sprava(4)), QStringLiteral("chyba"));
        EXPECT_EQ(akcie.size(), 2u);
    }
    // The page comes back (reload, network): its token logs it in.
    Stranka znova(port);
    ASSERT_TRUE(znova.pripojena());
    znova.sprava(1);
    znova.posli(QByteArray(R"({"typ":"prihlasit","token":")") + token + "\"}");
    EXPECT_EQ(typ(znova.sprava(2)), QStringLiteral("prihlasene"));
    EXPECT_EQ(typ(znova.sprava(3)), QStringLiteral("stav"));

    // A bad token does not.
    Stranka cudzia(port);
    ASSERT_TRUE(cudzia.pripojena());
    cudzia.sprava(1);
    QByteArray zly = token;
    zly[0] = zly[0] == '0' ? '1' : '0';
    cudzia.posli(QByteArray(R"({"typ":"prihlasit","token":")") + zly + "\"}");
    EXPECT_EQ(typ(cudzia.sprava(2)), QStringLiteral("chyba"));
    cudzia.posli(R"({"typ":"akcia","akcia":"dalsia"})");
    EXPECT_EQ(typ(cudzia.sprava(4)), QStringLiteral("chyba"));
    EXPECT_EQ(akcie.size(), 2u);

    // "Odpojiť všetky zariadenia": pages closed, the old token refused.
    parovanie.obnov();
    server->odpoj_vsetkych();
    EXPECT_TRUE(QTest::qWaitFor([&] { return znova.zatvorena; }, 5000));
    Stranka po(port);
    ASSERT_TRUE(po.pripojena());
    po.sprava(1);
    po.posli(QByteArray(R"({"typ":"prihlasit","token":")") + token + "\"}");
    EXPECT_EQ(typ(po.sprava(2)), QStringLiteral("chyba"));
}

TEST_F(ServerTest, ZleKodyZamknuParovanie) {
    Stranka st(port);
    ASSERT_TRUE(st.pripojena());
    st.sprava(1);
    const QString zly = parovanie.kod() == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    for (int i = 0; i < Parovanie::MAX_ZLYCH_POKUSOV; ++i)
        st.posli(QStringLiteral(R"({"typ":"parovat","kod":"%1"})").arg(zly).toUtf8());
    const QJsonObject piata = st.sprava(1 + Parovanie::MAX_ZLYCH_POKUSOV);
    EXPECT_TRUE(piata.value(QStringLiteral("sprava")).toString().contains(QStringLiteral("zamknuté"))) << piata.value(QStringLiteral("sprava")).toString().toStdString();
    st.posli(QStringLiteral(R"({"typ":"parovat","kod":"%1"})").arg(parovanie.kod()).toUtf8());
    EXPECT_EQ(typ(st.sprava(2 + Parovanie::MAX_ZLYCH_POKUSOV)), QStringLiteral("chyba"));
    st.posli(R"({"typ":"akcia","akcia":"dalsia"})");
    st.sprava(3 + Parovanie::MAX_ZLYCH_POKUSOV);
    EXPECT_TRUE(akcie.empty());
}

TEST_F(ServerTest, PrilisDlhaSpravaZatvoriSpojenie) {
    Stranka st(port);
    ASSERT_TRUE(st.pripojena());
    sparuj(st);
    st.posli(R"({"typ":"akcia","akcia":"dalsia","x":")" + QByteArray(MAX_VELKOST_SPRAVY, 'a') + "\"}");
    EXPECT_TRUE(QTest::qWaitFor([&] { return st.zatvorena; }, 5000));
    EXPECT_TRUE(akcie.empty());
}

TEST_F(ServerTest, CudziPovodACestaSuOdmietnute) {
    Stranka cudzi(port, QStringLiteral("http://zly.example"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return cudzi.zatvorena; }, 5000));
    EXPECT_TRUE(cudzi.spravy.empty());
    Stranka ina_cesta(port, QString(), QStringLiteral("/iny"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ina_cesta.zatvorena; }, 5000));
}

TEST_F(ServerTest, NajviacSestnastSpojeni) {
    std::vector<std::unique_ptr<QTcpSocket>> otvorene;
    for (int i = 0; i < VzdialenyServer::MAX_SPOJENI; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(s->waitForConnected(5000));
        otvorene.push_back(std::move(s));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->pocet_spojeni() == VzdialenyServer::MAX_SPOJENI; }, 5000));
    Stranka navyse(port);
    EXPECT_TRUE(QTest::qWaitFor([&] { return navyse.zatvorena; }, 5000));
    EXPECT_EQ(server->pocet_stranok(), 0);
    // One goes, the next page gets in.
    otvorene.pop_back();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->pocet_spojeni() < VzdialenyServer::MAX_SPOJENI; }, 5000));
    Stranka dalsia(port);
    EXPECT_TRUE(dalsia.pripojena());
}

TEST_F(ServerTest, ObsadenyPortMaSlovenskyDovod) {
    VzdialenyServer druhy(parovanie, {});
    const auto chyba = druhy.spusti(port);
    ASSERT_TRUE(chyba);
    EXPECT_TRUE(chyba->contains(QStringLiteral("už používa iný program"))) << chyba->toStdString();
    EXPECT_FALSE(druhy.bezi());
    // Stopped, the port is free again at once.
    server->zastav();
    EXPECT_FALSE(druhy.spusti(port));
}
