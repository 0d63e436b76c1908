// A paired phone's buttons go through the same key rules as the control window, and every
// change of the projection reaches the stage state the pages get.
#include "app_fixture.h"

#include "app/key_actions.h"
#include "app/projection_control.h"
#include "app/stanza_controller.h"
#include "gui/control/remote_access.h"
#include "gui/control/shortcuts.h"
#include "gui/projection/projection_window.h"

#include <QDialog>
#include <QKeyEvent>
#include <QTcpSocket>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tobrin {
namespace {

class Dialkove : public Aplikacia {
protected:
    VysledokAkcie vysledok(DruhAkcie d, const QString& text = QString()) {
        return app->akcie().vzdialena_akcia({d, text});
    }
    // The reason of a refusal, empty when done.
    QString akcia(DruhAkcie d, const QString& text = QString()) { return vysledok(d, text).chyba; }
    StavPodia podium() { return app->strofy().stav_podia(); }
};

TEST_F(Dialkove, ButtonsDoWhatTheKeysDo) {
    EXPECT_EQ(akcia(DruhAkcie::Nacitat, QStringLiteral("1")), QString());
    EXPECT_EQ(pole()->text(), QStringLiteral("1"));  // the control window shows what was loaded
    EXPECT_EQ(s().aktualne_strofy.size(), 4);
    EXPECT_FALSE(s().is_text_visible);  // loading alone projects nothing
    EXPECT_TRUE(podium().prazdne);

    EXPECT_EQ(akcia(DruhAkcie::ZobrazitSkryt), QString());
    EXPECT_TRUE(s().is_text_visible);
    EXPECT_EQ(podium().strofa, QStringLiteral("1"));  // the number first, as on the projection
    EXPECT_EQ(podium().dalsia, QStringLiteral("Prvá"));

    akcia(DruhAkcie::Dalsia);
    akcia(DruhAkcie::Dalsia);
    EXPECT_EQ(s().aktualny_index_strofa, 2);
    EXPECT_EQ(pw()->zadany_text(), QStringLiteral("Druhá"));
    const StavPodia p = podium();
    EXPECT_FALSE(p.prazdne);
    EXPECT_EQ(p.oznacenie, QStringLiteral("1"));
    EXPECT_EQ(p.strofa, QStringLiteral("Druhá"));
    EXPECT_EQ(p.dalsia, QStringLiteral("Tretia"));
    // "Prvá" stands alone after the number: the file's title, not a verse.
    EXPECT_EQ(p.aktualna, 1);
    EXPECT_EQ(p.celkova, 2);

    akcia(DruhAkcie::Predosla);
    EXPECT_EQ(pw()->zadany_text(), QStringLiteral("Prvá"));

    // Blank, and blank again: the field's number stays, Enter shows the same stanza.
    akcia(DruhAkcie::Zhasnut);
    akcia(DruhAkcie::Zhasnut);
    EXPECT_FALSE(s().is_text_visible);
    EXPECT_TRUE(pw()->zadany_text().isEmpty());
    EXPECT_EQ(pole()->text(), QStringLiteral("1"));
    EXPECT_TRUE(podium().prazdne);
    // The operator's own Backspace after the phone's blank still edits the field and loads.
    QTest::keyClick(pole(), Qt::Key_End);
    QTest::keyClick(pole(), Qt::Key_Backspace);
    EXPECT_TRUE(pole()->text().isEmpty());
    akcia(DruhAkcie::ZobrazitSkryt);
    EXPECT_TRUE(dialogy.isEmpty()) << dialogy.join(QStringLiteral("\n")).toStdString();
}

// The stage page gets the stanza as the projector shows it, counted as the musicians count:
// the title screen is no verse, and the end mark stays with its word.
TEST_F(Dialkove, StageShowsTheProjectorsTextAndCountsVerses) {
    zapis(c.DEFAULT_SONG_FOLDER + QStringLiteral("/254.txt"),
          QStringLiteral("K Tebe, Pane\n\nK Tebe, Pane, dvíham dušu,\nveď som verný služobník Tvoj. _\n\n"
                         "Ukáž mi, Pane, svoje cesty _\n"));
    const VysledokAkcie v = vysledok(DruhAkcie::Nacitat, QStringLiteral("254"));
    EXPECT_EQ(v.chyba, QString());
    EXPECT_EQ(v.hlasenie, QStringLiteral("Načítané: 254 – K Tebe, Pane"));
    akcia(DruhAkcie::ZobrazitSkryt);

    const QChar nbsp(0x00A0);
    struct Krok {
        QString strofa;
        int aktualna, celkova;
    };
    const Krok kroky[] = {
        {QStringLiteral("254"), 0, 2},
        {QStringLiteral("K") + nbsp + QStringLiteral("Tebe, Pane"), 0, 2},
        {QStringLiteral("K") + nbsp + QStringLiteral("Tebe, Pane, dvíham dušu,\nveď som verný služobník Tvoj.") + nbsp + QLatin1Char('_'), 1, 2},
        {QStringLiteral("Ukáž mi, Pane, svoje cesty") + nbsp + QLatin1Char('_'), 2, 2},
    };
    for (const Krok& k : kroky) {
        SCOPED_TRACE(k.strofa.toStdString());
        const StavPodia p = podium();
        EXPECT_EQ(p.strofa, k.strofa);
        EXPECT_EQ(p.strofa, pw()->current_text_content);  // one value on the projector and the phone
        EXPECT_EQ(std::make_pair(p.aktualna, p.celkova), std::make_pair(k.aktualna, k.celkova));
        akcia(DruhAkcie::Dalsia);
    }
    // Marks hidden on the projector are hidden on the phone too.
    s().nastavenia.zobrazovat_specialne_znaky = false;
    EXPECT_EQ(podium().strofa, QStringLiteral("Ukáž mi, Pane, svoje cesty "));
    EXPECT_TRUE(dialogy.isEmpty()) << dialogy.join(QStringLiteral("\n")).toStdString();
}

TEST_F(Dialkove, UnknownNumberIsRefusedWithoutTouchingTheOperatorsScreen) {
    napis(QStringLiteral("1"));
    const QString dovod = akcia(DruhAkcie::Nacitat, QStringLiteral("999"));
    EXPECT_TRUE(dovod.contains(QStringLiteral("999"))) << dovod.toStdString();
    EXPECT_EQ(pole()->text(), QStringLiteral("1"));
    EXPECT_EQ(s().aktualne_strofy.size(), 4);
    EXPECT_TRUE(dialogy.isEmpty());
}

TEST_F(Dialkove, NothingWhileADialogWaitsForTheOperator) {
    napis(QStringLiteral("1"));
    QDialog dialog(okno);
    dialog.setModal(true);
    dialog.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QApplication::activeModalWidget());
    EXPECT_FALSE(akcia(DruhAkcie::ZobrazitSkryt).isEmpty());
    EXPECT_FALSE(akcia(DruhAkcie::Nacitat, QStringLiteral("015")).isEmpty());
    EXPECT_FALSE(s().is_text_visible);
    EXPECT_EQ(pole()->text(), QStringLiteral("1"));
}

