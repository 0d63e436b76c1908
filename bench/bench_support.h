// Shared set-up of the widget benchmarks.
#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

namespace bench {

// Two offscreen monitors unless a display is chosen, and HOME and XDG_CONFIG_HOME in a
// temporary folder, so that a run never touches the user's own configuration.
// Call before the QApplication is made.
inline void izoluj_prostredie(const QTemporaryDir& home) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TOBRIN_TWO_SCREENS);
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
}

}  // namespace bench
