/*
 * Opens, raises and closes the helper editor, the wizard and the about window, keeping at most one
 * tracked window of each kind through pointers that empty themselves when a window is deleted. It
 * also gives these windows their shared services: settings, focus return, screen size and delayed
 * writes. Handlers missing from the context are filled in first, since the constructor immediately
 * uses one of them to create its timer slots.
 */
#include "gui/tools/helper_tools.h"

#include "gui/kit/secondary_window.h"

#include "foundation/guarded.h"
#include "foundation/log.h"
#include "gui/tools/about_window.h"
#include "gui/tools/helper_editor.h"
#include "tools/tools_rules.h"
#include "gui/tools/wizard.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tobrin {

namespace {

// Handlers supplied by the caller are kept. ulozit_nastavenia, zamerat_manual_entry and reset_ui
// get no default here, so their callers test them before use.
void doplnit_standardne(KontextNastrojov& k) {
    const Dialogy standardne = Dialogy::standardne();
    Dialogy& d = k.dialogy;
    if (!d.info) d.info = standardne.info;
    if (!d.warning) d.warning = standardne.warning;
    if (!d.error) d.error = standardne.error;
    if (!d.otazka) d.otazka = standardne.otazka;
    if (!d.vyber_priecinok) d.vyber_priecinok = standardne.vyber_priecinok;
    if (!k.otvor_web) k.otvor_web = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    if (!k.odklady) k.odklady = odklady_slucky();
}

}  // namespace

HelperTools::HelperTools(KontextNastrojov kontext, QObject* parent) : QObject(parent), k_(std::move(kontext)) {
    doplnit_standardne(k_);
    // Separate slots, so that cancelling one delayed action leaves the others waiting.
    pomocnik_geom_ = k_.odklady();
    about_geom_ = k_.odklady();
    wizard_test_ = k_.odklady();
    fokus_okna_ = k_.odklady();
}

// HelperEditor is a child of k_.master, not of this object, so it would not be deleted along with
// it. Deleting in the body comes before the members go, and an empty pointer is harmless to
// delete.
HelperTools::~HelperTools() {
    // Windows still open write their pending pages while everything they use exists.
    delete pomocnik_okno_.data();
    delete wizard_window_.data();
    delete about_window_.data();
}

HelperEditor* HelperTools::pomocnik_okno() const {
    return pomocnik_okno_.data();
}
Wizard* HelperTools::wizard_window() const {
    return wizard_window_.data();
}
AboutWindow* HelperTools::about_window() const {
    return about_window_.data();
}

void HelperTools::ulozit_nastavenia(bool aktualizovat_label) const {
    if (k_.ulozit_nastavenia) k_.ulozit_nastavenia(aktualizovat_label);
}

void HelperTools::zamerat_manual_entry() const {
    if (k_.zamerat_manual_entry) k_.zamerat_manual_entry();
}

// Uses the screen of the main window, then the primary screen, and a fixed size when there is
// neither.
QSize HelperTools::velkost_obrazovky() const {
    QScreen* s = k_.master && k_.master->screen() ? k_.master->screen() : QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(1920, 1080);
}

// Each call drops the write waiting in the slot and starts the wait again: calls at 0, 200 and 400
// leave one write due at 900. If the cancel fails, nothing new is planned or run. With okamzite
// the write runs before this returns.
void HelperTools::_naplanuj_debounced_zapis(Odklad& slot, std::function<void()> zapis, const QString& kontext,
                                                bool okamzite) {
    if (!guarded(kontext + QStringLiteral(": zrušenie čakajúceho zápisu zlyhalo"), [&] { slot.cancel(); })) return;
    auto beh = [zapis = std::move(zapis), kontext] { guarded(kontext + QStringLiteral(": zápis zlyhal"), zapis); };
    if (okamzite)
        beh();
    else
        slot.schedule(500, beh);
}

