/*
 * Pure calculations for the projection: which monitor to cover, how wide and large the text may
 * be, and which colours a fade passes through. Results depend on the arguments and fixed constants
 * alone, and sizes are cut to whole pixels or points. Unusable input falls back to a default
 * instead of failing.
 */
#include "projection/projection_rules.h"

#include "foundation/log.h"

#include <QColor>
#include <algorithm>

namespace tobrin {

std::optional<std::size_t> vyber_monitor(const std::vector<Monitor>& monitory, int preferred_monitor_index) {
    if (monitory.empty()) return std::nullopt;
    // Index 0 counts as a preference too; only a negative or too large index leads to the
    // automatic choice below.
    if (preferred_monitor_index >= 0 && static_cast<std::size_t>(preferred_monitor_index) < monitory.size())
        return static_cast<std::size_t>(preferred_monitor_index);
    if (monitory.size() == 1) return 0;
    // A monitor whose primary flag is unknown is passed over here and competes by area instead.
    for (std::size_t i = 0; i < monitory.size(); ++i)
        if (monitory[i].is_primary.has_value() && !*monitory[i].is_primary) return i;
    std::size_t najvacsi = 0;
    long long plocha = -1;
    for (std::size_t i = 0; i < monitory.size(); ++i) {
        const long long p = static_cast<long long>(monitory[i].width) * monitory[i].height;
        // The strict comparison keeps the first of equally large monitors, and starting from -1
        // lets even a zero area win.
        if (p > plocha) {
            plocha = p;
            najvacsi = i;
        }
    }
    return najvacsi;
}

int vypocitaj_wraplength(int sirka_okna, int vyska_okna, int sirka_obrazovky, int vyska_obrazovky) {
    const int w = sirka_okna < 200 ? sirka_obrazovky : sirka_okna;
    const int okraj = static_cast<int>(w * WRAP_PADDING_RATIO);
    int wrap = std::max(MIN_WRAP, w - 2 * okraj);
    // The floor of 1 prevents a division by zero when both heights are 0.
    const int h = std::max(1, vyska_okna < 50 ? vyska_obrazovky : vyska_okna);
    const double pomer = static_cast<double>(w) / h;
    if (pomer > 2.6) {
        wrap = static_cast<int>(wrap * 0.6);
        log_info(QStringLiteral("Ultrawide 32:9 detekovaný (AR=%1), wrap zmenšený na 60%").arg(pomer, 0, 'f', 2));
    } else if (pomer > 2.0) {
        // A 2100 x 1000 window has ratio 2.1: margins of 126 leave 1848, cut to 1386.
        wrap = static_cast<int>(wrap * 0.75);
        log_info(QStringLiteral("Ultrawide 21:9 detekovaný (AR=%1), wrap zmenšený na 75%").arg(pomer, 0, 'f', 2));
    }
    return std::min(wrap, MAX_WRAP);
}

ProjekcnyBox projekcny_box(int sirka_okna, int vyska_okna, double reserved_vertical_ratio) {
    return {static_cast<int>(sirka_okna * PROJECTION_WRAP_RATIO),
            static_cast<int>(vyska_okna * (1.0 - reserved_vertical_ratio))};
}

int velkost_po_zmene_okna(int font_size, int sirka_okna) {
    // The scale never exceeds 1, so pass the base size, not an earlier result, or text could not
    // grow back. Size 75 at width 960 gives 37.
    const double mierka = std::min(1.0, sirka_okna / 1920.0);
    return std::max(18, static_cast<int>(font_size * mierka));
}

int velkost_titulku(int velkost_textu) {
    return std::max(14, static_cast<int>(velkost_textu * 0.42));
}

const std::vector<FadePreset>& FADE_PRESETS() {
    static const std::vector<FadePreset> presets = {
        {QStringLiteral("vypnuté"), 0, 0},         {QStringLiteral("rýchle"), 10, 10},
        {QStringLiteral("mierne rýchle"), 20, 15}, {QStringLiteral("mierne stredné"), 35, 20},
        {QStringLiteral("stredné"), 60, 25},       {QStringLiteral("pomalé"), 90, 30},
        {QStringLiteral("veľmi pomalé"), 120, 35},
    };
    return presets;
}

const FadePreset& fade_preset(const QString& nazov) {
    const auto& p = FADE_PRESETS();
    for (const auto& preset : p)
        if (preset.nazov == nazov) return preset;
    // The fallback is found by position, so reordering the presets changes it.
    return p[2];
}

Rgb _get_safe_rgb(const QString& farba) {
    if (farba.isEmpty()) return {255, 255, 255};
    const QColor c(farba);
    if (!c.isValid()) {
        log_error(QStringLiteral("_get_safe_rgb: neplatná farba ") + farba);
        return {255, 255, 255};
    }
    // Channels are 16-bit here; dividing by 256 brings 65535 to 255.
    const QRgba64 r = c.rgba64();
    return {r.red() / 256, r.green() / 256, r.blue() / 256};
}

QString farba_kroku_fade(const Rgb& ciel, const Rgb& pozadie, int krok, int kroky) {
    // Steps count from 0, so the last one, `kroky` - 1, reaches the target exactly. With 0 or 1
    // steps the target comes at once. From 30 to 255, step 10 of 20 gives 148, written "94".
    double pomer = kroky > 1 ? static_cast<double>(krok) / (kroky - 1) : 1.0;
    pomer = std::clamp(pomer, 0.0, 1.0);
    QString out = QStringLiteral("#");
    for (int i = 0; i < 3; ++i) {
        const int kanal = static_cast<int>(pozadie[i] + (ciel[i] - pozadie[i]) * pomer);
        out += QStringLiteral("%1").arg(kanal, 2, 16, QLatin1Char('0'));
    }
    return out;
}

}  // namespace tobrin
