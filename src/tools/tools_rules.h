#pragma once
// Rules of the helper windows that need no display: remembered geometry, tabs and text
// sizes, the monitor list of the wizard and the QR shrink factor.
#include "projection/projection_rules.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace tobrin {

inline constexpr int MIN_PISMO_NASTROJOV = 8;
inline constexpr int MAX_PISMO_NASTROJOV = 40;
inline constexpr int POMOCNIK_RESET_PISMO = 13;
inline constexpr int ABOUT_PREDVOLENE_PISMO = 12;
inline constexpr int POMOCNIK_POCET_KARIET = 6;
inline constexpr int ABOUT_POCET_KARIET = 6;

// "+" / "−": one step, kept within 8–40.
int posun_velkost_pisma(int velkost, int krok);

// Helper editor: each remembered value -1 falls back on its own (920 × 620, right edge
// 30 pixels in, 30 from the top).
QRect geometria_pomocnika(int x, int y, int sirka, int vyska, int sirka_obrazovky);
// "Reset": 920 wide, 80 % of the screen high, 20 pixels from the right edge, 15 % down.
QRect reset_geometria_pomocnika(QSize obrazovka);
// Tab to show for a stored value (0 and anything below open tab 1, above 6 opens tab 6).
int karta_pomocnika(int ulozena);

// About window: stored sizes under 500 × 400 are not used.
QSize velkost_o_aplikacii(int sirka, int vyska);
int karta_o_aplikacii(int ulozena);
// Width after "Reset": the header row plus 30, at least 500.
int sirka_o_aplikacii_po_resete(int sirka_hlavicky);

// Top-right placement of the wizard and the about window: 30 pixels in, never left of 0.
QPoint poloha_vpravo_hore(int sirka_okna, int sirka_obrazovky);
inline constexpr QSize SPRIEVODCA_VELKOST{700, 520};

// Wizard: "1: 1920x1080 (x=0, y=0)" for each monitor of the list.
QStringList polozky_monitorov(const std::vector<Monitor>& monitory);
// Entry the monitor list starts on: the monitor the projection covers now.
int pociatocna_polozka_monitora(const std::vector<Monitor>& monitory, int preferred_monitor_index);

// QR image shrink: the whole factor max(1, width ÷ 260) for images wider than 260 pixels.
int faktor_zmensenia_qr(int sirka);

}  // namespace tobrin
