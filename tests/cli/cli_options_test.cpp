// tobrin-cli's options command by command: the help, an unknown option, an option without its
// value, and ordinary runs whose output is known, through the built binary.
#include "download/local_server.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

using namespace tobrin;

namespace {

// Every command with the options its help must name, no more and no fewer.
struct Prikaz {
    // A UTF-8 literal, converted with fromUtf8 wherever it is compared with program output or
    // passed as an argument.
    const char* meno;
    // The order counts: the help test compares this list with the options in the order in which
    // the help prints them. --help is left out here because the test puts it in front itself.
    QStringList volby;
};
// A new command needs a row here, since the names are compared as a set with those in the global
// help and a difference on either side fails. The empty list of kalendar means that its help may
// name --help and nothing else.
const Prikaz PRIKAZY[] = {
    {"kalendar", {}},
    {"hladaj", {"--priecinok", "--filter"}},
    {"strofy", {"--priecinok", "--filter"}},
    {"citania", {"--vystup", "--zdroj", "--pre-projekciu"}},
    {"vespery", {"--vystup", "--zdroj"}},
    {"refreny", {"--priecinok", "--zdroj", "--pauza"}},
    {"priprava", {"--priecinok", "--stiahnut", "--zdroj", "--verzia"}},
};

// {P} the song folder, {D} a folder for output files, {S} the local site.
class CliVolby : public ::testing::Test {
protected:
    // A failed ASSERT in this function ends the setup and gtest then skips the test body. A failed
    // ASSERT inside zapis returns from zapis alone, so the setup goes on while the test is already
    // marked as failed.
    void SetUp() override {
        ASSERT_TRUE(piesne.isValid());
        ASSERT_TRUE(vystup.isValid());
        // The same file name lies in the root and in a subfolder, so a search for 16 has two
        // candidates and the filter decides which is printed. The third file begins with a dash,
        // to be found by the argument -5.
        zapis(QStringLiteral("016.txt"), "Hlavná\n");
        zapis(QStringLiteral("Večeradlo/016.txt"), "Večeradlo 16\n");
        zapis(QStringLiteral("-5 zápor.txt"), "Mínus\n");
        // These are songs the priprava run expects to find. There is deliberately no 285.txt, so
        // the item recommended as "285, 3-4" comes out with a null file and the state chyba.
        for (const char* meno : {"286.txt", "248.txt", "330.txt", "302.txt"}) zapis(QString::fromUtf8(meno), "x\n");
        // The psalm that priprava looks up for 2026-09-20; with it in place that item is reported
        // as pripravene.
        zapis(QStringLiteral("25C2.txt"), test::precitaj(test::fixture(QStringLiteral("refreny/2026/25C2.txt"))));
        // The fixtures' readings and vespers pages; any other day of the readings site is a page
        // holding one refrain.
        server = std::make_unique<test::LokalnyServer>([](const httplib::Request& req, httplib::Response& res, int) {
            QByteArray telo = test::stranka_z_fixtures(req);
            // A fixture page takes precedence and this branch fills in for the other days. A
            // request with den=5, for example, gets a page with the single paragraph "R.: Refrén
            // 5", so the refreny run needs no stored page for each of its days.
            if (telo.isEmpty() && req.has_param("den"))
                telo = "<html><body><p>R.: Refrén " + QByteArray::fromStdString(req.get_param_value("den")) + "</p></body></html>";
            // Still empty means that there is neither a fixture nor a den parameter, so the client
            // sees a plain 404.
            if (telo.isEmpty()) {
                res.status = 404;
                return;
            }
            res.set_content(telo.toStdString(), "text/html; charset=utf-8");
        });
    }
    // The arguments may hold the {P}, {D} and {S} marks, which spusti replaces. The expected text
    // in err is compared as it stands, without that replacement, so a mark in it would never
    // match.
    struct ChybnePouzitie {
        QStringList args;
        const char* err;
    };
    // Bad input: exit code 2, exactly this on standard error, nothing written or fetched.
    template <std::size_t N>
    void over_odmietnutie(const ChybnePouzitie (&pripady)[N]) {
        for (const ChybnePouzitie& p : pripady) {
            SCOPED_TRACE(p.args.join(QLatin1Char(' ')).toStdString());
            const test::BehCli b = spusti(p.args);
            EXPECT_EQ(b.kod, 2);
            EXPECT_EQ(b.err, QString::fromUtf8(p.err));
            EXPECT_EQ(b.out, QString());
        }
        // Checked once after the last case, because all the cases share one output folder and one
        // server. A failure here therefore doesn't tell which case wrote or fetched something.
        EXPECT_TRUE(QDir(vystup.path()).isEmpty());
        EXPECT_TRUE(server->poziadavky().empty());
    }
    // Creates the parent folder first, which "Večeradlo/016.txt" needs, and replaces a file of the
    // same name. The data reach the disk when f is destroyed at the end, before a program is
    // started. It returns void because ASSERT_TRUE requires that.
    void zapis(const QString& meno, const QByteArray& obsah) {
        const QString cesta = QDir(piesne.path()).filePath(meno);
        QDir().mkpath(QFileInfo(cesta).absolutePath());
        QFile f(cesta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obsah);
    }
    // Works on its own copy, as QString::replace changes the string in place. It reads the
    // server's address, so it can't be called before SetUp has created the server. It serves both
    // arguments and expected output: "{D}/c.txt" becomes the path of c.txt in the output folder.
    QString dosad(QString text) const {
        return text.replace(QStringLiteral("{P}"), piesne.path())
            .replace(QStringLiteral("{D}"), vystup.path())
            .replace(QStringLiteral("{S}"), server->base_url());
    }
    // Each argument is expanded separately and stays one argument, so a folder path with a space
    // in it needs no quoting.
    test::BehCli spusti(const QStringList& args) const {
        QStringList a;
        for (const QString& s : args) a << dosad(s);
        // Without --zdroj nothing leaves this machine either.
        const QString mrtvy = QStringLiteral("http://127.0.0.1:%1").arg(test::volny_port());
        return test::spusti_cli(a, {{QStringLiteral("TOBRIN_LC_KBS_URL"), mrtvy},
                                    {QStringLiteral("TOBRIN_BREVIAR_URL"), mrtvy},
                                    {QStringLiteral("TOBRIN_PROBE_HOSTS"), QStringLiteral("127.0.0.1:%1").arg(test::volny_port())}});
    }
    // gtest builds a new fixture object for each test, so both folders start empty there and are
    // removed with it. Within one test they are shared by all the runs.
    QTemporaryDir piesne;
    QTemporaryDir vystup;
    std::unique_ptr<test::LokalnyServer> server;
};

TEST_F(CliVolby, EveryCommandHasItsOwnSlovakHelp) {
    // The table covers every command the global help lists.
    const test::BehCli zoznam = spusti({QStringLiteral("--help")});
    ASSERT_EQ(zoznam.kod, 0);
    // Sets, because the order of the commands in the help is left free and only the names matter.
    QSet<QString> v_zozname, v_tabulke;
    // MultilineOption lets ^ match at the start of each line, not just of the whole text. A line
    // such as "  kalendar ..." gives kalendar, while "  -h, --help" is passed over because a dash
    // isn't in [a-z].
    static const QRegularExpression riadok_prikazu(QStringLiteral("^  ([a-z]+) "), QRegularExpression::MultilineOption);
    for (auto it = riadok_prikazu.globalMatch(zoznam.out); it.hasNext();) v_zozname << it.next().captured(1);
    for (const Prikaz& p : PRIKAZY) v_tabulke << QString::fromUtf8(p.meno);
    EXPECT_EQ(v_zozname, v_tabulke);

    // The optional "-h, " part lets the help line yield --help instead of being missed. The class
    // includes the dash, so --pre-projekciu is captured whole, and it stops at a space, so the
    // name of a value is left out.
    static const QRegularExpression volba(QStringLiteral("^  (?:-h, )?(--[a-z-]+)"), QRegularExpression::MultilineOption);
    for (const Prikaz& p : PRIKAZY) {
        const QString meno = QString::fromUtf8(p.meno);
        // Whatever else is on the line, even an unknown option or a missing value.
        const QStringList volania[] = {{meno, QStringLiteral("--help")},
                                       {meno, QStringLiteral("2026-09-20"), QStringLiteral("--xyz"), QStringLiteral("-h"),
                                        QStringLiteral("--priecinok")}};
        // In the second call -h stands between an unknown option and one without its value, so the
        // request for help has to win over both errors, whichever side of it they are on.
        for (const QStringList& args : volania) {
            SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
            const test::BehCli b = spusti(args);
            EXPECT_EQ(b.kod, 0);
            EXPECT_EQ(b.err, QString());
            // The space after the name makes sure that the usage line belongs to this command and
            // not to one whose name merely begins the same way.
            EXPECT_TRUE(b.out.startsWith(QStringLiteral("Použitie: tobrin-cli %1 ").arg(meno))) << b.out.toStdString();
            EXPECT_TRUE(b.out.contains(QStringLiteral("\nVoľby:\n  -h, --help  "))) << b.out.toStdString();
            EXPECT_TRUE(b.out.contains(QStringLiteral("\nArgumenty:\n"))) << b.out.toStdString();
            // Words of the built-in English help of Qt's QCommandLineParser; finding one means
            // that a part of the text was left untranslated.
            for (const char* anglicky : {"Usage:", "Options:", "Arguments:", "[options]", "Displays"})
                EXPECT_FALSE(b.out.contains(QLatin1String(anglicky))) << anglicky;
            QStringList pomenovane;
            for (auto it = volba.globalMatch(b.out); it.hasNext();) pomenovane << it.next().captured(1);
            // Lists are compared, not sets, so a repeated or reordered option fails as well. For
            // hladaj the help has to give exactly --help, --priecinok, --filter.
            EXPECT_EQ(pomenovane, QStringList{QStringLiteral("--help")} + p.volby);
        }
    }
}

TEST_F(CliVolby, UnknownOptionIsNamedAndExitsTwo) {
    // hladaj and strofy report the error alone, while the others add their usage line, and the
    // whole text is compared. --xyz=1 is named without its value. --filter and --pre-projekciu
    // exist elsewhere but must be unknown here, and --stiahnut=ano fails for giving a value to a
    // switch.
    const ChybnePouzitie pripady[] = {
        {{"kalendar", "2025-06-23", "--xyz"},
         "Neznáma voľba: --xyz\nPoužitie: tobrin-cli kalendar OD [DO]   (dátumy v tvare RRRR-MM-DD)\n"},
        {{"hladaj", "16", "--priecinok", "{P}", "--xyz"}, "Neznáma voľba: --xyz\n"},
        {{"strofy", "--xyz", "16", "--priecinok", "{P}"}, "Neznáma voľba: --xyz\n"},
        {{"citania", "2026-09-20", "--vystup", "{D}/c.txt", "--xyz"},
         "Neznáma voľba: --xyz\nPoužitie: tobrin-cli citania RRRR-MM-DD --vystup SUBOR [--zdroj URL] [--pre-projekciu]\n"},
        // Each command has options of its own.
        {{"vespery", "2026-08-15", "--vystup", "{D}/v.txt", "--pre-projekciu"},
         "Neznáma voľba: --pre-projekciu\nPoužitie: tobrin-cli vespery RRRR-MM-DD --vystup SUBOR [--zdroj URL]\n"},
        {{"refreny", "turice", "2025", "--priecinok", "{P}", "--xyz=1"},
         "Neznáma voľba: --xyz\nPoužitie: tobrin-cli refreny KOLEKCIA ROK --priecinok DIR [--zdroj BASE_URL] [--pauza SEKUNDY]\n"},
        {{"priprava", "2026-09-20", "--priecinok", "{P}", "--filter", "x"},
         "Neznáma voľba: --filter\nPoužitie: tobrin-cli priprava RRRR-MM-DD --priecinok DIR [--stiahnut] [--zdroj URL] "
         "[--verzia A|B]\n"},
        {{"priprava", "2026-09-20", "--priecinok", "{P}", "--stiahnut=ano"},
         "Voľba --stiahnut sa zadáva bez hodnoty.\nPoužitie: tobrin-cli priprava RRRR-MM-DD --priecinok DIR [--stiahnut] "
         "[--zdroj URL] [--verzia A|B]\n"},
    };
    over_odmietnutie(pripady);
}

TEST_F(CliVolby, OptionWithoutItsValueExitsTwo) {
    // The option stands last in each case, so there is no following argument that could be taken
    // for its value. hladaj and strofy use a different wording from the other commands and print
    // no usage line.
    const ChybnePouzitie pripady[] = {
        {{"hladaj", "16", "--priecinok"}, "Voľba --priecinok potrebuje hodnotu.\n"},
        {{"strofy", "16", "--priecinok", "{P}", "--filter"}, "Voľba --filter potrebuje hodnotu.\n"},
        {{"citania", "2026-09-20", "--vystup"},
         "Voľbe --vystup chýba hodnota.\nPoužitie: tobrin-cli citania RRRR-MM-DD --vystup SUBOR [--zdroj URL] [--pre-projekciu]\n"},
        {{"vespery", "2026-08-15", "--vystup", "{D}/v.txt", "--zdroj"},
         "Voľbe --zdroj chýba hodnota.\nPoužitie: tobrin-cli vespery RRRR-MM-DD --vystup SUBOR [--zdroj URL]\n"},
        {{"refreny", "turice", "2025", "--priecinok", "{P}", "--pauza"},
         "Voľbe --pauza chýba hodnota.\nPoužitie: tobrin-cli refreny KOLEKCIA ROK --priecinok DIR [--zdroj BASE_URL] [--pauza SEKUNDY]\n"},
        {{"priprava", "2026-09-20", "--priecinok", "{P}", "--verzia"},
         "Voľbe --verzia chýba hodnota.\nPoužitie: tobrin-cli priprava RRRR-MM-DD --priecinok DIR [--stiahnut] [--zdroj URL] "
         "[--verzia A|B]\n"},
    };
    over_odmietnutie(pripady);
}

// One run per command with the output it is known to give; texts and values that begin with a
// dash stay texts and values.
TEST_F(CliVolby, OrdinaryRunsKeepTheirOutput) {
    // One run and what it must give. The cases run in order over the same folders, so the files
    // that the refreny run writes into {P} are already there when priprava starts.
    struct Pripad {
        QStringList args;
        int kod;
        // The complete standard output, passed through dosad first because the refreny result
        // lists full paths in {P}.
        const char* out;
        const char* err_obsahuje;   // nullptr: nothing on standard error
        const char* subor;          // written into {D}
        // Compared with the beginning of the file alone, and read only when subor is set.
        const char* subor_zacina;
    };
    // A dash needn't mean an option: -5 is a search text, -x a filter value and -1 a pause that is
    // refused as a number, not as an unknown option. In the refreny result 15 counts the processed
    // items, which end up in seven files. priprava exits with 1 because some of its items are in
    // the state chyba.
    const Pripad pripady[] = {
        {{"kalendar", "2025-06-23"}, 0,
         "{\"datum\":\"2025-06-23\",\"kod\":\"12C\",\"nazov\":\"12. TÝŽDEŇ CEZROČNÉHO OBDOBIA\",\"skratka\":\"12c1 zajtra "
         "NJK\",\"zaltar\":\"IV.\",\"cyklus\":\"C\",\"parnost\":1,\"titulok\":\"Tobrin v3.2 | Liturgický rok C – časť: 12. "
         "TÝŽDEŇ CEZROČNÉHO OBDOBIA, pondelok\",\"status\":\"  Žalm z 12c1 zajtra NJK / xL?  |  Žaltár v breviári: IV. "
         "týždeň  |  Vigília: NARODENIE SV. JÁNA KRSTITEĽA\",\"vigilia\":\"NARODENIE SV. JÁNA KRSTITEĽA\",\"vynechane\":null,"
         "\"prednost_nedele\":null}\n",
         nullptr, nullptr, nullptr},
        {{"hladaj", "16", "--filter", "Večeradlo", "--priecinok", "{P}"}, 0, "Večeradlo/016.txt\n", nullptr, nullptr, nullptr},
        {{"hladaj", "-5", "--priecinok", "{P}"}, 0, "-5 zápor.txt\n", nullptr, nullptr, nullptr},
        {{"hladaj", "--priecinok", "{P}", "--filter", "-x", "16"}, 0, "016.txt\n", nullptr, nullptr, nullptr},
        {{"strofy", "16", "--priecinok", "{P}"}, 0, "{\"subor\":\"016.txt\",\"cislo\":\"16\",\"titul\":\"Hlavná\",\"strofy\":[\"Hlavná\"]}\n",
         nullptr, nullptr, nullptr},
        {{"citania", "2026-09-20", "--vystup", "{D}/c.txt", "--zdroj", "{S}"}, 0, "", nullptr, "c.txt",
         "============================================================\nČÍTANIA NA SVÄTÚ OMŠU\n20.09.2026\n"},
        {{"citania", "--pre-projekciu", "2026-09-20", "--zdroj", "{S}/", "--vystup", "{D}/p.txt"}, 0, "", nullptr, "p.txt",
         "ČÍTANIA NA SVÄTÚ OMŠU\n20.09.2026\n25. nedeľa v Cezročnom období\n"},
        {{"vespery", "2026-08-15", "--vystup", "{D}/v.txt", "--zdroj", "{S}"}, 0, "", nullptr, "v.txt",
         "VEŠPERY  –  VEČERNÁ CHVÁLA\n15.08.2026\n"},
        {{"refreny", "turice", "2025", "--priecinok", "{P}", "--zdroj", "{S}", "--pauza", "0"}, 0,
         "{\"uspech\":true,\"celkovo\":15,\"chyby\":0,\"chybne_kody\":[],\"preskocených\":0,\"preskocene_kody\":[],\"subory\":"
         "[\"{P}/1TS.txt\",\"{P}/4TS.txt\",\"{P}/5TS.txt\",\"{P}/6TS.txt\",\"{P}/2TS.txt\",\"{P}/3TS.txt\",\"{P}/7TS.txt\"],"
         "\"zaloha\":null}\n",
         "\nHotovo. Spracovaných položiek: 15, chyby: 0.\n", nullptr, nullptr},
        {{"refreny", "turice", "2025", "--priecinok", "{P}", "--pauza", "-1"}, 2, "",
         "Neplatná pauza „-1“ (očakáva sa nezáporný počet sekúnd).\n", nullptr, nullptr},
        {{"priprava", "2026-09-20", "--priecinok", "{P}", "--verzia", "b"}, 1,
         "{\"datum\":\"2026-09-20\",\"nazov\":\"25. TÝŽDEŇ CEZROČNÉHO OBDOBIA, nedeľa\",\"pripravene\":false,\"polozky\":["
         "{\"druh\":\"piesen\",\"popis\":\"Úvodný spev\",\"odporucane\":\"286\",\"subor\":\"286.txt\",\"titul\":\"x\",\"stav\":\"pripravene\"},"
         "{\"druh\":\"citania\",\"popis\":\"Čítania\",\"subor\":\"citania.txt\",\"stav\":\"chyba\"},"
         "{\"druh\":\"zalm\",\"popis\":\"Žalm\",\"subor\":\"25C2.txt\",\"stav\":\"pripravene\"},"
         "{\"druh\":\"piesen\",\"popis\":\"Obetovanie\",\"odporucane\":\"285, 3-4\",\"subor\":null,\"titul\":null,\"stav\":\"chyba\"},"
         "{\"druh\":\"piesen\",\"popis\":\"Prijímanie\",\"odporucane\":\"248, 3-4\",\"subor\":\"248.txt\",\"titul\":\"x\",\"stav\":\"pripravene\"},"
         "{\"druh\":\"piesen\",\"popis\":\"Záverečný spev\",\"odporucane\":\"302\",\"subor\":\"302.txt\",\"titul\":\"x\",\"stav\":\"pripravene\"},"
         "{\"druh\":\"vespery\",\"popis\":\"Vešpery\",\"subor\":\"vespery.txt\",\"stav\":\"chyba\"}]}\n",
         nullptr, nullptr, nullptr},
        {{"kalendar", "-5"}, 2, "", "Neplatný dátum: „-5“", nullptr, nullptr},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.args.join(QLatin1Char(' ')).toStdString());
        const test::BehCli b = spusti(p.args);
        EXPECT_EQ(b.kod, p.kod) << b.err.toStdString();
        // An exact match, so a change in the order of the JSON keys or in the spacing fails too.
        EXPECT_EQ(b.out, dosad(QString::fromUtf8(p.out)));
        // Expected error text is looked for as a part of the output, since a run may print more
        // around it; a null pointer demands complete silence instead.
        if (p.err_obsahuje) {
            EXPECT_TRUE(b.err.contains(QString::fromUtf8(p.err_obsahuje))) << b.err.toStdString();
        } else {
            EXPECT_EQ(b.err, QString());
        }
        if (p.subor) {
            // The cases that write into {D} use different names (c.txt, p.txt, v.txt), so a file
            // left by an earlier case can't pass for the result of a later one.
            const QString obsah = QString::fromUtf8(test::precitaj(QDir(vystup.path()).filePath(QString::fromUtf8(p.subor))));
            EXPECT_TRUE(obsah.startsWith(QString::fromUtf8(p.subor_zacina))) << obsah.left(200).toStdString();
        }
    }
}

