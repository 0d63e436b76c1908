#pragma once
// A word-wrapped label narrower than the place its layout offers.
#include <QLabel>

#include <algorithm>

namespace tobrin {

// QLabel reports the height of its lines at the width the layout offers; a maximum width
// then narrows it to more lines than that height holds, and the last one is cut. This one
// measures at the width it will really get.
class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(const QString& text = {}, QWidget* parent = nullptr) : QLabel(text, parent) {
        setWordWrap(true);
    }
    int heightForWidth(int w) const override { return QLabel::heightForWidth(std::min(w, maximumWidth())); }
};

}  // namespace tobrin