void HelperTools::otvorit_pomocnika() {
    if (pomocnik_okno_) {
        do_popredia(pomocnik_okno_);
        return;
    }
    try {
        const Nastavenia& p = nastavenia();
        auto* okno = new HelperEditor(*this, p.song_folder, k_.master);
        // Stored before the remaining steps so that the catch block can remove a half-opened
        // window. If the constructor throws, the pointer is still empty and just the error dialog
        // follows.
        pomocnik_okno_ = okno;
        // Remembered on a monitor that may be gone since: kept whole on the screens there are.
        const QRect g = na_obrazovky(geometria_pomocnika(p.pomocnik_x, p.pomocnik_y, p.pomocnik_width,
                                                         p.pomocnik_height, velkost_obrazovky().width()));
        okno->resize(g.size());
        okno->move(g.topLeft());
        // ukaz_kartu rather than prepni_kartu, so opening does not save the settings again.
        okno->ukaz_kartu(karta_pomocnika(p.pomocnik_last_tab));
        do_popredia(okno);
        okno->setFocus();
    } catch (const std::exception& e) {
        log_exception(QStringLiteral("otvorit_pomocnika"));
        if (pomocnik_okno_) pomocnik_okno_->deleteLater();
        pomocnik_okno_ = nullptr;
        k_.dialogy.error(k_.master, QStringLiteral("Chyba"),
                 QStringLiteral("Nepodarilo sa otvoriť pomocníka: ") + QString::fromUtf8(e.what()));
    }
}

void HelperTools::_zatvorit_pomocnika() {
    // The settings already hold the last geometry, so a waiting write is cancelled and done now.
    // That also drops the callback pointing to the window.
    if (pomocnik_geom_->pending()) {
        guarded(QStringLiteral("_zatvorit_pomocnika: zrušenie odloženého zápisu geometrie zlyhalo"),
                [this] { pomocnik_geom_->cancel(); });
        guarded(QStringLiteral("_zatvorit_pomocnika: ulozenie geometrie zlyhalo"), [this] { ulozit_nastavenia(false); });
    }
    if (pomocnik_okno_) {
        pomocnik_okno_->hide();
        // Deferred, because this call comes from the window's own closing callback, which still
        // has to return.
        pomocnik_okno_->deleteLater();
    }
    // The pointer would stay set until the deferred deletion happens, and otvorit_pomocnika would
    // then raise a window about to vanish.
    pomocnik_okno_ = nullptr;
    zamerat_manual_entry();
}

// Closes one window per call, the helper editor before the wizard. False means that neither was
// open.
bool HelperTools::zatvor_pri_escape() {
    if (pomocnik_okno_) {
        pomocnik_okno_->close();
        return true;
    }
    if (wizard_window_) {
        wizard_window_->zatvorit();
        return true;
    }
    return false;
}

// Compares before clearing, so a late call from an old window cannot make this forget a newer one.
void HelperTools::zabudni_okno(QWidget* okno) {
    if (okno && okno == wizard_window_.data()) wizard_window_ = nullptr;
    if (okno && okno == about_window_.data()) about_window_ = nullptr;
}

void HelperTools::zobraz_rychly_sprievodca() {
    if (wizard_window_) {
        do_popredia(wizard_window_);
        wizard_window_->setFocus();
        return;
    }
    // If the constructor throws, wizard_window_ stays empty and the next call tries again.
    guarded(QStringLiteral("zobraz_rychly_sprievodca"), [this] {
        auto* w = new Wizard(*this, k_.master);
        wizard_window_ = w;
        do_popredia(w, fokus_okna_.get());
    });
}

void HelperTools::zobrazit_o_aplikacii() {
    if (about_window_) {
        about_window_->raise();
        about_window_->activateWindow();
        return;
    }
    guarded(QStringLiteral("Kritická chyba pri otváraní okna O aplikácii"), [this] {
        auto* w = new AboutWindow(*this, k_.master);
        about_window_ = w;
        do_popredia(w, fokus_okna_.get());
        // A guard of its own, so an error here is reported under its own text, apart from opening
        // the window. If reset_ui throws, the focus call after it is skipped.
        guarded(QStringLiteral("Chyba pri reset_ui v okne O aplikácii"), [this] {
            if (k_.reset_ui) k_.reset_ui();
            zamerat_manual_entry();
        });
    });
}

}  // namespace tobrin
