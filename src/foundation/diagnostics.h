#pragma once
// Start banner, the first log records and progress reporting for downloads.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tobrin {

struct Cesty;

// Appends the start banner for `c` to the log (nothing while diagnostics are off). Throws on failure.
void init_diagnostics(const Cesty& c);

// First step of the entry point: banner, "Spúšťam aplikáciu..." and the folder records.
// `obdobia_direktoria` are the period names of the song directory.
void spustit_startovaciu_diagnostiku(const Cesty& c, const QStringList& obdobia_direktoria);

using ProgressCallback = std::function<void(const QString& sprava, std::optional<int> aktualny, std::optional<int> spolu)>;

// Calls the callback if there is one; its failure is logged and swallowed.
void update_progress(const ProgressCallback& progress_callback, const QString& sprava,
                     std::optional<int> aktualny = std::nullopt, std::optional<int> spolu = std::nullopt);

}  // namespace tobrin
