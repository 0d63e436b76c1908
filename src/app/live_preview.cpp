#include "app/live_preview.h"

#include "app/app_state.h"
#include "foundation/guarded.h"
#include "foundation/log.h"
#include "projection/text_measure.h"
#include "songs/typography.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>

namespace tobrin {

int velkost_pisma_nahladu(const QString& text, QFont& font_obj, int sirka_boxu, int vyska_boxu) {
    font_obj.setPointSize(PREVIEW_FONT_INIT);
    if (estimate_text_height(text, font_obj, sirka_boxu) <= vyska_boxu) return PREVIEW_FONT_INIT;
    return najdi_velkost_pisma(text, font_obj, sirka_boxu, vyska_boxu, PREVIEW_FONT_MIN, PREVIEW_FONT_INIT);
}

QSize plocha_textu_nahladu(const QFrame* box) {
    // The label gets what the box's border and its layout's margins leave; fitting to a share
    // of the whole box cut off the last line of long stanzas.
    QRect r = box->contentsRect();
    if (const QLayout* l = box->layout()) r = r.marginsRemoved(l->contentsMargins());
    return r.size().expandedTo(QSize(1, 1));
}

namespace {

// Colour and fitted font in one style sheet: the control window's label rule would otherwise
// fix the size, and a style sheet ignores the palette's colour.
void nastav_styl(QLabel* label, const QString& farba, const QString& rodina, int velkost) {
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; font-family: \"%2\"; "
                                        "font-size: %3pt; font-weight: bold;")
                             .arg(farba, rodina)
                             .arg(velkost));
}

const char* const FARBA_NAHLADU = "tobrin_farba_nahladu";

}  // namespace

void nastav_farbu_nahladu(QLabel* label, const QString& farba) {
    if (!label) return;
    label->setProperty(FARBA_NAHLADU, farba);
    nastav_styl(label, farba, label->font().family(), label->font().pointSize());
}

LivePreview::LivePreview(AppState& s) : s_(s) {}

void LivePreview::_cancel_pending_live_preview() {
    guarded(QStringLiteral("_cancel_pending_live_preview: zrušenie zlyhalo"), [&] { s_._live_preview_after_id.cancel(); });
}

void LivePreview::_schedule_live_preview(const QString& text, int delay) {
    _cancel_pending_live_preview();
    guarded(QStringLiteral("_schedule_live_preview: naplánovanie zlyhalo"), [&] {
        s_._live_preview_after_id.schedule(delay, [this, text] { _on_scheduled_live_preview(text); });
    });
}

void LivePreview::_on_scheduled_live_preview(const QString& text) {
    // The DelayedCall has already let go of its pending state.
    update_live_preview(text);
}

void LivePreview::update_live_preview(const QString& text) {
    if (s_._live_preview_updating) {
        _schedule_live_preview(text);
        return;
    }
    QLabel* label = s_.live_preview_label;
    QFrame* box = s_.preview_container;
    if (!label || !box) {
        _cancel_pending_live_preview();
        return;
    }
    if (!s_.nastavenia.zobrazovat_live_preview) {
        label->clear();
        if (box->isVisible()) box->hide();
        _cancel_pending_live_preview();
        return;
    }
    if (box->isHidden()) {
        box->show();
        box->raise();
    }
    const int w = box->width(), h = box->height();
    if (w <= 10 || h <= 10) {
        // Not laid out yet; a minimised or closed window would never be.
        if (!s_.master || !s_.master->isVisible() || s_.master->isMinimized()) return;
        _schedule_live_preview(text);
        return;
    }

    s_._live_preview_updating = true;
    try {
        if (!s_.is_text_visible) {
            label->clear();
        } else {
            const QString cisty = remove_special_chars(text, s_.nastavenia.zobrazovat_znaky_chorov, s_.nastavenia.zobrazovat_specialne_znaky);
            const QSize plocha = plocha_textu_nahladu(box);
            const int bw = plocha.width(), bh = plocha.height();
            if (!_preview_test_font) _preview_test_font = merajuci_font(PREVIEW_FONT_INIT);
            const int velkost = velkost_pisma_nahladu(cisty, *_preview_test_font, bw, bh);
            QFont f(font_name_or_default(), velkost, QFont::Bold);
            label->setFont(f);
            const QString farba = label->property(FARBA_NAHLADU).toString();
            nastav_styl(label, farba.isEmpty() ? QStringLiteral("#ffffff") : farba, f.family(), velkost);
            label->setWordWrap(true);
            label->setMaximumWidth(bw);
            label->setAlignment(Qt::AlignCenter);
            label->setText(cisty);
            ++vykreslenia_;
        }
    } catch (...) {
        log_exception(QStringLiteral("update_live_preview zlyhal"));
    }
    s_._live_preview_updating = false;
}

}  // namespace tobrin
