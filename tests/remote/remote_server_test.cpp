#include "remote/remote_server.h"

#include "foundation/log.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include <functional>
#include <iterator>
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

// A client that speaks the protocol by hand: from any loopback address, frames as they come
// (masked or not), and it can stop reading.
struct Surovy {
    explicit Surovy(quint16 port, const char* odkial = "127.0.0.1", bool citat = true) {
        if (!citat) s.setReadBufferSize(1024);
        s.bind(QHostAddress(QString::fromLatin1(odkial)));
        s.connectToHost(QHostAddress::LocalHost, port);
        pripojeny = s.waitForConnected(5000);
    }
    // Whether the server let the socket be (it closes a refused one at once).
    bool otvoreny(int ms = 300) {
        (void)QTest::qWaitFor([&] { return s.state() != QAbstractSocket::ConnectedState; }, ms);
        return s.state() == QAbstractSocket::ConnectedState;
    }
    bool zatvoreny(int ms = 5000) { return QTest::qWaitFor([&] { return s.state() != QAbstractSocket::ConnectedState; }, ms); }
    void posli(const QByteArray& b) {
        s.write(b);
        s.flush();
    }
    QByteArray odpoved(const QByteArray& koniec = "\r\n\r\n") {
        (void)QTest::qWaitFor([&] {
            prijate += s.readAll();
            return prijate.contains(koniec) || s.state() != QAbstractSocket::ConnectedState;
        }, 5000);
        prijate += s.readAll();
        return prijate;
    }
    bool handshake(quint16 port) {
        posli_handshake(port);
        const bool ok = odpoved().startsWith("HTTP/1.1 101");
        prijate.clear();
        return ok;
    }
    void posli_handshake(quint16 port) {
        posli(QStringLiteral("GET /ws HTTP/1.1\r\nHost: 127.0.0.1:%1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n")
                  .arg(port)
                  .toLatin1());
    }
    static QByteArray ramec(int opcode, const QByteArray& data, bool maska = true) {
        QByteArray r;
        r.append(char(0x80 | opcode));
        const char m = maska ? char(0x80) : char(0);
        if (data.size() < 126) {
            r.append(char(m | data.size()));
        } else {
            r.append(char(m | 126));
            r.append(char((data.size() >> 8) & 0xFF));
            r.append(char(data.size() & 0xFF));
        }
        if (!maska) return r + data;
        const char kluc[4] = {0x12, 0x34, 0x56, 0x78};
        r.append(kluc, 4);
        for (qsizetype i = 0; i < data.size(); ++i) r.append(char(data[i] ^ kluc[i % 4]));
        return r;
    }
    static QByteArray text(const QByteArray& json) { return ramec(1, json); }

    QTcpSocket s;
    QByteArray prijate;
    bool pripojeny = false;
};

