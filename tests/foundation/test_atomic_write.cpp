#include "foundation/atomic_write.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tobrin;

namespace {

QByteArray obsah(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<chyba>");
}

QStringList docasne(const QString& dir) {
    return QDir(dir).entryList({"*.tmp"}, QDir::Files | QDir::Hidden);
}

void zlyhaj(const QString&) {
    throw ZapisChyba("simulovaný výpadok");
}

}  // namespace

TEST(AtomickyZapis, CreatesMissingFoldersAndWritesUtf8WithoutBom) {
    QTemporaryDir dir;
    const QString cesta = dir.filePath("nove/hlboko/citania.txt");
    _zapis_text_atomicky(cesta, "Čítanie z Knihy\nŽalm");
    EXPECT_EQ(obsah(cesta), QByteArray("Čítanie z Knihy\nŽalm"));
    _zapis_text_atomicky(cesta, "Druhá verzia", "windows-1250");
    EXPECT_EQ(obsah(cesta), QByteArray("Druh\xe1 verzia"));
    EXPECT_TRUE(docasne(dir.filePath("nove/hlboko")).isEmpty());
}

TEST(AtomickyZapis, FailureLeavesOldFileAndNoTemporaryFile) {
    QTemporaryDir dir;
    const QString cesta = dir.filePath("vespery.txt");
    _zapis_text_atomicky(cesta, "pôvodný text");

    // Unencodable character: refused before the disk is touched.
    EXPECT_THROW(_zapis_text_atomicky(cesta, "漢字", "windows-1250"), ZapisChyba);
    // Lone surrogate cannot be UTF-8.
    EXPECT_THROW(_zapis_text_atomicky(cesta, QString(QChar(0xD800))), ZapisChyba);
    // Failure after the temporary file was written (power loss before the replace).
    nastav_atomic_write_hook(zlyhaj);
    EXPECT_THROW(_zapis_text_atomicky(cesta, "nový text"), ZapisChyba);
    nastav_atomic_write_hook(nullptr);
    // Unknown encoding name.
    EXPECT_THROW(_zapis_text_atomicky(cesta, "x", "klingon"), ZapisChyba);

    EXPECT_EQ(obsah(cesta), QByteArray("pôvodný text"));
    EXPECT_TRUE(docasne(dir.path()).isEmpty());
}

TEST(AtomickyZapis, TemporaryFileIsHiddenBesideTheTarget) {
    QTemporaryDir dir;
    static QString videny;
    nastav_atomic_write_hook([](const QString& t) { videny = t; });
    _zapis_text_atomicky(dir.filePath("config.json"), "{}");
    nastav_atomic_write_hook(nullptr);
    EXPECT_EQ(QFileInfo(videny).absolutePath(), dir.path());
    EXPECT_TRUE(QFileInfo(videny).fileName().startsWith(".config.json."));
    EXPECT_TRUE(videny.endsWith(".tmp"));
    EXPECT_FALSE(QFile::exists(videny));
}
