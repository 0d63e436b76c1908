#include "gui/control/application.h"

#include "gui/control/control_view_widgets.h"
#include "gui/control/control_window.h"
#include "app/early_geometry.h"
#include "gui/control/helper_tools_wiring.h"
#include "gui/control/remote_access.h"
#include "app/live_preview.h"
#include "gui/control/control_window_builder.h"
#include "app/projection_control.h"
#include "app/settings_controller.h"
#include "gui/control/settings_window_controller.h"
#include "gui/control/shortcuts.h"
#include "app/song_files_controller.h"
#include "app/stanza_controller.h"
#include "gui/download/download_dialogs.h"
#include "download/refrain_runs.h"
#include "gui/control/preparation_opener.h"
#include "gui/control/viewer_openers.h"
#include "calendar/directory.h"
#include "gui/projection/projection_window.h"
#include "foundation/atomic_write.h"
#include "foundation/guarded.h"
#include "foundation/log.h"
#include "foundation/log_cleanup.h"
#include "foundation/paths.h"
#include "foundation/thread_join.h"
#include "gui/tools/helper_tools.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace tobrin {

namespace {

QSize velkost_obrazovky(QWidget* w) {
    QScreen* screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1920, 1080);
}

}  // namespace

Application::Application(ControlWindow* master, const Cesty& cesty, Dialogy dialogy, VyrobaOdkladov hodiny,
                         bool projekcia_hned)
    : QObject(master),
      cesty_(cesty),
      dialogy_(dialogy.otazka ? std::move(dialogy) : Dialogy::standardne()),
      hodiny_(hodiny ? std::move(hodiny) : odklady_slucky()) {
    for (DelayedCall* d : {&_main_geom_after_id, &_settings_geom_after_id, &_odklad_fokusu_po_zatvoreni})
        d->nastav_hodiny(hodiny_);
    // Each collaborator gets what it works with, lowest first: the projection output, the
    // loaded song over it, the song files over both, the settings over all three.
    okno_ovladania_ = std::make_unique<ControlWindowBuilder>(*this);
    SluzbyOkna sluzby;
    sluzby.okno = [this]() -> QWidget* { return okna_.master.data(); };
    sluzby.dialogy = &dialogy_;
    sluzby.obnov_status_bar = [this] { okno_ovladania_->aktualizovat_status_bar(); };
    sluzby.obnov_vzhlad = [this] { aktualizovat_vzhlad(); };
    sluzby.ulozit_nastavenia = [this] { ulozit_nastavenia(); };
    sluzby.obnov_titulok = [this](const QString& rok) { okno_ovladania_->aktualizovat_info_liturgickeho_roka(rok); };
    nahlad_ = std::make_unique<LivePreview>(s_, view());
    const auto projekcne_okno = [this]() -> ProjectionOutput* { return okna_.projection_window.data(); };
    projekcia_ = std::make_unique<ProjectionControl>(s_, view(), *nahlad_, projekcne_okno);
    strofy_ = std::make_unique<StanzaController>(s_, view(), *projekcia_, sluzby);
    piesne_ = std::make_unique<SongFilesController>(s_, view(), *strofy_, *projekcia_, sluzby);
    for (DelayedCall* d : {&nahlad_->odklad(), &piesne_->auto_nacitanie_odklad()}) d->nastav_hodiny(hodiny_);
    nastavenia_ = std::make_unique<SettingsController>(s_, cesty_, view(), *nahlad_, *strofy_, *projekcia_,
                                                       projekcne_okno, ProjectionWindow::monitory_platformy, sluzby);
    okna_akcii_ = std::make_unique<ShortcutWindows>(*this);
    akcie_ = std::make_unique<KeyActions>(s_, view(), *projekcia_, *strofy_, *piesne_, *okna_akcii_);
    skratky_ = std::make_unique<Shortcuts>(*this);
    nastavenia_okno_ = std::make_unique<SettingsWindowController>(*this);
    RemoteAccess::Zavislosti vz;
    vz.stav = [this] { return strofy_->stav_podia(); };
    vz.vykonaj = [this](const SpravaAkcie& a) {
        return akcie_ ? akcie_->vzdialena_akcia(a) : VysledokAkcie{QStringLiteral("Program sa ukončuje."), {}};
    };
    vz.pri_zmene = [this] { nastavenia_okno_->obnov_vzdialeny(); };
    vzdialeny_ = std::make_unique<RemoteAccess>(s_, std::move(vz));
    projekcia_->nastav_pri_zmene([this](const Zobrazenie& z) { vzdialeny_->po_zmene_projekcie(z); });

    // The pool first: everything after may already queue work.
    log_info(QStringLiteral("Inicializujem Application..."));
    okna_.master = master;
    _download_executor = std::make_unique<WorkerPool>(2, QStringLiteral("TobrinDL"));
    vytvor_stahovanie();

    // The window-close button ends without asking.
    master->on_close = [this] {
        _shutdown_executor();
        if (okna_.master) okna_.master->deleteLater();
    };

    s_.nastavenia.song_folder = cesty_.DEFAULT_SONG_FOLDER;
    tobrin::vycistit_stare_logy(QFileInfo(cesty_.CONFIG_FILE_PATH).absolutePath(), 14, 2);

    // Without a monitor list the projection opens on the main screen.
    if (QGuiApplication::screens().isEmpty()) {
        log_info(QStringLiteral("Zoznam monitorov nie je dostupný; projekcia sa otvorí na hlavnom monitore."));
        dialogy_.warning(master, QStringLiteral("Pozor"),
                             QStringLiteral("Komponent pre zoznam monitorov sa nenašiel.\n"
                                            "Projekcia sa otvorí na hlavnom monitore.\n"
                                            "Pre použitie viacerých monitorov ho nainštalujte."));
    }

    try {
        const auto direktorium = direktorium_data();
        log_info(QStringLiteral("Direktórium načítané, počet období: ") +
                 QString::number(direktorium ? direktorium->size() : 0));
    } catch (...) {
        log_exception(QStringLiteral("Chyba pri priradení direktória"));
    }

    // The window stands where it was before any setting is applied.
    QList<QRect> obrazovky;
    for (QScreen* o : QGuiApplication::screens())
        if (o == QGuiApplication::primaryScreen()) obrazovky.prepend(o->availableGeometry());
        else obrazovky.append(o->availableGeometry());
    const QRect geo = prisposob_obrazovkam(nacitaj_skoru_geometriu(cesty_.CONFIG_FILE_PATH, velkost_obrazovky(master)),
                                           obrazovky);
    // The saved values are geometry() (the client area), so they go back through setGeometry():
    // move() would place the frame there and the window would creep by the frame on every start.
    master->setGeometry(geo);

    nastavenia_->nacitat_nastavenia();
    log_debug(QStringLiteral("CONFIG JE TU: ") + QFileInfo(cesty_.CONFIG_FILE_PATH).absoluteFilePath());
    log_debug(QStringLiteral("PIESNE SÚ V: ") + QFileInfo(s_.nastavenia.song_folder).absoluteFilePath());

    if (!QDir().mkpath(s_.nastavenia.song_folder))
        throw std::runtime_error(("Priečinok piesní sa nedá vytvoriť: " + s_.nastavenia.song_folder).toStdString());
    // Saves killed before their final rename leave hidden temporary files behind.
    vycisti_stare_docasne_subory({QFileInfo(cesty_.CONFIG_FILE_PATH).absolutePath(), s_.nastavenia.song_folder,
                                  QDir(s_.nastavenia.song_folder).filePath(QStringLiteral("Večeradlo")),
                                  QDir(s_.nastavenia.song_folder).filePath(QStringLiteral("Mládež"))});
    // The titles of the song list are read on the second core while the windows are built.
    piesne_->predcitat_zoznam();
    // The projection exists before the panels, which draw into it.
    okna_.projection_window = new ProjectionWindow(okna_.master, nastavenia_->moznosti_projekcie(), {}, false);
    // On the operator's own monitor it is shown first, so that the control window comes up above it.
    const auto monitor = okna_.projection_window->aktualny_monitor();
    if (projekcia_hned || !monitor ||
        QRect(monitor->x, monitor->y, monitor->width, monitor->height).intersects(master->geometry()))
        zobrazit_projekcne_okno();
    // The window's first filter reads the song list (titles from every file) once.
    okno_ovladania_->vytvorit_gui();
    skratky_->nastavit_globalne_skratky();
    nastroje_ = vytvor_pomocne_nastroje(*this);

    QCoreApplication::processEvents();
    s_.initializing = false;
    aktualizovat_vzhlad();
    projekcia_->vypni_projekciu();
    master->on_geometry_changed = [this] {
        if (s_.initializing) return;
        _naplanuj_debounced_zapis(_main_geom_after_id, [this] { _uloz_geometriu_hlavneho_okna(); },
                                  QStringLiteral("_uloz_geometriu_hlavneho_okna"));
    };
    master->setFocus();

    naplanuj_startovacie_akcie();
    log_info(QStringLiteral("Application inicializovaný."));
}

