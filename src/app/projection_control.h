#pragma once
// Switching the projection on and off, the Enter toggle, the clear-screen key and the
// projection indicator.
namespace tobrin {

class ControlApp;
struct AppState;

class ProjectionControl {
public:
    explicit ProjectionControl(ControlApp& app);

    void zapni_projekciu();
    void vypni_projekciu();
    // Enter in an empty song-number field (and the wizard's test).
    void enter_aktivuj_projekciu();
    // Blanks the projection and unloads the song; `v_poli_cisla`: typed in the song-number
    // field, where "c" is an ordinary letter. Returns whether the key was consumed.
    bool clear_screen(bool v_poli_cisla = false);
    void set_projection_indicator(bool active);
    // Empty text and title on the congregation's screen; the one place that blanks it.
    void vyprazdni_projekciu();

private:
    ControlApp& app_;
    AppState& s_;
};

}  // namespace tobrin
