#pragma once
// The about window: five pages of the built-in manual and the web page with the program's
// address, its QR code and the version line.
#include "gui/kit/tabs.h"
#include "tools/qr_code.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;
class QTextEdit;

namespace tobrin {

class HelperTools;

// Keeps every factor-th pixel in both directions.
QImage zmensi_obrazok(const QImage& obrazok, int faktor);

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    AboutWindow(HelperTools& nastroje, QWidget* owner);
    ~AboutWindow() override;

    const KartyHlavicky& karty() const { return karty_; }
    QWidget* stranka(int n) const { return stranky_.at(static_cast<std::size_t>(n - 1)); }
    QTextEdit* text_stranky(int n) const { return texty_.at(static_cast<std::size_t>(n - 1)); }
    int aktualna_karta() const { return aktualna_karta_; }
    int velkost_pisma() const { return velkost_; }
    QLabel* qr_label() const { return qr_label_; }
    QLabel* web_label() const { return web_label_; }
    // The QR image shown (kept as long as the window shows it).
    const QImage& _about_qr_photo_ref() const { return qr_obrazok_; }
    QPushButton* tlacidlo_plus() const { return plus_; }
    QPushButton* tlacidlo_minus() const { return minus_; }
    QPushButton* tlacidlo_reset() const { return reset_; }
    QWidget* hlavicka() const { return hlavicka_; }

    void ukaz_kartu(int n);
    // `fokus_spat`: the keyboard goes to the song-number field afterwards (a click); chosen
    // with the keyboard, it stays here.
    void prepni_kartu(int n, bool fokus_spat = true);
    void zmen_velkost(int krok, bool fokus_spat = true);
    void aplikuj_velkost(int velkost, bool fokus_spat = true);
    void reset_velkosti(bool fokus_spat = true);
    void zatvorit();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QWidget* _stranka_navodu(int index);
    QWidget* _stranka_web();
    void _na_zmenu_geometrie();
    void _uloz_geometriu();

    HelperTools& nastroje_;
    QPointer<HelperTools> vlastnik_;  // may go before this window
    QWidget* hlavicka_ = nullptr;
    std::vector<QWidget*> stranky_;
    std::vector<QTextEdit*> texty_;
    KartyHlavicky karty_;
    QLabel* qr_label_ = nullptr;
    QLabel* web_label_ = nullptr;
    QImage qr_obrazok_;
    QPushButton* plus_ = nullptr;
    QPushButton* minus_ = nullptr;
    QPushButton* reset_ = nullptr;
    int velkost_ = 12;
    int aktualna_karta_ = 1;
    bool postavene_ = false;
    bool zatvara_sa_ = false;
};

}  // namespace tobrin
