#pragma once
// Which charset a response body is decoded with, and the decoding itself.
#include <QByteArray>
#include <QString>

namespace tobrin {

struct HttpOdpoved;

// The charset named in a Content-Type value ("text/html; charset=UTF-8" -> "UTF-8"); empty when none.
QString charset_z_content_type(const QByteArray& content_type);

// Content-based guess of the body's charset: "utf-8" for valid UTF-8 with non-ASCII bytes,
// "ascii" for pure ASCII, else "iso-8859-1" (which callers treat as "don't know").
QString odhad_kodovania(const QByteArray& telo);

// Header charset, then a charset= in the first 2048 bytes, then the guess; a Latin-1 guess
// is replaced by `fallback`. `kontext` tags the debug log lines ("LC-KBS", "BREVIAR").
QString _zisti_http_kodovanie(const HttpOdpoved& odpoved, const QString& kontext, const QString& fallback);

// Decodes `telo` with the named charset; an unknown name falls back to UTF-8 (logged).
QString dekoduj(const QByteArray& telo, const QString& kodovanie);

// Why a decoded text cannot be trusted: replacement characters (bytes the charset did not
// cover; the HTML parser also turns C1 controls into them), C1 controls (a Windows-1250 page
// read as ISO-8859-2 has them for š, ť, ž), or UTF-8 read as a single-byte charset ("hodĂ­n",
// "hodÃ­n"); empty when the text looks clean. Meant for the final text, after parsing and
// cleaning. `nahradne_znaky` false: only the last check (a page that never named its
// charset keeps its replacement characters by rule).
QString chyba_dekodovania(const QString& text, bool nahradne_znaky = true);

// True for "iso-8859-1" / "latin-1" (any case), the guesses that are wrong for Slovak text.
bool je_latin1_meno(const QString& kodovanie);

}  // namespace tobrin
