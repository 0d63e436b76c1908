#include "app/stanza_controller.h"

#include "app/control_app.h"
#include "app/main_window.h"
#include "app/projection_control.h"
#include "app/song_files_controller.h"
#include "download/vespers.h"
#include "foundation/guarded.h"
#include "projection/projection_window.h"
#include "projection/text_measure.h"
#include "songs/stanza_engine.h"
#include "songs/typography.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace tobrin {

StanzaController::StanzaController(ControlApp& app) : app_(app), s_(app.state()) {}

QString StanzaController::zobrazovane_cislo() const {
    return tobrin::zobrazovane_cislo(s_.aktualne_cislo_piesne, s_.nazov_piesne);
}

std::pair<int, int> StanzaController::ziskaj_aktualnu_a_celkovu() const {
    return tobrin::ziskaj_aktualnu_a_celkovu(s_.aktualne_strofy, s_.aktualny_index_strofa);
}

bool StanzaController::nacitat_piesne(const OdkazNaPiesen& piesen, bool zobrazit_na_projekcii,
                                      const QString& nazov_piesne) {
    const QString nazov = nazov_piesne.isEmpty() ? piesen.stem : nazov_piesne;
    const bool ta_ista = !nazov.isEmpty() && nazov == s_.nazov_piesne;
    const int zapamatany = ta_ista ? s_.aktualny_index_strofa : 0;

    const VysledokNacitaniaPiesne v = nacitaj_piesen(piesen);
    if (v.stav == VysledokNacitaniaPiesne::Stav::NepodporovaneKodovanie ||
        v.stav == VysledokNacitaniaPiesne::Stav::ChybaCitania) {
        // Garbage must not reach the screen, and the operator must learn why nothing changed.
        const QString dovod = v.stav == VysledokNacitaniaPiesne::Stav::NepodporovaneKodovanie
                                  ? QStringLiteral(" nie je text v kódovaní UTF-8, UTF-16 ani Windows-1250.")
                                  : QStringLiteral(" sa nedá prečítať.");
        app_.dialogy().error(s_.master, QStringLiteral("Tobrin: Chyba"),
                             QStringLiteral("Súbor „") + v.meno_suboru + QStringLiteral("“") + dovod +
                                 QStringLiteral(" Pieseň sa nenačítala."));
        return false;
    }
    if (!v.ok() || !v.piesen) return false;  // the previous song stays; the library logged why
    const NacitanaPiesen& p = *v.piesen;

    s_.aktualny_subor_cesta = p.cesta;
    s_.aktualne_strofy = p.strofy;
    s_.aktualny_index_strofa = index_po_nacitani(ta_ista, zapamatany, p.strofy);
    s_.aktualne_cislo_piesne = nazov;
    s_.nazov_piesne = nazov;

    guarded(QStringLiteral("nacitat_piesne: popis"), [&] { app_.piesne().aktualizuj_popis(nazov); });
    guarded(QStringLiteral("nacitat_piesne: obsah súboru"), [&] {
        s_.obsah_suboru_povodny = p.text;
        if (s_.obsah_suboru_text) {
            // Through the document: the view's cursor may stand in the old highlight, whose
            // format the whole new text would otherwise take.
            s_.obsah_suboru_text->document()->setPlainText(p.text);
            s_.obsah_suboru_text->setCurrentCharFormat(QTextCharFormat());
            zvyraznene_.reset();
            s_.obsah_suboru_text->setReadOnly(true);
        }
    });
    guarded(QStringLiteral("Chyba pri aktualizácii stavového labelu"), [&] { _update_nazov_label(); });
    s_.is_text_visible = zobrazit_na_projekcii;
    guarded(QStringLiteral("nacitat_piesne: zobrazenie strofy"), [&] { zobraz_aktualnu_strofu(); });
    guarded(QStringLiteral("nacitat_piesne: projekcia"), [&] {
        if (zobrazit_na_projekcii) {
            app_.projekcia().set_projection_indicator(true);
        } else {
            app_.projekcia().vyprazdni_projekciu();
            app_.projekcia().set_projection_indicator(false);
        }
    });
    guarded(QStringLiteral("nacitat_piesne: zvýraznenie"), [&] { oznac_aktualnu_strofu_v_obsahu(); });
    return true;
}

