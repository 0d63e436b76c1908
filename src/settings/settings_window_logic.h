#pragma once
// What the settings window shows and how each control is bound to its setting: one table,
// so a new setting needs one row here and no copying code. QtCore only.
#include "settings/settings_table.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <string_view>

namespace tobrin {

enum class DruhOvladaca {
    Zaskrtavacie,   // check box, bool
    Ponuka,         // drop-down menu of texts
    JazdecCely,     // slider of whole numbers
    JazdecPomer,    // slider of 0.01 steps
    CiselnePole,    // spin box
    VyberMonitora,  // drop-down menu of the monitors, whole-number index
};

// What follows a change of the control, after its value has been stored in the settings.
enum class AkciaZmeny {
    Ulozit,                    // save, redraw the current stanza
    UlozitBezPrekreslenia,     // save without the redraw
    UlozitAVzhlad,             // save, then the appearance update
    UlozitAFiltrovat,          // save, then re-filter with the main window's filter
    UlozitANahlad,             // save, then the live preview with an empty text
    UlozitDirektoriumAFiltrovat,  // save, the directory label, then re-filter
    FarbaObdobia,              // the season colour operation
    RezimFarby,                // the custom-colour switch
    UlozitAMonitor,            // save, then move the projection to the chosen monitor
    UlozitAVzdialeny,          // save, then start, stop or restart the stage/remote server
};

struct VazbaOvladaca {
    std::string_view kluc;  // key of the settings table
    DruhOvladaca druh;
    const char* text;       // check box caption (UTF-8), empty for other controls
    AkciaZmeny akcia;
    int min = 0, max = 0;   // slider and spin box bounds (ratio sliders in hundredths)
};

// Every bound control of both tabs.
extern const std::array<VazbaOvladaca, 19> VAZBY_NASTAVENI;
const VazbaOvladaca* najdi_vazbu(std::string_view kluc);

inline constexpr int MAX_FONT_SIZE = 150;

// The remote-access section below its switches: what the server is doing and how to pair.
struct PanelVzdialeneho {
    QString stav;           // one line: off, listening at an address, or why it could not start
    bool chyba = false;
    QString kod;            // the six-digit pairing code; empty while off
    QString adresa;         // the address a phone opens
    QString adresa_qr;      // the same with the one-time token (the QR code); empty while off
    int pripojene = 0;      // pages connected now
};

// Size and centred position: stored size when at least 400 × 300, else 620 × 660.
QRect geometria_okna_nastaveni(int ulozena_sirka, int ulozena_vyska, QSize obrazovka);

// Typing into the bottom-margin field: empty, or digits worth 0–400.
bool je_platny_text_spodnej_rezervy(const QString& text);

// Filter names of the default-filter menu, with the separator before "Modlitby a iné".
inline constexpr const char* ODDELOVAC_PONUKY = "—";

}  // namespace tobrin
