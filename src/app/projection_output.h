#pragma once
// The projection window as the controllers drive it; the window itself lives in gui/projection.
#include "projection/projection_rules.h"

#include <QString>

namespace tobrin {

class ProjectionOutput {
public:
    virtual ~ProjectionOutput() = default;

    virtual void update_text(const QString& text) = 0;
    virtual void update_title(const QString& name) = 0;  // the title line shows the name alone
    virtual void update_style(const QString& bg_color) = 0;
    // Takes effect with the next text, title or placement.
    virtual void nastav_moznosti(const MoznostiProjekcie& moznosti) = 0;
    // The text last handed over, whether shown yet or still fading in.
    virtual QString zadany_text() const = 0;
    // The next update_text lays the text out again even when it is the same.
    virtual void zabudni_zobrazeny_text() = 0;
};

}  // namespace tobrin
