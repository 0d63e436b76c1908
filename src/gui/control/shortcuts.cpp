/*
 * Watches key events for the whole application through one event filter and hands those meant for
 * the control or projection window to the key actions. eventFilter() first drops a key that is
 * merely being passed up to a parent, then miesto() sorts the receiving widget, and the answer of
 * stlacenie() decides whether Qt still delivers the press. Focus entering the song-number field
 * comes through the same filter. ShortcutWindows is the way back, from the key actions to the
 * windows.
 */
#include "gui/control/shortcuts.h"

#include "gui/control/application.h"
#include "app/song_files_controller.h"
#include "foundation/guarded.h"
#include "gui/control/control_view_widgets.h"
#include "gui/control/control_window_builder.h"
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

// Text-input widgets (the text area inside a text view included).
bool je_editor(const QWidget* w) {
    const QObject* rodic = w->parent();
    return qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) ||
           (rodic && (qobject_cast<const QTextEdit*>(rodic) || qobject_cast<const QPlainTextEdit*>(rodic)));
}

Klaves klaves(const QKeyEvent* e) {
    return {e->key(), e->text(), e->modifiers(), e->isAutoRepeat()};
}

}  // namespace

void ShortcutWindows::prepni_focus() {
    app_.okno_ovladania().prepni_focus();
}

void ShortcutWindows::vyber_zo_zoznamu_piesni() {
    app_.okno_ovladania().vyber_zo_zoznamu_piesni();
}

bool ShortcutWindows::zatvor_nastroj_pri_escape() {
    return app_.nastroje().zatvor_pri_escape();
}

void ShortcutWindows::potvrdit_ukoncenie() {
    app_.okno_ovladania().potvrdit_ukoncenie();
}

bool ShortcutWindows::caka_dialog() const {
    // Counts modal windows only; an open non-modal window does not make this true.
    return QApplication::activeModalWidget() != nullptr;
}

Shortcuts::Shortcuts(Application& app) : app_(app), view_(app.view()) {}

Shortcuts::~Shortcuts() {
    // qApp is null once the application object has been destroyed.
    if (nainstalovane_ && qApp) qApp->removeEventFilter(this);
}

void Shortcuts::nastavit_globalne_skratky() {
    // A repeated call changes nothing.
    if (nainstalovane_ || !qApp) return;
    qApp->installEventFilter(this);
    nainstalovane_ = true;
}

MiestoKlavesu Shortcuts::miesto(const QWidget* w) const {
    // The narrow places are tested before the windows: the field and the list would otherwise be
    // reported as an ordinary part of the control window.
    if (view_.je_pole(w)) return MiestoKlavesu::PoleCisla;
    if (view_.je_v_zozname(w)) return MiestoKlavesu::ZoznamPiesni;
    const QWidget* okno = w->window();
    const auto& o = app_.okna();
    if (o.projection_window && okno == static_cast<const QWidget*>(o.projection_window.data()))
        return MiestoKlavesu::ProjekcneOkno;
    if (!o.master || okno != o.master) return MiestoKlavesu::IneOkno;
    return je_editor(w) ? MiestoKlavesu::EditorOvladacieho : MiestoKlavesu::OvladacieOkno;
}

bool Shortcuts::je_prve_dorucenie(const QWidget* w) const {
    // A key goes first to the focused widget of its window; an ancestor of that widget sees
    // it only when it is handed up, and must not handle it a second time.
    const QWidget* fokus = w->window() ? w->window()->focusWidget() : nullptr;
    // Example: a key the focused line edit ignores goes on to its parent panel; the panel is an
    // ancestor of the focus widget, so the result is false there.
    return !(fokus && fokus != w && w->isAncestorOf(fokus));
}

bool Shortcuts::eventFilter(QObject* obj, QEvent* ev) {
    const QEvent::Type t = ev->type();
    if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::FocusIn) return false;
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return false;
    if (t == QEvent::FocusIn) {
        // The operator going to the field clears the file menu; the keyboard handed back
        // after a pick elsewhere does not.
        if (view_.je_pole(w) && !view_.fokus_je_navrat())
            guarded(QStringLiteral("vymazat_subor_menu"), [this] { app_.piesne().vymazat_subor_menu(); });
        return false;
    }
    if (!je_prve_dorucenie(w)) return false;
    const MiestoKlavesu kde = miesto(w);
    // Keys in other windows pass through untouched.
    if (kde == MiestoKlavesu::IneOkno) return false;
    auto* e = static_cast<QKeyEvent*>(ev);
    bool pohltene = false;
    // An exception must not escape into Qt's event delivery, which does not support it.
    try {
        // Only a press can be swallowed by its handler's answer; a release goes on to the widget
        // unless its handler throws.
        if (t == QEvent::KeyPress)
            pohltene = app_.akcie().stlacenie(klaves(e), kde);
        else
            app_.akcie().na_uvolnenie(kde, klaves(e));
    } catch (...) {
        log_exception(QStringLiteral("Shortcuts: obsluha klávesu zlyhala"));
        // After a failure the key counts as used, so the widget does not act on it as well.
        pohltene = true;
    }
    return pohltene;
}

}  // namespace tobrin
