#pragma once
// Switching the projection on and off, the Enter toggle, the clear-screen key and the
// projection indicator. Every text on the projection window goes through this class.
#include <QString>

namespace tobrin {

class ControlApp;
class ControlView;
struct AppState;

class ProjectionControl {
public:
    explicit ProjectionControl(ControlApp& app);

    void zapni_projekciu();
    // Projection off: empty text and title, grey indicator, preview label hidden. The one
    // place that blanks the congregation's screen.
    void vypni_projekciu();
    // Enter in an empty song-number field (and the wizard's test).
    void enter_aktivuj_projekciu();
    // Blanks the projection and unloads the song; `v_poli_cisla`: typed in the song-number
    // field, where "c" is an ordinary letter. Returns whether the key was consumed.
    bool clear_screen(bool v_poli_cisla = false);
    void set_projection_indicator(bool active);
    // While projecting: the title line and the text on the projection and in the preview.
    void zobraz(const QString& titul, int aktualna, int celkova, const QString& text);
    // The wizard's projection test: a test text, not in the preview.
    void zobraz_test(const QString& titul, const QString& text);
    // The shown text laid out again (new options, another monitor); `aj_bez_zmeny`: even
    // when the window thinks it shows it already.
    void prefitovat(bool aj_bez_zmeny = false);

private:
    ControlApp& app_;
    AppState& s_;
    ControlView& view_;
};

}  // namespace tobrin
