#pragma once
// Small text helpers shared by the extractions.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

namespace tobrin {

// Comparison form: accents dropped (decomposition, combining marks removed), lower case.
QString porovnavacia_forma(const QString& text);

// Length in characters (code points), as the block limits count them.
qsizetype dlzka_znakov(const QString& text);

// Decodes HTML character references (named and numeric) still present in plain text.
QString dekoduj_html_entity(const QString& text);

// Python-style isupper: at least one cased letter and no lower-case letter.
bool je_cele_velkymi(const QString& text);

// Strips white space other than line breaks at the end.
QString orez_vpravo(const QString& text);

inline constexpr QChar NBSP{0x00A0};

// Fills the places "{meno}" and "{meno:argument}" of a text from a table in one pass, so a
// filled-in value is never read as a place itself. A name `hodnota` does not know stays as written.
using HodnotaSablony = std::function<std::optional<QString>(QStringView meno, QStringView argument)>;
QString vypln_sablonu(const QString& vzor, const HodnotaSablony& hodnota);

}  // namespace tobrin