Application::~Application() {
    _shutdown_executor();
    // The threads end before the controller goes; a job stuck in a network call is waited
    // for a few seconds at most (LIMIT_UKONCENIA_VLAKIEN), then named in the log.
    const Termin termin = std::chrono::steady_clock::now() + LIMIT_UKONCENIA_VLAKIEN;
    if (_download_executor) _download_executor->ukonci(termin);
    pripoj_pomocne_vlakna(termin);
    vzdialeny_.reset();  // no page may act while the collaborators go
    skratky_.reset();  // no key may reach the collaborators while they go
    akcie_.reset();  // nor a phone's button
    nastroje_.reset();  // open helper windows write their pending pages first
    piesne_->auto_nacitanie_odklad().cancel();
}

void Application::zobrazit_projekcne_okno() {
    if (okna_.projection_window && !okna_.projection_window->isVisible())
        okna_.projection_window->zobrazit_umiestnene();
}

void Application::naplanuj_startovacie_akcie() {
    const std::pair<int, std::function<void()>> akcie[] = {
        {STARTUP_FOCUS_DELAY_MS, [this] { zamerat_manual_entry(); }},
        {STARTUP_PREVIEW_DELAY_MS, [this] { update_live_preview(QString()); }},
        {STARTUP_SAVE_DELAY_MS, [this] { ulozit_nastavenia(false); }},
    };
    for (const auto& [ms, fn] : akcie) {
        auto call = std::make_unique<DelayedCall>(hodiny_);
        call->schedule(ms, fn);
        _startup_after_ids.push_back(std::move(call));
    }
    // Off by default: then nothing of the server is even built or planned.
    if (s_.nastavenia.vzdialeny_pristup) {
        auto call = std::make_unique<DelayedCall>(hodiny_);
        call->schedule(STARTUP_PREVIEW_DELAY_MS, [this] { spustit_vzdialeny_pristup(); });
        _startup_after_ids.push_back(std::move(call));
    }
}

