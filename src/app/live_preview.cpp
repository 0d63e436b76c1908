/*
 * Draws the small copy of the projected stanza by choosing a font size that fits the box and
 * handing text and size to the control view. A request passes a row of checks first: one that
 * arrives during a render, or before the box has a size, is put off and comes back through the
 * delayed call, while a switched-off or absent preview drops the waiting retry. One measuring font
 * is kept between renders.
 */
#include "app/live_preview.h"

#include "app/app_state.h"
#include "app/control_view.h"
#include "foundation/guarded.h"
#include "projection/text_measure.h"
#include "songs/typography.h"


namespace tobrin {

// Tries 20 points first, since short text usually fits, and searches between 8 and 20 only when it
// does not. The caller's font is changed by the measuring.
int velkost_pisma_nahladu(const QString& text, QFont& font_obj, int sirka_boxu, int vyska_boxu) {
    font_obj.setPointSize(PREVIEW_FONT_INIT);
    if (estimate_text_height(text, font_obj, sirka_boxu) <= vyska_boxu) return PREVIEW_FONT_INIT;
    return najdi_velkost_pisma(text, font_obj, sirka_boxu, vyska_boxu, PREVIEW_FONT_MIN, PREVIEW_FONT_INIT);
}

LivePreview::LivePreview(AppState& s, ControlView& view) : s_(s), view_(view) {}

void LivePreview::_cancel_pending_live_preview() {
    _live_preview_after_id.cancel();
}

void LivePreview::_schedule_live_preview(const QString& text, int delay) {
    // Dropping the older retry first means the newest text is the one drawn.
    _cancel_pending_live_preview();
    _live_preview_after_id.schedule(delay, [this, text] { _on_scheduled_live_preview(text); });
}

void LivePreview::_on_scheduled_live_preview(const QString& text) {
    // The DelayedCall has already let go of its pending state.
    update_live_preview(text);
}

void LivePreview::update_live_preview(const QString& text) {
    if (_live_preview_updating) {
        _schedule_live_preview(text);
        return;
    }
    if (!view_.ma_nahlad()) {
        _cancel_pending_live_preview();
        return;
    }
    if (!s_.nastavenia.zobrazovat_live_preview) {
        view_.vycisti_nahlad();
        view_.zobraz_box_nahladu(false);
        _cancel_pending_live_preview();
        return;
    }
    view_.zobraz_box_nahladu(true);
    const QSize box = view_.rozmer_nahladu();
    const int w = box.width(), h = box.height();
    // A box of 10 by 160 still counts as not laid out; 11 by 11 is enough to go on.
    if (w <= 10 || h <= 10) {
        // Not laid out yet; a minimised or closed window would never be.
        if (!view_.okno_viditelne()) return;
        _schedule_live_preview(text);
        return;
    }

    _live_preview_updating = true;
    guarded(QStringLiteral("update_live_preview zlyhal"), [&] {
        // This return leaves just the lambda, so the busy flag below is still cleared.
        if (!s_.is_text_visible) {
            view_.vycisti_nahlad();
            return;
        }
        // The text comes as the congregation sees it; the preview only sizes it.
        const QString& cisty = text;
        const QSize plocha = view_.plocha_textu_nahladu();
        const int bw = plocha.width(), bh = plocha.height();
        if (!_preview_test_font) _preview_test_font = merajuci_font(PREVIEW_FONT_INIT);
        view_.vykresli_nahlad(cisty, velkost_pisma_nahladu(cisty, *_preview_test_font, bw, bh), bw);
        ++vykreslenia_;
    });
    _live_preview_updating = false;
}

}  // namespace tobrin
