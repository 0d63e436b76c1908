#pragma once
// The helper tools of the control window: the helper editor ("Pomocník"), the quick-start
// wizard and the about window. They reach the controller only through KontextNastrojov.
#include "app/dialogs.h"
#include "projection/projection_rules.h"
#include "settings/settings_table.h"
#include "tools/autosave.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace tobrin {

class HelperEditor;
class Wizard;
class AboutWindow;

// What the helper windows need of the controller. Empty dialogs become message boxes,
// empty delayed calls the event loop's timers; the rest may stay empty.
struct KontextNastrojov {
    QPointer<QWidget> master;  // owner of every window and dialog
    // The program's settings: the windows' remembered values, the wizard's monitor and folder.
    Nastavenia* nastavenia = nullptr;
    std::function<void(bool aktualizovat_label)> ulozit_nastavenia;
    std::function<void()> zamerat_manual_entry;
    // First entry of the song list, then the window reset.
    std::function<void()> reset_ui;
    std::function<void()> enter_aktivuj_projekciu;
    std::function<bool()> ma_projekcne_okno;
    // The projection window's monitor (not saved) and its move there.
    std::function<void(int index)> presun_projekciu;
    // The projection test: a test text on the projection window, true only when the window
    // really stands on monitor `index`; then what the projector showed before comes back.
    std::function<bool(int index)> ukaz_test_projekcie;
    std::function<void()> ukonci_test_projekcie;
    // The platform's monitor list: nullopt without one; throws when it cannot be read.
    std::function<std::optional<std::vector<Monitor>>()> monitory;

    Dialogy dialogy;  // empty ones become the toolkit's
    std::function<void(const QUrl&)> otvor_web;
    VyrobaOdkladov odklady;
};

class HelperTools : public QObject {
    Q_OBJECT
public:
    explicit HelperTools(KontextNastrojov kontext, QObject* parent = nullptr);
    ~HelperTools() override;

    // Helper editor: opens it, or shows and raises the open one.
    void otvorit_pomocnika();
    // The end of closing: pending geometry saved, window destroyed, focus to the song number.
    void _zatvorit_pomocnika();
    // Quick-start wizard: opens it, or shows, raises and focuses the open one.
    void zobraz_rychly_sprievodca();
    // About window (modal, so never twice).
    void zobrazit_o_aplikacii();
    // Escape in the control window: closes the open helper editor or wizard; false when
    // neither is open (Escape then asks to quit).
    bool zatvor_pri_escape();
    // A wizard or about window that closes is forgotten at once (its deletion comes later).
    void zabudni_okno(QWidget* okno);

    HelperEditor* pomocnik_okno() const;
    Wizard* wizard_window() const;
    AboutWindow* about_window() const;

    KontextNastrojov& kontext() { return k_; }
    Nastavenia& nastavenia() { return *k_.nastavenia; }
    void ulozit_nastavenia(bool aktualizovat_label) const;
    void zamerat_manual_entry() const;
    // Width and height of the control window's screen.
    QSize velkost_obrazovky() const;

    // Pending geometry saves of the helper editor and the about window.
    Odklad& _pomocnik_geom_after_id() { return *pomocnik_geom_; }
    Odklad& _about_geom_after_id() { return *about_geom_; }
    // The wizard's projection test switches back 2500 ms later, even after the wizard closed.
    Odklad& odklad_testu_sprievodcu() { return *wizard_test_; }
    // Cancels a pending save of the slot and writes now or 500 ms later.
    void _naplanuj_debounced_zapis(Odklad& slot, std::function<void()> zapis, const QString& kontext,
                                   bool okamzite = false);

private:
    KontextNastrojov k_;
    QPointer<HelperEditor> pomocnik_okno_;
    QPointer<Wizard> wizard_window_;
    QPointer<AboutWindow> about_window_;
    std::unique_ptr<Odklad> pomocnik_geom_, about_geom_, wizard_test_;
    std::unique_ptr<Odklad> fokus_okna_;  // the wizard or the about window takes the keyboard
};

}  // namespace tobrin
