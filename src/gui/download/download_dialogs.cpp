/*
 * Runs the downloads of readings, vespers and yearly collections from the dialog to the final
 * message. The dialog's action calls a starter, which prepares the song folder, fills an
 * UlohaStahovania with the work, lock group, texts and handler, and passes it to spustac_.
 * Readings and vespers have one starter each for two modes: without a ticho callback the handler
 * shows message boxes, with one it reports the outcome to the callback instead. Handlers use
 * `this` and the dependencies in z_, so the object has to exist when they run.
 */
#include "gui/download/download_dialogs.h"

#include "gui/download/date_dialog.h"
#include "gui/download/progress_window.h"
#include "gui/download/year_dialog.h"
#include "download/readings.h"
#include "download/vespers.h"
#include "foundation/guarded.h"
#include "foundation/log.h"
#include "foundation/sites.h"

#include <QDir>
#include <QWidget>

namespace tobrin {

namespace {

const QString TEXT_SUBOR_BEZ_ZMENY = QStringLiteral("Pôvodný súbor zostal bez zmeny.");
// After an error message the keyboard goes back once the message box has given it up.
constexpr int FOKUS_PO_CHYBE_MS = 30;

// The callbacks hold a QPointer rather than the raw pointer, so they can notice that the main
// window is gone: okno_existuje then returns false and the cursor callback does nothing. An unset
// info or error function is skipped.
OknoStahovania okno_pre(const ZavislostiStahovania& z) {
    QPointer<QWidget> hlavne(z.hlavne_okno);
    OknoStahovania o;
    o.okno_existuje = [hlavne] { return !hlavne.isNull(); };
    o.info = [hlavne, info = z.spravy.info](const QString& t, const QString& x) {
        if (info) info(hlavne, t, x);
    };
    o.chyba = [hlavne, error = z.spravy.error](const QString& t, const QString& x) {
        if (error) error(hlavne, t, x);
    };
    o.kurzor_cakania = [hlavne](bool cakat) {
        if (!hlavne) return;
        if (cakat) {
            hlavne->setCursor(Qt::WaitCursor);
        } else {
            hlavne->unsetCursor();
        }
    };
    o.zamerat_vstup = z.zamerat_vstup;
    return o;
}

// The three message functions are replaced as a set: if only info is supplied, that one is
// replaced too. The methods below rely on this and call z_.spravy.error and info without checking
// them.
ZavislostiStahovania doplnene(ZavislostiStahovania z) {
    if (!z.spravy.info || !z.spravy.error || !z.spravy.otazka) z.spravy = Dialogy::standardne();
    return z;
}

// Call only from inside a catch block. The bare throw raises the current exception again to find
// its type; with none active it would end the program through std::terminate.
QString vynimka_text() {
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("neznáma chyba");
    }
}

}  // namespace

// The initialisers after z_ read from z_, not from the parameter, which has been moved from by
// then. Members are initialised in declaration order, so z_ has to be declared before hlavne_,
// spustac_ and fokus_.
DownloadDialogs::DownloadDialogs(ZavislostiStahovania z, QObject* parent)
    : QObject(parent),
      z_(doplnene(std::move(z))),
      hlavne_(z_.hlavne_okno),
      spustac_(z_.pool, z_.zamky, z_.zatvara_sa, okno_pre(z_)),
      fokus_(z_.hodiny) {
    if (z_.test_internetu) spustac_.nastav_test_internetu(z_.test_internetu);
}

QString DownloadDialogs::host_citani() const {
    return host_z_base_url(z_.volby_citania.base_url.isEmpty() ? lc_kbs_base_url() : z_.volby_citania.base_url);
}

QString DownloadDialogs::host_vespier() const {
    return host_z_base_url(z_.volby_vespery.base_url.isEmpty() ? breviar_base_url() : z_.volby_vespery.base_url);
}

void DownloadDialogs::zobraz_chybu_stahovania(const QString& nazov, const QString& host, const QString& dovod,
                                                const QString& dovetok) {
    const SpravaChyby s = sprava_chyby_stahovania(nazov, host, dovod, dovetok);
    z_.spravy.error(hlavne_, s.nazov, s.text);
}

