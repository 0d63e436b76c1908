#pragma once
// A label of the projection window: centred lines word-wrapped at a wrap width, one colour
// that the fade changes cheaply (a repaint, no relayout).
#include <QColor>
#include <QFont>
#include <QWidget>

namespace tobrin {

class ProjectionLabel : public QWidget {
    Q_OBJECT
public:
    explicit ProjectionLabel(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QFont textFont() const { return font_; }
    void setTextFont(const QFont& f);
    int wraplength() const { return wrap_; }
    void setWraplength(int px);
    QColor textColor() const { return farba_; }
    void setTextColor(const QColor& c);
    QColor background() const { return pozadie_; }
    void setBackground(const QColor& c);
    // Top-anchored (title line) or centred both ways (stanza text).
    void setAnchorTop(bool top);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    QFont font_;
    int wrap_ = 0;  // 0: the label's width
    QColor farba_ = Qt::black;
    QColor pozadie_{0x1e, 0x1e, 0x1e};
    bool hore_ = false;
};

}  // namespace tobrin
