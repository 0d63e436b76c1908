#include "app/single_instance.h"
#include "gui/control/startup.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTranslator>
#include <thread>

using namespace tobrin;

namespace {

using tobrin::test::pockaj;

TEST(SingleInstance, SecondStartAsksTheRunningCopyAndAFreedLockIsTakenAgain) {
    QTemporaryDir dir;
    int ukazane = 0;
    {
        SingleInstance prva(dir.path());
        ASSERT_TRUE(prva.ziskaj());
        prva.pri_dalsom_spusteni([&] { ++ukazane; });

        // The second copy blocks while it talks to the first; the first answers from its own
        // event loop, so the second one runs on a helper thread here.
        bool druha_ziskala = true;
        std::thread t([&] {
            SingleInstance druha(dir.path());
            druha_ziskala = druha.ziskaj();
        });
        EXPECT_TRUE(pockaj([&] { return ukazane == 1; }));
        t.join();
        EXPECT_FALSE(druha_ziskala);
    }
    SingleInstance tretia(dir.path());
    EXPECT_TRUE(tretia.ziskaj());
}

TEST(SingleInstance, AnEndlessMessageOnTheSocketIsCutOffAndShowsNothing) {
    QTemporaryDir dir;
    int ukazane = 0;
    SingleInstance prva(dir.path());
    ASSERT_TRUE(prva.ziskaj());
    prva.pri_dalsom_spusteni([&] { ++ukazane; });

    // Another local program writes and writes without a line end: the copy neither buffers
    // it without end nor takes it for a second start.
    QLocalSocket cudzi;
    cudzi.connectToServer(SingleInstance::nazov_servera(dir.path()));
    ASSERT_TRUE(cudzi.waitForConnected(3000));
    const QByteArray kus(64 * 1024, 'x');
    for (int i = 0; i < 16 && cudzi.state() == QLocalSocket::ConnectedState; ++i) {
        cudzi.write(kus);
        pockaj([&] { return cudzi.bytesToWrite() == 0 || cudzi.state() != QLocalSocket::ConnectedState; }, 500);
    }
    EXPECT_TRUE(pockaj([&] {
        cudzi.waitForReadyRead(10);
        return cudzi.state() == QLocalSocket::UnconnectedState;
    }));
    EXPECT_EQ(ukazane, 0);

    // A real second start is still answered.
    std::thread t([&] {
        SingleInstance druha(dir.path());
        druha.ziskaj();
    });
    EXPECT_TRUE(pockaj([&] { return ukazane == 1; }));
    t.join();
}

TEST(SingleInstance, LockAndSocketOfAKilledCopyAreTakenOver) {
    QTemporaryDir dir;
    {
        // What a killed copy leaves: its lock file naming a process that no longer runs, and
        // its socket.
        QFile f(dir.filePath(QStringLiteral("tobrin.lock")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("2147483646\ntobrin\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    QLocalServer stary;
    QLocalServer::removeServer(SingleInstance::nazov_servera(dir.path()));
    ASSERT_TRUE(stary.listen(SingleInstance::nazov_servera(dir.path())));
    stary.close();

    SingleInstance nova(dir.path());
    EXPECT_TRUE(nova.ziskaj());
    int ukazane = 0;
    nova.pri_dalsom_spusteni([&] { ++ukazane; });
    bool druha_ziskala = true;
    std::thread t([&] { druha_ziskala = SingleInstance(dir.path()).ziskaj(); });
    EXPECT_TRUE(pockaj([&] { return ukazane == 1; }));
    t.join();
    EXPECT_FALSE(druha_ziskala);
}

// A lock file without its owner's process id (a copy killed between creating and writing it)
// is taken over once nobody answers; one naming a living process never is.
TEST(SingleInstance, LockFileWithoutOwnerIsTakenOverAndALivingOwnersNever) {
    struct Pripad {
        const char* obsah;
        bool ziska;
    };
    const QByteArray zivy = QByteArray::number(QCoreApplication::applicationPid()) + "\n" +
                            QCoreApplication::applicationName().toUtf8() + "\n" +
                            QSysInfo::machineHostName().toUtf8() + "\n";
    const Pripad pripady[] = {{"", true}, {"\n\n\n", true}, {"nie-je-pid\n", true}, {zivy.constData(), false}};
    for (const Pripad& p : pripady) {
        QTemporaryDir dir;
        {
            QFile f(dir.filePath(QStringLiteral("tobrin.lock")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(p.obsah);
        }
        SingleInstance instancia(dir.path(), 200);
        EXPECT_EQ(instancia.ziskaj(), p.ziska) << p.obsah;
        if (!p.ziska) continue;
        // Now it is a working lock: a further start asks this copy.
        int ukazane = 0;
        instancia.pri_dalsom_spusteni([&] { ++ukazane; });
        bool dalsia_ziskala = true;
        std::thread t([&] { dalsia_ziskala = SingleInstance(dir.path(), 3000).ziskaj(); });
        EXPECT_TRUE(pockaj([&] { return ukazane == 1; })) << p.obsah;
        t.join();
        EXPECT_FALSE(dalsia_ziskala) << p.obsah;
    }
}

TEST(PrekladyQt, StandardButtonsAreSlovak) {
    QTranslator* preklad = nacitaj_preklady_qt(*QCoreApplication::instance());
    ASSERT_NE(preklad, nullptr);
    // The context and texts the message boxes ask for; the mnemonic's place is the catalogue's.
    for (const char* text : {"&Yes", "&No", "Cancel"}) {
        const QString t = QCoreApplication::translate("QPlatformTheme", text);
        EXPECT_NE(t, QString::fromLatin1(text)) << text;
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes").remove(QLatin1Char('&')), QStringLiteral("Áno"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No").remove(QLatin1Char('&')), QStringLiteral("Nie"));
    QCoreApplication::removeTranslator(preklad);
    delete preklad;
}

}  // namespace

TEST(SingleInstance, SocketsOfDeadCopiesAreRemovedAndLivingOnesKept) {
    QTemporaryDir dir, iny, mrtvy;
    // A copy still running with another settings folder, and the socket a killed one left
    // (a socket file nobody listens on refuses connections like this plain file does).
    QLocalServer zivy;
    ASSERT_TRUE(zivy.listen(SingleInstance::nazov_servera(iny.path())));
    const QString mrtvy_soket = QDir(QDir::tempPath()).filePath(SingleInstance::nazov_servera(mrtvy.path()));
    {
        QFile f(mrtvy_soket);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SingleInstance nova(dir.path());
    ASSERT_TRUE(nova.ziskaj());
    EXPECT_TRUE(pockaj([&] { return !QFileInfo::exists(mrtvy_soket); }));
    EXPECT_TRUE(QFileInfo::exists(zivy.fullServerName()));
}