void StanzaController::_dopln_znaky_chorov_do_aktualnych_vespier() {
    const auto oznac = [](const QStringList& riadky) {
        return _normalizuj_aleluja_v_tretej_antifone_psalmodie(oznac_chory(riadky, true));
    };
    const std::optional<DoplneneChory> nove =
        _dopln_znaky_chorov(s_.nastavenia.zobrazovat_znaky_chorov, s_.nazov_piesne, s_.aktualne_cislo_piesne,
                            s_.aktualny_subor_cesta, s_.aktualne_strofy, oznac);
    if (!nove) return;
    s_.aktualne_strofy = nove->strofy;
    s_.aktualny_index_strofa = std::min(s_.aktualny_index_strofa, static_cast<int>(nove->strofy.size()) - 1);
    guarded(QStringLiteral("_dopln_znaky_chorov_do_aktualnych_vespier: aktualizacia nahladu zlyhala"), [&] {
        s_.obsah_suboru_povodny = nove->text;
        if (!s_.obsah_suboru_text) return;
        s_.obsah_suboru_text->document()->setPlainText(nove->text);
        s_.obsah_suboru_text->setCurrentCharFormat(QTextCharFormat());
        zvyraznene_.reset();
        s_.obsah_suboru_text->setReadOnly(true);
    });
}

void StanzaController::posun_strofu(int direction) {
    if (s_.aktualne_strofy.isEmpty()) return;
    const int novy = posunuty_index(s_.aktualne_strofy, s_.aktualny_index_strofa, direction);
    if (novy == s_.aktualny_index_strofa) return;
    s_.aktualny_index_strofa = novy;
    zobraz_aktualnu_strofu();
}

void StanzaController::zobraz_aktualnu_strofu() {
    ProjectionWindow* pw = s_.projection_window;
    if (s_.aktualne_strofy.isEmpty()) {
        guarded(QStringLiteral("zobraz_aktualnu_strofu: panel"), [&] {
            if (s_.strofa_label) s_.strofa_label->clear();
        });
        guarded(QStringLiteral("zobraz_aktualnu_strofu: titulok"), [&] {
            if (pw) pw->update_title(QString());
        });
        if (s_.is_text_visible) {
            guarded(QStringLiteral("zobraz_aktualnu_strofu: projekcia"), [&] {
                if (pw) pw->update_text(QString());
            });
            guarded(QStringLiteral("zobraz_aktualnu_strofu: náhľad"), [&] { app_.update_live_preview(QString()); });
        }
        return;
    }
    const int index = s_.aktualny_index_strofa;
    const auto [aktualna, celkova] = ziskaj_aktualnu_a_celkovu();
    // The congregation's screen first, then the control window.
    if (index <= 0) {
        if (s_.is_text_visible) {
            const QString cislo = zobrazovane_cislo();
            guarded(QStringLiteral("zobraz_aktualnu_strofu: titulok"), [&] {
                if (pw) pw->update_title(QString(), 0, celkova);
            });
            guarded(QStringLiteral("zobraz_aktualnu_strofu: projekcia"), [&] {
                if (pw) pw->update_text(cislo);
            });
            guarded(QStringLiteral("zobraz_aktualnu_strofu: náhľad"), [&] { app_.update_live_preview(cislo); });
        }
        guarded(QStringLiteral("zobraz_aktualnu_strofu: zvýraznenie"), [&] { oznac_aktualnu_strofu_v_obsahu(); });
        return;
    }
    const QString text = format_typography(s_.aktualne_strofy.value(index));
    if (s_.is_text_visible) {
        guarded(QStringLiteral("zobraz_aktualnu_strofu: titulok"), [&] {
            if (pw) pw->update_title(zobrazovane_cislo(), aktualna, celkova);
        });
        guarded(QStringLiteral("zobraz_aktualnu_strofu: projekcia"), [&] {
            if (pw) pw->update_text(text);
        });
        guarded(QStringLiteral("zobraz_aktualnu_strofu: náhľad"), [&] { app_.update_live_preview(text); });
    }
    guarded(QStringLiteral("zobraz_aktualnu_strofu: zvýraznenie"), [&] { oznac_aktualnu_strofu_v_obsahu(); });
}

