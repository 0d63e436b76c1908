#pragma once
// The feast viewer: holy days of obligation, the other feasts and the movable celebrations
// with this year's dates, filterable by season; a double click hands the part code on.
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QFrame;
class QPushButton;
class QTableView;
class QModelIndex;
class QKeyEvent;

namespace tobrin {

class SlavnostiModel;

class SlavnostiApp : public QWidget {
    Q_OBJECT
public:
    using ZatvorenieCallback = std::function<void(int, int)>;
    using TextCallback = std::function<void(const QString&)>;

    // `sirka`/`vyska`: remembered size, -1 or too small for the default 960 x 680. `rok`: the
    // year whose movable dates are shown, 0 for the current one.
    SlavnostiApp(QWidget* owner, int sirka = -1, int vyska = -1, ZatvorenieCallback on_close = {},
                 TextCallback on_select = {}, int rok = 0);

    // Season filter; absent shows everything ("Všetko").
    void apply_filter(const std::optional<QString>& obdobie);
    void toggle_notes();
    void vyber_slavenie_z_kliknuteho_riadku(const QModelIndex& index);
    void update_filter_button_colors();

    std::optional<QString> aktivny_filter() const { return filter_; }
    bool poznamky_zobrazene() const;
    QTableView* tabulka() const { return tabulka_; }
    SlavnostiModel* model() const { return model_; }
    QPushButton* tlacidlo_filtra(const QString& nazov) const;
    QFrame* pasik_filtra(const QString& nazov) const;
    QPushButton* tlacidlo_poznamok() const { return tlacidlo_poznamok_; }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The one column: the longest line's width, or the view's when that is wider.
    void prisposob_sirku_stlpca();
    int rok_;
    std::optional<QString> filter_;
    TextCallback on_select_;
    ZatvorenieCallback on_close_;
    std::vector<QPushButton*> tlacidla_;
    std::vector<QFrame*> pasiky_;
    QTableView* tabulka_ = nullptr;
    SlavnostiModel* model_ = nullptr;
    QPushButton* tlacidlo_poznamok_ = nullptr;
    QWidget* poznamky_ = nullptr;
};

}  // namespace tobrin