TEST_F(Dialkove, EveryProjectionChangeIsPushedWhileTheServerRuns) {
    // Off by default: nothing of the server exists.
    EXPECT_EQ(app->vzdialeny().server(), nullptr);
    s().nastavenia.vzdialeny_pristup = true;
    s().nastavenia.vzdialeny_port = 0;  // any free port
    ASSERT_FALSE(app->vzdialeny().obnov());
    ASSERT_TRUE(app->vzdialeny().server());
    const PanelVzdialeneho panel = app->vzdialeny().panel();
    EXPECT_EQ(panel.kod.size(), 6);
    EXPECT_TRUE(panel.adresa_qr.contains(QStringLiteral("#t=") + app->vzdialeny().parovanie()->jednorazovy_token()));

    // The controller tells the server after every change; the server keeps the last state.
    int zmeny = 0;
    app->projekcia().nastav_pri_zmene([&](const Zobrazenie& z) {
        ++zmeny;
        app->vzdialeny().po_zmene_projekcie(z);
    });
    napis(QStringLiteral("1"));
    QTest::keyClick(pole(), Qt::Key_Return);
    QTest::keyClick(pole(), Qt::Key_Plus);
    QTest::keyClick(pole(), Qt::Key_Backspace);
    EXPECT_GE(zmeny, 3);

    // "Odpojiť všetky zariadenia": a new code; off again: the server is gone.
    const QString kod = app->vzdialeny().parovanie()->kod();
    const QString token = app->vzdialeny().parovanie()->jednorazovy_token();
    app->vzdialeny().odpojit_vsetky();
    EXPECT_NE(app->vzdialeny().parovanie()->jednorazovy_token(), token);
    (void)kod;
    s().nastavenia.vzdialeny_pristup = false;
    app->vzdialeny().obnov();
    EXPECT_EQ(app->vzdialeny().server(), nullptr);
    EXPECT_TRUE(app->vzdialeny().panel().kod.isEmpty());
}