void StanzaController::_zobraz_v_paneli(const QString& text, int velkost) {
    if (!s_.strofa_label) return;
    QFont f(font_name_or_default());
    f.setPointSize(velkost);
    f.setBold(true);
    s_.strofa_label->setFont(f);
    s_.strofa_label->setPlainText(text);
    s_.strofa_label->setAlignment(Qt::AlignHCenter);
    QTextCursor c(s_.strofa_label->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat bf;
    bf.setAlignment(Qt::AlignHCenter);
    c.mergeBlockFormat(bf);
}

void StanzaController::oznac_aktualnu_strofu_v_obsahu() {
    QTextEdit* view = s_.obsah_suboru_text;
    if (view) _zrus_zvyraznenie(view);
    const int index = s_.aktualny_index_strofa;
    const int n = s_.aktualne_strofy.size() - 1;
    if (s_.aktualne_strofy.isEmpty() || index < 0 || index > n) return;
    if (index == 0) {
        _zobraz_v_paneli(zobrazovane_cislo(), STROFA_NULA_FONT);
        guarded(QStringLiteral("Chyba pri aktualizácii stavového labelu"), [&] { _update_nazov_label(); });
        return;
    }
    const QString strofa = s_.aktualne_strofy.value(index);
    if (_normalize(strofa).isEmpty()) return;

    if (view) {
        if (const auto z = najdi_zvyraznenie(s_.obsah_suboru_povodny, s_.aktualne_strofy, index)) {
            QTextCursor c(view->document());
            c.setPosition(z->zaciatok);
            c.setPosition(z->zaciatok + z->dlzka, QTextCursor::KeepAnchor);
            QTextCharFormat hf;
            hf.setBackground(QColor(0x44, 0x44, 0x44));
            hf.setForeground(QColor(app_.main_window().farba_projekcie()));
            QFont f(font_name_or_default());
            f.setPointSize(18);
            f.setBold(true);
            hf.setFont(f);
            c.mergeCharFormat(hf);
            zvyraznene_ = {z->zaciatok, z->dlzka};
            QTextCursor viditelny(view->document());
            viditelny.setPosition(z->zaciatok + z->dlzka);
            view->setTextCursor(viditelny);
            view->ensureCursorVisible();
            viditelny.setPosition(z->zaciatok);
            view->setTextCursor(viditelny);
            view->ensureCursorVisible();
        }
    }
    const QString typo = format_typography(strofa);
    int velkost = STROFA_FONT_MIN;
    guarded(QStringLiteral("oznac_aktualnu_strofu_v_obsahu: veľkosť písma"), [&] {
        if (!_strofa_test_font) _strofa_test_font = merajuci_font(STROFA_FONT_INIT);
        const int w = s_.strofa_label ? s_.strofa_label->viewport()->width() : 0;
        const int h = s_.strofa_label ? s_.strofa_label->viewport()->height() : 0;
        velkost = vypocitaj_velkost_pisma_pre_strofu(typo, index, w, h, *_strofa_test_font);
    });
    _zobraz_v_paneli(typo, velkost);
    guarded(QStringLiteral("Chyba pri aktualizácii stavového labelu"), [&] { _update_nazov_label(); });
}

void StanzaController::_zrus_zvyraznenie(QTextEdit* view) {
    // Only the range marked last carries a highlight; resetting just it keeps long files fast.
    if (!zvyraznene_) return;
    const int koniec = std::min(zvyraznene_->first + zvyraznene_->second, view->document()->characterCount() - 1);
    if (koniec > zvyraznene_->first) {
        QTextCursor c(view->document());
        c.setPosition(zvyraznene_->first);
        c.setPosition(koniec, QTextCursor::KeepAnchor);
        c.setCharFormat(QTextCharFormat());
    }
    zvyraznene_.reset();
}

void StanzaController::_update_nazov_label() {
    const QString text =
        text_nazov_labelu(s_.nazov_piesne, s_.aktualne_cislo_piesne, s_.aktualne_strofy, s_.aktualny_index_strofa);
    s_.posledny_nazov_v_labeli = text;
    if (s_.nazov_label) {
        s_.nazov_label->setText(text);
        s_.nazov_label->adjustSize();
        app_.main_window().umiestnit_plavajuce();
    }
}

}  // namespace tobrin
