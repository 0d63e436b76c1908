#include "gui/control/shortcuts.h"

#include "gui/control/application.h"
#include "app/projection_control.h"
#include "app/song_files_controller.h"
#include "app/stanza_controller.h"
#include "foundation/guarded.h"
#include "gui/control/control_view_widgets.h"
#include "gui/control/control_window_builder.h"
#include "gui/tools/helper_tools.h"
#include "songs/song_library.h"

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

Shortcuts::Shortcuts(Application& app) : app_(app), s_(app.state()), view_(app.view()) {}

Shortcuts::~Shortcuts() {
    if (nainstalovane_ && qApp) qApp->removeEventFilter(this);
}

void Shortcuts::nastavit_globalne_skratky() {
    if (nainstalovane_ || !qApp) return;
    qApp->installEventFilter(this);
    nainstalovane_ = true;
}

MiestoKlavesu Shortcuts::miesto(const QWidget* w) const {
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
    if (kde == MiestoKlavesu::IneOkno) return false;
    auto* e = static_cast<QKeyEvent*>(ev);
    bool pohltene = false;
    try {
        if (t == QEvent::KeyPress) {
            const RozhodnutieKlavesu r = rozhodni_stlacenie(klaves(e), kde, s_.is_text_visible, backspace_len_skryl_);
            pohltene = vykonaj(r.akcia) && r.pohltene;
        } else {
            na_uvolnenie(kde, e);
        }
    } catch (...) {
        log_exception(QStringLiteral("Shortcuts: obsluha klávesu zlyhala"));
        pohltene = true;
    }
    return pohltene;
}

bool Shortcuts::vykonaj(AkciaKlavesu akcia) {
    switch (akcia) {
    case AkciaKlavesu::Nic:
        return false;
    case AkciaKlavesu::Pohltit:
        return true;
    case AkciaKlavesu::Skryt:
        app_.projekcia().vypni_projekciu();
        backspace_len_skryl_ = true;
        return true;
    case AkciaKlavesu::DalsiaStrofa:
        app_.strofy().posun_strofu(+1);
        return true;
    case AkciaKlavesu::PredoslaStrofa:
        app_.strofy().posun_strofu(-1);
        return true;
    case AkciaKlavesu::PrepnutFokus:
        app_.okno_ovladania().prepni_focus();
        return true;
    case AkciaKlavesu::OtvoritZoznam:
        view_.otvor_zoznam();
        return true;
    case AkciaKlavesu::EnterVPoli:
        app_.piesne().manual_entry_enter();
        return true;
    case AkciaKlavesu::VyberZoZoznamu:
        app_.okno_ovladania().vyber_zo_zoznamu_piesni();
        return true;
    case AkciaKlavesu::Escape:
        if (!app_.nastroje().zatvor_pri_escape()) app_.okno_ovladania().potvrdit_ukoncenie();
        return true;
    case AkciaKlavesu::VymazatObrazovku:
        app_.piesne().vymazat_obrazovku();
        return true;
    }
    return false;
}

VysledokAkcie Shortcuts::vzdialena_akcia(const SpravaAkcie& a) {
    const auto odmietnute = [](const QString& dovod) { return VysledokAkcie{dovod, {}}; };
    // While a dialog waits for the operator, the keyboard cannot reach the control window
    // either; a phone must not act behind the operator's back (or open a second dialog).
    if (QApplication::activeModalWidget())
        return odmietnute(
            QStringLiteral("Na počítači je otvorené okno, ktoré čaká na obsluhu. Skúste to po jeho zatvorení."));
    if (s_._closing) return odmietnute(QStringLiteral("Program sa ukončuje."));
    if (a.druh == DruhAkcie::Nacitat) {
        const auto piesen = najdi_piesen(s_.nastavenia.song_folder, s_.filter_var, a.text);
        if (!piesen) return odmietnute(QStringLiteral("„%1“ sa v priečinku piesní nenašlo.").arg(a.text));
        view_.nastav_pole(a.text);
        s_.text_pola = a.text;
        s_._auto_nacitanie_after_id.cancel();
        app_.piesne().auto_nacitanie_suboru();
        // The file the phone asked for, or the reason is on the operator's screen.
        if (s_.aktualny_subor_cesta != piesen->cesta)
            return odmietnute(QStringLiteral("„%1“ sa nepodarilo načítať.").arg(a.text));
        return {{}, hlasenie_nacitania(app_.strofy().zobrazovane_cislo(), titul_z_textu(s_.obsah_suboru_povodny, {}))};
    }
    int kluc = Qt::Key_Plus;
    switch (a.druh) {
    case DruhAkcie::Dalsia: kluc = Qt::Key_Plus; break;
    case DruhAkcie::Predosla: kluc = Qt::Key_Minus; break;
    case DruhAkcie::ZobrazitSkryt: kluc = Qt::Key_Return; break;
    case DruhAkcie::Zhasnut:
        kluc = Qt::Key_Backspace;
        if (!s_.is_text_visible) return {};  // already blank: the field's number stays
        break;
    case DruhAkcie::Nacitat: break;
    }
    const Klaves k{kluc, QString(), Qt::NoModifier, false};
    const RozhodnutieKlavesu r = rozhodni_stlacenie(k, MiestoKlavesu::PoleCisla, s_.is_text_visible, backspace_len_skryl_);
    vykonaj(r.akcia);
    na_uvolnenie(MiestoKlavesu::PoleCisla, k);
    return {};
}

void Shortcuts::na_uvolnenie(MiestoKlavesu kde, QKeyEvent* e) {
    na_uvolnenie(kde, klaves(e));
}

void Shortcuts::na_uvolnenie(MiestoKlavesu kde, const Klaves& k) {
    const RozhodnutieUvolnenia r = rozhodni_uvolnenie(k, kde, backspace_len_skryl_);
    if (r.skryt && s_.is_text_visible)
        guarded(QStringLiteral("Shortcuts: skrytie projekcie"), [this] { app_.projekcia().vypni_projekciu(); });
    if (r.koniec_backspace) backspace_len_skryl_ = false;
    if (r.auto_nacitanie)
        guarded(QStringLiteral("odlozene_auto_nacitanie"), [&] { app_.piesne().odlozene_auto_nacitanie(k.kluc); });
}

}  // namespace tobrin