void Application::spustit_vzdialeny_pristup() {
    if (const auto chyba = vzdialeny_->obnov())
        dialogy_.warning(okna_.master, QStringLiteral("Vzdialený prístup"),
                         *chyba + QStringLiteral("\n\nProjekcia funguje ďalej; pódium a ovládanie z mobilu sú vypnuté."));
}

void Application::zrusit_startovacie_akcie() {
    for (auto& call : _startup_after_ids) call->cancel();
}

void Application::_shutdown_executor() {
    s_._closing = true;
    if (_download_executor) _download_executor->shutdown();
    if (stahovanie_) stahovanie_->zastav_davky();
}

void Application::vytvor_stahovanie() {
    ZavislostiStahovania z;
    z.hlavne_okno = okna_.master;
    z.pool = _download_executor.get();
    z.zamky = &zamky_stahovania_;
    z.zatvara_sa = [this] { return s_._closing; };
    z.priecinok_piesni = [this] { return s_.nastavenia.song_folder; };
    z.znaky_chorov = [this] { return s_.nastavenia.zobrazovat_znaky_chorov; };
    z.reset_ui = [this] { okno_ovladania_->reset_ui(); };
    z.zamerat_vstup = [this] { zamerat_manual_entry(); };
    z.obnov_zoznam = [this] { piesne_->obnov_po_stiahnuti(); };
    z.spravy = dialogy_;
    z.zbierky = funkcie_zbierok_refrenov();
    z.hodiny = hodiny_;
    stahovanie_ = std::make_unique<DownloadDialogs>(std::move(z));
}

