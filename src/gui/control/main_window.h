#pragma once
// The control window's layout, its title and status bar, the song list, the window reset
// and the exit confirmation.
#include "gui/control/control_view.h"

#include <QObject>
#include <QString>
#include <optional>

class QHBoxLayout;
class QWidget;

namespace tobrin {

class ControlApp;
struct AppState;

inline const QString MLADEZ_COMBOBOX_FARBA = QStringLiteral("#FF8C00");
inline const QString VECERADLO_COMBOBOX_FARBA = QStringLiteral("#1E90FF");

class MainWindow : public QObject {
    Q_OBJECT
public:
    explicit MainWindow(ControlApp& app);

    // What the controllers write to; MainWindow only builds its widgets.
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
    void _vytvor_toolbar(QHBoxLayout* top);
    QWidget* _vytvor_vyberovy_stlpec();
    QWidget* _vytvor_obsahovy_panel();

    ControlViewWidgets::Widgety& w() { return view_.widgety(); }

    ControlApp& app_;
    AppState& s_;
    ControlViewWidgets view_;
};

}  // namespace tobrin
