/*
 * Fans one computed value, the Zobrazenie, out to the projection window, a change listener and the
 * live preview. okno_ is asked for the window in each operation that needs it, and a null answer
 * skips only the window, so the other outputs still follow. Turning the projection off clears the
 * flag in AppState before the value is computed and passed on.
 */
#include "app/projection_control.h"

#include "app/app_state.h"
#include "app/live_preview.h"
#include "foundation/guarded.h"
#include "app/control_view.h"

namespace tobrin {

ProjectionControl::ProjectionControl(AppState& s, ControlView& view, LivePreview& nahlad,
                                     std::function<ProjectionOutput*()> okno)
    : s_(s), view_(view), nahlad_(nahlad), okno_(std::move(okno)) {}

void ProjectionControl::set_projection_indicator(bool active) {
    view_.set_indicator(active);
}

void ProjectionControl::zobraz(const Zobrazenie& z) {
    ProjectionOutput* pw = okno_();
    if (z.viditelne) {
        guarded(QStringLiteral("zobraz_aktualnu_strofu: titulok"), [&] {
            if (pw) pw->update_title(z.titul);
        });
        guarded(QStringLiteral("zobraz_aktualnu_strofu: projekcia"), [&] {
            if (pw) pw->update_text(z.text);
        });
    }
    ohlas_zmenu(z);
    if (z.viditelne) guarded(QStringLiteral("zobraz_aktualnu_strofu: náhľad"), [&] { nahlad_.update_live_preview(z.text); });
}

void ProjectionControl::ohlas_zmenu(const Zobrazenie& z) {
    if (pri_zmene_) guarded(QStringLiteral("ProjectionControl: ohlásenie zmeny"), [&] { pri_zmene_(z); });
}

// Leaves the state, the listener and the preview untouched, so zobrazenie() still gives the real
// content and a later prefitovat() puts it back over the test text if it is visible.
void ProjectionControl::zobraz_test(const QString& titul, const QString& text) {
    ProjectionOutput* pw = okno_();
    if (!pw) return;
    pw->update_title(titul);
    pw->update_text(text);
}

void ProjectionControl::prefitovat(bool aj_bez_zmeny) {
    const Zobrazenie z = zobrazenie();
    if (!z.viditelne || z.text.isEmpty()) return;
    if (ProjectionOutput* pw = okno_()) {
        // Has to come before update_text, since it only affects the next one.
        if (aj_bez_zmeny) pw->zabudni_zobrazeny_text();
        guarded(QStringLiteral("prefitovat: projekcia"), [&] { pw->update_text(z.text); });
    }
    guarded(QStringLiteral("prefitovat: náhľad"), [&] { nahlad_.update_live_preview(z.text); });
}

void ProjectionControl::vypni_projekciu() {
    s_.is_text_visible = false;
    // The flag is already down, so the listener gets a value computed from the new state, before
    // the window is emptied.
    ohlas_zmenu(zobrazenie());
    guarded(QStringLiteral("vypni_projekciu: projekcia"), [&] {
        ProjectionOutput* pw = okno_();
        if (!pw) return;
        pw->update_text(QString());
        pw->update_title(QString());
    });
    set_projection_indicator(false);
    view_.vycisti_nahlad();
    view_.zobraz_text_nahladu(false);
}

void ProjectionControl::nastav_pozadie(const QString& farba) {
    guarded(QStringLiteral("clear_screen: pozadie projekcie"), [&] {
        if (ProjectionOutput* pw = okno_()) pw->update_style(farba);
    });
    view_.nastav_pozadie(farba);
}

}  // namespace tobrin
