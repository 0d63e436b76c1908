#pragma once
// The operator's keys: stanza keys everywhere (except while typing in a text field),
// Backspace hides the projection, Enter/Tab/arrows in the two main fields, Escape and "c"
// in the control window. One application-wide event filter.
#include <QObject>
#include <QPointer>

class QKeyEvent;

namespace tobrin {

class ControlApp;
struct AppState;

class Shortcuts : public QObject {
    Q_OBJECT
public:
    explicit Shortcuts(ControlApp& app);
    ~Shortcuts() override;

    // Installs the filter on the application; called once at construction.
    void nastavit_globalne_skratky();

    // True for text-input widgets other than the song-number field and the song list.
    bool _udalost_je_v_editovatelnom_widgete(QObject* widget) const;
    // Return whether the key was consumed.
    bool klavesa_plus(QObject* widget);
    bool klavesa_minus(QObject* widget);
    bool klavesa_vpravo();
    bool klavesa_vlavo();
    void _global_backspace_handler();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    bool _na_stlacenie(QWidget* w, QKeyEvent* e);
    void _na_uvolnenie(QWidget* w, QKeyEvent* e);
    bool _v_zozname_piesni(const QObject* w) const;
    bool _je_prve_dorucenie(QObject* obj, QEvent* ev);

    ControlApp& app_;
    AppState& s_;
    bool nainstalovane_ = false;
};

}  // namespace tobrin
