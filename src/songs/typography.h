#pragma once
// Text forms of a stanza: typographic (for display), mark-free (for finding it in the file
// text) and clean (for projection and preview).
#include <QString>

namespace tobrin {

inline constexpr QChar NEZLOMITELNA_MEDZERA{0x00A0};
inline constexpr QChar ZNAK_OFERTORIUM{0x00B7};  // "·"

// One-letter words v z u o i k a s y (any case) at the start or after whitespace, followed by
// whitespace: that whole run of whitespace (line breaks too) becomes one no-break space.
// Control and direction characters (bez_riadiacich_znakov) are dropped first.
QString format_typography(const QString& text);

// Without every "·" and "_", trimmed.
QString _normalize(const QString& text);

// Drops "[L]"/"[P]" at line starts with the whitespace after them unless choir marks are shown,
// then "·" and "_" unless special marks are shown.
QString remove_special_chars(const QString& text, bool zobrazovat_znaky_chorov, bool zobrazovat_specialne_znaky);

// The text as the congregation sees it: remove_special_chars, and the stanza-end mark "_" tied
// to its word by a no-break space, so it never wraps onto a line of its own. The projector and
// the stage page both show this.
QString text_projekcie(const QString& text, bool zobrazovat_znaky_chorov, bool zobrazovat_specialne_znaky);

}  // namespace tobrin
