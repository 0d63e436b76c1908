#pragma once
// The two comparison forms of names and texts.
#include <QString>

namespace tobrin {

// Matching key of file names and typed text: compatibility decomposition, only ASCII letters
// and digits kept, lower case. "ned Ruženec" -> "nedruzenec"; empty text -> empty key.
QString normalize_alnum(const QString& s);

// Mild form: canonical decomposition, nonspacing marks dropped, lower case; spaces,
// punctuation and digits stay. "Čítanie z Knihy" -> "citanie z knihy".
QString normalize_diacritics(const QString& text);

// Non-empty and ASCII digits only ("016" yes, "16a" and "" no).
bool su_len_cislice(const QString& s);
// The text without its leading zeros ("016" -> "16", "000" -> "").
QString bez_uvodnych_nul(const QString& s);

}  // namespace tobrin
