// The settings window's rules without a display: control bindings, window size, the
// bottom-margin field, and the UTF-8 conversion of a song folder with its backups.
#include "foundation/atomic_write.h"
#include "settings/settings_window_logic.h"
#include "settings/utf8_conversion.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tobrin {
namespace {

// Each binding must name an existing setting, and the value that a default Nastavenia gives for it
// must have the QVariant type its kind of control edits.
TEST(VazbyNastaveni, EveryControlIsBoundToASettingOfItsType) {
    for (const VazbaOvladaca& v : VAZBY_NASTAVENI) {
        SCOPED_TRACE(std::string(v.kluc));
        // A key with no definition ends the whole test here, because d is dereferenced just below.
        const DefiniciaNastavenia* d = najdi_definiciu(v.kluc);
        ASSERT_NE(d, nullptr);
        Nastavenia n;
        const QVariant h = d->hodnota(n);
        switch (v.druh) {
            case DruhOvladaca::Zaskrtavacie: EXPECT_EQ(h.typeId(), QMetaType::Bool); break;
            // A choice also needs the function that lists its allowed values, and the default must
            // be in that list.
            case DruhOvladaca::Ponuka:
                EXPECT_EQ(h.typeId(), QMetaType::QString);
                ASSERT_NE(d->povolene, nullptr);
                EXPECT_TRUE(d->povolene().contains(h.toString()));
                break;
            case DruhOvladaca::JazdecCely:
            case DruhOvladaca::VyberMonitora:
            case DruhOvladaca::CiselnePole: EXPECT_EQ(h.typeId(), QMetaType::Int); break;
            case DruhOvladaca::JazdecPomer: EXPECT_EQ(h.typeId(), QMetaType::Double); break;
        }
    }
    EXPECT_EQ(najdi_vazbu("font_size")->max, 150);  // the file accepts up to 200, the slider stops at 150
}

TEST(OknoNastaveni, SizeAndPosition) {
    struct Pripad { int w, h; QRect cakane; };
    // The window is centred across the screen and sits 40 pixels above the vertical centre: for
    // 400 × 300, x is (1920 - 400) / 2 = 760 and y is (1080 - 300) / 2 - 40 = 350. A size of 399 ×
    // 299 gives way to 620 × 660 just as -1 × -1 does, while 400 × 300 is kept.
    const Pripad pripady[] = {
        {-1, -1, QRect(650, 170, 620, 660)},
        {399, 299, QRect(650, 170, 620, 660)},
        {400, 300, QRect(760, 350, 400, 300)},
        {800, 1200, QRect(560, 0, 800, 1200)},  // taller than the screen: not above its top
    };
    for (const auto& p : pripady) EXPECT_EQ(geometria_okna_nastaveni(p.w, p.h, QSize(1920, 1080)), p.cakane) << p.w;
}

TEST(OknoNastaveni, BottomMarginTyping) {
    // Empty text passes, leading zeros do no harm, and 400 itself is still allowed.
    for (const char* ok : {"", "0", "40", "400", "007"}) EXPECT_TRUE(je_platny_text_spodnej_rezervy(QString::fromLatin1(ok))) << ok;
    for (const char* zle : {"401", "4a", "-1", " 4", "1000", "4.5"}) EXPECT_FALSE(je_platny_text_spodnej_rezervy(QString::fromLatin1(zle))) << zle;
}

// A file that cannot be opened reads as empty, so a comparison with the result cannot tell a
// missing file from an empty one. Tests that need absence ask QFileInfo::exists.
QByteArray precitaj(const QString& cesta) {
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Replaces the whole content of an existing file and creates its parent folders. The ASSERT needs
// a void function and leaves just this helper, so the calling test runs on after a failure.
void zapis(const QString& cesta, const QByteArray& data) {
    QDir().mkpath(QFileInfo(cesta).path());
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Gives each test its own temporary folder with the same start: one text in three encodings, an
// older backup and a picture. QTemporaryDir deletes it together with the fixture.
class Konverzia : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString p(const QString& rel) { return tmp.filePath(rel); }
    // "Ľúbim" in three encodings, with CR LF kept.
    const QByteArray utf8 = "\xC4\xBD\xC3\xBA\x62im\r\n";
    // In Windows-1250 0xBC is Ľ and 0xFA is ú. The b is written as \x62 because a plain b after
    // \xFA would be read as one more hex digit.
    const QByteArray cp1250 = "\xBC\xFA\x62im\r\n";
    void SetUp() override {
        zapis(p("a.txt"), "\xEF\xBB\xBF" + utf8);
        zapis(p("b.txt"), cp1250);
        zapis(p("Večeradlo/c.txt"), utf8);
        zapis(p("_zaloha_original/stara.txt"), "x");  // never a song to convert
        zapis(p("obrazok.png"), "\x89PNG");
    }
    // The files are listed afresh on each call, so a repeated run sees what the previous one left
    // behind.
    VysledokKonverzie spusti() { return skonvertuj_subory_do_utf8(tmp.path(), najdi_txt_subory_na_konverziu(tmp.path())); }
};

TEST_F(Konverzia, MixedFolderIsReadableAsUtf8WithOriginalsKept) {
    EXPECT_EQ(najdi_txt_subory_na_konverziu(tmp.path()),
              QStringList({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("Večeradlo/c.txt")}));
    const VysledokKonverzie v = spusti();
    ASSERT_EQ(v.stav, VysledokKonverzie::Stav::Hotovo);
    EXPECT_EQ(v.pocet, 3);
    // All three files are counted as checked, but two are rewritten: a.txt loses its mark and
    // b.txt is recoded.
    EXPECT_EQ(v.prepisanych, 2);
    const std::vector<std::pair<QString, int>> cakane = {
        {QStringLiteral("UTF-8 (s BOM)"), 1}, {QStringLiteral("ANSI (Windows-1250)"), 1}, {QStringLiteral("UTF-8"), 1}};
    // The pairs are compared as a vector, so their order counts as well as the numbers.
    EXPECT_EQ(v.kodovania, cakane);
    for (const char* rel : {"a.txt", "b.txt", "Večeradlo/c.txt"}) EXPECT_EQ(precitaj(p(QString::fromUtf8(rel))), utf8) << rel;
    // The backup holds the bytes from before the conversion, mark included.
    EXPECT_EQ(precitaj(p("_zaloha_original/a.txt")), "\xEF\xBB\xBF" + utf8);
    EXPECT_EQ(precitaj(p("_zaloha_original/b.txt")), cp1250);
    // A file already in plain UTF-8 is neither copied nor rewritten.
    EXPECT_FALSE(QFileInfo::exists(p("_zaloha_original/Večeradlo/c.txt")));

    const SpravaKonverzie s = sprava_po_konverzii(v);
    EXPECT_FALSE(s.varovanie);
    EXPECT_EQ(s.titulok, QStringLiteral("Skonvertovať do UTF-8 – hotovo"));
    EXPECT_TRUE(s.text.startsWith(QStringLiteral(
        "Hotovo! Skontrolovaných súborov: 3\n\nPôvodné kódovanie:\n  • UTF-8 (s BOM): 1\n  • ANSI (Windows-1250): 1\n  • UTF-8: 1")));
}

// After the first run every text file is plain UTF-8, so the second has nothing to rewrite. Were a
// backup overwritten on a later run, the Windows-1250 original would be lost.
TEST_F(Konverzia, SecondRunChangesNothingAndNeverReplacesAnOriginal) {
    spusti();
    const QByteArray zaloha_b = precitaj(p("_zaloha_original/b.txt"));
    const VysledokKonverzie druhy = spusti();
    EXPECT_EQ(druhy.prepisanych, 0);
    EXPECT_TRUE(druhy.chyby.empty());
    EXPECT_EQ(precitaj(p("_zaloha_original/b.txt")), zaloha_b);

    // The same name in Windows-1250 again (another file copied in): its bytes get their own backup.
    zapis(p("b.txt"), "\xE8o\r\n");
    // The byte 0xE8 is č in Windows-1250, so b.txt is converted again. The name b.txt is taken in
    // the backup folder by different bytes, which is why the new original goes to "b (2).txt" and
    // the song ends as C4 8D 6F.
    spusti();
    EXPECT_EQ(precitaj(p("_zaloha_original/b.txt")), cp1250);
    EXPECT_EQ(precitaj(p("_zaloha_original/b (2).txt")), "\xE8o\r\n");
    EXPECT_EQ(precitaj(p("b.txt")), "\xC4\x8Do\r\n");
}

TEST_F(Konverzia, UndecodableAndUtf16Files) {
    // Neither 0x81 nor 0x90 has a character in Windows-1250, and neither can start a UTF-8
    // sequence, so both decodings fail.
    zapis(p("zle.txt"), "\x81\x90 binarne");
    // The lengths are given because a QByteArray built from a bare literal would stop at the first
    // NUL. The pair 3D 01 is U+013D, low byte first.
    zapis(p("unicode.txt"), QByteArray("\xFF\xFE", 2) + QByteArray("\x3D\x01\x0D\x00\x0A\x00", 6));  // "Ľ\r\n" UTF-16LE
    const VysledokKonverzie v = spusti();
    ASSERT_EQ(v.chyby.size(), 1u);
    EXPECT_EQ(v.chyby[0].first, QStringLiteral("zle.txt"));
    EXPECT_EQ(precitaj(p("zle.txt")), "\x81\x90 binarne");
    // A file that could not be decoded stays as it was, so it gets no backup either.
    EXPECT_FALSE(QFileInfo::exists(p("_zaloha_original/zle.txt")));
    EXPECT_EQ(precitaj(p("unicode.txt")), "\xC4\xBD\r\n");
    const SpravaKonverzie s = sprava_po_konverzii(v);
    EXPECT_TRUE(s.varovanie);
    EXPECT_EQ(s.titulok, QStringLiteral("Skonvertovať do UTF-8 – dokončené s chybami"));
    EXPECT_TRUE(s.text.contains(QStringLiteral("Súbory s chybou (1):\n  • zle.txt: ")));
}

TEST_F(Konverzia, Utf16WithoutAMarkIsConvertedAndOtherNulBytesAreLeftAlone) {
    // iconv -t UTF-16LE writes no mark; it was once counted as Windows-1250 and rewritten with NULs.
    const QString text = QStringLiteral("Ľúbim ťa, Pane\r\n");
    QByteArray le, be;
    // Splits each UTF-16 unit by hand into both byte orders, without a mark: Ľ is U+013D, so le
    // gets 3D 01 and be gets 01 3D.
    for (const QChar c : text) {
        le += static_cast<char>(c.unicode() & 0xFF), le += static_cast<char>(c.unicode() >> 8);
        be += static_cast<char>(c.unicode() >> 8), be += static_cast<char>(c.unicode() & 0xFF);
    }
    zapis(p("le.txt"), le);
    zapis(p("be.txt"), be);
    // The length 11 covers the ten written bytes and the literal's closing NUL. The bytes fit
    // neither byte order as text, so the file must be reported and left alone.
    zapis(p("binarne.txt"), QByteArray("ab\0cd\0\0\0ef", 11));
    const VysledokKonverzie v = spusti();
    EXPECT_EQ(precitaj(p("le.txt")), text.toUtf8());
    EXPECT_EQ(precitaj(p("be.txt")), text.toUtf8());
    EXPECT_EQ(precitaj(p("_zaloha_original/le.txt")), le);
    EXPECT_EQ(precitaj(p("binarne.txt")), QByteArray("ab\0cd\0\0\0ef", 11));
    ASSERT_EQ(v.chyby.size(), 1u);
    EXPECT_EQ(v.chyby[0].first, QStringLiteral("binarne.txt"));
    // The question promises no backup of what it leaves as it is.
    EXPECT_TRUE(text_otazky_konverzie(3, tmp.path()).contains(QStringLiteral("už sú v čistom UTF-8, zostanú bez zmeny")));
}

// Slovak uses three forms here: the singular for 1, the plural for 3, and for 5 the genitive
// plural with a singular verb.
TEST(OtazkaKonverzie, TheCountAgreesWithItsNounAndVerb) {
    const struct {
        int pocet;
        const char* zaciatok;
    } pripady[] = {{1, "Prevedie sa 1 súbor .txt"}, {3, "Prevedú sa 3 súbory .txt"}, {5, "Prevedie sa 5 súborov .txt"}};
    for (const auto& p : pripady)
        EXPECT_TRUE(text_otazky_konverzie(p.pocet, QStringLiteral("/p")).startsWith(QString::fromUtf8(p.zaciatok))) << p.pocet;
}

TEST_F(Konverzia, BackupFolderThatCannotBeCreatedChangesNothing) {
    // SetUp has already made this a folder, so it must go before an ordinary file can take its
    // name and block the creation of the backup folder.
    QDir(p("_zaloha_original")).removeRecursively();
    zapis(p("_zaloha_original"), "nie priečinok");
    const VysledokKonverzie v = spusti();
    EXPECT_EQ(v.stav, VysledokKonverzie::Stav::ZalohaZlyhala);
    EXPECT_FALSE(v.chyba_zalohy.isEmpty());
    // Without a place for backups no song may be touched, so b.txt keeps its old bytes.
    EXPECT_EQ(precitaj(p("b.txt")), cp1250);
}

TEST_F(Konverzia, AFailedWriteInTheMiddleLeavesThatFileAndGoesOn) {
    zapis(p("d.txt"), cp1250);
    // The hook gets the path of the temporary file and throws just for the song b.txt. Its backup
    // also has .b.txt in the name, so the folder is checked too; otherwise the backup would fail
    // instead of the rewrite.
    nastav_atomic_write_hook([](const QString& docasny) {
        if (docasny.contains(QStringLiteral(".b.txt")) && !docasny.contains(QStringLiteral("_zaloha_original"))) throw ZapisChyba("disk plný");
    });
    const VysledokKonverzie v = spusti();
    // The hook outlives this test unless it is cleared, and it must be cleared before the first
    // ASSERT, which could leave the test early.
    nastav_atomic_write_hook(nullptr);
    ASSERT_EQ(v.chyby.size(), 1u);
    EXPECT_EQ(v.chyby[0].first, QStringLiteral("b.txt"));
    EXPECT_EQ(precitaj(p("b.txt")), cp1250);
    EXPECT_EQ(precitaj(p("_zaloha_original/b.txt")), cp1250);  // the original is safe either way
    // d.txt comes after b.txt in the list, so its conversion shows that the run went on past the
    // failure.
    EXPECT_EQ(precitaj(p("d.txt")), utf8);
    // The temporary names start with a dot, and QDir lists such files on Unix only with the Hidden
    // flag.
    EXPECT_TRUE(QDir(tmp.path()).entryList(QStringList{QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
}  // namespace tobrin
