#pragma once
// The window the congregation sees: borderless over one monitor, a title line and the
// stanza fitted as large as it goes, faded in from the background colour.
// It has no controls and never owns a dialog.
#include "foundation/delayed_call.h"
#include "app/projection_output.h"
#include "projection/projection_rules.h"

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QScreen;

namespace tobrin {

class ProjectionLabel;

class ProjectionWindow : public QWidget, public ProjectionOutput {
    Q_OBJECT
public:
    using ZdrojMonitorov = tobrin::ZdrojMonitorov;

    // `zobrazit` false: placed on its monitor but shown only by zobrazit_umiestnene(), so that
    // the control window's first frame does not wait for the projection's.
    ProjectionWindow(QWidget* owner, const MoznostiProjekcie& moznosti, ZdrojMonitorov zdroj_monitorov = {},
                     bool zobrazit = true);
    ~ProjectionWindow() override;

    const MoznostiProjekcie& moznosti() const { return moznosti_; }
    // Takes effect with the next text, title or placement (the shown text is not redrawn).
    void nastav_moznosti(const MoznostiProjekcie& moznosti) override;
    QString zadany_text() const override { return raw_text_content; }
    void zabudni_zobrazeny_text() override { current_text_content.clear(); }

    QString raw_text_content;
    QString current_text_content;
    QString current_title_text;

    ProjectionLabel* title_label = nullptr;
    ProjectionLabel* text_label = nullptr;

    void update_text(const QString& text) override;
    void update_title(const QString& name) override;
    void update_style(const QString& bg_color) override;
    void move_and_maximize(bool zobrazit = true);
    void zobrazit_umiestnene();
    int _compute_wraplength() const;
    void _on_configure_debounced();
    void on_configure();
    void _apply_font_sizes(int main_size);
    static Rgb _get_safe_rgb(const QString& color_value) { return tobrin::_get_safe_rgb(color_value); }
    void _animate_fade_in(ProjectionLabel* widget, int current_step);
    void _stop_fade_animation(ProjectionLabel* widget);

    // Which monitor of the list the window covers now (nullopt: full-screen mode).
    std::optional<Monitor> aktualny_monitor() const { return monitor_; }
    // Font size of the last fitted text.
    int posledna_velkost() const { return posledna_velkost_; }
    // Whether a fade step of the label is pending.
    bool fade_bezi(ProjectionLabel* widget) const;

    // The platform's monitor list as Monitor records (primary flag from Qt).
    static std::optional<std::vector<Monitor>> monitory_platformy();

signals:
    // A new text stands on the text label, fitted (its fade has just begun).
    void text_zobrazeny();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void _rozloz();
    void _na_zmenu_monitorov();
    DelayedCall& _fade_call(ProjectionLabel* widget);

    MoznostiProjekcie moznosti_;
    ZdrojMonitorov zdroj_monitorov_;
    std::optional<Monitor> monitor_;
    QString bg_color_ = BACKGROUND_COLOR;
    DelayedCall _configure_after_id;
    DelayedCall _odklad_prechodu_titulu;
    DelayedCall _odklad_prechodu_textu;
    DelayedCall _odklad_monitorov;
    std::optional<QFont> _proj_test_font;
    int posledna_velkost_ = 0;
};

}  // namespace tobrin
