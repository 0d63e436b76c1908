#pragma once
// The small copy of the projection in the control window's corner.
#include "foundation/delayed_call.h"

#include <QFont>
#include <QSize>
#include <QString>
#include <optional>


namespace tobrin {

struct AppState;
class ControlView;

inline constexpr int PREVIEW_FONT_INIT = 20;
inline constexpr int PREVIEW_FONT_MIN = 8;
inline constexpr int PREVIEW_RETRY_MS = 100;

// Largest size from 8 to 20 points at which `text` fits a box of that size (8 when nothing fits).
int velkost_pisma_nahladu(const QString& text, QFont& font_obj, int sirka_boxu, int vyska_boxu);


class LivePreview {
public:
    LivePreview(AppState& s, ControlView& view);

    // Renders `text` now, or re-schedules itself while busy or not laid out yet.
    void update_live_preview(const QString& text);
    void _schedule_live_preview(const QString& text, int delay = PREVIEW_RETRY_MS);
    void _on_scheduled_live_preview(const QString& text);
    void _cancel_pending_live_preview();

    int pocet_vykresleni() const { return vykreslenia_; }  // renders that reached the label
    DelayedCall& odklad() { return _live_preview_after_id; }

private:
    AppState& s_;
    ControlView& view_;
    std::optional<QFont> _preview_test_font;
    DelayedCall _live_preview_after_id;  // the retry while busy or not laid out
    bool _live_preview_updating = false;
    int vykreslenia_ = 0;
};

}  // namespace tobrin