// A device on the network floods the server with invalid frames, reconnecting whenever it is
// closed, while the operator presses + and −: the stanza reaches the projector as fast as
// without the flood (the median within twice the normal one).
TEST_F(Dialkove, FloodFromTheNetworkDoesNotSlowTheKeys) {
    s().nastavenia.vzdialeny_pristup = true;
    s().nastavenia.vzdialeny_port = 0;
    ASSERT_FALSE(app->vzdialeny().obnov());
    const quint16 port = app->vzdialeny().server()->port();
    napis(QStringLiteral("1"));
    QTest::keyClick(pole(), Qt::Key_Return);
    QTest::keyClick(pole(), Qt::Key_Plus);
    ASSERT_EQ(pw()->zadany_text(), QStringLiteral("Prvá"));

    // Posted like a real key, so whatever else waits in the event loop comes first.
    auto median_klavesov = [&] {
        std::vector<qint64> casy;
        for (int i = 0; i < 16; ++i) {
            const bool dalej = i % 2 == 0;
            const QString ciel = dalej ? QStringLiteral("Druhá") : QStringLiteral("Prvá");
            const Qt::Key k = dalej ? Qt::Key_Plus : Qt::Key_Minus;
            const QString znak = dalej ? QStringLiteral("+") : QStringLiteral("-");
            QElapsedTimer t;
            t.start();
            QCoreApplication::postEvent(pole(), new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, znak));
            QCoreApplication::postEvent(pole(), new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier, znak));
            EXPECT_TRUE(pockaj([&] { return pw()->zadany_text() == ciel; }, 60'000));
            casy.push_back(t.nsecsElapsed());
            pockaj([] { return false; }, 20);  // the operator's pace
        }
        std::sort(casy.begin(), casy.end());
        return casy[casy.size() / 2];
    };
    const qint64 normalne = median_klavesov();

    std::atomic<bool> koniec{false};
    std::atomic<long> odoslane{0}, spojeni{0};
    std::thread zaplava([&] {
        QByteArray davka;
        const char kluc[4] = {1, 2, 3, 4};
        for (int i = 0; i < 8000; ++i) {
            davka.append("\x81\x87", 2);
            davka.append(kluc, 4);
            for (int j = 0; j < 7; ++j) davka.append(char('x' ^ kluc[j % 4]));
        }
        while (!koniec) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            if (!s.waitForConnected(1000)) continue;
            ++spojeni;
            s.write(QStringLiteral("GET /ws HTTP/1.1\r\nHost: 127.0.0.1:%1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n")
                        .arg(port)
                        .toLatin1());
            if (!s.waitForReadyRead(1000)) continue;
            s.readAll();
            while (!koniec && s.state() == QAbstractSocket::ConnectedState) {
                if (s.write(davka) < 0) break;
                odoslane += davka.size();
                s.waitForBytesWritten(200);
                s.readAll();
            }
        }
    });
    const qint64 pod_zaplavou = median_klavesov();
    koniec = true;
    zaplava.join();
    EXPECT_GT(spojeni.load(), 0);
    EXPECT_LE(pod_zaplavou, 2 * normalne) << "bez záplavy " << normalne / 1000 << " µs, so záplavou " << pod_zaplavou / 1000
                                          << " µs, odoslaných " << odoslane.load() << " B v " << spojeni.load() << " spojeniach";
    std::printf("kláves → projektor: bez záplavy %lld µs, so záplavou %lld µs (%ld B, %ld spojení)\n",
                static_cast<long long>(normalne / 1000), static_cast<long long>(pod_zaplavou / 1000), odoslane.load(),
                spojeni.load());
}

