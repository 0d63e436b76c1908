#pragma once
// Diagnostic log: diagnostika.txt beside config.json, rotating at 5 MB with 3 backups.
// Every function here is callable from any thread and never throws.
#include <QString>
#include <exception>

namespace tobrin {

inline constexpr qint64 LOG_MAX_BYTES = 5000000;
inline constexpr int LOG_BACKUP_COUNT = 3;
// A longer message is cut: one page or request must not fill the log by itself.
inline constexpr qsizetype LOG_MAX_ZNAKOV_ZAZNAMU = 4000;
// Records from outside (a network client): so many per source and in all per window; the rest
// are counted and summed up in one line, so a flood cannot rotate the history away.
inline constexpr int LOG_LIMIT_ZDROJA = 10;
inline constexpr int LOG_LIMIT_ZDROJOV_SPOLU = 60;
inline constexpr qint64 LOG_OKNO_ZDROJA_MS = 60'000;

bool diagnostika_zapnuta();  // ENABLE_DIAGNOSTICS

void log_info(const QString& message);
void log_debug(const QString& message);
// ERROR record with `context` as message, followed by the failure's kind and message.
void log_exception(const QString& context, const std::exception_ptr& exc = std::current_exception());
void log_error(const QString& message);
// INFO record caused by someone outside (`zdroj` names who, e.g. an address), rate-limited.
// `dolezity` (a pairing): only its own source's limit applies, so a flood from elsewhere
// cannot crowd it out.
void log_info_zo_zdroja(const QString& zdroj, const QString& message, bool dolezity = false);
// Any level name other than DEBUG/INFO/ERROR (any case) is written as INFO.
void _log(const QString& level, const QString& message, const std::exception_ptr& exc = nullptr);

// Switches logging on or off at once (logs the switch itself while on).
void nastav_diagnostiku(bool povolena);

// Text of a failure: "<kind>: <message>".
QString popis_vynimky(const std::exception_ptr& exc);

// The logger writes to `cesta`. Called once at start with LOG_PATH; tests point it elsewhere.
void nastav_log_subor(const QString& cesta);
QString log_subor();

// Tests: the rate limit's monotonic clock in ms (empty: the system's).
void nastav_hodiny_logu(qint64 (*hodiny)());

// Appends raw lines without record format or rotation (the start banner). Throws on failure.
void zapis_surove_riadky(const QStringList& riadky);

}  // namespace tobrin
