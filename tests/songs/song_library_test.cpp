/*
 * Checks how typed text and a chosen filter lead to songs in a folder, using real files in
 * temporary directories. Typed text goes through the prefix search to a file, the resolver turns
 * that into a link with path and stem, and the loader reads it; the auto-load and Enter decisions
 * rest on the same search. A filter selects a folder, from which the song list and the file menu
 * are built, with an optional list read ahead on another thread. Tests share no state: those that
 * need files fill their own SongFolder, which disappears with the test. The vocabulary tests need
 * no files.
 */
#include "song_folder.h"
#include "songs/song_library.h"
#include "songs/stanza_engine.h"
#include "songs/text_decode.h"
#include "songs/vocabulary.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtCore/qnamespace.h>

#include <fstream>
#include <functional>

#include <sys/stat.h>

namespace tobrin {
namespace {

using test::SongFolder;

// Puts the filter last so that it can be left out, unlike the function it calls. The result is a
// path relative to the song folder, or nothing when no file fits.
std::optional<QString> hladaj(const SongFolder& f, const QString& text, const QString& filter = {}) {
    return najdi_subor_podla_prefixu(f.path(), filter, text);
}

// The filters Večeradlo and Mládež put their own subfolder before the main folder. The others
// prefer the main one, even when a subfolder has the same number.
TEST(PrefixSearch, FolderPrecedenceFollowsFilter) {
    SongFolder f;
    f.put({"016.txt", "Večeradlo/016.txt"});
    struct Case {
        const char* filter;
        const char* expected;
    };
    // There is no Mládež folder yet, so that filter falls back to the main folder and not to
    // Večeradlo.
    for (const Case c : {Case{"Cezročné C2", "016.txt"}, Case{"Modlitby a iné", "016.txt"},
                         Case{"Mládež", "016.txt"}, Case{"Večeradlo", "Večeradlo/016.txt"}}) {
        EXPECT_EQ(hladaj(f, "16", QString::fromUtf8(c.filter)), QString::fromUtf8(c.expected)) << c.filter;
    }
    // Once the subfolder has the number, the Mládež filter takes it, while the answers for the
    // other two filters must not change.
    f.put("Mládež/016.txt");
    EXPECT_EQ(hladaj(f, "16", "Mládež"), QStringLiteral("Mládež/016.txt"));
    EXPECT_EQ(hladaj(f, "16", "Večeradlo"), QStringLiteral("Večeradlo/016.txt"));
    EXPECT_EQ(hladaj(f, "16", "Adventné"), QStringLiteral("016.txt"));
}

// Names and typed text are compared as keys: lower case, no accents, letters and digits only. The
// steps run from the strictest match to the loosest, and swapping them changes answers where
// several files fit.
TEST(PrefixSearch, FallbackStepsInOrder) {
    SongFolder f;
    f.put({"001.txt", "002.txt", "007.txt", "7L.txt", "015 - Pieseň.txt", "1AD.txt", "citania.txt", "42.txt",
           "0099 Stará.txt", "ned Ruženec.txt"});
    struct Case {
        const char* typed;
        const char* expected;  // nullptr: not found
    };
    // Typing 15 shows the steps: the number is filled to 015, no key equals 015, and then the
    // prefix step finds 015piesen. For 99 the filled 099 starts no key either, so the file is
    // found inside the key 0099stara.
    const Case cases[] = {
        {"1", "001.txt"},               // zero-filled number
        {"7", "007.txt"},               // number rule before the prefix 7l
        {"7l", "7L.txt"},               // exact key
        {"7L", "7L.txt"},
        {"15", "015 - Pieseň.txt"},     // prefix of the padded number
        {"0015", "015 - Pieseň.txt"},   // 15 -> 015
        {"42", "42.txt"},               // padded 042 absent, short form 42
        {"1ad", "1AD.txt"},
        {"čítania", "citania.txt"},     // key drops accents
        {"tania", "citania.txt"},       // substring
        {"99", "0099 Stará.txt"},       // substring
        {"007l", "7L.txt"},             // leading zeros stripped on both sides
        {"ruzenec", "ned Ruženec.txt"}, // substring after the prefix step
        {" !? ", nullptr},              // empty key
        {"", nullptr},
        {"zzz", nullptr},
        {"00000000000000000000000000000001", "001.txt"},  // no integer overflow
    };
    for (const Case& c : cases) {
        const auto r = hladaj(f, QString::fromUtf8(c.typed));
        if (c.expected) {
            EXPECT_EQ(r, QString::fromUtf8(c.expected)) << c.typed;
        } else {
            // On a wrong hit the message names the file that was found.
            EXPECT_FALSE(r.has_value()) << c.typed << " -> " << r.value_or("").toStdString();
        }
    }
}

// The search looks at the disk each time and gives no result, rather than an error, for a folder
// that does not exist.
TEST(PrefixSearch, NoCacheAndMissingFolders) {
    SongFolder f;
    EXPECT_FALSE(hladaj(f, "5"));
    f.put("005.txt");  // written after a search: found at once
    EXPECT_EQ(hladaj(f, "5"), QStringLiteral("005.txt"));
    EXPECT_FALSE(najdi_subor_podla_prefixu(f.path() + "/neexistuje", {}, "5"));
    // Files that are not ".txt" and deeper folders do not count.
    f.put({"006.doc", "sub/006.txt"});
    EXPECT_FALSE(hladaj(f, "6"));
}

TEST(PrefixSearch, FirstFileNameWinsWithinAFolder) {
    SongFolder f;
    f.put({"b-100.txt", "A 100.txt"});  // keys b100 and a100; both contain "100"
    // Neither key starts with 100, so both files are found in the substring step and the name
    // order alone decides.
    EXPECT_EQ(hladaj(f, "100"), QStringLiteral("A 100.txt"));
    f.put("Zo-s.txt");  // key zos, same as "ZOS.txt" below; case-insensitive name order decides
    f.put("ZOS.txt");
    // Without regard to case the names first differ at the hyphen and the S, and the hyphen comes
    // first. A case-sensitive order would compare o with O and put ZOS.txt first.
    EXPECT_EQ(hladaj(f, "zos"), QStringLiteral("Zo-s.txt"));
}

// One lookup yields the relative path, the absolute path and the stem, so all three describe the
// same file. AjPodlaMena adds a match by the plain file name when the key search fails.
TEST(Resolver, GivesPathStemAndLocationOfOneFileAndLoadsByNameOnlyWhenAsked) {
    SongFolder f;
    f.put({"015 - Pieseň.txt", "Večeradlo/016.txt", "---.txt"});
    const QString abs = QDir(f.path()).absolutePath();
    struct Case {
        const char* text;
        const char* filter;
        Hladanie hladanie;
        std::optional<OdkazNaPiesen> expected;
    };
    const Case cases[] = {
        {"15", "", Hladanie::Predponou, OdkazNaPiesen{"015 - Pieseň.txt", abs + "/015 - Pieseň.txt", "015 - Pieseň"}},
        {"16", "Večeradlo", Hladanie::Predponou,
         OdkazNaPiesen{"Večeradlo/016.txt", abs + "/Večeradlo/016.txt", "016"}},
        // No letter or digit: the prefix search finds nothing, loading by name the file itself.
        {"---", "", Hladanie::Predponou, std::nullopt},
        {"---", "", Hladanie::AjPodlaMena, OdkazNaPiesen{"---.txt", abs + "/---.txt", "---"}},
        {"  ", "", Hladanie::AjPodlaMena, std::nullopt},
        {"99", "", Hladanie::AjPodlaMena, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto o = najdi_piesen(f.path(), QString::fromUtf8(c.filter), QString::fromUtf8(c.text), c.hladanie);
        EXPECT_EQ(o, c.expected) << c.text;
        // With Predponou the resolver must agree with the bare search in every case. AjPodlaMena
        // is left out because it may find ---.txt, which the search cannot.
        if (c.hladanie == Hladanie::Predponou) {
            EXPECT_EQ(hladaj(f, QString::fromUtf8(c.text), QString::fromUtf8(c.filter)),
                      c.expected ? std::optional<QString>(c.expected->relativna) : std::nullopt)
                << c.text;
        }
    }
}

// A numbered song starts with at least three digits, and its title is the first line that is not
// blank, trimmed at both ends.
TEST(SongList, NumberedSongsSortedAndTitled) {
    SongFolder f;
    f.put("1000.txt", "Tisíc\n");
    f.put("100.txt", "Sto\n");
    f.put("700a - Ave.txt", "\n  \n  Ave Mária  \nďalej\n");
    f.put("010.txt", "Desať\n");
    f.put("002.txt", "Dva\n");
    f.put("001a.txt", "Jeden a\n");
    f.put("001.txt", "Jeden\n");
    f.put("012.txt", "\n   \n\n");            // only blank lines: the file name is the title
    f.put("13.txt", "Dve číslice\n");         // not a numbered song
    f.put("1AD.txt", "Advent\n");
    f.put("003.txt", QByteArray("\x81\x98\xff", 3));  // neither UTF-8 nor Windows-1250: skipped
    // The order goes by the number's value and then by the letter: 1000 comes last, although as
    // text it would stand before 700a.
    const ZoznamPiesni expected = {
        {"001", "Jeden"}, {"001a", "Jeden a"}, {"002", "Dva"}, {"010", "Desať"},
        {"012", "012.txt"}, {"100", "Sto"},   {"700a", "Ave Mária"}, {"1000", "Tisíc"},
    };
    EXPECT_EQ(nacitaj_piesne_do_zoznamu_z_priecinka(f.path()), expected);
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(nacitaj_piesne_do_zoznamu_z_priecinka(f.path() + "/Mládež").empty());

    // The heading takes the first place in the list and the songs follow as "number - title".
    // Adventné has the general heading, while Večeradlo and Mládež use their own names.
    const QStringList cele = cele_hodnoty_comboboxu(hlavicka_zoznamu("Adventné"), {{"001", "Jeden"}});
    EXPECT_EQ(cele, (QStringList{"Zoznam piesní", "001 - Jeden"}));
    EXPECT_EQ(hlavicka_zoznamu("Večeradlo"), QStringLiteral("Večeradlo"));
    EXPECT_EQ(hlavicka_zoznamu("Mládež"), QStringLiteral("Mládež"));
}

TEST(FileMenu, UnassignedFilesLeaveOutCodesRosaryAndNumbers) {
    SongFolder f;
    f.put({"Zosnulí.txt", "ZOS 2.txt", "ZOS.txt", "1C1.txt", "ned Ruženec.txt", "Pondelok.txt", "001.txt",
           "123abc.txt", "Citáty.txt", "adventná.txt", "1ADx.txt", "Večeradlo/Iné.txt", "poznámky.md"});
    // A name is left out when it is a known code, not when it merely begins like one: ZOS and "ZOS
    // 2" go, Zosnulí and 1ADx stay. Case does not affect the order, otherwise Citáty would come
    // before adventná.
    EXPECT_EQ(_ziskaj_nezaradene_subory(f.path()), (QStringList{"1ADx", "adventná", "Citáty", "Zosnulí"}));
    EXPECT_TRUE(_ziskaj_nezaradene_subory(f.path() + "/nie").isEmpty());
}

TEST(FileMenu, VeceradloFromSevenHundred) {
    SongFolder f;
    f.put({"Večeradlo/016.txt", "Večeradlo/700.txt", "Večeradlo/0701 x.txt", "Večeradlo/699.txt",
           "Večeradlo/Modlitba.txt", "Večeradlo/1000.txt", "701.txt"});
    // The limit goes by the number's value, so 0701 counts as 701 and 700 itself is in. The result
    // is in text order, which puts 1000 before 700, and 701 from the main folder does not belong
    // to it.
    EXPECT_EQ(_ziskaj_subory_vecheradlo(f.path()), (QStringList{"0701 x", "1000", "700"}));
    // A song folder without the subfolder gives an empty menu.
    SongFolder bez;
    EXPECT_TRUE(_ziskaj_subory_vecheradlo(bez.path()).isEmpty());
}

TEST(FileMenu, FilterSources) {
    SongFolder f;
    f.put({"Večeradlo/700.txt", "Večeradlo/016.txt", "Mládež/001.txt", "001.txt", "Iné.txt"});
    const ZdrojFiltra v = zdroj_filtra(f.path(), "Večeradlo");
    // The menu starts at 700, so 016 is missing from it, yet the song list below holds both files.
    EXPECT_EQ(v.subor_menu, QStringList{"700"});
    EXPECT_EQ(v.cele_hodnoty.value(0), QStringLiteral("Večeradlo"));
    EXPECT_EQ(v.piesne.size(), 2u);
    EXPECT_EQ(v.vzhlad, ZdrojFiltra::Vzhlad::Veceradlo);

    const ZdrojFiltra m = zdroj_filtra(f.path(), "Mládež");
    EXPECT_TRUE(m.subor_menu.isEmpty());
    // The title x comes from the content that put writes by default.
    EXPECT_EQ(m.cele_hodnoty, (QStringList{"Mládež", "001 - x"}));

    // The codes come from the filter's table and not from the disk: none of these four files
    // exists here.
    EXPECT_EQ(zdroj_filtra(f.path(), "Adventné").subor_menu, (QStringList{"1AD", "2AD", "3AD", "4AD"}));
    EXPECT_EQ(zdroj_filtra(f.path(), "Modlitby a iné").subor_menu, QStringList{"Iné"});
    // An unknown filter is no error; it gets an empty menu and the general heading.
    EXPECT_TRUE(zdroj_filtra(f.path(), "Neznámy").subor_menu.isEmpty());
    EXPECT_EQ(zdroj_filtra(f.path(), "Neznámy").hlavicka, QStringLiteral("Zoznam piesní"));
}

// The list read ahead on another thread is the one the filter would read itself, and it is taken
// only for the folder it was read for, once.
TEST(FileMenu, ListReadAheadIsTakenOnceForItsOwnFolder) {
    SongFolder f;
    f.put({"Večeradlo/700.txt", "Večeradlo/016.txt", "Mládež/001.txt", "001.txt", "015 - Pieseň.txt"});
    for (const QString& filter : {QStringLiteral("Adventné"), QStringLiteral("Večeradlo"), QStringLiteral("Mládež")}) {
        // This result, read without any help, is the reference for the one below.
        const ZdrojFiltra sam = zdroj_filtra(f.path(), filter);
        PredcitanyZoznam vopred;
        // The folder comes from the same function for the start and for the later check. If the
        // two paths differed, the list read ahead would not be taken.
        vopred.zacni(priecinok_zoznamu(f.path(), filter));
        const ZdrojFiltra z = zdroj_filtra(f.path(), filter, &vopred);
        EXPECT_EQ(z.piesne, sam.piesne) << filter.toStdString();
        EXPECT_EQ(z.cele_hodnoty, sam.cele_hodnoty) << filter.toStdString();
        // The call above has already used the list up, so asking again for the same folder must
        // give nothing.
        EXPECT_FALSE(vopred.vezmi(priecinok_zoznamu(f.path(), filter))) << "taken twice";
    }

    // Read for the main folder, asked for Večeradlo: the filter reads its own folder.
    PredcitanyZoznam ine;
    ine.zacni(f.path());
    EXPECT_EQ(zdroj_filtra(f.path(), QStringLiteral("Večeradlo"), &ine).piesne.size(), 2u);

    // A file added after the read ahead was taken is in the next list.
    PredcitanyZoznam stary;
    stary.zacni(f.path());
    EXPECT_EQ(zdroj_filtra(f.path(), QStringLiteral("Adventné"), &stary).piesne.size(), 2u);
    f.put({"002.txt"});
    // The object has nothing left to give after its first use, so this call reads the disk and
    // sees 001, 002 and 015.
    EXPECT_EQ(zdroj_filtra(f.path(), QStringLiteral("Adventné"), &stary).piesne.size(), 3u);
}

// A file too large to be a song is neither read for the list nor loaded, and says why.
TEST(FileMenu, AnOversizedFileIsNotRead) {
    SongFolder f;
    f.put({"001.txt"});
    // One byte over the limit, so the size alone is the reason for refusing it.
    f.put(QStringLiteral("002.txt"), QByteArray(MAX_VELKOST_TEXTOVEHO_SUBORU + 1, 'a'));
    EXPECT_EQ(precitaj_textovy_subor(f.path() + "/002.txt").stav, CitanieSuboru::Stav::PrilisVelky);
    EXPECT_EQ(zdroj_filtra(f.path(), QStringLiteral("Adventné")).piesne.size(), 1u);
    // The search goes by names and still finds the oversized file; the refusal comes from loading,
    // with its own state, so the user can be told why.
    const auto odkaz = najdi_piesen(f.path(), QStringLiteral("Adventné"), QStringLiteral("002"));
    ASSERT_TRUE(odkaz);
    EXPECT_EQ(nacitaj_piesen(*odkaz).stav, VysledokNacitaniaPiesne::Stav::PrilisVelky);
    f.put(QStringLiteral("003.txt"), QByteArray(MAX_VELKOST_TEXTOVEHO_SUBORU, 'a'));  // the limit itself is read
    EXPECT_TRUE(precitaj_textovy_subor(f.path() + "/003.txt").ok());
}

// The result carries either a message or the file stems. Each expected message is asserted before
// it is dereferenced.
TEST(FolderCheck, Messages) {
    SongFolder f;
    const ZoznamSuborov chyba = ziskaj_zoznam_suborov(f.path() + "/nie");
    ASSERT_TRUE(chyba.hlasenie);
    EXPECT_EQ(chyba.hlasenie->titul, QStringLiteral("Tobrin: Vyberte priečinok piesní"));
    EXPECT_EQ(chyba.hlasenie->text, "Priečinok s piesňami neexistuje alebo je neplatný:\n" + f.path() +
                                        "/nie\n\nVyberte priečinok piesní v Nastaveniach.");

    const ZoznamSuborov prazdny = ziskaj_zoznam_suborov(f.path());
    ASSERT_TRUE(prazdny.hlasenie);
    EXPECT_EQ(prazdny.hlasenie->titul, QStringLiteral("Tobrin: Žiadne piesne"));
    EXPECT_TRUE(prazdny.hlasenie->text.endsWith("Aktuálne nastavená cesta:\n" + QDir(f.path()).absolutePath()));

    // The extension counts in any case, so c.TXT is a song file with the stem c.
    f.put({"b.txt", "A.txt", "c.TXT"});
    const ZoznamSuborov ok = ziskaj_zoznam_suborov(f.path());
    EXPECT_FALSE(ok.hlasenie);
    EXPECT_EQ(ok.stemy, (QStringList{"A", "b", "c"}));
}

// The decision depends on the typed text, the choice in the file menu and the stem already loaded,
// passed in that order. The dash as menu text means that nothing is chosen there.
TEST(Typing, AutoLoadAndEnterDecisions) {
    SongFolder f;
    f.put({"015.txt"});
    using A = AutoNacitanie::Akcia;
    struct Case {
        const char* text;
        const char* menu;
        const char* loaded;
        A akcia;
    };
    // For empty text the menu decides: 015 is unloaded under the dash, but 1AD chosen in the menu
    // stays. In the last row the spaces are trimmed and nothing is loaded yet, so 015 is to be
    // loaded.
    const Case cases[] = {
        {"", "—", "015", A::Vylozit},     // deleting the last digit unloads
        {"", "1AD", "1AD", A::Nic},       // a file-menu choice stays loaded
        {"!!", "—", "015", A::Vylozit},
        {"99", "1AD", "1AD", A::Vylozit},  // not found unloads regardless of the menu
        {"15", "—", "015", A::Nic},       // already loaded: keep the position
        {" 15 ", "—", "", A::Nacitat},
    };
    for (const Case& c : cases) {
        const auto r = rozhodni_auto_nacitanie(f.path(), {}, QString::fromUtf8(c.text), QString::fromUtf8(c.menu),
                                               QString::fromUtf8(c.loaded));
        EXPECT_EQ(r.akcia, c.akcia) << c.text << "/" << c.menu;
        // The link to the song is checked just for the loading decision, where the caller needs
        // it.
        if (r.akcia == A::Nacitat) {
            EXPECT_EQ(r.piesen.stem, QStringLiteral("015"));
        }
    }

    using E = EnterVPoli::Akcia;
    // Blank text turns projection on with what is there, while a hyphen is text without a key and
    // does nothing. The last argument decides about 15: true ends the projection, false loads the
    // song and projects it.
    EXPECT_EQ(rozhodni_enter(f.path(), {}, "  ", false).akcia, E::AktivujProjekciu);
    EXPECT_EQ(rozhodni_enter(f.path(), {}, "-", false).akcia, E::Nic);
    EXPECT_EQ(rozhodni_enter(f.path(), {}, "15", true).akcia, E::VypniProjekciu);
    EXPECT_EQ(rozhodni_enter(f.path(), {}, "15", false).akcia, E::NacitajAProjektuj);
    const auto nenajdene = rozhodni_enter(f.path(), {}, "99", false);
    // Must be an ASSERT, because the message is dereferenced right after it.
    ASSERT_EQ(nenajdene.akcia, E::Nenajdene);
    EXPECT_EQ(nenajdene.hlasenie->titul, QStringLiteral("Tobrin: Nenájdené"));
    EXPECT_EQ(nenajdene.hlasenie->text,
              QStringLiteral("Súbor „99“ neexistuje.\n\nMôžete ho doplniť alebo vytvoriť a pridať do priečinka piesní."));

    EXPECT_TRUE(ignoruje_auto_nacitanie(Qt::Key_Plus));
    EXPECT_TRUE(ignoruje_auto_nacitanie(Qt::Key_Return));
    // Backspace changes the text, so it must reach the auto-load decision; ignoring it would leave
    // a song loaded after its last digit was deleted.
    EXPECT_FALSE(ignoruje_auto_nacitanie(Qt::Key_Backspace));
    EXPECT_FALSE(ignoruje_auto_nacitanie(Qt::Key_5));
}

// A folder, a named pipe or a device under a song's name is in the folder, only not a file:
// Enter and the manual load say so instead of "does not exist", and nothing opens the pipe.
TEST(Typing, EntryThatIsNoOrdinaryFileIsNamedAsSuch) {
    struct Case {
        const char* meno;
        const char* napisane;
        // Creates the special entry at the given path and reports success, so a failed setup stops
        // the test instead of passing for a missing file.
        std::function<bool(const QString& cesta)> vytvor;
        const char* sprava;
    };
    // The row with 7 shows that the zero-filled name is tried for such entries too, and the last
    // row that Večeradlo is searched even with an empty filter.
    const Case cases[] = {
        {"256.txt", "256", [](const QString& c) { return ::mkfifo(QFile::encodeName(c).constData(), 0600) == 0; },
         "„256.txt“ v priečinku piesní nie je obyčajný súbor"},
        {"257.txt", "257", [](const QString& c) { return QDir().mkdir(c); }, "„257.txt“ v priečinku piesní je priečinok"},
        {"258.txt", "258", [](const QString& c) { return QFile::link(QStringLiteral("/dev/null"), c); },
         "„258.txt“ v priečinku piesní nie je obyčajný súbor"},
        {"007.txt", "7", [](const QString& c) { return ::mkfifo(QFile::encodeName(c).constData(), 0600) == 0; },
         "„007.txt“ v priečinku piesní nie je obyčajný súbor"},
        {"Večeradlo/259.txt", "259", [](const QString& c) { return QDir().mkpath(c); }, "„259.txt“ v priečinku piesní je priečinok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meno);
        SongFolder f;
        f.put({"015.txt"});
        QDir().mkpath(f.path() + QStringLiteral("/Večeradlo"));
        ASSERT_TRUE(c.vytvor(f.path() + QLatin1Char('/') + QString::fromUtf8(c.meno)));
        // Opening a named pipe for reading waits until someone writes to it, so code that opened
        // the entry would hang here.
        const auto e = rozhodni_enter(f.path(), {}, QString::fromUtf8(c.napisane), false);
        ASSERT_EQ(e.akcia, EnterVPoli::Akcia::Nenajdene);
        EXPECT_TRUE(e.hlasenie->text.startsWith(QString::fromUtf8(c.sprava))) << e.hlasenie->text.toStdString();
        EXPECT_FALSE(e.hlasenie->text.contains(QStringLiteral("neexistuje")));
        const auto m = sprava_neobycajneho_suboru(f.path(), {}, QString::fromUtf8(c.napisane));
        ASSERT_TRUE(m);
        // The manual load must give the same words as Enter for the same entry.
        EXPECT_EQ(*m, e.hlasenie->text);
    }
    // A missing name still does not exist.
    SongFolder f;
    EXPECT_FALSE(sprava_neobycajneho_suboru(f.path(), {}, QStringLiteral("256")));
}

// The size is asserted first because the lines below index the table directly.
TEST(Vocabulary, TablesAndDescriptions) {
    const auto& filtre = obdobie_subory();
    ASSERT_EQ(filtre.size(), 13u);
    EXPECT_EQ(filtre[0].nazov, QStringLiteral("Adventné"));
    EXPECT_EQ(filtre[9].nazov, QStringLiteral("Modlitby a iné"));
    // This filter has no table of codes, so callers must check the pointer before using it.
    EXPECT_FALSE(filtre[9].kody);
    EXPECT_EQ(najdi_filter("Cezročné C1")->kody->size(), 34);
    EXPECT_EQ(najdi_filter("Cezročné C2")->kody->last(), QStringLiteral("34C2"));
    EXPECT_EQ(najdi_filter("Mesačné")->kody->size(), 12);
    EXPECT_EQ(najdi_filter("nie"), nullptr);

    // Codes are accepted in either case. The digit after C gives the year, 1 for odd and 2 for
    // even, and codes without a description give empty text.
    EXPECT_EQ(text_popisu("3ad"), QStringLiteral("Žalmy pre Tretí adventný týždeň – Nedeľa Gaudete"));
    EXPECT_EQ(text_popisu("12L"), QStringLiteral("Žalmy pre December"));
    EXPECT_EQ(text_popisu("23c1"), QStringLiteral("Žalmy pre 23. týždeň (nepárny rok)"));
    EXPECT_EQ(text_popisu("34C2"), QStringLiteral("Žalmy pre 34. týždeň (párny rok)"));
    EXPECT_EQ(text_popisu("NED"), QString());
    EXPECT_EQ(text_popisu("015"), QString());
}

}  // namespace
}  // namespace tobrin

namespace tobrin {
namespace {

#if !defined(Q_OS_WIN)
TEST(SongList, NameOutsideTheSystemEncodingIsNeverOffered) {
    // Such a name once showed in the list and then failed to open.
    SongFolder f;
    f.put("001 - Ľúbostná.txt", "Jeden\n");
    // The bytes FF FE are not valid UTF-8, so a QString cannot carry this name unchanged. The file
    // is therefore created through a plain byte path instead of SongFolder::put.
    std::ofstream(QFile::encodeName(f.path()).toStdString() + "/002 \xff\xfe.txt") << "Dva\n";
    const ZoznamPiesni expected = {{"001", "Jeden"}};
    EXPECT_EQ(nacitaj_piesne_do_zoznamu_z_priecinka(f.path()), expected);
    // The search must skip the same name as the list, otherwise typing 002 would lead to a file
    // that cannot be opened.
    EXPECT_FALSE(hladaj(f, "002"));
}
#endif

}  // namespace
}  // namespace tobrin