// Activation comes first, since a field in an inactive window does not get the keyboard. The guard
// keeps a focus failure from disturbing the caller.
void DownloadDialogs::vrat_focus() {
    guarded(QStringLiteral("DownloadDialogs: focus zlyhal"), [this] {
        if (!hlavne_) return;
        hlavne_->activateWindow();
        if (z_.zamerat_vstup) z_.zamerat_vstup();
    });
}

void DownloadDialogs::zamerat_vstup_neskor() {
    if (!z_.zamerat_vstup || !hlavne_) return;
    fokus_.schedule(FOKUS_PO_CHYBE_MS, [this] {
        // Checked again, because the window may have been destroyed during the delay.
        if (hlavne_) guarded(QStringLiteral("DownloadDialogs: focus zlyhal"), z_.zamerat_vstup);
    });
}

DateDialog* DownloadDialogs::_zobraz_dialog_stiahnutia(const QString& titul, const QString& nadpis,
                                                          std::function<void(const QDate&)> akcia) {
    // show() does not wait for an answer: the choice arrives through akcia, and the returned
    // pointer is valid only until the closed dialog is deleted.
    auto* d = new DateDialog(hlavne_, titul, nadpis, z_.reset_ui, std::move(akcia));
    d->show();
    d->den()->setFocus(Qt::OtherFocusReason);
    return d;
}

YearDialog* DownloadDialogs::_zobraz_dialog_stiahnutia_pre_rok(const ZbierkaRefrenov& zbierka,
                                                                 std::function<void(int)> akcia, std::optional<int> rok) {
    auto* d = new YearDialog(hlavne_, zbierka, z_.spravy.otazka, std::move(akcia),
                            rok.value_or(QDate::currentDate().year()));
    d->show();
    d->rok()->setFocus(Qt::OtherFocusReason);
    return d;
}

DateDialog* DownloadDialogs::open_citanie() {
    return _zobraz_dialog_stiahnutia(QStringLiteral("Stiahnuť čítania"), QStringLiteral("Stiahnuť čítania na:"),
                                     [this](const QDate& datum) { stiahnut_citania(datum); });
}

// Downloads the readings and then cuts the saved file for projection. The cut is passed on as the
// success callback, and po_uprave follows it.
bool DownloadDialogs::stiahnut_citania(const QDate& datum, std::function<void()> po_uprave) {
    try {
        // The re-cut runs on the GUI thread before the success message.
        return aktualizovat_citania_gui(datum, [this, po_uprave = std::move(po_uprave)] {
            // This needs its own try: the callback can run after the outer one, which covers only
            // the start of the job, has been left.
            try {
                const QString cesta = QDir(z_.priecinok_piesni()).filePath(QStringLiteral("citania.txt"));
                if (const auto chyba = upravit_citania_pre_projekciu(cesta, 180))
                    z_.spravy.error(hlavne_, QStringLiteral("Chyba"), *chyba);
                if (z_.zamerat_vstup)
                    guarded(QStringLiteral("open_citanie/upravit_citania_pre_projekciu: focus"), z_.zamerat_vstup);
            } catch (...) {
                const QString text = vynimka_text();
                log_exception(QStringLiteral("open_citanie/upravit_citania_pre_projekciu"));
                z_.spravy.error(hlavne_, QStringLiteral("Chyba"), QStringLiteral("Úprava čítaní zlyhala: ") + text);
            }
            // Also reached when the cut reported an error or threw, so po_uprave must not take a
            // cut file for granted.
            if (po_uprave) guarded(QStringLiteral("stiahnut_citania: po úprave"), po_uprave);
        });
    } catch (...) {
        const QString text = vynimka_text();
        log_exception(QStringLiteral("open_citanie/aktualizovat_citania_gui"));
        z_.spravy.error(hlavne_, QStringLiteral("Chyba"), QStringLiteral("Nepodarilo sa spustiť sťahovanie: ") + text);
        return false;
    }
}

