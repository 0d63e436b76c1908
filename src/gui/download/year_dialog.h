#pragma once
// The modal year dialog of a refrain collection, with its confirmation.
#include "download/download_messages.h"

#include <QDialog>
#include <functional>
#include <utility>

class QLabel;
class QPushButton;
class QSpinBox;

namespace tobrin {

// The read-only year box of the year dialogs: 1584-9999, six characters wide, bold 14, the current year.
QSpinBox* _vytvor_rok_spinbox(QWidget* parent, int rok = QDate::currentDate().year());

class YearDialog : public QDialog {
    Q_OBJECT
public:
    using Otazka = std::function<bool(QWidget* owner, const QString& titul, const QString& text)>;
    YearDialog(QWidget* hlavne, const ZbierkaRefrenov& zbierka, Otazka otazka, std::function<void(int)> akcia,
              int rok = QDate::currentDate().year(), const QString& text_tlacidla = QStringLiteral("Stiahni refrény"));

    // Validates the year, asks for confirmation and starts; false when the dialog stays open.
    bool _potvrd_a_spusti_stiahnutie();

    QSpinBox* rok() const { return rok_; }
    QLabel* chyba() const { return chyba_; }
    QLabel* riadok_nad() const { return nad_; }
    QLabel* riadok_pod() const { return pod_; }
    QPushButton* tlacidlo() const { return tlacidlo_; }

private:
    void aktualizuj_riadky();

    const ZbierkaRefrenov& zbierka_;
    Otazka otazka_;
    std::function<void(int)> akcia_;
    QSpinBox* rok_ = nullptr;
    QLabel* chyba_ = nullptr;
    QLabel* nad_ = nullptr;
    QLabel* pod_ = nullptr;
    QPushButton* tlacidlo_ = nullptr;
};

}  // namespace tobrin
