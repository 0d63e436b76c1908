#pragma once
// The control window's widgets behind the view the controllers write to; after ControlWindowBuilder
// has built them, only this class writes them.
#include "app/control_view.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTextEdit>
#include <functional>
#include <optional>

namespace tobrin {

class OptionMenu;
class ProjectionIndicator;

// The area the preview label really has inside the box: inside the border and the margins.
QSize plocha_textu_nahladu(const QFrame* box);

class ControlViewWidgets final : public ControlView {
public:
    // The widgets, built by ControlWindowBuilder; tests read them.
    struct Widgety {
        QPointer<QWidget> okno;
        QPointer<QTextEdit> strofa_label;
        QPointer<QLabel> nazov_label;
        QPointer<QTextEdit> obsah_suboru_text;
        QPointer<QLabel> popis_label;
        QPointer<QLabel> direktorium_label;
        QPointer<QLineEdit> manual_entry;
        QPointer<QLabel> manual_entry_hint;
        QPointer<QComboBox> song_combobox;
        QPointer<QFrame> status_bar_frame;
        QPointer<QLabel> status_bar_zaltar_label;
        QPointer<QLabel> live_preview_label;
        QPointer<QFrame> preview_container;
        QPointer<OptionMenu> filter_menu;
        QPointer<OptionMenu> subor_menu;
        QPointer<ProjectionIndicator> indikator_ziarovka;
    };
    Widgety& widgety() { return w_; }
    const Widgety& widgety() const { return w_; }

    // Stanza panel, highlight and state label in one go.
    void render(const PanelState& p) override;
    void vycisti_strofu() override;
    void nastav_stav(const QString& text) override;
    // File-content view: the whole text as read, no highlight.
    void nastav_obsah(const QString& text) override;
    // Room the stanza panel gives its text (0 x 0 before it is laid out).
    QSize rozmer_panela_strofy() const override;

    // Green while projecting, grey otherwise.
    void set_indicator(bool active) override;

    // Song-number field.
    void nastav_pole(const QString& text) override;
    bool je_pole(const QObject* o) const override;
    void zamerat_pole(bool kurzor_na_koniec = false) override;
    // The keyboard back to the field after a pick elsewhere: the focus it gets for this,
    // now or when the window is active again, leaves the file menu and labels as they are.
    void zamerat_pole_bez_vymazania(bool kurzor_na_koniec = false) override;
    // For the focus filter: whether this focus of the field was such a return (asked once).
    void zamerat_pole_bez_vymazania_po_udalosti() override;
    bool fokus_je_navrat() override;
    void povol_pole(bool povolene) override;

    // Description and directory labels.
    void nastav_popis(const QString& text) override;
    void nastav_direktorium(const QString& text) override;
    QString text_direktoria() const override;
    void zobraz_direktorium(bool zobrazit) override;
    void vycisti_popisy() override;

    // Song list.
    void nastav_zoznam(const QStringList& polozky, VzhladZoznamu vzhlad) override;
    void nastav_vzhlad_zoznamu(VzhladZoznamu vzhlad) override;
    void zobraz_hlavicku(const QString& hlavicka) override;
    QString text_zoznamu() const override;
    // The full list again (typing may have narrowed it) with `text` shown.
    void obnov_zoznam(const QStringList& vsetky, const QString& text) override;
    bool je_v_zozname(const QObject* o) const override;
    void zamerat_zoznam() override;
    // Opens the list's popup unless it is open already.
    void otvor_zoznam() override;
    bool ma_zoznam() const override { return !w_.song_combobox.isNull(); }

    // Filter and file menus.
    void nastav_filter(const QString& hodnota) override;
    void nastav_polozky_suborov(const QStringList& polozky, std::function<void(const QString&)> akcia) override;
    void nastav_subor_menu(const QString& hodnota) override;
    void povol_menu(bool povolene) override;

    // Status bar: hidden while its text is empty.
    void nastav_status_bar(const QString& text) override;
    bool ma_status_bar() const override;

    // The projection colour in the field, the stanza panel and the preview; the dark background.
    void nastav_farbu_textu(const QString& farba) override;
    void nastav_pozadie(const QString& farba) override;

    // Live preview.
    bool ma_nahlad() const override;
    QSize rozmer_nahladu() const override;
    QSize plocha_textu_nahladu() const override;  // what the label has inside the box
    void zobraz_box_nahladu(bool zobrazit) override;
    void zobraz_text_nahladu(bool zobrazit) override;  // the label, shown only while projecting
    void vycisti_nahlad() override;
    void vykresli_nahlad(const QString& text, int velkost, int sirka) override;
    void nastav_farbu_nahladu(const QString& farba) override;
    // The window is shown and not minimised (a preview can be laid out).
    bool okno_viditelne() const override;

    // The floating state label and preview box after a resize.
    void umiestnit_plavajuce() override;

private:
    void zrus_zvyraznenie();

    Widgety w_;
    std::optional<Zvyraznenie> zvyraznene_;  // the range marked last
    QString farba_nahladu_;
    // What the song list's width was last fitted to (umiestnit_plavajuce).
    int sirka_okna_ = -1;
    int sirka_hlavicky_ = -1;
    bool navrat_fokusu_ = false;
};

}  // namespace tobrin