void Application::_naplanuj_debounced_zapis(DelayedCall& after_id, std::function<void()> zapis_funkcia,
                                           const QString& kontext, int oneskorenie_ms, bool okamzite) {
    after_id.cancel();
    auto zapis = [zapis_funkcia = std::move(zapis_funkcia), kontext] {
        guarded(kontext + QStringLiteral(": zápis zlyhal"), zapis_funkcia);
    };
    if (okamzite) {
        zapis();
    } else {
        after_id.schedule(oneskorenie_ms, zapis);
    }
}

void Application::_uloz_geometriu_hlavneho_okna() {
    if (!okna_.master) return;
    const QRect g = okna_.master->geometry();
    s_.nastavenia.main_window_x = g.x();
    s_.nastavenia.main_window_y = g.y();
    s_.nastavenia.main_window_width = g.width();
    s_.nastavenia.main_window_height = g.height();
    ulozit_nastavenia(false);
}

void Application::ulozit_nastavenia(bool aktualizovat_label) {
    nastavenia_->ulozit_nastavenia(aktualizovat_label);
}
void Application::aktualizovat_vzhlad() {
    okno_ovladania_->aktualizovat_vzhlad();
    if (nastavenia_okno_) nastavenia_okno_->aktualizovat_stav_tlacidla_farby();
}

void Application::zamerat_manual_entry() {
    view().zamerat_pole();
}

void Application::vratit_sa_do_ovladacieho_okna() {
    if (QWidget* m = okna_.master) {
        m->raise();
        m->activateWindow();
    }
    view().zamerat_pole();
}

ControlViewWidgets& Application::view() {
    return okno_ovladania_->view();
}
void Application::update_live_preview(const QString& text) {
    nahlad_->update_live_preview(text);
}

void Application::open_direktorium() {
    tobrin::open_direktorium(*this);
}
void Application::open_slavnosti() {
    tobrin::open_slavnosti(*this);
}
void Application::open_pripravu_omse() {
    tobrin::open_pripravu_omse(*this);
}

// Operations of the toolbar's menu entries.
void Application::zobrazit_nastavenia() {
    nastavenia_okno_->zobrazit_nastavenia();
}
void Application::open_citanie() {
    stahovanie_->open_citanie();
}
void Application::open_vespery() {
    stahovanie_->open_vespery();
}
// A refrain collection opens its year dialog once its batch exists.
void Application::open_zbierku(const QString& kluc) {
    stahovanie_->open_zbierku(kluc);
}
void Application::otvorit_pomocnika() {
    nastroje_->otvorit_pomocnika();
}
void Application::zobraz_rychly_sprievodca() {
    nastroje_->zobraz_rychly_sprievodca();
}
void Application::zobrazit_o_aplikacii() {
    nastroje_->zobrazit_o_aplikacii();
}

}  // namespace tobrin
