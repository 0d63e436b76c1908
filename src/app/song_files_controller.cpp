#include "app/song_files_controller.h"

#include "app/control_app.h"
#include "app/main_window.h"
#include "app/main_window_widgets.h"
#include "app/projection_control.h"
#include "app/stanza_controller.h"
#include "foundation/guarded.h"
#include "foundation/log.h"
#include "songs/normalize.h"
#include "songs/song_library.h"
#include "songs/vocabulary.h"

#include <QTimer>

namespace tobrin {

SongFilesController::SongFilesController(ControlApp& app)
    : auto_nacitanie_ms(AUTO_NACITANIE_MS), app_(app), s_(app.state()) {}

void SongFilesController::nacitaj_piesne_do_zoznamu_z_priecinka() {
    s_.zoznam_piesni_data = tobrin::nacitaj_piesne_do_zoznamu_z_priecinka(s_.nastavenia.song_folder);
}

QStringList SongFilesController::ziskaj_zoznam_suborov() {
    const ZoznamSuborov z = tobrin::ziskaj_zoznam_suborov(s_.nastavenia.song_folder);
    if (z.hlasenie) app_.dialogy().info(s_.master, z.hlasenie->titul, z.hlasenie->text);
    return z.stemy;
}

void SongFilesController::nastav_subor_menu(const QString& hodnota) {
    s_.subor_var = hodnota;
    if (s_.subor_menu) s_.subor_menu->nastav_hodnotu(hodnota);
}

void SongFilesController::zobraz_hlavicku_zoznamu() {
    if (!s_.song_combobox) return;
    const QString hlavicka = s_.cele_hodnoty_comboboxu.value(0);
    const QSignalBlocker b(s_.song_combobox);
    s_.song_combobox->setCurrentIndex(s_.song_combobox->count() > 0 ? 0 : -1);
    s_.song_combobox->setEditText(hlavicka);
}

void SongFilesController::filtrovat_subory(const QString& vybrane_obdobie) {
    s_.filter_var = vybrane_obdobie;
    guarded(QStringLiteral("filtrovat_subory: vyprázdnenie polí"), [&] {
        if (s_.manual_entry) s_.manual_entry->clear();
        if (s_.popis_label) s_.popis_label->clear();
        if (s_.direktorium_label) s_.direktorium_label->clear();
        if (s_.obsah_suboru_text) s_.obsah_suboru_text->clear();
        if (s_.strofa_label) s_.strofa_label->clear();
        if (s_.is_text_visible) app_.projekcia().vypni_projekciu();
        if (s_.nazov_label) s_.nazov_label->clear();
    });
    obnov_zoznam_a_menu(vybrane_obdobie);
    guarded(QStringLiteral("filtrovat_subory: vzhľad"), [&] { app_.aktualizovat_vzhlad(); });
}

void SongFilesController::obnov_zoznam_a_menu(const QString& vybrane_obdobie) {
    ZdrojFiltra zdroj;
    guarded(QStringLiteral("filtrovat_subory: zdroj filtra"),
            [&] { zdroj = zdroj_filtra(s_.nastavenia.song_folder, vybrane_obdobie); });
    guarded(QStringLiteral("filtrovat_subory: zoznam piesní"), [&] {
        s_.zoznam_piesni_data = zdroj.piesne;
        s_.cele_hodnoty_comboboxu = zdroj.cele_hodnoty;
        if (!s_.song_combobox) return;
        const QSignalBlocker b(s_.song_combobox);
        s_.song_combobox->clear();
        s_.song_combobox->addItems(zdroj.cele_hodnoty);
        app_.main_window().nastav_vzhlad_zoznamu(static_cast<int>(zdroj.vzhlad));
        zobraz_hlavicku_zoznamu();
    });
    guarded(QStringLiteral("filtrovat_subory: menu súborov"), [&] {
        if (s_.subor_menu)
            s_.subor_menu->nastav_polozky(zdroj.subor_menu, [this](const QString& p) { nacitat_podla_menu(p); });
        nastav_subor_menu(SUBOR_MENU_PRAZDNE);
    });
}

void SongFilesController::obnov_po_stiahnuti() {
    // New files from a download: the lists follow, while the loaded song and its projection stay.
    s_.subory_zoznam = ziskaj_zoznam_suborov();
    const QString zobrazeny = s_.subor_var;
    obnov_zoznam_a_menu(s_.filter_var);
    nastav_subor_menu(zobrazeny);
}

void SongFilesController::nacitat_podla_menu(const QString& polozka) {
    nastav_subor_menu(polozka);
    if (s_.manual_entry) s_.manual_entry->clear();
    zobraz_hlavicku_zoznamu();
    if (s_.is_text_visible) app_.projekcia().vypni_projekciu();

    if (polozka.isEmpty()) {
        if (s_.popis_label) s_.popis_label->clear();
        if (s_.direktorium_label) s_.direktorium_label->clear();
    } else {
        const auto piesen = najdi_piesen(s_.nastavenia.song_folder, s_.filter_var, polozka, Hladanie::AjPodlaMena);
        const QString meno = piesen ? piesen->stem : polozka;
        if (piesen)
            guarded(QStringLiteral("nacitat_podla_menu: kritická chyba načítania textu (") + meno + QLatin1Char(')'),
                    [&] { app_.strofy().nacitat_piesne(*piesen, false); });
        guarded(QStringLiteral("nacitat_podla_menu: popis"), [&] {
            const QString popis = text_popisu(meno);
            if (s_.popis_label) s_.popis_label->setText(popis.isEmpty() ? meno : popis);
            _aktualizuj_direktorium_pre_subor(meno);
        });
    }
    _obnov_focus_manual_entry_bez_vymazania();
}

void SongFilesController::odlozene_auto_nacitanie(int qt_key) {
    if (ignoruje_auto_nacitanie(qt_key)) return;
    s_._auto_nacitanie_after_id.schedule(auto_nacitanie_ms, [this] { auto_nacitanie_suboru(); });
}

void SongFilesController::_vylozit() {
    if (s_.obsah_suboru_text) s_.obsah_suboru_text->clear();
    s_.obsah_suboru_povodny.clear();
    if (s_.strofa_label) s_.strofa_label->clear();
    if (s_.nazov_label) s_.nazov_label->clear();
    s_.nazov_piesne.clear();
    s_.aktualne_cislo_piesne = QStringLiteral("000");
    s_.aktualne_strofy.clear();
    s_.aktualny_index_strofa = 0;
    if (s_.popis_label) s_.popis_label->clear();
    if (s_.direktorium_label) s_.direktorium_label->clear();
    if (s_.is_text_visible) app_.projekcia().vypni_projekciu();
}

void SongFilesController::auto_nacitanie_suboru() {
    const QString text = s_.manual_entry ? s_.manual_entry->text() : QString();
    const AutoNacitanie a =
        rozhodni_auto_nacitanie(s_.nastavenia.song_folder, s_.filter_var, text, s_.subor_var, s_.nazov_piesne);
    switch (a.akcia) {
    case AutoNacitanie::Akcia::Nic:
        return;
    case AutoNacitanie::Akcia::Vylozit:
        guarded(QStringLiteral("auto_nacitanie_suboru: vyloženie"), [&] { _vylozit(); });
        return;
    case AutoNacitanie::Akcia::Nacitat:
        guarded(QStringLiteral("auto_nacitanie_suboru: príprava"), [&] {
            nastav_subor_menu(SUBOR_MENU_PRAZDNE);
            if (s_.popis_label) s_.popis_label->clear();
            if (s_.direktorium_label) s_.direktorium_label->clear();
            zobraz_hlavicku_zoznamu();
            if (s_.is_text_visible) app_.projekcia().vypni_projekciu();
        });
        guarded(QStringLiteral("auto_nacitanie_suboru: načítanie"), [&] { app_.strofy().nacitat_piesne(a.piesen, false); });
        guarded(QStringLiteral("auto_nacitanie_suboru: popis"), [&] {
            aktualizuj_popis(a.piesen.stem);
            _aktualizuj_direktorium_pre_subor(a.piesen.stem);
        });
        return;
    }
}

void SongFilesController::manual_entry_enter() {
    const QString text = s_.manual_entry ? s_.manual_entry->text() : QString();
    // A pending auto-load would only repeat what Enter does now.
    s_._auto_nacitanie_after_id.cancel();
    const EnterVPoli e = rozhodni_enter(s_.nastavenia.song_folder, s_.filter_var, text, s_.is_text_visible);
    switch (e.akcia) {
    case EnterVPoli::Akcia::AktivujProjekciu:
        app_.projekcia().enter_aktivuj_projekciu();
        return;
    case EnterVPoli::Akcia::Nic:
        return;
    case EnterVPoli::Akcia::Nenajdene:
        if (e.hlasenie) app_.dialogy().info(s_.master, e.hlasenie->titul, e.hlasenie->text);
        return;
    case EnterVPoli::Akcia::VypniProjekciu:
        app_.projekcia().vypni_projekciu();
        return;
    case EnterVPoli::Akcia::NacitajAProjektuj: {
        bool nacitana = false;
        guarded(QStringLiteral("manual_entry_enter: načítanie"),
                [&] { nacitana = app_.strofy().nacitat_piesne(e.piesen, true); });
        if (!nacitana) return;
        guarded(QStringLiteral("manual_entry_enter: zapnutie"), [&] { app_.projekcia().zapni_projekciu(); });
        guarded(QStringLiteral("manual_entry_enter: popis"), [&] {
            aktualizuj_popis(e.piesen.stem);
            _aktualizuj_direktorium_pre_subor(e.piesen.stem);
        });
        return;
    }
    }
}

void SongFilesController::skus_manualne_nacitanie() {
    const QString text = s_.manual_entry ? s_.manual_entry->text().trimmed() : QString();
    if (normalize_alnum(text).isEmpty()) return;
    const auto piesen = najdi_piesen(s_.nastavenia.song_folder, s_.filter_var, text);
    if (!piesen) {
        app_.dialogy().info(s_.master, TITUL_NENAJDENE, sprava_nenajdene_manualne(text));
        return;
    }
    const QString& stem = piesen->stem;
    const QString popis = text_popisu(stem);
    if (s_.popis_label) s_.popis_label->setText(popis);
    if (popis.isEmpty() && s_.direktorium_label) s_.direktorium_label->clear();
    guarded(QStringLiteral("skus_manualne_nacitanie: načítanie"), [&] { app_.strofy().nacitat_piesne(*piesen, false); });
    _aktualizuj_direktorium_pre_subor(stem);
}

void SongFilesController::nacitat_z_okna_pomocok(const QString& kod) {
    zobraz_hlavicku_zoznamu();
    nastav_subor_menu(SUBOR_MENU_PRAZDNE);
    if (s_.manual_entry) {
        QString t = kod.trimmed();
        bool cisla = !t.isEmpty();
        for (QChar c : t) cisla = cisla && c.isDigit() && c.unicode() < 128;
        if (cisla) t = QString::number(t.toLongLong());
        s_.manual_entry->setText(t);
    }
    skus_manualne_nacitanie();
}

void SongFilesController::vymazat_subor_menu() {
    if (s_._suppress_vymazat) return;
    nastav_subor_menu(SUBOR_MENU_PRAZDNE);
    if (s_.popis_label) s_.popis_label->clear();
    if (s_.direktorium_label) s_.direktorium_label->clear();
}

void SongFilesController::_obnov_focus_manual_entry_bez_vymazania() {
    if (!s_.master) return;
    QPointer<QWidget> master = s_.master;
    QTimer::singleShot(0, master, [this, master] {
        if (!master || !s_.manual_entry) return;
        s_._suppress_vymazat = true;
        s_.manual_entry->setFocus(Qt::OtherFocusReason);
        QTimer::singleShot(SUPPRESS_VYMAZAT_MS, master, [this] { s_._suppress_vymazat = false; });
    });
}

void SongFilesController::aktualizuj_popis(const QString& stem) {
    const QString popis = text_popisu(stem);
    if (!popis.isEmpty()) {
        if (s_.popis_label) s_.popis_label->setText(popis);
        return;
    }
    if (s_.popis_label) s_.popis_label->clear();
    if (s_.direktorium_label) s_.direktorium_label->clear();
}

void SongFilesController::_aktualizuj_direktorium_pre_subor(const QString& stem) {
    if (!s_.direktorium_label) return;
    const QString text = _text_direktoria_pre_subor(stem);
    s_.direktorium_label->setText(text);
}

void SongFilesController::aktualizovat_direktorium_label() {
    if (!s_.direktorium_label) return;
    if (!s_.nastavenia.zobrazit_direktorium) {
        s_.direktorium_label->hide();
        return;
    }
    s_.direktorium_label->setText(text_direktorium_labelu_pre_obdobie(s_.nastavenia.liturgical_season));
    s_.direktorium_label->show();
}

}  // namespace tobrin
