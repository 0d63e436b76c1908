/*
 * Runs downloads on a worker pool and brings their progress and results back to the GUI thread.
 * spusti_beh takes the group's lock, opens a progress window if one is wanted and queues a job,
 * which posts its reports and its completion through posta_. The completion closes the window,
 * shows the result and releases the lock, so a group stays busy until the operator has been told.
 * zastav_davky asks the jobs to stop through a shared token and removes the windows. The map of
 * windows and the counters of the offline message are used on the GUI side and have no lock of
 * their own.
 */
#include "download/download_runner.h"

#include "download/site_client.h"
#include "foundation/guarded.h"
#include "foundation/log.h"

#include <QCoreApplication>
#include <QDir>

namespace tobrin {

bool ZamkyStahovania::nieco_bezi() const {
    // The answer holds for the moment of the call, since a running job may end right after it. A
    // new lock has to be added to this list as well as to podla.
    for (const auto* z : {&_citania_lock, &_vespery_lock, &_refreny_lock, &_cezrocne_tyzdenne_lock, &_liturgicke_tyzdne_lock})
        if ((*z)->locked()) return true;
    return false;
}

const std::shared_ptr<ZamokStahovania>& ZamkyStahovania::podla(SkupinaZamku skupina) const {
    switch (skupina) {
        case SkupinaZamku::Citania: return _citania_lock;
        case SkupinaZamku::Vespery: return _vespery_lock;
        case SkupinaZamku::Refreny: return _refreny_lock;
        case SkupinaZamku::CezrocneTyzdenne: return _cezrocne_tyzdenne_lock;
        // The last group leaves the switch for the shared return, so the function returns a lock
        // for every value.
        case SkupinaZamku::LiturgickeTyzdne: break;
    }
    return _liturgicke_tyzdne_lock;
}

VysledokUlohy<> vysledok_ulohy(const VysledokStahovania& v) {
    VysledokUlohy<> u;
    u.chyba = v.chyba;
    u.dovod = v.text_chyby;
    return u;
}

// Works on a copy and changes only what was reported. With 3 and 12 the maximum is 12, the value 3
// and the count "3 / 12"; with neither, only the text changes. A total of 0 keeps the earlier
// maximum.
StavPriebehu aplikuj_priebeh(StavPriebehu stav, const QString& sprava, std::optional<int> aktualny,
                             std::optional<int> celkovo) {
    stav.text = sprava;
    if (celkovo && *celkovo != 0) stav.maximum = *celkovo;
    if (aktualny) stav.hodnota = *aktualny;
    if (aktualny && celkovo) stav.pocet = QStringLiteral("%1 / %2").arg(*aktualny).arg(*celkovo);
    return stav;
}

namespace {

// Releases the lock when the job is dropped from the queue without having run.
struct UvolniAkNedobehne {
    std::shared_ptr<ZamokStahovania> zamok;
    // The job sets this once it has finished its work; from then on the completion, or the job
    // itself, releases the lock and the destructor leaves it alone.
    std::atomic<bool> odovzdane{false};
    ~UvolniAkNedobehne() {
        if (!odovzdane.load()) zamok->unlock();
    }
};

}  // namespace

SpustacStahovania::SpustacStahovania(WorkerPool* pool, const ZamkyStahovania* zamky, std::function<bool()> zatvara_sa,
                                     OknoStahovania okno, QObject* parent)
    : QObject(parent),
      pool_(pool),
      zamky_(zamky),
      zatvara_sa_(std::move(zatvara_sa)),
      okno_(std::move(okno)),
      test_internetu_([] { return _over_internet_socket(); }),
      posta_(std::make_shared<PostaGui>(this)) {}

SpustacStahovania::~SpustacStahovania() {
    // The mailbox is detached first because the completions posted through it use `this`. Jobs
    // hold their own shared pointer to it, so it may outlive this object.
    posta_->odpoj();
    zastav_davky();
}

void SpustacStahovania::zastav_davky() {
    // A stop request cannot be withdrawn: a queued job holding this token ends as Zastavene
    // instead of starting its download.
    zastavit_.request_stop();
    for (auto& [skupina, okno] : okna_priebehu_) {
        // The windows are deleted at once, since an event loop may no longer run to carry out
        // deleteLater. Without an application object they are left alone.
        if (okno.okno && QCoreApplication::instance()) delete okno.okno.data();
    }
    okna_priebehu_.clear();
}

bool SpustacStahovania::_priprav_stahovanie_gui(const QString& kontext, const QString& priecinok,
                                                const QString& chyba_priecinka) {
    // A path of spaces counts as not set. mkpath below also succeeds when the folder already
    // exists.
    if (priecinok.trimmed().isEmpty()) {
        okno_.chyba(QStringLiteral("Chyba"), QStringLiteral("Nie je nastavený priečinok pre dáta."));
        return false;
    }
    if (!QDir().mkpath(priecinok)) {
        log_error(kontext + QStringLiteral(": mkdir zlyhal"));
        okno_.chyba(QStringLiteral("Chyba"), chyba_priecinka);
        return false;
    }
    return true;
}

// True means that the caller now holds the group's lock and must see to its release. It never
// waits: a busy group gets the message and false.
bool SpustacStahovania::zamok_alebo_busy(SkupinaZamku skupina, const QString& busy_text) {
    if (zamky_->podla(skupina)->try_lock()) return true;
    guarded(QStringLiteral("SpustacStahovania: správa o prebiehajúcom sťahovaní"),
            [&] { okno_.info(QStringLiteral("Tobrin"), busy_text); });
    // The operator may have hidden the progress of the batch holding the lock: bring it back.
    const auto it = okna_priebehu_.find(skupina);
    if (it != okna_priebehu_.end() && it->second.okno && it->second.ukaz_znova)
        guarded(QStringLiteral("SpustacStahovania: okno priebehu"), it->second.ukaz_znova);
    return false;
}

void SpustacStahovania::kurzor(bool cakat, const QString& kontext) {
    guarded(kontext + (cakat ? QStringLiteral(": cursor=wait zlyhal") : QStringLiteral(": obnova kurzora zlyhala")),
            [&] {
                if (okno_.kurzor_cakania) okno_.kurzor_cakania(cakat);
            });
}

bool SpustacStahovania::ukazat_vysledok() const {
    // Nothing is shown once the application closes or the main window is gone.
    if (zatvara_sa_ && zatvara_sa_()) return false;
    // Without the hook the window is taken to exist.
    return !okno_.okno_existuje || okno_.okno_existuje();
}

void SpustacStahovania::zobraz_bez_internetu() {
    okno_.chyba(QString::fromUtf8(TEXT_BEZ_INTERNETU_TITUL), QString::fromUtf8(TEXT_BEZ_INTERNETU));
}

// True means that the job was queued, not that it succeeded; the outcome reaches the handlers in
// `b` later. It belongs on the GUI thread, as it opens windows and message boxes directly.
bool SpustacStahovania::spusti_beh(Beh b, const OtvorPriebeh& otvor_priebeh) {
    if (!zamok_alebo_busy(b.zamok, b.busy_text)) return false;
    const std::shared_ptr<ZamokStahovania> zamok = zamky_->podla(b.zamok);
    const QString kontext = b.kontext;
    const SkupinaZamku skupina = b.zamok;
    const bool s_priebehom = b.priebeh.has_value();

    // The progress window; hiding it leaves the job running.
    PriebehOkna priebeh;
    if (s_priebehom && otvor_priebeh) {
        guarded(kontext + QStringLiteral(": okno priebehu sa nepodarilo otvoriť"), [&] {
            priebeh = otvor_priebeh(*b.priebeh, [this, kontext] {
                kurzor(false, kontext);
                log_info(kontext + QStringLiteral(": dialóg priebehu zatvorený používateľom, sťahovanie pokračuje na pozadí."));
            });
        });
        // Stored even if opening failed and the entry is empty; zamok_alebo_busy and zrus_okno
        // both check the pointer before using it.
        okna_priebehu_[skupina] = priebeh;
    }
    auto zrus_okno = [this, skupina] {
        // A missing entry is normal here, since zastav_davky may have cleared the map before the
        // completion runs.
        const auto it = okna_priebehu_.find(skupina);
        if (it == okna_priebehu_.end()) return;
        if (it->second.okno) it->second.okno->deleteLater();
        okna_priebehu_.erase(it);
    };
    kurzor(true, kontext);

    // By now the lock is held, the window open and the cursor changed, so all three are undone
    // before returning.
    if (zatvara_sa_ && zatvara_sa_()) {
        zrus_okno();
        kurzor(false, kontext);
        zamok->unlock();
        log_info(kontext + QStringLiteral(": sťahovanie sa nespustilo, aplikácia sa ukončuje."));
        return false;
    }

    // Progress reports travel to the GUI thread and update the window while it exists.
    PriebehCallback callback = [](const QString&, std::optional<int>, std::optional<int>) {};
    if (s_priebehom) {
        // One state is shared by all reports of the run and changed only inside the posted calls,
        // so a report with just a text keeps the earlier count and maximum.
        auto stav = std::make_shared<StavPriebehu>();
        stav->text = b.priebeh->text;
        stav->maximum = b.priebeh->maximum;
        // Captures the mailbox and not `this`, because it is called on the worker thread. Whether
        // the window still exists is tested inside the posted call.
        callback = [posta = posta_, stav, okno = priebeh.okno, zobraz = priebeh.zobraz, kontext](
                       const QString& sprava, std::optional<int> aktualny, std::optional<int> celkovo) {
            posta->posli([stav, okno, zobraz, kontext, sprava, aktualny, celkovo] {
                if (!okno || !zobraz) return;
                guarded(kontext + QStringLiteral(": aktualizácia priebehu zlyhala"), [&] {
                    *stav = aplikuj_priebeh(*stav, sprava, aktualny, celkovo);
                    zobraz(*stav);
                });
            });
        };
    }

    // Completion on the GUI thread: the result goes to the handler, or the offline message
    // stands for it. Nothing is shown once the application closes or the main window is gone.
    const quint64 poradie = ++spustenych_;
    auto dokonci = [this, kontext, zamok, zrus_okno, s_priebehom, poradie, ohlasi = b.handler_ohlasi_vsetko,
                    chyba = std::move(b.chyba),
                    po_uspechu = std::move(b.po_uspechu), odovzdaj = std::move(b.odovzdaj)]() {
        guarded(kontext + QStringLiteral(": zatvorenie okna priebehu zlyhalo"), zrus_okno);
        if (ukazat_vysledok()) {
            // Read only now, after pracuj or zlyhaj has run on the worker and settled the outcome.
            const ChybaStahovania druh = chyba();
            if (druh == ChybaStahovania::BezPripojenia && !ohlasi) {
                // Gives one offline message for all the runs started before it. If runs 1 to 3 are
                // waiting and run 1 reports, the mark becomes 3, so runs 2 and 3 are only logged,
                // while run 4, started later, may report again.
                if (poradie <= bez_internetu_ohlasene_) {
                    log_info(kontext + QStringLiteral(": bez internetu, hlásenie už je zobrazené."));
                } else {
                    // Marked before the message box, whose own event loop may deliver the next job.
                    bez_internetu_ohlasene_ = spustenych_;
                    guarded(kontext + QStringLiteral(": hlásenie bez internetu zlyhalo"), [&] { zobraz_bez_internetu(); });
                }
            } else {
                // Also after a partial batch: the song list shows the new files.
                if (druh == ChybaStahovania::Ziadna && po_uspechu) guarded(kontext + QStringLiteral(": on_success callback zlyhal"), po_uspechu);
                if (odovzdaj) guarded(kontext + QStringLiteral(": spracovanie výsledku zlyhalo"), odovzdaj);
            }
            kurzor(false, kontext);
            // A progress window may have taken the keyboard.
            if (s_priebehom)
                guarded(kontext + QStringLiteral(": focus zlyhal"), [&] {
                    if (okno_.zamerat_vstup) okno_.zamerat_vstup();
                });
        }
        // Released last and also when nothing is shown, so the same group cannot start again while
        // its result is still being handled.
        zamok->unlock();
    };

    auto straz = std::make_shared<UvolniAkNedobehne>();
    straz->zamok = zamok;
    auto job = [straz, kontext, posta = posta_, test = test_internetu_, zastavenie = zastavit_.get_token(), callback,
                pracuj = std::move(b.pracuj), zlyhaj = std::move(b.zlyhaj), dokonci = std::move(dokonci)]() mutable {
        // The connection is tested on the worker, where a slow answer does not freeze the window.
        // A missing test counts as offline.
        if (!test || !test()) {
            zlyhaj(ChybaStahovania::BezPripojenia, QStringLiteral("žiadne internetové pripojenie"));
        } else if (zastavenie.stop_requested()) {
            zlyhaj(ChybaStahovania::Zastavene, QStringLiteral("sťahovanie bolo zastavené"));
        } else {
            try {
                pracuj(callback, zastavenie);
            } catch (...) {
                // The exception is turned into a result, so the completion is still posted and the
                // operator sees the reason.
                log_exception(kontext + QStringLiteral(": vlákno zlyhalo"));
                zlyhaj(ChybaStahovania::Neocakavana, popis_vynimky(std::current_exception()));
            }
        }
        // Set before posting, because the GUI thread may run the completion and release the lock
        // before this job is destroyed. Set later, the guard could release a lock that a new run
        // already holds.
        straz->odovzdane.store(true);
        // When the mailbox refuses, the completion will not run, so the lock is released here.
        if (!posta->posli(std::move(dokonci))) {
            log_info(kontext + QStringLiteral(": výsledok sa nedal odovzdať, okno už neexistuje."));
            straz->zamok->unlock();
        }
    };
    if (!pool_ || !pool_->submit(std::move(job))) {
        zrus_okno();
        kurzor(false, kontext);
        zamok->unlock();
        log_error(kontext + QStringLiteral(": executor neprijal novú úlohu"));
        // While the application closes a refusal is expected, so it is logged without a message
        // box.
        if (!(zatvara_sa_ && zatvara_sa_()))
            okno_.chyba(QStringLiteral("Chyba"), QStringLiteral("Sťahovanie sa nepodarilo spustiť. Skúste program reštartovať."));
        return false;
    }
    return true;
}

}  // namespace tobrin
