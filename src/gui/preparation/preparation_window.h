#pragma once
// "Príprava omše": the plan of one day's Mass, row by row, beside the control window. It only
// shows the plan and hands the operator's choices to its owner: loading a row, fetching what
// is missing, opening a refrain collection. It never touches the projection itself; a row
// loads as a typed number does, which switches the projected text off.
#include "preparation/preparation_plan.h"

#include <QDate>
#include <QDateTime>
#include <QPair>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace tobrin {

struct SluzbyPripravy {
    std::function<QString()> priecinok;  // song folder
    std::function<QString()> filter;     // search order of the song-number field
    std::function<QString()> verzia;     // song directory version
    std::function<QDateTime()> teraz;    // the clock; empty: the system's
    // Loads the row through the normal load path (the keyboard back to the song number).
    std::function<void(const PolozkaPripravy&)> nacitat;
    // Start a download for the date without a message of its own; `hotovo` gets its outcome
    // (false with the reason, which may be empty). False: not started.
    using Hotovo = std::function<void(bool ok, const QString& dovod)>;
    std::function<bool(const QDate&, Hotovo hotovo)> stiahnut_citania;
    std::function<bool(const QDate&, Hotovo hotovo)> stiahnut_vespery;
    std::function<void(const QString& kluc, int rok)> otvorit_zbierku;
};

// Where the plan goes on the operator's screen `obrazovka` (all rectangles with the window
// frames): beside the control window `ovladacie` when the plan fits there, else over the
// control window below its current-text area `text`, which stays in view. `velkost`: the
// plan's wished size, shrunk to what the place allows.
QRect miesto_pripravy(const QRect& obrazovka, const QRect& ovladacie, const QRect& text, const QSize& velkost);

class PreparationWindow : public QWidget {
    Q_OBJECT
public:
    PreparationWindow(QWidget* hlavne, SluzbyPripravy sluzby);

    // The plan computed again from the folder as it is now.
    void obnov();
    void nastav_datum(const QDate& datum);
    // "Pripraviť": every readings or vespers row not ready is fetched; the psalm is only named.
    void pripravit();
    // Double click or Enter on row `i` of the plan (the day row itself loads nothing).
    void nacitaj_polozku(int i);
    void otvor_zbierku();

    const PlanPripravy& plan() const { return plan_; }
    QDateEdit* datum() const { return datum_; }
    QComboBox* omsa() const { return omsa_; }
    QTreeWidget* riadky() const { return riadky_; }
    QLabel* nazov_dna() const { return nazov_; }
    QLabel* suhrn() const { return suhrn_; }
    QLabel* zalm() const { return zalm_; }
    QPushButton* tlacidlo_pripravit() const { return pripravit_; }
    QPushButton* tlacidlo_zbierky() const { return zbierka_; }

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void vykresli();
    void vykresli_suhrn();
    void stiahnutie_skoncilo(const QString& co, bool ok, const QString& dovod);
    QDateTime teraz() const;

    SluzbyPripravy sluzby_;
    PlanPripravy plan_;
    int omsa_volba_ = -1;
    bool obnovuje_sa_ = false;
    // The last "Pripraviť": its date, what still runs, what failed and why.
    QDate datum_stahovania_;
    QStringList stahuje_sa_;
    QStringList spustene_;
    QList<QPair<QString, QString>> zlyhania_;
    QDateEdit* datum_ = nullptr;
    QComboBox* omsa_ = nullptr;
    QLabel* nazov_ = nullptr;
    QTreeWidget* riadky_ = nullptr;
    QLabel* suhrn_ = nullptr;
    QLabel* zalm_ = nullptr;
    QPushButton* pripravit_ = nullptr;
    QPushButton* zbierka_ = nullptr;
};

}  // namespace tobrin
