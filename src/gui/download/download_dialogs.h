#pragma once
// The controller's download operations: the entries of "Liturgické nástroje", their dialogs,
// the runs on the worker pool and the result messages.
#include "app/dialogs.h"
#include "download/download_messages.h"
#include "download/download_runner.h"
#include "download/refrain_runs.h"
#include "download/site_client.h"
#include "foundation/delayed_call.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tobrin {

class DateDialog;
class YearDialog;

struct ZavislostiStahovania {
    QWidget* hlavne_okno = nullptr;              // owner of every dialog
    WorkerPool* pool = nullptr;                  // the controller's pool
    const ZamkyStahovania* zamky = nullptr;      // the controller's locks
    std::function<bool()> zatvara_sa;            // the controller's closing flag
    std::function<QString()> priecinok_piesni;   // song folder
    std::function<bool()> znaky_chorov;          // mark the choirs in vespers
    std::function<void()> reset_ui;              // projection off, stanza and content cleared
    std::function<void()> zamerat_vstup;         // focus to the manual entry field
    std::function<void()> obnov_zoznam;          // song list and file menu after new files
    Dialogy spravy;  // the application's (tests answer them); empty ones become the toolkit's
    // The seven refrain batches in menu order; an empty entry cannot be started.
    std::vector<FunkciaZbierky> zbierky;
    // Where the readings and the vespers are fetched; empty base URLs mean the settings.
    VolbyStahovania volby_citania, volby_vespery;
    // Internet probe on the worker; empty means the probe endpoints of the settings.
    std::function<bool()> test_internetu;
    // The clock of the delayed focus after an error message; empty: the event loop's.
    VyrobaOdkladov hodiny;
};

class DownloadDialogs : public QObject {
    Q_OBJECT
public:
    explicit DownloadDialogs(ZavislostiStahovania z, QObject* parent = nullptr);

    // Menu entries.
    DateDialog* open_citanie();
    DateDialog* open_vespery();
    // The year dialog of the refrain collection `kluc` (a key of ZBIERKY_REFRENOV), set to
    // `rok` when given; none for an unknown key or a collection without a batch.
    YearDialog* open_zbierku(const QString& kluc, std::optional<int> rok = std::nullopt);
    // The readings of `datum` fetched and cut for projection, as the menu entry does; `po_uprave`
    // runs once the cut file is in place.
    bool stiahnut_citania(const QDate& datum, std::function<void()> po_uprave = {});

    DateDialog* _zobraz_dialog_stiahnutia(const QString& titul, const QString& nadpis,
                                           std::function<void(const QDate&)> akcia);
    YearDialog* _zobraz_dialog_stiahnutia_pre_rok(const ZbierkaRefrenov& zbierka, std::function<void(int)> akcia,
                                                 std::optional<int> rok = std::nullopt);

    bool aktualizovat_citania_gui(const QDate& datum = QDate::currentDate(), std::function<void()> on_success = {});
    bool aktualizovat_vespery_gui(const QDate& datum = QDate::currentDate(), std::function<void()> on_success = {});

    // Outcome of a download for another window: true, or false with the reason (may be empty).
    using PoStiahnuti = std::function<void(bool ok, const QString& dovod)>;
    // The readings (cut for projection) or the vespers for the Mass plan: no message box and
    // no move of the keyboard, the plan shows `po_stiahnuti`'s outcome where the operator is.
    bool pripravit_citania(const QDate& datum, PoStiahnuti po_stiahnuti);
    bool pripravit_vespery(const QDate& datum, PoStiahnuti po_stiahnuti);
    // Runs the refrain collection `kluc` for `rok` with its progress window.
    bool aktualizovat_zbierku_gui(const QString& kluc, int rok = QDate::currentDate().year());

    // Called when the application closes: running batches stop at their next step.
    void zastav_davky() { spustac_.zastav_davky(); }

    SpustacStahovania& spustac() { return spustac_; }
    QString host_citani() const;
    QString host_vespier() const;

private:
    // The batch of a collection: the entry of z_.zbierky at its row's place in the table.
    FunkciaZbierky davka(const ZbierkaRefrenov& zbierka) const;
    // The reason, when known, in place of the list of possible causes.
    void zobraz_chybu_stahovania(const QString& nazov, const QString& host, const QString& dovod,
                                 const QString& dovetok = {});
    void zamerat_vstup_neskor();
    // The two runs; with `ticho` set the outcome goes there instead of the messages.
    bool spusti_citania(const QDate& datum, std::function<void()> on_success, PoStiahnuti ticho);
    bool spusti_vespery(const QDate& datum, std::function<void()> on_success, PoStiahnuti ticho);
    void vrat_focus();  // main window active, keyboard in the manual entry field

    ZavislostiStahovania z_;
    QPointer<QWidget> hlavne_;  // dialogs and messages only while it exists
    SpustacStahovania spustac_;
    DelayedCall fokus_;  // the keyboard back to the song number after an error message
};

}  // namespace tobrin
