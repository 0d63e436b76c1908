#pragma once
// The control window (root window). Reports closes and its own moves/resizes.
#include <QWidget>
#include <functional>

namespace tobrin {

class ControlWindow : public QWidget {
    Q_OBJECT
public:
    explicit ControlWindow(QWidget* parent = nullptr);

    std::function<void()> on_close;              // window-close button
    std::function<void()> on_geometry_changed;   // move or resize of the window itself

protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

}  // namespace tobrin
