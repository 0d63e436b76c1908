#pragma once
// Whole-file writes that leave the target either fully old or fully new.
#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace tobrin {

struct ZapisChyba : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Encodes `text` ("utf-8" or "windows-1250"/"cp1250"), refusing characters the encoding
// cannot hold; line breaks become the platform's line ending. Throws ZapisChyba.
void _zapis_text_atomicky(const QString& cesta, const QString& text, const QString& encoding = QStringLiteral("utf-8"));

// Byte twin: writes `data` unchanged. Throws ZapisChyba.
void _zapis_bajty_atomicky(const QString& cesta, const QByteArray& data);

// Test hook: called after the temporary file is written, before the replace;
// a throwing hook simulates a failure at that point. Null by default.
using AtomicWriteHook = void (*)(const QString& docasny_subor);
void nastav_atomic_write_hook(AtomicWriteHook hook);

}  // namespace tobrin
