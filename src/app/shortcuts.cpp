#include "app/shortcuts.h"

#include "app/control_app.h"
#include "gui/control/control_view.h"
#include "gui/control/control_window.h"
#include "gui/control/main_window.h"
#include "app/projection_control.h"
#include "app/song_files_controller.h"
#include "app/stanza_controller.h"
#include "foundation/guarded.h"
#include "gui/tools/helper_tools.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tobrin {

namespace {

bool je_plus(const QKeyEvent* e) {
    return e->key() == Qt::Key_Plus || e->key() == Qt::Key_Equal;
}
bool je_minus(const QKeyEvent* e) {
    return e->key() == Qt::Key_Minus;
}
bool je_enter(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}
// Keys with which a closed combo box would step to a neighbouring entry and choose it.
bool je_krok_zoznamu(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

}  // namespace

Shortcuts::Shortcuts(ControlApp& app) : app_(app), s_(app.state()), view_(app.view()) {}

Shortcuts::~Shortcuts() {
    if (nainstalovane_ && qApp) qApp->removeEventFilter(this);
}

void Shortcuts::nastavit_globalne_skratky() {
    if (nainstalovane_ || !qApp) return;
    qApp->installEventFilter(this);
    nainstalovane_ = true;
}

bool Shortcuts::_udalost_je_v_editovatelnom_widgete(QObject* widget) const {
    if (!widget) return false;
    if (view_.je_pole(widget) || view_.je_v_zozname(widget)) return false;
    return qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
           qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
           qobject_cast<QComboBox*>(widget) ||
           // the text area inside a text view
           (widget->parent() && (qobject_cast<QTextEdit*>(widget->parent()) ||
                                 qobject_cast<QPlainTextEdit*>(widget->parent())));
}

bool Shortcuts::klavesa_plus(QObject* widget) {
    if (_udalost_je_v_editovatelnom_widgete(widget)) return false;
    app_.strofy().posun_strofu(+1);
    return true;
}

bool Shortcuts::klavesa_minus(QObject* widget) {
    if (_udalost_je_v_editovatelnom_widgete(widget)) return false;
    app_.strofy().posun_strofu(-1);
    return true;
}

bool Shortcuts::klavesa_vpravo() {
    app_.strofy().posun_strofu(+1);
    return true;
}

bool Shortcuts::klavesa_vlavo() {
    app_.strofy().posun_strofu(-1);
    return true;
}

void Shortcuts::_global_backspace_handler() {
    if (s_.is_text_visible) app_.projekcia().vypni_projekciu();
}

bool Shortcuts::_patri_ovladaciemu_oknu(QWidget* w) const {
    const QWidget* okno = w->window();
    const auto& o = app_.okna();
    return (o.master && okno == o.master) ||
           (o.projection_window && okno == static_cast<const QWidget*>(o.projection_window.data())) ||
           view_.je_pole(w) || view_.je_v_zozname(w);
}

bool Shortcuts::_je_prve_dorucenie(QObject* obj, QEvent*) {
    // A key goes first to the focused widget of its window; an ancestor of that widget sees
    // it only when it is handed up, and must not handle it a second time.
    const auto* w = static_cast<QWidget*>(obj);
    const QWidget* fokus = w->window() ? w->window()->focusWidget() : nullptr;
    return !(fokus && fokus != w && w->isAncestorOf(fokus));
}

bool Shortcuts::eventFilter(QObject* obj, QEvent* ev) {
    const QEvent::Type t = ev->type();
    if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::FocusIn) return false;
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return false;
    if (t == QEvent::FocusIn) {
        if (view_.je_pole(w)) guarded(QStringLiteral("vymazat_subor_menu"), [this] { app_.piesne().vymazat_subor_menu(); });
        return false;
    }
    if (!_je_prve_dorucenie(obj, ev)) return false;
    // The projection keys belong to the control window (and the projection it drives); in
    // every other window, a key edits that window only.
    if (!_patri_ovladaciemu_oknu(w)) return false;
    auto* e = static_cast<QKeyEvent*>(ev);
    bool spotrebovane = false;
    try {
        if (t == QEvent::KeyPress)
            spotrebovane = _na_stlacenie(w, e);
        else
            _na_uvolnenie(w, e);
    } catch (...) {
        log_exception(QStringLiteral("Shortcuts: obsluha klávesu zlyhala"));
        spotrebovane = true;
    }
    return spotrebovane;
}

bool Shortcuts::_na_stlacenie(QWidget* w, QKeyEvent* e) {
    const bool v_poli = view_.je_pole(w);
    const bool v_zozname = view_.je_v_zozname(w);
    const bool v_hlavnom_okne = app_.okna().master && w->window() == app_.okna().master;

    if (v_poli && e->key() == Qt::Key_Backspace) {
        // While projecting, Backspace only blanks: the number and the loaded song stay, so
        // Enter shows the same stanza again.
        if (backspace_len_skryl_ && e->isAutoRepeat()) return true;
        if (s_.is_text_visible) {
            app_.projekcia().vypni_projekciu();
            backspace_len_skryl_ = true;
            return true;
        }
    }
    if (je_plus(e)) return klavesa_plus(w);
    if (je_minus(e)) return klavesa_minus(w);

    if (v_poli || v_zozname) {
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
            app_.main_window().prepni_focus();
            return true;
        }
        if (v_zozname && je_krok_zoznamu(e)) {
            // Choosing blanks the projection, so an arrow only opens the list; Enter or a
            // click inside it chooses.
            view_.otvor_zoznam();
            return true;
        }
        if (je_enter(e)) {
            if (v_poli)
                app_.piesne().manual_entry_enter();
            else
                app_.main_window().vyber_zo_zoznamu_piesni();
            return true;
        }
    }
    if (!v_hlavnom_okne) return false;

    switch (e->key()) {
    case Qt::Key_Right:
        klavesa_vpravo();
        return !v_zozname;  // the song list's cursor still moves
    case Qt::Key_Left:
        klavesa_vlavo();
        return !v_zozname;
    case Qt::Key_Escape:
        if (!app_.nastroje().zatvor_pri_escape()) app_.main_window().potvrdit_ukoncenie();
        return true;
    default:
        break;
    }
    const bool ciste_c = e->text() == QStringLiteral("c") &&
                         !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // "c" is an ordinary letter in the two fields where the operator types names.
    if (ciste_c && !v_poli && !v_zozname) return app_.projekcia().clear_screen(false);
    return false;
}

void Shortcuts::_na_uvolnenie(QWidget* w, QKeyEvent* e) {
    if (e->isAutoRepeat() && e->key() != Qt::Key_Backspace) return;
    if (e->key() == Qt::Key_Backspace)
        guarded(QStringLiteral("_global_backspace_handler"), [this] { _global_backspace_handler(); });
    if (view_.je_pole(w) && e->key() == Qt::Key_Backspace && backspace_len_skryl_) {
        if (!e->isAutoRepeat()) backspace_len_skryl_ = false;
        return;  // the field did not change
    }
    if (view_.je_pole(w))
        guarded(QStringLiteral("odlozene_auto_nacitanie"), [&] { app_.piesne().odlozene_auto_nacitanie(e->key()); });
}

}  // namespace tobrin
