#pragma once
// Whole-file writes that leave the target either fully old or fully new.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tobrin {

struct ZapisChyba : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The system refused the write for lack of rights (the operator may choose another place).
struct PristupZamietnutyChyba : ZapisChyba {
    using ZapisChyba::ZapisChyba;
};

// The one size bound of the text files the program writes and reads (songs, downloaded texts,
// refrain collections, notes): a song or a day's readings is a few hundred KB at most, and a
// file written larger than this would then be refused by every reader.
inline constexpr qint64 MAX_VELKOST_TEXTOVEHO_SUBORU = 8 * 1024 * 1024;
// A text that would encode to more is refused before anything touches the disk.
struct PrilisVelkyTextChyba : ZapisChyba {
    using ZapisChyba::ZapisChyba;
};

// Encodes `text` ("utf-8" or "windows-1250"/"cp1250"), refusing characters the encoding
// cannot hold and texts over MAX_VELKOST_TEXTOVEHO_SUBORU bytes; line breaks become the
// platform's line ending. Throws ZapisChyba (PrilisVelkyTextChyba for the size).
void _zapis_text_atomicky(const QString& cesta, const QString& text, const QString& encoding = QStringLiteral("utf-8"));

// Byte twin: writes `data` unchanged. Throws ZapisChyba.
// A replaced file keeps its permission bits; a new one gets what a plain create gives
// (0666 minus the umask on Unix-like systems).
void zapis_bajty_atomicky(const QString& cesta, const QByteArray& data);

// The temporary file is "." + target name + "." + writer's process id + "-" + 6 random
// characters + ".tmp". A process killed before the replace leaves it behind; these remove
// such leftovers. A file is removed when its writer no longer runs or when it is older than
// `min_vek_s` seconds (a process id may be reused), so that a save still running in a living
// process is never touched. Only regular files of that pattern directly in the folder count.
// Returns the names removed; failures are logged, never thrown.
inline constexpr int DOCASNY_SUBOR_MIN_VEK_S = 600;
QStringList vycisti_stare_docasne_subory(const QString& priecinok, int min_vek_s = DOCASNY_SUBOR_MIN_VEK_S);
// The same over several folders (at start: the configuration folder and the song folders).
QStringList vycisti_stare_docasne_subory(const QStringList& priecinky, int min_vek_s = DOCASNY_SUBOR_MIN_VEK_S);
// The same, limited to the temporary files of one target file.
QStringList vycisti_stare_docasne_subory_ciela(const QString& cesta, int min_vek_s = DOCASNY_SUBOR_MIN_VEK_S);
// Name pattern check: the target's name and the writer's process id (0 for the older form
// without one), or false when `meno` is not a temporary file of the atomic write.
bool je_docasny_subor_zapisu(const QString& meno, QString* ciel = nullptr, qint64* pid = nullptr);

// Test hook: called after the temporary file is written, before the replace;
// a throwing hook simulates a failure at that point. Null by default.
using AtomicWriteHook = void (*)(const QString& docasny_subor);
void nastav_atomic_write_hook(AtomicWriteHook hook);

}  // namespace tobrin
