/*
 * Hands the root window's close, move and resize events to callbacks that may be set from outside.
 * With no callback set, the plain QWidget behaviour remains.
 */
#include "gui/control/control_window.h"

#include "foundation/guarded.h"

#include <QCloseEvent>

namespace tobrin {

ControlWindow::ControlWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ControlWindow"));
}

// With a handler set, the close is refused before it runs, so a handler that does nothing leaves
// the window open.
void ControlWindow::closeEvent(QCloseEvent* e) {
    if (on_close) {
        e->ignore();  // the handler decides and destroys the window itself
        guarded(QStringLiteral("ControlWindow: zatvorenie okna zlyhalo"), on_close);
        return;
    }
    QWidget::closeEvent(e);
}

void ControlWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (on_geometry_changed) guarded(QStringLiteral("ControlWindow: presun okna"), on_geometry_changed);
}

void ControlWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (on_geometry_changed) guarded(QStringLiteral("ControlWindow: zmena veľkosti okna"), on_geometry_changed);
}

}  // namespace tobrin
