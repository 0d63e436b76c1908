#pragma once
// The control window as the controllers see it. They decide what is to be shown and hand it
// plain values; after MainWindow has built the widgets, only this class writes them.
#include "songs/song_library.h"
#include "songs/stanza_engine.h"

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
class ProjekcnyIndikator;

// The loaded song in the control window. An absent member leaves that part as it is.
struct PanelState {
    std::optional<Zvyraznenie> zvyraznenie;  // range of the file-content view; absent: none
    QString farba_zvyraznenia;
    std::optional<QString> strofa;           // stanza panel
    int velkost_pisma = 0;
    std::optional<QString> stav;             // state label
};

// Song-list looks: normal, Večeradlo (blue), Mládež (orange).
using VzhladZoznamu = ZdrojFiltra::Vzhlad;

class ControlView {
public:
    // The widgets, built by MainWindow; tests read them.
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
        QPointer<ProjekcnyIndikator> indikator_ziarovka;
    };
    Widgety& widgety() { return w_; }
    const Widgety& widgety() const { return w_; }

    // Stanza panel, highlight and state label in one go.
    void render(const PanelState& p);
    void vycisti_strofu();
    void nastav_stav(const QString& text);
    // File-content view: the whole text as read, no highlight.
    void nastav_obsah(const QString& text);
    // Room the stanza panel gives its text (0 x 0 before it is laid out).
    QSize rozmer_panela_strofy() const;

    // Green while projecting, grey otherwise.
    void set_indicator(bool active);

    // Song-number field.
    void nastav_pole(const QString& text);
    bool je_pole(const QObject* o) const;
    void zamerat_pole(bool kurzor_na_koniec = false);
    // The keyboard back to the field after a pick elsewhere: the focus it gets for this,
    // now or when the window is active again, leaves the file menu and labels as they are.
    void zamerat_pole_bez_vymazania(bool kurzor_na_koniec = false);
    // For the focus filter: whether this focus of the field was such a return (asked once).
    bool fokus_je_navrat();
    void povol_pole(bool povolene);

    // Description and directory labels.
    void nastav_popis(const QString& text);
    void nastav_direktorium(const QString& text);
    QString text_direktoria() const;
    void zobraz_direktorium(bool zobrazit);
    void vycisti_popisy();

    // Song list.
    void nastav_zoznam(const QStringList& polozky, VzhladZoznamu vzhlad);
    void nastav_vzhlad_zoznamu(VzhladZoznamu vzhlad);
    void zobraz_hlavicku(const QString& hlavicka);
    QString text_zoznamu() const;
    // The full list again (typing may have narrowed it) with `text` shown.
    void obnov_zoznam(const QStringList& vsetky, const QString& text);
    bool je_v_zozname(const QObject* o) const;
    void zamerat_zoznam();
    // Opens the list's popup unless it is open already.
    void otvor_zoznam();
    bool ma_zoznam() const { return !w_.song_combobox.isNull(); }

    // Filter and file menus.
    void nastav_filter(const QString& hodnota);
    void nastav_polozky_suborov(const QStringList& polozky, std::function<void(const QString&)> akcia);
    void nastav_subor_menu(const QString& hodnota);
    void povol_menu(bool povolene);

    // Status bar: hidden while its text is empty.
    void nastav_status_bar(const QString& text);
    bool ma_status_bar() const;
    void nastav_titul(const QString& text);

    // The projection colour in the field, the stanza panel and the preview; the dark background.
    void nastav_farbu_textu(const QString& farba);
    void nastav_pozadie(const QString& farba);

    // Live preview.
    bool ma_nahlad() const;
    QSize rozmer_nahladu() const;
    QSize plocha_textu_nahladu() const;  // what the label has inside the box
    void zobraz_box_nahladu(bool zobrazit);
    void zobraz_text_nahladu(bool zobrazit);  // the label, shown only while projecting
    void vycisti_nahlad();
    QString text_nahladu() const;
    void vykresli_nahlad(const QString& text, int velkost, int sirka);
    void nastav_farbu_nahladu(const QString& farba);
    // The window is shown and not minimised (a preview can be laid out).
    bool okno_viditelne() const;

    // The floating state label and preview box after a resize.
    void umiestnit_plavajuce();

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
