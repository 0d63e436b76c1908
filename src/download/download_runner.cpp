#include "download/download_runner.h"

#include "download/site_client.h"
#include "foundation/guarded.h"
#include "foundation/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMetaObject>

namespace tobrin {

bool ZamkyStahovania::nieco_bezi() const {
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
        case SkupinaZamku::LiturgickeTyzdne: break;
    }
    return _liturgicke_tyzdne_lock;
}

namespace {

QEvent::Type typ_udalosti_posty() {
    static const auto typ = static_cast<QEvent::Type>(QEvent::registerEventType());
    return typ;
}

// Lives on the GUI thread; each of its events runs the next function of the queue. The event
// is created under the queue's lock and never read here, and the lock is taken for every event,
// so whatever the worker wrote before posting is seen here in order.
class PrijemcaPosty : public QObject {
public:
    PrijemcaPosty(QObject* rodic, std::shared_ptr<PostaGui::Fronta> fronta) : QObject(rodic), fronta_(std::move(fronta)) {}
    ~PrijemcaPosty() override {
        // Functions never run are dropped here, on the GUI thread, like Qt's undelivered events.
        std::deque<std::function<void()>> zahodene;
        std::lock_guard lock(fronta_->mutex);
        zahodene.swap(fronta_->funkcie);
    }

protected:
    void customEvent(QEvent*) override {
        std::function<void()> fn;
        {
            std::lock_guard lock(fronta_->mutex);
            if (fronta_->funkcie.empty()) return;
            fn = std::move(fronta_->funkcie.front());
            fronta_->funkcie.pop_front();
        }
        fn();
    }

private:
    std::shared_ptr<PostaGui::Fronta> fronta_;
};

// Qt guards its list of posted events with a lock of its own that a thread checker cannot
// see. The post stays in a function of its own so that PostaGui::posli is named in such a
// report and the checker's suppression list can leave out exactly this call.
[[gnu::noinline]] void posli_udalost_qt(QObject* prijemca, QEvent* udalost) {
    QCoreApplication::postEvent(prijemca, udalost);
}

}  // namespace

PostaGui::PostaGui(QObject* ciel) : fronta_(std::make_shared<Fronta>()) {
    prijemca_ = new PrijemcaPosty(ciel, fronta_);
}

bool PostaGui::posli(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    if (!prijemca_) return false;
    QEvent* udalost = nullptr;
    {
        std::lock_guard lock_fronty(fronta_->mutex);
        fronta_->funkcie.push_back(std::move(fn));
        udalost = new QEvent(typ_udalosti_posty());
    }
    // The destructor of the target waits on the mutex, so the receiver is alive while the event
    // is posted; Qt drops the event if the receiver goes before delivering it.
    posli_udalost_qt(prijemca_, udalost);
    return true;
}

void PostaGui::odpoj() {
    std::lock_guard lock(mutex_);
    prijemca_ = nullptr;
}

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
    posta_->odpoj();
    zastav_davky();
}

void SpustacStahovania::zastav_davky() {
    zastavit_.request_stop();
    for (auto& [skupina, okno] : okna_priebehu_) {
        if (okno.okno && QCoreApplication::instance()) delete okno.okno.data();
    }
    okna_priebehu_.clear();
}

bool SpustacStahovania::_priprav_stahovanie_gui(const QString& kontext, const QString& priecinok,
                                                const QString& chyba_priecinka) {
    const QStringList chybajuce = chybaju_kniznice_pre_stahovanie();
    if (!chybajuce.isEmpty()) {
        log_info(QStringLiteral("Sťahovanie nie je dostupné, chýbajú knižnice: ") + chybajuce.join(QStringLiteral(", ")));
        const SpravaChyby s = sprava_chybajucich_kniznic(chybajuce);
        okno_.chyba(s.nazov, s.text);
        return false;
    }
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
    return !okno_.okno_existuje || okno_.okno_existuje();
}

void SpustacStahovania::zobraz_bez_internetu() {
    okno_.chyba(QString::fromUtf8(TEXT_BEZ_INTERNETU_TITUL), QString::fromUtf8(TEXT_BEZ_INTERNETU));
}