class DialkoveSoZnakmi : public Dialkove {
protected:
    void pred_spustenim() override {
        zapis(tmp.filePath(QStringLiteral("piesne/016.txt")),
              QStringLiteral("Názov\n\n[L] Príď, Duchu,\nnaplň nás. _\n\n[P] Svätý, svätý ·\n"));
    }
};

TEST_F(DialkoveSoZnakmi, StagePreviewAndProjectorShowTheSameText) {
    // Every setting of the two kinds of marks, every position from the number to past the last
    // stanza, then blank: the three outputs agree, and a mark switched off shows on none of them.
    struct Pripad {
        bool specialne, chory;
    };
    for (const Pripad r : {Pripad{false, false}, Pripad{true, false}, Pripad{false, true}, Pripad{true, true}}) {
        s().nastavenia.zobrazovat_specialne_znaky = r.specialne;
        s().nastavenia.zobrazovat_znaky_chorov = r.chory;
        app->ulozit_nastavenia(false);
        // Another song between the rows, so that each row starts at the number again.
        akcia(DruhAkcie::Nacitat, QStringLiteral("1"));
        akcia(DruhAkcie::Nacitat, QStringLiteral("16"));
        akcia(DruhAkcie::ZobrazitSkryt);
        QStringList zakazane;
        if (!r.specialne) zakazane << QStringLiteral("_") << QStringLiteral("·");
        if (!r.chory) zakazane << QStringLiteral("[L]") << QStringLiteral("[P]");
        // The number, the title screen, two verses, and one step past the end.
        for (int krok = 0; krok < 5; ++krok) {
            SCOPED_TRACE(testing::Message() << "marks " << r.specialne << r.chory << ", stanza "
                                            << s().aktualny_index_strofa);
            EXPECT_EQ(s().aktualny_index_strofa, std::min(krok, 3));
            const StavPodia p = podium();
            ASSERT_FALSE(p.prazdne);
            EXPECT_EQ(p.strofa, pw()->current_text_content);
            ASSERT_TRUE(pockaj([&] { return v().live_preview_label->text() == p.strofa; }))
                << v().live_preview_label->text().toStdString() << " / " << p.strofa.toStdString();
            for (const QString& znak : zakazane) {
                EXPECT_FALSE(p.strofa.contains(znak)) << p.strofa.toStdString();
                EXPECT_FALSE(p.dalsia.contains(znak)) << p.dalsia.toStdString();
            }
            akcia(DruhAkcie::Dalsia);
        }
        akcia(DruhAkcie::Zhasnut);
        EXPECT_TRUE(podium().prazdne);
        EXPECT_TRUE(pw()->current_text_content.isEmpty());
    }
}

}  // namespace
}  // namespace tobrin
