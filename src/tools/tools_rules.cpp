/*
 * Small pure calculations that turn stored or measured numbers into usable sizes, positions, tab
 * numbers and list entries; none keeps state.
 */
#include "tools/tools_rules.h"

#include <algorithm>

namespace tobrin {

int posun_velkost_pisma(int velkost, int krok) {
    return std::clamp(velkost + krok, MIN_PISMO_NASTROJOV, MAX_PISMO_NASTROJOV);
}

QRect geometria_pomocnika(int x, int y, int sirka, int vyska, int sirka_obrazovky) {
    const int w = sirka == -1 ? 920 : sirka;
    const int h = vyska == -1 ? 620 : vyska;
    // With all four values -1 on a 1920 wide screen, x is 1920 - 920 - 30 = 970.
    return {x == -1 ? sirka_obrazovky - w - 30 : x, y == -1 ? 30 : y, w, h};
}

QRect reset_geometria_pomocnika(QSize obrazovka) {
    // A 1920 × 1080 screen gives x 980, y 162 and height 864.
    return {obrazovka.width() - 920 - 20, static_cast<int>(obrazovka.height() * 0.15), 920,
            static_cast<int>(obrazovka.height() * 0.8)};
}

int karta_pomocnika(int ulozena) {
    return std::clamp(ulozena, 1, POMOCNIK_POCET_KARIET);
}

QSize velkost_o_aplikacii(int sirka, int vyska) {
    // Each side falls back alone: 499 × 700 becomes 1050 × 700.
    return {sirka >= 500 ? sirka : 1050, vyska >= 400 ? vyska : 650};
}

int karta_o_aplikacii(int ulozena) {
    return std::clamp(ulozena, 1, ABOUT_POCET_KARIET);
}

int sirka_o_aplikacii_po_resete(int sirka_hlavicky) {
    return std::max(500, sirka_hlavicky + 30);
}

QPoint poloha_vpravo_hore(int sirka_okna, int sirka_obrazovky) {
    // A 700 wide window on a 720 wide screen would start at -10, so it starts at 0.
    return {std::max(0, sirka_obrazovky - sirka_okna - 30), 30};
}

QStringList polozky_monitorov(const std::vector<Monitor>& monitory) {
    QStringList out;
    int n = 1;
    for (const Monitor& m : monitory)
        out << QStringLiteral("%1: %2x%3 (x=%4, y=%5)").arg(n++).arg(m.width).arg(m.height).arg(m.x).arg(m.y);
    return out;
}

int pociatocna_polozka_monitora(const std::vector<Monitor>& monitory, int preferred_monitor_index) {
    const auto index = vyber_monitor(monitory, preferred_monitor_index);
    // -1 means no monitor was chosen.
    return index ? static_cast<int>(*index) : -1;
}

int faktor_zmensenia_qr(int sirka) {
    // Integer division: 300 gives 1, 600 gives 2.
    return sirka > 260 ? std::max(1, sirka / 260) : 1;
}

}  // namespace tobrin
