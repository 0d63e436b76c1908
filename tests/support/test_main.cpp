// Test main: a Qt application object (widgets only for GUI tests) and a private HOME.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>
#include <memory>

#ifdef TOBRIN_GUI_MAIN
#include <QApplication>
#endif

int main(int argc, char** argv) {
    // Never touch the real home: every test run gets its own folders.
    static QTemporaryDir home;
    if (!qEnvironmentVariableIsSet("TOBRIN_KEEP_HOME")) {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
        QDir().mkpath(home.path() + "/runtime");
        QFile::setPermissions(home.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", (home.path() + "/runtime").toUtf8());
    }
    ::testing::InitGoogleTest(&argc, argv);
#ifdef TOBRIN_GUI_MAIN
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
