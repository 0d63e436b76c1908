// The real application killed with SIGKILL while it saves config.json: every kill leaves the
// old or the new configuration, never a broken one, and the next normal start removes the
// hidden temporary files that killed saves left beside it.
// TOBRIN_KILL_RUNS sets the number of kills (default 12, enough for the suite; 200 for a
// measurement).
#include "support/test_env.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <random>

namespace {

using namespace tobrin;
using tobrin::test::pockaj;

class ZabijanieAplikacie : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        home = root.filePath(QStringLiteral("home"));
        config_dir = home + QStringLiteral("/.config/Tobrin");
        config = config_dir + QStringLiteral("/config.json");
        const QString piesne = root.filePath(QStringLiteral("piesne"));
        const QString runtime = root.filePath(QStringLiteral("runtime"));
        for (const QString& d : {config_dir, piesne, runtime, root.filePath(QStringLiteral("tmp"))})
            ASSERT_TRUE(QDir().mkpath(d));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The song folder of the source tree stays untouched; an empty one would stop the start
        // with a message.
        {
            QFile f(piesne + QStringLiteral("/001.txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("Pieseň\n\nPrvá strofa\n");
        }
        zapis(QJsonObject{{QStringLiteral("song_folder"), piesne}});

        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Nothing at start goes to the network; should anything try, it meets a closed local port.
        for (const char* k : {"TOBRIN_LC_KBS_URL", "TOBRIN_BREVIAR_URL"})
            env.insert(QString::fromLatin1(k), QStringLiteral("http://127.0.0.1:1"));
        env.insert(QStringLiteral("TOBRIN_PROBE_HOSTS"), QStringLiteral("127.0.0.1:1"));
    }

    void zapis(const QJsonObject& o) {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(o).toJson());
    }

    std::optional<QJsonObject> precitaj_config() const {
        QJsonParseError e{};
        const QJsonDocument d = QJsonDocument::fromJson(test::precitaj(config), &e);
        if (e.error != QJsonParseError::NoError || !d.isObject()) return std::nullopt;
        return d.object();
    }

    // Hidden temporary files of saves beside config.json.
    QStringList docasne() const {
        static const QRegularExpression VZOR(QStringLiteral("^\\.config\\.json\\..*\\.tmp$"));
        QStringList r;
        for (const QString& meno : QDir(config_dir).entryList(QDir::Files | QDir::Hidden))
            if (VZOR.match(meno).hasMatch()) r << meno;
        return r;
    }

    // Temporary files that are not in `pred`.
    QStringList nove_docasne(const QStringList& pred) const {
        QStringList r;
        for (const QString& m : docasne())
            if (!pred.contains(m)) r << m;
        return r;
    }

    std::unique_ptr<QProcess> spusti() {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(root.filePath(QStringLiteral("tobrin.err")));
        p->start(test::binarka(QStringLiteral("tobrin")), {});
        return p;
    }

    QTemporaryDir root;
    QString home, config_dir, config;
    QProcessEnvironment env;
};

