#pragma once
// The modal date dialog of the readings and the vespers: "Dnes" or a chosen date.
#include "gui/kit/dialog_style.h"

#include <QDate>
#include <QDialog>
#include <QSpinBox>
#include <functional>

class QLabel;
class QPushButton;

namespace tobrin {

// Day and month boxes show two digits.
class TwoDigitSpinBox : public DarkSpinBox {
public:
    using DarkSpinBox::DarkSpinBox;

protected:
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};

// A year box that cannot be typed into; its arrows and the arrow keys still step it.
class YearSpinBox : public DarkSpinBox {
public:
    explicit YearSpinBox(QWidget* parent = nullptr);
};

class DateDialog : public QDialog {
    Q_OBJECT
public:
    // `pred_startom` clears the main window; `akcia` gets the chosen date after the dialog closed.
    DateDialog(QWidget* hlavne, const QString& titul, const QString& nadpis, std::function<void()> pred_startom,
                std::function<void(const QDate&)> akcia, const QDate& dnes = QDate::currentDate());

    void stiahni_dnes();
    void stiahni_vybrany_datum();

    QSpinBox* den() const { return den_; }
    QSpinBox* mesiac() const { return mesiac_; }
    QSpinBox* rok() const { return rok_; }
    QLabel* chyba() const { return chyba_; }
    QPushButton* tlacidlo_dnes() const { return dnes_tl_; }
    QPushButton* tlacidlo_stiahnut() const { return stiahnut_tl_; }

private:
    void spusti(const QDate& datum);

    std::function<void()> pred_startom_;
    std::function<void(const QDate&)> akcia_;
    QDate dnes_;
    QSpinBox* den_ = nullptr;
    QSpinBox* mesiac_ = nullptr;
    QSpinBox* rok_ = nullptr;
    QLabel* chyba_ = nullptr;
    QPushButton* dnes_tl_ = nullptr;
    QPushButton* stiahnut_tl_ = nullptr;
};

}  // namespace tobrin
