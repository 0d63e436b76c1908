#pragma once
// Characters that must never reach a saved text or the projector: they are invisible, draw as
// "�" or turn the direction of a line around ("TEXT" shown as "TXET").
#include <QString>

namespace tobrin {

// C0 controls other than tab and the line breaks, DEL, C1 controls (NEL included), and the
// bidirectional marks, embeddings, overrides and isolates (U+200E, U+200F, U+061C,
// U+202A–U+202E, U+2066–U+2069).
bool je_nezobrazitelny_znak(char16_t u);

// `text` without those characters; the same shared string when it holds none.
QString bez_riadiacich_znakov(const QString& text);

}  // namespace tobrin
