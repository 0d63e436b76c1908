// tobrin-cli hladaj / strofy run as a separate process over small song folders.
#include "song_folder.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tobrin {
namespace {

using test::SongFolder;

using Beh = test::BehCli;

// Each call starts a new process, so nothing in memory passes from one case to the next. The
// result holds the exit code in kod and the two output streams in out and err.
Beh spusti(const QStringList& args) {
    return test::spusti_cli(args, {}, 20000);
}

// The folder mixes what the commands must cope with: the same number in two folders, 007 beside
// 7L, two encodings, a file of blank lines and one that cannot be decoded.
class CliSongs : public ::testing::Test {
protected:
    void SetUp() override {
        f.put("016.txt", "Hlavná\n");
        f.put("Večeradlo/016.txt", "\xEF\xBB\xBF  Večeradlo 16  \r\nriadok\r\n\r\n\r\nDruhá strofa\r\n");
        f.put("007.txt", "Sedem\n");
        f.put("7L.txt", "Júl\n");
        // In Windows-1250 0xF2 is ň and 0x9A is š. The literal is split after \xF2 because the
        // following a would be read as another hex digit.
        f.put("015 - Pieseň.txt", "Pie\xF2 \x9A" "iesta\n\n   \nK\xF2" "azovi\n");  // Windows-1250
        f.put("prazdny.txt", "\n \n\t\n");
        // 0x81 and 0x98 have no character in Windows-1250, and the bytes are not valid UTF-8
        // either.
        f.put("zly.txt", QByteArray("\x81\x98\xFF", 3));
    }
    SongFolder f;
};

TEST_F(CliSongs, HladajPrintsRelativePath) {
    struct Case {
        QStringList args;
        const char* out;
    };
    const Case cases[] = {
        {{"16"}, "016.txt\n"},
        {{"16", "--filter", "Večeradlo"}, "Večeradlo/016.txt\n"},
        {{"7"}, "007.txt\n"},
        {{"7l"}, "7L.txt\n"},
        {{"0015"}, "015 - Pieseň.txt\n"},
    };
    for (const Case& c : cases) {
        const Beh b = spusti(QStringList{"hladaj"} + c.args + QStringList{"--priecinok", f.path()});
        EXPECT_EQ(b.kod, 0) << c.args.join(' ').toStdString() << b.err.toStdString();
        EXPECT_EQ(b.out, QString::fromUtf8(c.out));
    }
}

TEST_F(CliSongs, StrofyPrintsOrderedJson) {
    const Beh b = spusti({"strofy", "16", "--priecinok", f.path(), "--filter", "Večeradlo"});
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    // The raw text is compared, so the order of the keys is checked too. The first stanza loses
    // its leading spaces but keeps the trailing ones, the title loses both, and two blank lines
    // make a single break.
    EXPECT_EQ(b.out, QStringLiteral("{\"subor\":\"Večeradlo/016.txt\",\"cislo\":\"16\",\"titul\":\"Večeradlo 16\","
                                    "\"strofy\":[\"Večeradlo 16  \\nriadok\",\"Druhá strofa\"]}\n"));

    const Beh cp = spusti({"strofy", "15", "--priecinok", f.path()});
    ASSERT_EQ(cp.kod, 0) << cp.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(cp.out.toUtf8()).object();
    EXPECT_EQ(o.value("subor").toString(), QStringLiteral("015 - Pieseň.txt"));
    // The zero stays here, whereas 016 above was shortened to 16.
    EXPECT_EQ(o.value("cislo").toString(), QStringLiteral("015 - Pieseň"));
    EXPECT_EQ(o.value("titul").toString(), QStringLiteral("Pieň šiesta"));
    EXPECT_EQ(o.value("strofy").toArray(), (QJsonArray{"Pieň šiesta", "Kňazovi"}));

    // A song without text is no failure: the file name becomes the title and the stanza list is
    // empty.
    const Beh prazdny = spusti({"strofy", "prazdny", "--priecinok", f.path()});
    ASSERT_EQ(prazdny.kod, 0) << prazdny.err.toStdString();
    EXPECT_EQ(prazdny.out,
              QStringLiteral("{\"subor\":\"prazdny.txt\",\"cislo\":\"prazdny\",\"titul\":\"prazdny.txt\",\"strofy\":[]}\n"));
}

TEST_F(CliSongs, FailuresExitWithSlovakMessages) {
    struct Case {
        QStringList args;
        int kod;
        const char* err_contains;
    };
    const QString p = f.path();
    // Code 1 means the request was understood but failed on the folder or song; code 2 means the
    // arguments themselves were wrong, and the usage cases need no readable song.
    const Case cases[] = {
        {{"hladaj", "999", "--priecinok", p}, 1, "nenašiel"},
        {{"strofy", "999", "--priecinok", p}, 1, "nenašiel"},
        {{"strofy", "!!", "--priecinok", p}, 1, "nenašiel"},
        {{"strofy", "zly", "--priecinok", p}, 1, "UTF-8 ani Windows-1250"},
        {{"hladaj", "16", "--priecinok", p + "/nie"}, 1, "neexistuje"},
        {{"hladaj", "16"}, 2, "Použitie"},
        {{"strofy", "--priecinok"}, 2, "potrebuje hodnotu"},
        {{"hladaj", "16", "--priecinok", p, "--zle"}, 2, "Neznáma voľba"},
        {{"strofy", "16", "17", "--priecinok", p}, 2, "Nadbytočný"},
    };
    for (const Case& c : cases) {
        const Beh b = spusti(c.args);
        EXPECT_EQ(b.kod, c.kod) << c.args.join(' ').toStdString();
        EXPECT_TRUE(b.err.contains(QString::fromUtf8(c.err_contains))) << b.err.toStdString();
        // Failures write to the error stream alone, so a caller reading the output never takes a
        // message for a result.
        EXPECT_TRUE(b.out.isEmpty()) << b.out.toStdString();
    }
}

}  // namespace
}  // namespace tobrin
