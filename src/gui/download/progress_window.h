#pragma once
// The non-modal progress window of a refrain batch. "Zrušiť" and the close button only hide
// it: the batch goes on and can bring the window back.
#include "download/download_runner.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tobrin {

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    ProgressWindow(QWidget* hlavne, const NastaveniePriebehu& n, std::function<void()> pri_skryti);

    void zobraz(const StavPriebehu& stav);
    void ukaz_znova();
    void skry();  // "Zrušiť"

    QLabel* stav() const { return stav_; }
    QProgressBar* pruh() const { return pruh_; }
    QLabel* pocet() const { return pocet_; }
    QPushButton* zrusit() const { return zrusit_; }

    // The runner's view of a new window.
    static PriebehOkna otvor(QWidget* hlavne, const NastaveniePriebehu& n, std::function<void()> pri_skryti);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;  // Escape hides as well

private:
    QPointer<QWidget> hlavne_;
    std::function<void()> pri_skryti_;
    QLabel* stav_ = nullptr;
    QProgressBar* pruh_ = nullptr;
    QLabel* pocet_ = nullptr;
    QPushButton* zrusit_ = nullptr;
};

}  // namespace tobrin
