// Shared set-up of the benchmarks that run the real controller.
#pragma once

#include "app/dialogs.h"
#include "foundation/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace bench {

// Configuration inside the temporary home, with the given config.json and song folder.
inline tobrin::Cesty cesty_v(const QTemporaryDir& home, const QString& piesne, const QByteArray& config_json) {
    tobrin::Cesty c;
    c.CONFIG_DIR = home.filePath(QStringLiteral("cfg"));
    QDir().mkpath(c.CONFIG_DIR);
    c.CONFIG_FILE_PATH = c.CONFIG_DIR + QStringLiteral("/config.json");
    c.DEFAULT_SONG_FOLDER = piesne;
    QFile f(c.CONFIG_FILE_PATH);
    if (!f.open(QIODevice::WriteOnly) || f.write(config_json) != config_json.size()) std::exit(2);
    return c;
}

// Message boxes would stop the timing loop.
inline tobrin::Dialogy tiche_dialogy() {
    tobrin::Dialogy d;
    d.info = d.warning = d.error = [](QWidget*, const QString&, const QString&) {};
    d.otazka = [](QWidget*, const QString&, const QString&) { return false; };
    return d;
}

}  // namespace bench