bool SpustacStahovania::_spusti_jednoduche_stahovanie(JednoducheStahovanie s) {
    if (!zamok_alebo_busy(s.zamok, s.busy_text)) return false;
    const std::shared_ptr<ZamokStahovania> zamok = zamky_->podla(s.zamok);
    const QString kontext = s.kontext;
    kurzor(true, kontext);

    if (zatvara_sa_ && zatvara_sa_()) {
        kurzor(false, kontext);
        zamok->unlock();
        log_info(kontext + QStringLiteral(": sťahovanie sa nespustilo, aplikácia sa ukončuje."));
        return false;
    }

    // Completion on the GUI thread.
    auto dokonci = [this, kontext, zamok, on_success = std::move(s.on_success), handler = std::move(s.handler)](
                       bool bez_internetu, bool uspech) {
        if (ukazat_vysledok()) {
            if (bez_internetu) {
                guarded(kontext + QStringLiteral(": hlásenie bez internetu zlyhalo"), [&] { zobraz_bez_internetu(); });
            } else {
                if (uspech && on_success)
                    guarded(kontext + QStringLiteral(": on_success callback zlyhal"), on_success);
                if (handler) guarded(kontext + QStringLiteral(": spracovanie výsledku zlyhalo"), [&] { handler(uspech); });
            }
            kurzor(false, kontext);
        }
        zamok->unlock();
    };

    auto straz = std::make_shared<UvolniAkNedobehne>();
    straz->zamok = zamok;
    auto job = [straz, kontext, posta = posta_, test = test_internetu_, zastavenie = zastavit_.get_token(),
                stiahni = std::move(s.stiahni),
                log_text = std::move(s.log_text), dokonci = std::move(dokonci)]() mutable {
        bool bez_internetu = false;
        bool uspech = false;
        if (!test || !test()) {
            bez_internetu = true;
        } else if (!zastavenie.stop_requested()) {
            try {
                uspech = stiahni();
                if (log_text) log_info(log_text(uspech));
            } catch (...) {
                log_exception(kontext + QStringLiteral(": vlákno zlyhalo"));
                uspech = false;
            }
        }
        straz->odovzdane.store(true);
        if (!posta->posli([dokonci, bez_internetu, uspech] { dokonci(bez_internetu, uspech); })) {
            log_info(kontext + QStringLiteral(": výsledok sa nedal odovzdať, okno už neexistuje."));
            straz->zamok->unlock();
        }
    };
    if (!pool_ || !pool_->submit(std::move(job))) {
        kurzor(false, kontext);
        zamok->unlock();
        log_error(kontext + QStringLiteral(": executor neprijal novú úlohu"));
        if (!(zatvara_sa_ && zatvara_sa_()))
            okno_.chyba(QStringLiteral("Chyba"), QStringLiteral("Sťahovanie sa nepodarilo spustiť. Skúste program reštartovať."));
        return false;
    }
    return true;
}

