// Entry point of the Tobrin control application.
#include "gui/control/application.h"
#include "gui/control/control_window.h"
#include "gui/control/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return tobrin::spustit_aplikaciu(app);
}
