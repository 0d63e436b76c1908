/*
 * Works out where the control window goes. nacitaj_skoru_geometriu takes four stored numbers from
 * config.json, or falls back to a default derived from the screen size when the file cannot be
 * read or a number is missing. prisposob_obrazovkam fits a rectangle onto the screens really
 * present, which matters because the stored numbers are bounded but not compared with any screen.
 * The functions share no state and leave the file unchanged.
 */
#include "app/early_geometry.h"

#include "foundation/atomic_write.h"
#include "foundation/log.h"
#include "settings/config_file.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tobrin {

namespace {

// A geometry key read by the rule the settings load uses; missing or unreadable: -1.
int na_cele(const ordered_json& o, std::string_view kluc) {
    const auto it = o.find(std::string(kluc));
    if (it == o.end()) return -1;
    if (!cele_cislo(*it))
        log_info(QStringLiteral("Predčasné načítanie geometrie: neplatná hodnota '%1', používam -1.")
                     .arg(QLatin1String(kluc.data(), static_cast<qsizetype>(kluc.size()))));
    // The key has to name an entry of the settings table, because the definition found for it is
    // dereferenced here.
    return cele_cislo_nastavenia(*najdi_definiciu(kluc), *it);
}

}  // namespace

QRect predvolena_geometria(const QSize& obrazovka) {
    const int sw = obrazovka.width(), sh = obrazovka.height();
    const int w = static_cast<int>(sw * 0.8);
    const int usable = sh - 48;
    // A 1920 x 1080 screen gives width 1536; 95 % of the usable 1032 is 980, cut to 900. Then x is
    // 192 and y is 90 - 40 = 50.
    const int h = std::clamp(static_cast<int>(usable * 0.95), 700, 900);
    const int x = static_cast<int>(std::floor((sw - w) / 2.0));
    const int y = std::max(0, static_cast<int>(std::floor((sh - h) / 2.0)) - 40);
    return {x, y, w, h};
}

QRect nacitaj_skoru_geometriu(const QString& config_path, const QSize& obrazovka) {
    ordered_json obj = ordered_json::object();
    try {
        QFile f(config_path);
        // A huge file is damaged; the settings load keeps its copy and uses the defaults.
        if (f.exists() && f.size() > MAX_VELKOST_TEXTOVEHO_SUBORU) throw std::runtime_error("config.json je príliš veľký");
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(f.errorString().toStdString());
            ordered_json j = parsuj_config(f.readAll());
            if (j.is_object()) {
                obj = std::move(j);
            } else {
                log_info(QStringLiteral("Predčasné načítanie geometrie: config.json nie je JSON objekt (") +
                         nazov_typu_json(j) + QStringLiteral("), používam predvolenú geometriu."));
            }
        }
    } catch (...) {
        log_exception(QStringLiteral("Predčasné načítanie geometrie z configu zlyhalo"));
        obj = ordered_json::object();
    }
    const int w = na_cele(obj, "main_window_width");
    const int h = na_cele(obj, "main_window_height");
    const int x = na_cele(obj, "main_window_x");
    const int y = na_cele(obj, "main_window_y");
    // No screen is a million pixels wide: bounded here so that the rectangle's edges cannot overflow.
    constexpr int LIMIT = 1000000;
    // A single -1 discards all four, so the rectangle never mixes stored and default numbers.
    if (w != -1 && h != -1 && x != -1 && y != -1)
        return {std::clamp(x, -LIMIT, LIMIT), std::clamp(y, -LIMIT, LIMIT), std::clamp(w, 1, LIMIT), std::clamp(h, 1, LIMIT)};
    return predvolena_geometria(obrazovka);
}

QRect prisposob_obrazovkam(const QRect& geo, const QList<QRect>& obrazovky) {
    if (obrazovky.isEmpty()) return geo;
    // The screen the window overlaps most; none at all: the primary screen, centred.
    qint64 najviac = 0;
    QRect obrazovka = obrazovky.first();
    bool prekryva = false;
    for (const QRect& o : obrazovky) {
        const QRect prienik = o.intersected(geo);
        const qint64 plocha = static_cast<qint64>(prienik.width()) * prienik.height();
        // The strict comparison keeps the screen that comes earlier in the list when two overlap
        // the window equally.
        if (!prienik.isEmpty() && plocha > najviac) {
            najviac = plocha;
            obrazovka = o;
            prekryva = true;
        }
    }
    // The lower bound is itself capped by the screen size, because std::clamp needs a low bound
    // that is not above the high one.
    const int w = std::clamp(geo.width(), std::min(200, obrazovka.width()), obrazovka.width());
    const int h = std::clamp(geo.height(), std::min(150, obrazovka.height()), obrazovka.height());
    if (!prekryva)
        return {obrazovka.x() + (obrazovka.width() - w) / 2, obrazovka.y() + (obrazovka.height() - h) / 2, w, h};
    // Uses x plus width because QRect::right() is one less than that sum. A window 800 wide at x =
    // 1500 on a 1920-wide screen starting at 0 moves to 1120.
    const int x = std::clamp(geo.x(), obrazovka.left(), obrazovka.x() + obrazovka.width() - w);
    const int y = std::clamp(geo.y(), obrazovka.top(), obrazovka.y() + obrazovka.height() - h);
    return {x, y, w, h};
}

}  // namespace tobrin