DateDialog* DownloadDialogs::open_vespery() {
    return _zobraz_dialog_stiahnutia(QStringLiteral("Stiahnuť vešpery"), QStringLiteral("Stiahnuť vešpery na:"),
                                     [this](const QDate& datum) { aktualizovat_vespery_gui(datum); });
}

// The empty last argument selects the mode with message boxes. The file is not cut here; a caller
// that needs that does it in on_success, as stiahnut_citania does.
bool DownloadDialogs::aktualizovat_citania_gui(const QDate& datum, std::function<void()> on_success) {
    return spusti_citania(datum, std::move(on_success), {});
}

bool DownloadDialogs::aktualizovat_vespery_gui(const QDate& datum, std::function<void()> on_success) {
    return spusti_vespery(datum, std::move(on_success), {});
}

// Quiet start for a caller with its own reporting: the outcome goes to po_stiahnuti. An exception
// while starting is logged and becomes false instead of a message box.
bool DownloadDialogs::pripravit_citania(const QDate& datum, PoStiahnuti po_stiahnuti) {
    try {
        return spusti_citania(datum, {}, std::move(po_stiahnuti));
    } catch (...) {
        log_exception(QStringLiteral("pripravit_citania"));
        return false;
    }
}

bool DownloadDialogs::pripravit_vespery(const QDate& datum, PoStiahnuti po_stiahnuti) {
    try {
        return spusti_vespery(datum, {}, std::move(po_stiahnuti));
    } catch (...) {
        log_exception(QStringLiteral("pripravit_vespery"));
        return false;
    }
}

bool DownloadDialogs::spusti_citania(const QDate& datum, std::function<void()> on_success, PoStiahnuti ticho) {
    const QString kontext = QStringLiteral("aktualizovat_citania_gui");
    const QString priecinok = z_.priecinok_piesni ? z_.priecinok_piesni() : QString();
    if (!spustac_._priprav_stahovanie_gui(kontext, priecinok,
                                          QStringLiteral("Nepodarilo sa pripraviť priečinok pre citania.txt.")))
        return false;
    const QString meno = QStringLiteral("citania.txt");
    const QString cesta = QDir(priecinok).filePath(meno);
    UlohaStahovania<> u;
    u.zamok = SkupinaZamku::Citania;
    u.busy_text = QStringLiteral("Sťahovanie čítaní už prebieha, čakajte prosím.");
    u.kontext = kontext;
    // A copy, so the stop signal is added for this job without changing the options kept in z_.
    VolbyStahovania volby = z_.volby_citania;
    volby.zastavenie = spustac_.zastavenie();
    // The work captures values only and touches neither `this` nor a widget. The downloader writes
    // its outcome into v, and vysledok_ulohy turns that into the form the handler reads.
    u.prace = [datum, cesta, volby](const PriebehCallback&, std::stop_token) {
        VysledokStahovania v;
        stiahni_citania_z_lc_kbs(datum, cesta, volby, &v);
        return vysledok_ulohy(v);
    };
    u.log_text = [datum](const VysledokUlohy<>& v) { return log_text_citani(datum, v.ok()); };
    u.po_uspechu = std::move(on_success);
    u.handler_ohlasi_vsetko = static_cast<bool>(ticho);
    u.handler = [this, datum, meno, cesta, ticho](const VysledokUlohy<>& v) {
        if (ticho) {
            if (v.ok() && z_.obnov_zoznam) guarded(QStringLiteral("pripravit_citania: obnova zoznamu zlyhala"), z_.obnov_zoznam);
            // The cut runs before the outcome, so the plan reads the file as it will be shown.
            std::optional<QString> chyba_upravy;
            // A finished download can still end as a failure: if the cut returns the text X, ticho
            // gets false and X; if it throws, ticho gets the exception text with a prefix. Only a
            // download and a cut that both succeed give true and an empty reason. After a failed
            // download the cut is skipped and v.dovod is passed on.
            if (v.ok()) {
                try {
                    chyba_upravy = upravit_citania_pre_projekciu(cesta, 180);
                } catch (...) {
                    log_exception(QStringLiteral("pripravit_citania/upravit_citania_pre_projekciu"));
                    chyba_upravy = QStringLiteral("úprava čítaní zlyhala: ") + vynimka_text();
                }
            }
            if (!v.ok())
                ticho(false, v.dovod);
            else if (chyba_upravy)
                ticho(false, *chyba_upravy);
            else
                ticho(true, {});
            return;
        }
        if (v.ok()) {
            if (z_.obnov_zoznam) guarded(QStringLiteral("aktualizovat_citania_gui: obnova zoznamu zlyhala"), z_.obnov_zoznam);
            const SpravaChyby sprava = sprava_citania_stiahnute(datum, meno, host_citani());
            z_.spravy.info(hlavne_, sprava.nazov, sprava.text);
        } else {
            zobraz_chybu_stahovania(QStringLiteral("čítania"), host_citani(), v.dovod, TEXT_SUBOR_BEZ_ZMENY);
            zamerat_vstup_neskor();
        }
    };
    return spustac_.spusti(std::move(u));
}

