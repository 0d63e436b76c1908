#pragma once
// Builds the control window's widgets (toolbar and menus from their tables, panels, status
// bar) and carries the window's own actions: title and status bar, the song list, the
// window reset and the exit confirmation.
#include "gui/control/control_view_widgets.h"

#include <QObject>
#include <QString>
#include <optional>

class QHBoxLayout;
class QWidget;

namespace tobrin {

class Application;
struct AppState;

inline const QString MLADEZ_COMBOBOX_FARBA = QStringLiteral("#FF8C00");
inline const QString VECERADLO_COMBOBOX_FARBA = QStringLiteral("#1E90FF");

class ControlWindowBuilder : public QObject {
    Q_OBJECT
public:
    explicit ControlWindowBuilder(Application& app);

    // What the controllers write to; ControlWindowBuilder only builds its widgets.
    ControlViewWidgets& view() { return view_; }

    void vytvorit_gui();
    void aktualizovat_status_bar();
    void aktualizovat_info_liturgickeho_roka(const std::optional<QString>& liturgicky_rok = std::nullopt);
    // Escape: asks "Tobrin: Ukončiť"; on yes cancels pending calls and closes the window.
    void potvrdit_ukoncenie();
    void reset_ui();
    // Choosing an entry of the song list, or Enter in it.
    void vyber_zo_zoznamu_piesni();
    // Tab in the song-number field or the song list.
    void prepni_focus();
    void aktualizovat_vzhlad();
    // Colour actually projected (blue under Večeradlo when asked for).
    QString farba_projekcie() const;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void vytvor_toolbar(QHBoxLayout* top);
    QWidget* _vytvor_vyberovy_stlpec();
    QWidget* _vytvor_obsahovy_panel();

    ControlViewWidgets::Widgety& w() { return view_.widgety(); }

    Application& app_;
    AppState& s_;
    ControlViewWidgets view_;
};

}  // namespace tobrin
