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

}  // namespace tobrin