bool DownloadDialogs::spusti_vespery(const QDate& datum, std::function<void()> on_success, PoStiahnuti ticho) {
    const QString kontext = QStringLiteral("aktualizovat_vespery_gui");
    const QString priecinok = z_.priecinok_piesni ? z_.priecinok_piesni() : QString();
    if (!spustac_._priprav_stahovanie_gui(kontext, priecinok,
                                          QStringLiteral("Nepodarilo sa pripraviť priečinok pre vespery.txt.")))
        return false;
    const QString meno = QStringLiteral("vespery.txt");
    const QString cesta = QDir(priecinok).filePath(meno);
    // Asked once, before the job is built, and captured by value, so a later change of the setting
    // does not affect this download. Without the function the value is true.
    const bool chory = z_.znaky_chorov ? z_.znaky_chorov() : true;
    UlohaStahovania<> u;
    u.zamok = SkupinaZamku::Vespery;
    u.busy_text = QStringLiteral("Sťahovanie vešpier už prebieha, čakajte prosím.");
    u.kontext = kontext;
    VolbyStahovania volby = z_.volby_vespery;
    volby.zastavenie = spustac_.zastavenie();
    u.prace = [datum, cesta, chory, volby](const PriebehCallback&, std::stop_token) {
        VysledokStahovania v;
        stiahni_vespery_z_breviar(datum, cesta, volby, chory, &v);
        return vysledok_ulohy(v);
    };
    u.log_text = [datum](const VysledokUlohy<>& v) { return log_text_vespier(datum, v.ok()); };
    u.po_uspechu = std::move(on_success);
    u.handler_ohlasi_vsetko = static_cast<bool>(ticho);
    // Unlike the readings there is no cut, so the result of the download goes straight to ticho.
    // In the other mode the focus returns at once after the success message, but with a short
    // delay after an error.
    u.handler = [this, datum, meno, ticho](const VysledokUlohy<>& v) {
        if (ticho) {
            if (v.ok() && z_.obnov_zoznam) guarded(QStringLiteral("pripravit_vespery: obnova zoznamu zlyhala"), z_.obnov_zoznam);
            ticho(v.ok(), v.ok() ? QString() : v.dovod);
            return;
        }
        if (v.ok()) {
            if (z_.obnov_zoznam) guarded(QStringLiteral("aktualizovat_vespery_gui: obnova zoznamu zlyhala"), z_.obnov_zoznam);
            const SpravaChyby sprava = sprava_vespery_stiahnute(datum, meno, host_vespier());
            z_.spravy.info(hlavne_, sprava.nazov, sprava.text);
            if (z_.zamerat_vstup) guarded(QStringLiteral("aktualizovat_vespery_gui: focus zlyhal"), z_.zamerat_vstup);
        } else {
            zobraz_chybu_stahovania(QStringLiteral("vešpery"), host_vespier(), v.dovod, TEXT_SUBOR_BEZ_ZMENY);
            zamerat_vstup_neskor();
        }
    };
    return spustac_.spusti(std::move(u));
}

