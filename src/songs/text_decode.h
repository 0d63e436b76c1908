#pragma once
// Reading song-folder text files: UTF-16 with its byte-order mark, else UTF-8 (BOM allowed)
// first and Windows-1250 as fallback; any line ending read as LF.
#include "foundation/atomic_write.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tobrin {

enum class Kodovanie { Utf8, Windows1250, Utf16 };

struct DekodovanyText {
    QString text;  // line ends already LF
    Kodovanie kodovanie = Kodovanie::Utf8;
};

// Bytes that are valid UTF-8 are never read as Windows-1250. nullopt when the bytes are
// not text: a NUL byte, broken UTF-16 after its mark, or neither UTF-8 nor Windows-1250
// (which leaves 0x81, 0x83, 0x88, 0x90 and 0x98 undefined).
std::optional<DekodovanyText> dekoduj_text(const QByteArray& data);

// CR LF and lone CR become LF.
QString zjednot_konce_riadkov(QString text);

// MAX_VELKOST_TEXTOVEHO_SUBORU (foundation/atomic_write.h): anything larger in the folder is
// not read (a start would otherwise wait for it while listing titles), and nothing larger is written.

struct CitanieSuboru {
    enum class Stav { Ok, ChybaCitania, NepodporovaneKodovanie, PrilisVelky };
    Stav stav = Stav::ChybaCitania;
    QString text;
    Kodovanie kodovanie = Kodovanie::Utf8;
    bool ok() const { return stav == Stav::Ok; }
};

// Reads and decodes a whole file; never throws.
CitanieSuboru precitaj_textovy_subor(const QString& cesta);

}  // namespace tobrin
