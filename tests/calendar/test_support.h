#pragma once
#include "calendar/date_rules.h"

#include <QString>
#include <ostream>

namespace tobrin {
// Readable failures: dates and QStrings print as text.
inline void PrintTo(const Datum& d, std::ostream* os) { *os << format_iso(d).toStdString(); }
}  // namespace tobrin

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace tobrin::test {
inline Datum D(int r, int m, int d) { return datum(r, m, d); }
inline QString U(const char* s) { return QString::fromUtf8(s); }
}  // namespace tobrin::test