TEST_F(ZabijanieAplikacie, KillsDuringSavesLeaveAValidConfigAndTheNextStartNoTemporaryFiles) {
    const int behy = qEnvironmentVariableIsSet("TOBRIN_KILL_RUNS") ? qEnvironmentVariableIntValue("TOBRIN_KILL_RUNS") : 12;
    // TOBRIN_KILL_SEED repeats a run (the test command fixes it); without it each run draws one.
    const unsigned seed = qEnvironmentVariableIsSet("TOBRIN_KILL_SEED")
                              ? static_cast<unsigned>(qEnvironmentVariableIntValue("TOBRIN_KILL_SEED"))
                              : std::random_device{}();
    std::printf("seed %u\n", seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 gen(seed);

    // One undisturbed start: how long until its start-up save has finished.
    QElapsedTimer hodiny;
    qint64 start_ms = 0;
    qint64 posledny_pid = 0;
    {
        const QDateTime pred = QFileInfo(config).lastModified();
        hodiny.start();
        auto p = spusti();
        ASSERT_TRUE(p->waitForStarted());
        // The start-up save comes 800 ms after the window; a load-time one may come before it.
        ASSERT_TRUE(pockaj([&] { return QFileInfo(config).lastModified() != pred && precitaj_config(); }, 60000));
        const QDateTime prvy = QFileInfo(config).lastModified();
        pockaj([&] { return QFileInfo(config).lastModified() != prvy; }, 3000);
        start_ms = hodiny.elapsed();
        posledny_pid = p->processId();
        p->kill();
        p->waitForFinished();
    }
    const QJsonObject uplny = *precitaj_config();
    ASSERT_TRUE(uplny.contains(QStringLiteral("fade_speed")));

    QFileSystemWatcher sledovac({config_dir});
    int zabite_pri_zapise = 0, nechali_docasny = 0, dobehli = 0;
    std::uniform_int_distribution<int> oneskorenie_ms(0, 4);
    std::uniform_int_distribution<qint64> kedykolvek(0, start_ms + start_ms / 5);
    for (int i = 0; i < behy; ++i) {
        // Every other start finds a key missing, which makes it save already while loading.
        if (i % 4 < 2) {
            QJsonObject o = *precitaj_config();
            o.remove(QStringLiteral("fade_speed"));
            zapis(o);
        }
        const bool pri_zapise = i % 2 == 0;
        const QStringList pred = docasne();
        auto p = spusti();
        ASSERT_TRUE(p->waitForStarted());
        bool zabit = false;
        QTimer casovac;
        casovac.setSingleShot(true);
        QObject::connect(&casovac, &QTimer::timeout, [&] { zabit = true; });
        QMetaObject::Connection c;
        if (pri_zapise) {
            // Killed a few milliseconds after the temporary file of a save appears.
            // A save over before its file was seen ends the run at once.
            const QDateTime zmena = QFileInfo(config).lastModified();
            c = QObject::connect(&sledovac, &QFileSystemWatcher::directoryChanged, [&, zmena] {
                if (casovac.isActive() || zabit) return;
                if (!nove_docasne(pred).isEmpty())
                    casovac.start(oneskorenie_ms(gen));
                else if (QFileInfo(config).lastModified() != zmena)
                    zabit = true;
            });
        } else {
            casovac.start(static_cast<int>(kedykolvek(gen)));
        }
        ASSERT_TRUE(pockaj([&] { return zabit || p->state() == QProcess::NotRunning; }, 60000)) << "beh " << i;
        QObject::disconnect(c);
        if (p->state() == QProcess::NotRunning) {
            ++dobehli;
        } else {
            posledny_pid = p->processId();
            p->kill();
            ASSERT_TRUE(p->waitForFinished(10000));
            zabite_pri_zapise += pri_zapise;
        }
        const auto teraz = precitaj_config();
        ASSERT_TRUE(teraz.has_value()) << "beh " << i << ": " << test::precitaj(config).left(300).toStdString();
        nechali_docasny += !nove_docasne(pred).isEmpty();
        if (qEnvironmentVariableIsSet("TOBRIN_KILL_VERBOSE"))
            std::printf("beh %d: %s, docasne %lld\n", i, pri_zapise ? "pri zapise" : "nahodne", (long long)nove_docasne(pred).size());
        EXPECT_FALSE(QFileInfo::exists(config + QStringLiteral(".poskodeny"))) << "beh " << i;
    }
    std::printf("%d kills (%d at a save), %d starts ended on their own, %d kills left a temporary file\n",
                behy - dobehli, zabite_pri_zapise, dobehli, nechali_docasny);
    EXPECT_EQ(dobehli, 0) << test::precitaj(root.filePath(QStringLiteral("tobrin.err"))).right(2000).toStdString();
    // Without kills that caught a save half-way a long run shows nothing; a short one may miss
    // every save, and then gets what such a kill leaves, so the clean-up is always checked.
    if (behy >= 30) {
        EXPECT_GT(nechali_docasny, 0);
    }
    if (docasne().isEmpty()) {
        QFile f(config_dir + QStringLiteral("/.config.json.%1-AbC123.tmp").arg(posledny_pid));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"song_fo");
    }

    // One normal start: stale temporary files go, the configuration is complete.
    auto p = spusti();
    ASSERT_TRUE(p->waitForStarted());
    const QDateTime pred = QFileInfo(config).lastModified();
    ASSERT_TRUE(pockaj([&] { return QFileInfo(config).lastModified() != pred; }, 60000));
    // Past its start-up save, checked while it runs: nothing saves any more until the operator acts.
    pockaj([] { return false; }, static_cast<int>(start_ms));
    EXPECT_EQ(p->state(), QProcess::Running);
    EXPECT_EQ(docasne(), QStringList{});
    const auto konecny = precitaj_config();
    ASSERT_TRUE(konecny.has_value());
    // Complete: every key of the first full save (the window's place may have changed since).
    EXPECT_EQ(konecny->keys(), uplny.keys());
    EXPECT_FALSE(QFileInfo::exists(config + QStringLiteral(".poskodeny")));
    p->kill();
    p->waitForFinished();
}

}  // namespace

TEST_F(ZabijanieAplikacie, DeeplyNestedConfigStartsWithDefaultsAndKeepsTheDamagedCopy) {
    // A million levels once crashed every start, and the file stayed to crash the next one.
    QByteArray hlboky = "{\"font_size\": ";
    hlboky += QByteArray(1000000, '[') + "1" + QByteArray(1000000, ']') + "}";
    {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(hlboky);
    }
    auto p = spusti();
    ASSERT_TRUE(p->waitForStarted());
    // The start goes on with defaults and saves them; the damaged file is kept beside them.
    EXPECT_TRUE(pockaj([&] { return precitaj_config().has_value(); }, 60000))
        << test::precitaj(root.filePath(QStringLiteral("tobrin.err"))).toStdString();
    EXPECT_EQ(p->state(), QProcess::Running);
    EXPECT_EQ(test::precitaj(config + QStringLiteral(".poskodeny")), hlboky);
    p->kill();
    p->waitForFinished();
}
