#pragma once
// Rules of the projection window that need no display: monitor choice, wrap widths,
// the fitting box, fade presets and colour steps, and the mark removal.
#include <functional>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace tobrin {

inline const QString BACKGROUND_COLOR = QStringLiteral("#1e1e1e");
inline constexpr double WRAP_PADDING_RATIO = 0.06;
inline constexpr int MIN_WRAP = 240;
inline constexpr int MAX_WRAP = 1600;
inline constexpr double PROJECTION_WRAP_RATIO = 0.94;
inline constexpr int PROJEKCIA_MIN_PISMO = 10;
inline constexpr int RESIZE_DEBOUNCE_MS = 150;

// One entry of the platform's monitor list.
struct Monitor {
    int x = 0, y = 0, width = 0, height = 0;
    std::optional<bool> is_primary;  // nullopt: the platform does not say
};

// Index of the monitor the projection covers; nullopt for an empty list (full-screen mode).
std::optional<std::size_t> vyber_monitor(const std::vector<Monitor>& monitory, int preferred_monitor_index);

// Wrap width of a window (w x h; screen size used while the window is not laid out yet).
// Logs the ultrawide cuts.
int vypocitaj_wraplength(int sirka_okna, int vyska_okna, int sirka_obrazovky, int vyska_obrazovky);

// Box the text is fitted into: 94 % of the width by the height without the reserved share.
struct ProjekcnyBox {
    int sirka = 0;
    int vyska = 0;
};
ProjekcnyBox projekcny_box(int sirka_okna, int vyska_okna, double reserved_vertical_ratio);

// Font size after a resize: the base scaled down on windows narrower than 1920, at least 18.
int velkost_po_zmene_okna(int font_size, int sirka_okna);
// Title size for a text size: max(14, 42 %).
int velkost_titulku(int velkost_textu);

struct FadePreset {
    QString nazov;
    int kroky = 0;
    int oneskorenie_ms = 0;
};
// The seven presets in menu order.
const std::vector<FadePreset>& FADE_PRESETS();
// The preset of a name; an unknown name gives "mierne rýchle".
const FadePreset& fade_preset(const QString& nazov);

using Rgb = std::array<int, 3>;
// Colour as (r, g, b) 0..255; empty or unparsable colours give white (the latter logged).
Rgb _get_safe_rgb(const QString& farba);
// Colour of fade step `krok` of `kroky`: "#rrggbb" between background and target.
QString farba_kroku_fade(const Rgb& ciel, const Rgb& pozadie, int krok, int kroky);

// The platform's monitor list; nullopt when the facility is missing.
using ZdrojMonitorov = std::function<std::optional<std::vector<Monitor>>()>;

// What shapes the projection; the settings hand over a whole set at once.
struct MoznostiProjekcie {
    int font_size = 75;
    QString fade_speed = QStringLiteral("mierne rýchle");
    bool fade_enabled = true;  // title fading
    QString target_text_color = QStringLiteral("#ffffff");
    int bottom_margin = 40;
    double reserved_vertical_ratio = 0.2;
    int preferred_monitor_index = 0;
    bool zobrazovat_specialne_znaky = true;
    bool zobrazovat_znaky_chorov = true;
    bool zobrazovat_live_preview = true;
};

}  // namespace tobrin
