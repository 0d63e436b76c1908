#pragma once
// The song directory viewer: the whole directory as a searchable table with the A/B version
// button; a double click hands the first song number of the row to the selection callback.
#include "calendar/directory.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;
class QModelIndex;
class QKeyEvent;

namespace tobrin {

class DirektoriumModel;
class DirektoriumFilter;

class DirektoriumApp : public QWidget {
    Q_OBJECT
public:
    using ZatvorenieCallback = std::function<void(int, int)>;
    using TextCallback = std::function<void(const QString&)>;

    // `sirka`/`vyska`: remembered size, -1 or too small for the default 1000 x 660.
    DirektoriumApp(QWidget* owner, const std::shared_ptr<const Direktorium>& data, const QString& verzia = QStringLiteral("A"),
                   TextCallback on_verzia = {}, int sirka = -1, int vyska = -1, ZatvorenieCallback on_close = {},
                   TextCallback on_select = {});

    void reset();                 // the whole table
    void search();                // the rows matching the search field
    void prepnut_verziu();        // A <-> B, then re-search or refill, then the callback
    void vyber_piesen_z_kliknutej_bunky(const QModelIndex& index);   // index of the shown table

    QString verzia() const { return verzia_; }
    QLineEdit* vyhladavanie() const { return hladaj_; }
    QPushButton* tlacidlo_verzie() const { return tlacidlo_verzie_; }
    QTableView* tabulka() const { return tabulka_; }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void aktualizuj_tlacidlo_verzie();
    void vyhladaj(const QString& text);
    // Each column as wide as its longest text, so no song list ends in "…", and the table as
    // wide as the view when the texts leave room (else it scrolls sideways).
    void prisposob_sirky_stlpcov();

    QString verzia_;
    TextCallback on_verzia_, on_select_;
    ZatvorenieCallback on_close_;
    QLineEdit* hladaj_ = nullptr;
    QPushButton* tlacidlo_verzie_ = nullptr;
    QTableView* tabulka_ = nullptr;
    DirektoriumModel* model_ = nullptr;
    DirektoriumFilter* filter_ = nullptr;
};

}  // namespace tobrin
