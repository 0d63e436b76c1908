// Entry point of the Tobrin control application.
#include "gui/control/control_app.h"
#include "gui/control/control_window.h"
#include "gui/control/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return tobrin::spustit_aplikaciu(app);
}
