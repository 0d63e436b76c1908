#pragma once
// Moves a download job to the worker pool and brings its one typed result back to the GUI
// thread: the five download locks, the preflight, the connection probe and the optional
// progress window. Nothing here touches a widget: the window side is reached through the
// callbacks of OknoStahovania, always on the GUI thread.
#include "download/fetch.h"
#include "foundation/diagnostics.h"
#include "foundation/gui_post.h"
#include "foundation/log.h"
#include "foundation/worker_pool.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <variant>

namespace tobrin {

// A lock taken without waiting. Unlike a mutex it may be released by another thread: the
// worker releases it when its completion can no longer be posted.
class ZamokStahovania {
public:
    bool try_lock() noexcept { return !drzany_.exchange(true); }
    void unlock() noexcept { drzany_.store(false); }
    bool locked() const noexcept { return drzany_.load(); }

private:
    std::atomic<bool> drzany_{false};
};

enum class SkupinaZamku { Citania, Vespery, Refreny, CezrocneTyzdenne, LiturgickeTyzdne };

// The five locks; shared so that a worker outliving the controller can still release one.
struct ZamkyStahovania {
    std::shared_ptr<ZamokStahovania> _citania_lock = std::make_shared<ZamokStahovania>();
    std::shared_ptr<ZamokStahovania> _vespery_lock = std::make_shared<ZamokStahovania>();
    std::shared_ptr<ZamokStahovania> _refreny_lock = std::make_shared<ZamokStahovania>();
    std::shared_ptr<ZamokStahovania> _cezrocne_tyzdenne_lock = std::make_shared<ZamokStahovania>();
    std::shared_ptr<ZamokStahovania> _liturgicke_tyzdne_lock = std::make_shared<ZamokStahovania>();

    const std::shared_ptr<ZamokStahovania>& podla(SkupinaZamku skupina) const;
    // True while any download holds its lock.
    bool nieco_bezi() const;
};

// What the runners ask of the window side; every callback runs on the GUI thread.
struct OknoStahovania {
    std::function<bool()> okno_existuje;                                 // the main window is still there
    std::function<void(const QString& titul, const QString& text)> info;
    std::function<void(const QString& titul, const QString& text)> chyba;
    std::function<void(bool)> kurzor_cakania;                            // true: busy cursor, false: normal
    std::function<void()> zamerat_vstup;                                 // focus to the manual entry field
};

inline constexpr const char* TEXT_BEZ_INTERNETU_TITUL = "Žiadne internetové pripojenie";
inline constexpr const char* TEXT_BEZ_INTERNETU =
    "Nie ste pripojení na internet.\n\nSkontrolujte Wi-Fi/kábel a skúste znova.";
inline constexpr const char* TEXT_PRIECINOK_PREDVOLENY = "Nepodarilo sa pripraviť priečinok pre súbory.";

// Progress reported by a job: (message, current position, total); either number may be absent.
using PriebehCallback = ProgressCallback;

// What the progress window shows, and how a progress report changes it.
struct StavPriebehu {
    QString text;
    int maximum = 0;
    int hodnota = 0;
    QString pocet;  // "{current} / {total}"
};
StavPriebehu aplikuj_priebeh(StavPriebehu stav, const QString& sprava, std::optional<int> aktualny,
                             std::optional<int> celkovo);

struct NastaveniePriebehu {
    QString titul;
    int sirka = 0, vyska = 0, zalomenie = 0, dlzka_pruhu = 0;
    QString text;
    int maximum = 0;
};

// The progress window as the runner sees it. `okno` turns null once the window is gone.
struct PriebehOkna {
    QPointer<QObject> okno;
    std::function<void(const StavPriebehu&)> zobraz;
    std::function<void()> ukaz_znova;  // brings a hidden window back
};
// Opens the progress window; `pri_skryti` runs when the operator hides it ("Zrušiť", close button).
using OtvorPriebeh = std::function<PriebehOkna(const NastaveniePriebehu&, std::function<void()> pri_skryti)>;

// The one result of a download job: what went wrong (Ziadna when nothing did), why in the
// operator's words, and what the job produced. The handler gets it as the worker left it.
template <typename T = std::monostate>
struct VysledokUlohy {
    ChybaStahovania chyba = ChybaStahovania::Ziadna;
    QString dovod;  // one Slovak phrase ("server vrátil HTTP 404"); empty when not known
    T data{};

