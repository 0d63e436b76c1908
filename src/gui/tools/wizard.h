/*
 * Declares a window whose controls are created once by the constructor and live as its children,
 * so the raw pointers need no deleting. The public methods are the actions behind the buttons and
 * may also be called directly.
 */
#pragma once
// The quick-start wizard: the projection keys, the song folder and the projection monitor
// with its test.
#include "tools/autosave.h"
#include "gui/kit/tabs.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace tobrin {

class HelperTools;

// Also written out as 2.5s in the label of the test button, so the two have to change together.
inline constexpr int TEST_PROJEKCIE_MS = 2500;

class Wizard : public QWidget {
    Q_OBJECT
public:
    Wizard(HelperTools& nastroje, QWidget* owner);
    ~Wizard() override;

    const KartyHlavicky& karty() const { return karty_; }
    // Pages count from 1: stranka(1) is stranky_[0]. For 0 the index wraps to a huge value and
    // at() throws, as it does for 4.
    QWidget* stranka(int n) const { return stranky_.at(static_cast<std::size_t>(n - 1)); }
    int aktualna_karta() const { return aktualna_karta_; }
    // Null when no monitor list was available.
    QComboBox* _wizard_monitor_combo() const { return monitor_combo_; }
    QLineEdit* pole_priecinka() const { return priecinok_; }
    QPushButton* tlacidlo_vybrat() const { return vybrat_; }
    QPushButton* tlacidlo_test() const { return test_; }
    QPushButton* tlacidlo_zavriet() const { return zavriet_; }
    QPushButton* tlacidlo_ulozit() const { return ulozit_; }

    void ukaz_kartu(int n);
    void vybrat_priecinok();
    void vyber_monitora(int index);
    void test_projekcie();
    void uloz_a_zatvor();
    // Closing routine of every road: close button, Escape, both footer buttons.
    void zatvorit();


private:
    // These run once, from the constructor; the page builders expect _build_tab_frames to have
    // filled stranky_.
    void _setup_wizard_window();
    void _build_main_containers();
    void _build_tab_frames();
    void _build_tab_ovladanie();
    void _build_tab_piesne();
    void _build_tab_projektor();
    void _build_tabs_header();
    void _wire_tab_switching();
    void _build_footer();

    HelperTools& nastroje_;
    QPointer<HelperTools> vlastnik_;  // may go before this window
    QWidget* hlavicka_ = nullptr;
    QWidget* obsah_ = nullptr;
    std::vector<QWidget*> stranky_;
    KartyHlavicky karty_;
    int aktualna_karta_ = 1;
    QComboBox* monitor_combo_ = nullptr;
    QLineEdit* priecinok_ = nullptr;
    QPushButton* vybrat_ = nullptr;
    QPushButton* test_ = nullptr;
    QPushButton* zavriet_ = nullptr;
    QPushButton* ulozit_ = nullptr;
    // Set by the first zatvorit and left set.
    bool zatvara_sa_ = false;
};

}  // namespace tobrin