bool SpustacStahovania::_spusti_stahovanie_s_progressom(StahovanieSPriebehom s, const OtvorPriebeh& otvor_priebeh) {
    if (!zamok_alebo_busy(s.zamok, s.busy_text)) return false;
    const std::shared_ptr<ZamokStahovania> zamok = zamky_->podla(s.zamok);
    const QString kontext = s.kontext;
    const SkupinaZamku skupina = s.zamok;

    // The progress window; hiding it leaves the batch running.
    PriebehOkna priebeh;
    guarded(kontext + QStringLiteral(": okno priebehu sa nepodarilo otvoriť"), [&] {
        priebeh = otvor_priebeh(s.priebeh, [this, kontext] {
            kurzor(false, kontext);
            log_info(kontext + QStringLiteral(": dialóg priebehu zatvorený používateľom, sťahovanie pokračuje na pozadí."));
        });
    });
    okna_priebehu_[skupina] = priebeh;
    auto zrus_okno = [this, skupina] {
        const auto it = okna_priebehu_.find(skupina);
        if (it == okna_priebehu_.end()) return;
        if (it->second.okno) it->second.okno->deleteLater();
        okna_priebehu_.erase(it);
    };
    kurzor(true, kontext);

    if (zatvara_sa_ && zatvara_sa_()) {
        zrus_okno();
        kurzor(false, kontext);
        zamok->unlock();
        log_info(kontext + QStringLiteral(": sťahovanie sa nespustilo, aplikácia sa ukončuje."));
        return false;
    }

    // Progress reports travel to the GUI thread and update the window while it exists.
    auto stav = std::make_shared<StavPriebehu>();
    stav->text = s.priebeh.text;
    stav->maximum = s.priebeh.maximum;
    PriebehCallback callback = [posta = posta_, stav, okno = priebeh.okno, zobraz = priebeh.zobraz,
                                kontext](const QString& sprava, std::optional<int> aktualny, std::optional<int> celkovo) {
        posta->posli([stav, okno, zobraz, kontext, sprava, aktualny, celkovo] {
            if (!okno || !zobraz) return;
            guarded(kontext + QStringLiteral(": aktualizácia priebehu zlyhala"), [&] {
                *stav = aplikuj_priebeh(*stav, sprava, aktualny, celkovo);
                zobraz(*stav);
            });
        });
    };

    auto dokonci = [this, kontext, zamok, zrus_okno, handler = std::move(s.handler),
                    po_uspechu = std::move(s.po_uspechu)](const QVariantMap& vysledok) {
        guarded(kontext + QStringLiteral(": zatvorenie okna priebehu zlyhalo"), zrus_okno);
        if (ukazat_vysledok()) {
            if (vysledok.value(QStringLiteral("_bez_internetu")).toBool()) {
                guarded(kontext + QStringLiteral(": hlásenie bez internetu zlyhalo"), [&] { zobraz_bez_internetu(); });
            } else {
                // New files also after a partial run: the song list shows them.
                if ((vysledok.value(QStringLiteral("uspech")).toBool() ||
                     vysledok.value(QStringLiteral("ciastocne")).toBool()) && po_uspechu)
                    guarded(kontext + QStringLiteral(": obnova zoznamu zlyhala"), po_uspechu);
                if (handler)
                    guarded(kontext + QStringLiteral(": spracovanie výsledku zlyhalo"), [&] { handler(vysledok); });
            }
            kurzor(false, kontext);
            guarded(kontext + QStringLiteral(": focus zlyhal"), [&] {
                if (okno_.zamerat_vstup) okno_.zamerat_vstup();
            });
        }
        zamok->unlock();
    };

    auto straz = std::make_shared<UvolniAkNedobehne>();
    straz->zamok = zamok;
    auto job = [straz, kontext, posta = posta_, test = test_internetu_, funkcia = std::move(s.funkcia), rok = s.rok,
                priecinok = s.priecinok, zlyhanie = s.zaznam_zlyhania, callback, zastavenie = zastavit_.get_token(),
                dokonci = std::move(dokonci)]() mutable {
        QVariantMap vysledok;
        if (!test || !test()) {
            vysledok = zlyhanie;
            vysledok.insert(QStringLiteral("_bez_internetu"), true);
        } else {
            try {
                vysledok = funkcia(rok, priecinok, callback, zastavenie);
            } catch (...) {
                log_exception(kontext + QStringLiteral(": vlákno zlyhalo"));
                vysledok = zlyhanie;
            }
        }
        straz->odovzdane.store(true);
        if (!posta->posli([dokonci, vysledok] { dokonci(vysledok); })) {
            log_info(kontext + QStringLiteral(": výsledok sa nedal odovzdať, okno už neexistuje."));
            straz->zamok->unlock();
        }
    };
    if (!pool_ || !pool_->submit(std::move(job))) {
        zrus_okno();
        kurzor(false, kontext);
        zamok->unlock();
        log_error(kontext + QStringLiteral(": executor neprijal novú úlohu"));
        if (!(zatvara_sa_ && zatvara_sa_()))
            okno_.chyba(QStringLiteral("Chyba"), QStringLiteral("Sťahovanie sa nepodarilo spustiť. Skúste program reštartovať."));
        return false;
    }
    return true;
}

}  // namespace tobrin