    bool ok() const { return chyba == ChybaStahovania::Ziadna; }
};

// The kind and reason of a fetch (or of the stage after it) as a job's result.
VysledokUlohy<> vysledok_ulohy(const VysledokStahovania& v);

// One download job. `prace` runs on a worker, after the connection probe; everything else
// runs on the GUI thread. With `priebeh` set, a progress window shows the job's reports.
template <typename T = std::monostate>
struct UlohaStahovania {
    SkupinaZamku zamok{};
    QString busy_text;
    QString kontext;
    std::function<VysledokUlohy<T>(const PriebehCallback& priebeh, std::stop_token zastavenie)> prace;
    std::function<QString(const VysledokUlohy<T>&)> log_text;  // optional, logged after `prace`
    std::function<void()> po_uspechu;                          // optional, when ok(), before the handler
    std::function<void(const VysledokUlohy<T>&)> handler;
    std::optional<NastaveniePriebehu> priebeh;
    // The handler reports every outcome itself, no connection included: the runner shows no
    // offline message of its own.
    bool handler_ohlasi_vsetko = false;
};

class SpustacStahovania : public QObject {
    Q_OBJECT
public:
    // `pool` and `zamky` belong to the controller and outlive this object;
    // `zatvara_sa` reads the controller's closing flag.
    SpustacStahovania(WorkerPool* pool, const ZamkyStahovania* zamky, std::function<bool()> zatvara_sa,
                      OknoStahovania okno, QObject* parent = nullptr);
    ~SpustacStahovania() override;

    // Connection probe run at the start of every job (on the worker); default _over_internet_socket().
    // When it fails the job does not run: its result is BezPripojenia and the runner says so.
    void nastav_test_internetu(std::function<bool()> test) { test_internetu_ = std::move(test); }
    // Called when the application closes: every running batch stops at its next step and the
    // progress windows go at once, so none is left to hold up the end of the event loop.
    void zastav_davky();
    // Handed to every download: requested together with zastav_davky().
    std::stop_token zastavenie() const { return zastavit_.get_token(); }

    // Preflight on the GUI thread: song folder set, folder created.
    bool _priprav_stahovanie_gui(const QString& kontext, const QString& priecinok,
                                 const QString& chyba_priecinka = QString::fromUtf8(TEXT_PRIECINOK_PREDVOLENY));

    // Starts the job on the pool. False when it did not start: its lock is held (the busy
    // message was shown), the application is closing or the pool refused it.
    template <typename T>
    bool spusti(UlohaStahovania<T> u, const OtvorPriebeh& otvor_priebeh = {});

private:
    // A job with its result type erased; the result itself lives in the closures.
    struct Beh {
        SkupinaZamku zamok;
        QString busy_text;
        QString kontext;
        std::optional<NastaveniePriebehu> priebeh;
        std::function<void(const PriebehCallback&, std::stop_token)> pracuj;  // worker: fills the result
        std::function<void(ChybaStahovania, const QString&)> zlyhaj;         // worker: a result that says why
        std::function<ChybaStahovania()> chyba;                              // kind of the result
        std::function<void()> po_uspechu;
        std::function<void()> odovzdaj;  // the handler with the result
        bool handler_ohlasi_vsetko = false;
    };
    bool spusti_beh(Beh b, const OtvorPriebeh& otvor_priebeh);
    bool zamok_alebo_busy(SkupinaZamku skupina, const QString& busy_text);
    void kurzor(bool cakat, const QString& kontext);
    void zobraz_bez_internetu();
    bool ukazat_vysledok() const;

    WorkerPool* pool_;
    const ZamkyStahovania* zamky_;
    std::function<bool()> zatvara_sa_;
    OknoStahovania okno_;
    std::function<bool()> test_internetu_;
    std::shared_ptr<PostaGui> posta_;
    std::stop_source zastavit_;
    // The progress window of the batch that holds each lock, so a refused start can bring it back.
    std::map<SkupinaZamku, PriebehOkna> okna_priebehu_;
    // Jobs started so far, and how many of them the last offline message already answered:
    // jobs started together (Pripraviť starts two) say "no internet" once.
    quint64 spustenych_ = 0;
    quint64 bez_internetu_ohlasene_ = 0;
};

template <typename T>
bool SpustacStahovania::spusti(UlohaStahovania<T> u, const OtvorPriebeh& otvor_priebeh) {
    auto vysledok = std::make_shared<VysledokUlohy<T>>();
    Beh b;
    b.zamok = u.zamok;
    b.busy_text = std::move(u.busy_text);
    b.kontext = std::move(u.kontext);
    b.priebeh = std::move(u.priebeh);
    b.handler_ohlasi_vsetko = u.handler_ohlasi_vsetko;
    b.pracuj = [vysledok, prace = std::move(u.prace), log_text = std::move(u.log_text)](const PriebehCallback& p,
                                                                                          std::stop_token z) {
        *vysledok = prace(p, std::move(z));
        if (log_text) log_info(log_text(*vysledok));
    };
    b.zlyhaj = [vysledok](ChybaStahovania chyba, const QString& dovod) {
        *vysledok = VysledokUlohy<T>{};
        vysledok->chyba = chyba;
        vysledok->dovod = dovod;
    };
    b.chyba = [vysledok] { return vysledok->chyba; };
    b.po_uspechu = std::move(u.po_uspechu);
    b.odovzdaj = [vysledok, handler = std::move(u.handler)] {
        if (handler) handler(*vysledok);
    };
    return spusti_beh(std::move(b), otvor_priebeh);
}

}  // namespace tobrin
