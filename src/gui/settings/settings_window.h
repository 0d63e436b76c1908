#pragma once
// The modal "Nastavenia" window: two scrollable tabs of sections. Each bound control reads and
// writes its setting through the settings table; what follows a change is the controller's.
#include "settings/settings_window_logic.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <map>
#include <string>

class QLabel;
class QPushButton;
class QComboBox;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace tobrin {

class ColorSwatch;

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    struct Akcie {
        std::function<void(const VazbaOvladaca&)> zmena;  // the value is already in the settings
        std::function<void()> vybrat_farbu, zmenit_priecinok, skonvertovat, obnovit_predvolene, info_rezervy,
            zatvorit, geometria;
        // Names of the monitors, in the platform's order (the index is the setting's value).
        std::function<QStringList()> monitory;
        // The remote-access section's state, and its "Odpojiť všetky zariadenia".
        std::function<PanelVzdialeneho()> vzdialeny;
        std::function<void()> odpojit_zariadenia;
    };

    // `n` outlives the window (the controller's settings).
    SettingsWindow(Nastavenia& n, const QString& log_path, Akcie akcie, QWidget* parent = nullptr);

    // Copies every bound setting into its control without firing any change.
    void obnovit_nastavenia_v_gui();
    // Custom mode: colour button on, season menu off, swatch shown; otherwise the reverse.
    void aktualizovat_stav_tlacidla_farby();
    void nastav_priecinok(const QString& priecinok);
    // Redraws the remote-access state, code and QR code.
    void obnov_vzdialeny();

    // For tests and the controller.
    QWidget* ovladac(std::string_view kluc) const;
    QPushButton* tlacidlo(const QString& text) const;
    QTabWidget* karty() const { return karty_; }
    ColorSwatch* vzorka() const { return vzorka_; }
    QLabel* priecinok_label() const { return folder_label_; }
    QLabel* stav_vzdialeneho() const { return vzdialeny_stav_; }
    QLabel* kod_vzdialeneho() const { return vzdialeny_kod_; }
    QLabel* qr_vzdialeneho() const { return vzdialeny_qr_; }


private:
    QWidget* postav_zakladne();
    QWidget* postav_pokrocile();
    QWidget* ovladac_pre(const VazbaOvladaca& v);
    void postav_vzdialeny(QVBoxLayout* l);
    void zapis(const VazbaOvladaca& v, const QVariant& hodnota);

    Nastavenia& n_;
    Akcie akcie_;
    bool plnenie_ = false;
    std::map<std::string, QPointer<QWidget>> ovladace_;
    QTabWidget* karty_ = nullptr;
    QPushButton* vybrat_farbu_ = nullptr;
    ColorSwatch* vzorka_ = nullptr;
    QLabel* folder_label_ = nullptr;
    QLabel *vzdialeny_stav_ = nullptr, *vzdialeny_kod_ = nullptr, *vzdialeny_qr_ = nullptr;
    QString vzdialeny_qr_text_;
    QString log_path_;
    std::array<QRadioButton*, 3> cyklus_{};
};

// The 40 × 30 colour swatch: a rounded rectangle filled with the current text colour.
class ColorSwatch : public QWidget {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);
    void nastav_farbu(const QString& farba);
    QString farba() const { return farba_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString farba_;
};

// The "Viac o rezervách" window.
QWidget* vytvor_info_rezervy(QWidget* vlastnik);

}  // namespace tobrin