TEST_F(CliVolby, GlobalHelpAndUnknownCommand) {
    // The help printed on request is kept as the reference for the error cases below, which have
    // to repeat it word for word.
    const test::BehCli pomoc = spusti({QStringLiteral("-h")});
    EXPECT_EQ(pomoc.kod, 0);
    EXPECT_TRUE(pomoc.out.startsWith(QStringLiteral("Použitie: tobrin-cli PRÍKAZ [VOĽBY]\n"))) << pomoc.out.toStdString();
    // Without a command the same text goes to standard error with code 2, so a script doesn't take
    // it for a result.
    const test::BehCli nic = spusti({});
    EXPECT_EQ(nic.kod, 2);
    EXPECT_EQ(nic.err, pomoc.out);
    // In the place of the command even a word with a dash counts as a command name, so --xyz and
    // -x are reported as unknown commands, not as unknown options.
    for (const char* zle : {"bogus", "--xyz", "-x"}) {
        const test::BehCli b = spusti({QString::fromUtf8(zle), QStringLiteral("2025-06-23")});
        EXPECT_EQ(b.kod, 2) << zle;
        // arg is applied to the short message before the help is appended, so a percent sign in
        // the help text could not be mistaken for a placeholder.
        EXPECT_EQ(b.err, QStringLiteral("Neznámy príkaz: %1\n\n").arg(QString::fromUtf8(zle)) + pomoc.out);
        EXPECT_EQ(b.out, QString());
    }
}

}  // namespace