// The position comes from the address, so zbierka must be a reference to an element of
// ZBIERKY_REFRENOV(), never a copy. z_.zbierky has to follow the same order: the third element
// gives index 2 and so z_.zbierky[2]. If only two functions were supplied, the result is an empty
// function, which callers read as not available.
FunkciaZbierky DownloadDialogs::davka(const ZbierkaRefrenov& zbierka) const {
    const auto i = static_cast<std::size_t>(&zbierka - ZBIERKY_REFRENOV().data());
    return i < z_.zbierky.size() ? z_.zbierky[i] : FunkciaZbierky();
}

YearDialog* DownloadDialogs::open_zbierku(const QString& kluc, std::optional<int> rok) {
    const ZbierkaRefrenov* zb = najdi_zbierku_refrenov(kluc);
    if (!zb || !davka(*zb)) return nullptr;  // no batch behind this entry
    return _zobraz_dialog_stiahnutia_pre_rok(
        *zb, [this, kluc](int r) { aktualizovat_zbierku_gui(kluc, r); }, rok);
}

bool DownloadDialogs::aktualizovat_zbierku_gui(const QString& kluc, int rok) {
    const ZbierkaRefrenov* najdena = najdi_zbierku_refrenov(kluc);
    if (!najdena) return false;
    const ZbierkaRefrenov& zb = *najdena;
    const FunkciaZbierky funkcia = davka(zb);
    if (!funkcia) {
        log_info(zb.operacia() + QStringLiteral(": zbierka nie je k dispozícii."));
        return false;
    }
    const QString priecinok = z_.priecinok_piesni ? z_.priecinok_piesni() : QString();
    if (!spustac_._priprav_stahovanie_gui(zb.operacia(), priecinok, zb.chyba_priecinka)) return false;

    UlohaStahovania<VysledokRefrenov> u;
    u.zamok = zb.zamok;
    u.busy_text = zb.busy_text;
    u.priebeh = zb.nastavenie_priebehu(rok);
    u.kontext = zb.operacia();
    u.prace = [funkcia, rok, priecinok](const PriebehCallback& priebeh, std::stop_token zastavenie) {
        return vysledok_zbierky(funkcia(rok, priecinok, priebeh, std::move(zastavenie)));
    };
    u.po_uspechu = z_.obnov_zoznam;
    // zb refers to the collection entry, not to a local copy, so the entry must still exist when
    // the job ends. There are three outcomes: a failed job, a complete batch, and a job that ran
    // through with data.uspech false, which is shown as a partial download through the error box.
    u.handler = [this, &zb, rok](const VysledokUlohy<VysledokRefrenov>& v) {
        if (!v.ok()) {
            zobraz_chybu_stahovania(zb.nazov_zlyhania, host_citani(), v.dovod);
        } else if (v.data.uspech) {
            const SpravaChyby sprava = zb.sprava_uspechu(rok, v.data, host_citani());
            z_.spravy.info(hlavne_, sprava.nazov, sprava.text);
        } else {
            const SpravaChyby sprava = sprava_ciastocneho_stiahnutia(zb.nazov_zlyhania, rok, v.data, host_citani());
            z_.spravy.error(hlavne_, sprava.nazov, sprava.text);
        }
    };
    // This function opens the progress window for the job. Hiding it runs the given pri_skryti
    // first and then returns the focus to the main window.
    return spustac_.spusti(std::move(u), [this](const NastaveniePriebehu& n,
                                                                         std::function<void()> pri_skryti) {
        // Some window managers activate a new window anyway: the keyboard goes back to the
        // song number, also when the operator hides the progress.
        PriebehOkna okno = ProgressWindow::otvor(hlavne_, n, [this, pri_skryti = std::move(pri_skryti)] {
            if (pri_skryti) pri_skryti();
            vrat_focus();
        });
        // The wrapper keeps a copy of the old ukaz_znova, taken before the assignment, so it calls
        // the original and not itself. An unset function stays unset.
        if (okno.ukaz_znova)
            okno.ukaz_znova = [this, ukaz = okno.ukaz_znova] {
                ukaz();
                vrat_focus();
            };
        vrat_focus();
        return okno;
    });
}

}  // namespace tobrin
