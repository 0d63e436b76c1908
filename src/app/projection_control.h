#pragma once
// The projection as an output: the stanza and its title on the projection window and in
// the preview, blanking, the indicator, the background. Every text on the projection window
// goes through this class; what to show is decided above it.
#include "app/display_value.h"
#include "app/projection_output.h"

#include <QString>
#include <functional>

namespace tobrin {

class ControlView;
class LivePreview;
struct AppState;

class ProjectionControl {
public:
    // `okno`: the projection window, absent before it exists and after it is gone.
    ProjectionControl(AppState& s, ControlView& view, LivePreview& nahlad, std::function<ProjectionOutput*()> okno);

    // Projection off: empty text and title, grey indicator, preview label hidden. The one
    // place that blanks the congregation's screen.
    void vypni_projekciu();
    void set_projection_indicator(bool active);
    // Hands what is shown now to every output, the projector first, then the stage page and
    // the preview; while the projection is off only the pages hear of it.
    void zobraz(const Zobrazenie& z);
    // What is shown now, from the state as it stands.
    Zobrazenie zobrazenie() const { return vypocitaj_zobrazenie(s_); }
    // The wizard's projection test: a test text, not in the preview.
    void zobraz_test(const QString& titul, const QString& text);
    // What is shown handed again to the sized outputs (new options, another monitor);
    // `aj_bez_zmeny`: laid out even when the window thinks it shows it already.
    void prefitovat(bool aj_bez_zmeny = false);
    // Background of the projection and of the control window's panels.
    void nastav_pozadie(const QString& farba);
    // Told after every change of what the congregation sees (a stanza, blanking), with the
    // value the projector got, so that no listener works it out again.
    void nastav_pri_zmene(std::function<void(const Zobrazenie&)> fn) { pri_zmene_ = std::move(fn); }

private:
    AppState& s_;
    ControlView& view_;
    LivePreview& nahlad_;
    std::function<ProjectionOutput*()> okno_;
    std::function<void(const Zobrazenie&)> pri_zmene_;
    void ohlas_zmenu(const Zobrazenie& z);
};

}  // namespace tobrin
