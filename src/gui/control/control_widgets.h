#pragma once
// Small widgets of the control window: the option menus (filter, file) and the projection
// indicator square.
#include <QColor>
#include <QPushButton>
#include <QStringList>
#include <functional>

class QMenu;
class QTextEdit;

namespace tobrin {

// A button that shows its value and opens a menu of entries; choosing an entry runs the
// callback with the entry's text.
// The dark menus of the control window: the toolbar's and the filter and file lists alike.
inline constexpr const char* STYL_TMAVEHO_MENU =
    "QMenu { background: #1C1C1C; color: #E0E0E0; border: none; font-size: 13pt; }"
    "QMenu::item:selected { background: #333333; color: #F2F2F2; }"
    "QMenu::separator { height: 1px; background: #444444; margin: 4px 8px; }";

class OptionMenu : public QPushButton {
    Q_OBJECT
public:
    explicit OptionMenu(QWidget* parent = nullptr);

    void nastav_polozky(const QStringList& polozky, std::function<void(const QString&)> akcia);
    void pridaj_oddelovac_pred(const QString& polozka);  // separator before this entry
    QStringList polozky() const { return polozky_; }
    QString hodnota() const { return text(); }
    void nastav_hodnotu(const QString& h) { setText(h); }
    // Width that shows every entry whole in the button's own look.
    int sirka_pre_polozky();
    // Same as choosing the entry from the menu.
    void vyber(const QString& polozka);

private:
    void _prestav_menu();

    QMenu* menu_;
    QStringList polozky_;
    QStringList oddelovace_;
    std::function<void(const QString&)> akcia_;
};

// Inner margins and line spacing of a text panel, in pixels.
struct RozlozenieTextu {
    int okraj_x;         // left and right
    int okraj_y;         // top and bottom
    int medzi_riadkami;  // between any two shown lines (wrapped or not)
    int pod_riadkom;     // below each line of the file
};
inline constexpr RozlozenieTextu ROZLOZENIE_PANELA_STROFY{20, 10, 2, 0};
inline constexpr RozlozenieTextu ROZLOZENIE_OBSAHU_SUBORU{15, 10, 0, 2};

// Gives the view's whole text these margins and this spacing. Setting a new text drops them,
// so every text change is followed by this.
void pouzi_rozlozenie(QTextEdit* view, const RozlozenieTextu& r);

// Filled square: green while projecting, grey otherwise.
class ProjectionIndicator : public QWidget {
    Q_OBJECT
public:
    explicit ProjectionIndicator(QWidget* parent = nullptr);
    void nastav_farbu(const QColor& c);
    QColor farba() const { return farba_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor farba_{0x88, 0x88, 0x88};
};

}  // namespace tobrin
