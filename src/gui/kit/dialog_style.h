#pragma once
// The dark look shared by the download dialogs and the progress window.
#include <QSpinBox>
#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace tobrin {

// Object name of every download dialog; the style sheet applies to it alone.
inline constexpr const char* MENO_DIALOGU_STAHOVANIA = "dialog_stahovania";

// Style sheet of a whole dialog (background, buttons, spin boxes), for nastav_okno_dialogu's windows.
QString styl_dialogu_stahovania();

QLabel* nadpis_dialogu(const QString& text, QWidget* parent);              // white, bold 13
QLabel* sekundarny_text(const QString& text, QWidget* parent);             // #bbbbbb, 10
QLabel* chybovy_riadok(QWidget* parent);                                   // #ff6b6b, 9
QLabel* sivy_text(const QString& text, int velkost, QWidget* parent);      // #888888
QPushButton* tlacidlo_dialogu(const QString& text, QWidget* parent);       // flat, hand cursor
// Title, a title bar with a close button only, the dark style sheet (by the window's name),
// and modality; a modal dialog deletes itself once closed.
void nastav_okno_dialogu(QDialog* okno, const QString& titul, bool modalne = true);
// Centres `okno` over `hlavne` (or its screen when there is none).
void vycentruj_na(QWidget* okno, QWidget* hlavne);

// A spin box of the dialogs. Styled arrow buttons lose the platform's arrows, so this box
// paints its own: white while a step is possible, grey at the end of the range.
class DarkSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace tobrin
