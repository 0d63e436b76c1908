#pragma once
// The control window as the controllers see it. They decide what is to be shown and hand it
// plain values; ControlViewWidgets (gui/control) is the one implementation and the only code
// that writes the window's widgets.
#include "songs/song_library.h"
#include "songs/stanza_engine.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tobrin {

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
    virtual ~ControlView() = default;

    // Stanza panel, highlight and state label in one go.
    virtual void render(const PanelState& p) = 0;
    virtual void vycisti_strofu() = 0;
    virtual void nastav_stav(const QString& text) = 0;
    // File-content view: the whole text as read, no highlight.
    virtual void nastav_obsah(const QString& text) = 0;
    // Room the stanza panel gives its text (0 x 0 before it is laid out).
    virtual QSize rozmer_panela_strofy() const = 0;

    // Green while projecting, grey otherwise.
    virtual void set_indicator(bool active) = 0;

    // Song-number field.
    virtual void nastav_pole(const QString& text) = 0;
    virtual bool je_pole(const QObject* o) const = 0;
    virtual void zamerat_pole(bool kurzor_na_koniec = false) = 0;
    // The keyboard back to the field after a pick elsewhere: the focus it gets for this,
    // now or when the window is active again, leaves the file menu and labels as they are.
    virtual void zamerat_pole_bez_vymazania(bool kurzor_na_koniec = false) = 0;
    // The same once the current event is handled (a menu or a window still closing).
    virtual void zamerat_pole_bez_vymazania_po_udalosti() = 0;
    // For the focus filter: whether this focus of the field was such a return (asked once).
    virtual bool fokus_je_navrat() = 0;
    virtual void povol_pole(bool povolene) = 0;

    // Description and directory labels.
    virtual void nastav_popis(const QString& text) = 0;
    virtual void nastav_direktorium(const QString& text) = 0;
    virtual QString text_direktoria() const = 0;
    virtual void zobraz_direktorium(bool zobrazit) = 0;
    virtual void vycisti_popisy() = 0;

    // Song list.
    virtual void nastav_zoznam(const QStringList& polozky, VzhladZoznamu vzhlad) = 0;
    virtual void nastav_vzhlad_zoznamu(VzhladZoznamu vzhlad) = 0;
    virtual void zobraz_hlavicku(const QString& hlavicka) = 0;
    virtual QString text_zoznamu() const = 0;
    // The full list again (typing may have narrowed it) with `text` shown.
    virtual void obnov_zoznam(const QStringList& vsetky, const QString& text) = 0;
    virtual bool je_v_zozname(const QObject* o) const = 0;
    virtual void zamerat_zoznam() = 0;
    // Opens the list's popup unless it is open already.
    virtual void otvor_zoznam() = 0;
    virtual bool ma_zoznam() const = 0;

    // Filter and file menus.
    virtual void nastav_filter(const QString& hodnota) = 0;
    virtual void nastav_polozky_suborov(const QStringList& polozky, std::function<void(const QString&)> akcia) = 0;
    virtual void nastav_subor_menu(const QString& hodnota) = 0;
    virtual void povol_menu(bool povolene) = 0;

    // Status bar: hidden while its text is empty.
    virtual void nastav_status_bar(const QString& text) = 0;
    virtual bool ma_status_bar() const = 0;

    // The projection colour in the field, the stanza panel and the preview; the dark background.
    virtual void nastav_farbu_textu(const QString& farba) = 0;
    virtual void nastav_pozadie(const QString& farba) = 0;

    // Live preview.
    virtual bool ma_nahlad() const = 0;
    virtual QSize rozmer_nahladu() const = 0;
    virtual QSize plocha_textu_nahladu() const = 0;  // what the label has inside the box
    virtual void zobraz_box_nahladu(bool zobrazit) = 0;
    virtual void zobraz_text_nahladu(bool zobrazit) = 0;  // the label, shown only while projecting
    virtual void vycisti_nahlad() = 0;
    virtual void vykresli_nahlad(const QString& text, int velkost, int sirka) = 0;
    virtual void nastav_farbu_nahladu(const QString& farba) = 0;
    // The window is shown and not minimised (a preview can be laid out).
    virtual bool okno_viditelne() const = 0;

    // The floating state label and preview box after a resize.
    virtual void umiestnit_plavajuce() = 0;
};

}  // namespace tobrin