QString typ(const QJsonObject& o) {
    return o.value(QStringLiteral("typ")).toString();
}

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<VzdialenyServer>(parovanie, [this](const SpravaAkcie& a) {
            akcie.push_back(a);
            return vysledok(a);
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
    std::function<VysledokAkcie(const SpravaAkcie&)> vysledok = [](const SpravaAkcie&) { return VysledokAkcie{}; };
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
        EXPECT_EQ(typ(st.sprava(4)), QStringLiteral("hotovo"));
        EXPECT_EQ(typ(st.sprava(5)), QStringLiteral("hotovo"));
        // An action not in the list reaches nothing.
        st.posli(R"({"typ":"akcia","akcia":"vypnut"})");
        EXPECT_EQ(typ(st.sprava(6)), QStringLiteral("chyba"));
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

// Every action is answered: the page clears an old warning on success and shows what a load
// brought; a refusal carries its reason.
TEST_F(ServerTest, KazdaAkciaMaOdpoved) {
    vysledok = [](const SpravaAkcie& a) {
        if (a.text == QStringLiteral("9999")) return VysledokAkcie{QStringLiteral("„9999“ sa v priečinku piesní nenašlo."), {}};
        if (a.druh == DruhAkcie::Nacitat) return VysledokAkcie{{}, QStringLiteral("Načítané: 254 – K Tebe, Pane")};
        return VysledokAkcie{};
    };
    Stranka st(port);
    ASSERT_TRUE(st.pripojena());
    sparuj(st);
    st.posli(R"({"typ":"akcia","akcia":"nacitat","text":"9999"})");
    st.posli(R"({"typ":"akcia","akcia":"nacitat","text":"254"})");
    st.posli(R"({"typ":"akcia","akcia":"dalsia"})");
    const struct {
        const char* typ;
        const char* sprava;
    } ocakavane[] = {
        {"chyba", "„9999“ sa v priečinku piesní nenašlo."},
        {"hotovo", "Načítané: 254 – K Tebe, Pane"},
        {"hotovo", ""},
    };
    for (std::size_t i = 0; i < std::size(ocakavane); ++i) {
        const QJsonObject o = st.sprava(4 + i);
        EXPECT_EQ(typ(o), QString::fromUtf8(ocakavane[i].typ)) << i;
        EXPECT_EQ(o.value(QStringLiteral("sprava")).toString(), QString::fromUtf8(ocakavane[i].sprava)) << i;
    }
}

// The page asks whether the program is still there, paired or not, and is answered each time;
// a page that only listens could not tell a silent program from a gone one.
TEST_F(ServerTest, OzviSaMaOdpovedAjBezParovania) {
    Stranka st(port);
    ASSERT_TRUE(st.pripojena());
    EXPECT_EQ(typ(st.sprava(1)), QStringLiteral("parovanie_potrebne"));
    for (std::size_t i = 2; i <= 4; ++i) {
        st.posli(R"({"typ":"ozvi_sa"})");
        EXPECT_EQ(typ(st.sprava(i)), QStringLiteral("som_tu")) << i;
    }
    EXPECT_FALSE(st.zatvorena);
    EXPECT_TRUE(akcie.empty());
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
    // Sixteen devices, one connection each: the seventeenth waits until one goes.
    std::vector<std::unique_ptr<Surovy>> otvorene;
    for (int i = 0; i < VzdialenyServer::MAX_SPOJENI; ++i) {
        otvorene.push_back(std::make_unique<Surovy>(port, QByteArray("127.0.1.").append(QByteArray::number(i + 1)).constData()));
        ASSERT_TRUE(otvorene.back()->pripojeny);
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

TEST(SledovacRamcov, HlavickyVPrudePoKuskochAjNaraz) {
    const QByteArray prud = Surovy::ramec(1, "{}") + Surovy::ramec(9, QByteArray(125, 'p')) +
                            Surovy::ramec(1, QByteArray(300, 'x')) + Surovy::ramec(1, QByteArray());
    // Every split of the stream counts the same four frames.
    for (int kusok : {1, 2, 3, 7, 131, int(prud.size())}) {
        SledovacRamcov s;
        int ramce = 0;
        for (qsizetype i = 0; i < prud.size(); i += kusok) {
            const auto v = s.pridaj(prud.constData() + i, std::min<qsizetype>(kusok, prud.size() - i));
            EXPECT_TRUE(v.chyba.isEmpty()) << kusok;
            ramce += v.ramce;
        }
        EXPECT_EQ(ramce, 4) << kusok;
    }
    struct Pripad {
        QByteArray prud;
        const char* chyba;
    } pripady[] = {
        {Surovy::ramec(1, "{}", false), "nemaskovaný"},
        {Surovy::ramec(1, "{}") + Surovy::ramec(1, "{}", false), "nemaskovaný"},
        {QByteArray("\x81\xFF\x00\x00\x00\x01\x00\x00\x00\x00", 10) + QByteArray(4, 'm'), "príliš veľký"},
    };
    for (const auto& p : pripady) {
        SledovacRamcov s;
        EXPECT_TRUE(s.pridaj(p.prud.constData(), p.prud.size()).chyba.contains(QString::fromUtf8(p.chyba)));
    }
}

// Requests a proxy and this server could read differently, and anything after the one
// answer, are refused or left unanswered; so is a frame a browser would never send.
TEST_F(ServerTest, PrisnyProtokol) {
    struct Pripad {
        const char* meno;
        QByteArray poziadavka;
    } pripady[] = {
        {"dĺžka aj kódovanie", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"},
        {"dve rôzne dĺžky", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nContent-Length: 5\r\n\r\nhello"},
        {"dve požiadavky naraz", "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\nGET /podium.js HTTP/1.1\r\nHost: x\r\n\r\n"},
    };
    for (const auto& p : pripady) {
        Surovy k(port);
        k.posli(p.poziadavka);
        EXPECT_TRUE(k.zatvoreny()) << p.meno;
        const QByteArray o = k.odpoved();
        EXPECT_TRUE(o.startsWith("HTTP/1.1 400")) << p.meno << ": " << o.left(100).toStdString();
        EXPECT_EQ(o.count("HTTP/1.1"), 1) << p.meno;
    }
    // One request, one answer, and then the connection ends: a later request gets nothing.
    Surovy k(port);
    k.posli("GET /podium.css HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(k.odpoved("}").startsWith("HTTP/1.1 200"));
    k.posli("GET /podium.js HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(k.zatvoreny());
    EXPECT_EQ(k.odpoved().count("HTTP/1.1"), 1);

    Surovy ws(port);
    ASSERT_TRUE(ws.handshake(port));
    ws.posli(Surovy::ramec(1, R"({"typ":"parovat","kod":"000000"})", false));
    EXPECT_TRUE(ws.zatvoreny());
}

// A page that sends and never reads cannot make the program hold its answers: pings count
// like any message, and what waits unsent for a page is bounded.
TEST_F(ServerTest, KlientKtoryNecitaJeZatvoreny) {
    Surovy ping(port, "127.0.0.3", false);
    ASSERT_TRUE(ping.handshake(port));
    const QByteArray p = Surovy::ramec(9, QByteArray(125, 'p'));
    QByteArray davka;
    for (int i = 0; i < 2000; ++i) davka += p;
    for (int i = 0; i < 50 && ping.s.state() == QAbstractSocket::ConnectedState; ++i) ping.posli(davka);
    EXPECT_TRUE(ping.zatvoreny());

    // A paired page that stops reading while the stanzas change.
    Surovy tichy(port, "127.0.0.4", false);
    ASSERT_TRUE(tichy.handshake(port));
    tichy.posli(Surovy::text(QStringLiteral(R"({"typ":"parovat","kod":"%1"})").arg(parovanie.kod()).toUtf8()));
    ASSERT_TRUE(tichy.odpoved("sparovane").contains("sparovane"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->pocet_stranok() == 1; }, 5000));
    StavPodia s;
    s.prazdne = false;
    for (int i = 0; i < 4000 && server->pocet_stranok() > 0; ++i) {
        s.strofa = QString(3000, QChar(u'a' + i % 26)) + QString::number(i);
        server->posli_stav(s);
        if (i % 100 == 0) QCoreApplication::processEvents();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->pocet_stranok() == 0; }, 10000));
}

// One device (one address) holds at most a few unpaired connections, cannot keep another
// device from pairing by wrong codes, and a full table makes room for a new device.
TEST_F(ServerTest, JednoZariadenieNezablokujeOstatne) {
    std::vector<std::unique_ptr<Surovy>> utocnik;
    for (int i = 0; i < 17; ++i) utocnik.push_back(std::make_unique<Surovy>(port, "127.0.0.7"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->pocet_spojeni() == VzdialenyServer::MAX_NEPAROVANYCH_Z_ADRESY; }, 5000));
    int otvorene = 0;
    for (auto& u : utocnik) otvorene += u->otvoreny(100) ? 1 : 0;
    EXPECT_EQ(otvorene, VzdialenyServer::MAX_NEPAROVANYCH_Z_ADRESY);

    // Wrong codes from there lock that address only; the phone pairs meanwhile.
    Surovy hadac(port, "127.0.0.5");
    ASSERT_TRUE(hadac.handshake(port));
    const QString zly = parovanie.kod() == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    for (int i = 0; i < Parovanie::MAX_ZLYCH_POKUSOV; ++i)
        hadac.posli(Surovy::text(QStringLiteral(R"({"typ":"parovat","kod":"%1"})").arg(zly).toUtf8()));
    ASSERT_TRUE(hadac.odpoved("zamknut").contains("zamknut"));
    Stranka telefon(port);
    ASSERT_TRUE(telefon.pripojena());
    sparuj(telefon);
    // The right code from the guessing address is still refused.
    hadac.prijate.clear();
    hadac.posli(Surovy::text(QStringLiteral(R"({"typ":"parovat","kod":"%1"})").arg(parovanie.kod()).toUtf8()));
    const QByteArray o = hadac.odpoved("zamknut");
    EXPECT_TRUE(o.contains("zamknut"));
    EXPECT_FALSE(o.contains("sparovane"));

    // The table full of idle connections from a few addresses: a new device still gets in,
    // and the paired phone stays.
    for (int i = 0; i < 12; ++i) utocnik.push_back(std::make_unique<Surovy>(port, i % 2 ? "127.0.0.8" : "127.0.0.9"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->pocet_spojeni() == VzdialenyServer::MAX_SPOJENI; }, 5000));
    Stranka druhy(port);
    EXPECT_TRUE(druhy.pripojena());
    EXPECT_EQ(typ(druhy.sprava(1)), QStringLiteral("parovanie_potrebne"));
    EXPECT_FALSE(telefon.zatvorena);
    EXPECT_LE(server->pocet_spojeni(), VzdialenyServer::MAX_SPOJENI);
}

// A flood of invalid frames closes its connection, keeps its address out for a while, and
// leaves a few lines in the log instead of pushing the pairings out of it.
TEST_F(ServerTest, ZaplavaNeplatnychSprav) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("diagnostika.txt"));
    nastav_log_subor(log);
    nastav_hodiny_logu(nullptr);  // a new window, whatever the tests before logged
    log_info(QStringLiteral("pred záplavou"));
    {
        Surovy zaplava(port, "127.0.0.6");
        ASSERT_TRUE(zaplava.handshake(port));
        QByteArray davka;
        for (int i = 0; i < 20000; ++i) davka += Surovy::text("xxxxxxx");
        for (int i = 0; i < 20 && zaplava.s.state() == QAbstractSocket::ConnectedState; ++i) zaplava.posli(davka);
        EXPECT_TRUE(zaplava.zatvoreny());
    }
    // It comes back at once, many times: nothing is served, and the refusals wait in the
    // system's queue instead of keeping the server busy.
    std::vector<std::unique_ptr<Surovy>> znova;
    for (int i = 0; i < 100; ++i) {
        znova.push_back(std::make_unique<Surovy>(port, "127.0.0.6"));
        znova.back()->posli_handshake(port);
    }
    for (auto& z : znova) {
        EXPECT_TRUE(z->zatvoreny());
        EXPECT_FALSE(z->odpoved().startsWith("HTTP/1.1 101"));
    }
    // Slow invalid messages, each within the budget, end the same way.
    Surovy pomaly(port, "127.0.0.10");
    ASSERT_TRUE(pomaly.handshake(port));
    for (int i = 0; i <= VzdialenyServer::MAX_CHYBNYCH_SPRAV; ++i) {
        pomaly.posli(Surovy::text("{}"));
        pomaly.odpoved("chyba");
        pomaly.prijate.clear();
    }
    EXPECT_TRUE(pomaly.zatvoreny());
    // Another device pairs as usual, and its pairing is in the log.
    Stranka telefon(port);
    ASSERT_TRUE(telefon.pripojena());
    sparuj(telefon);
    nastav_log_subor(QString());
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList riadky = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_LE(riadky.filter(QStringLiteral("127.0.0.6")).size(), LOG_LIMIT_ZDROJA);
    EXPECT_EQ(riadky.filter(QStringLiteral("spárované zariadenie")).size(), 1);
    EXPECT_LT(riadky.size(), 40) << riadky.join('\n').toStdString();
}
