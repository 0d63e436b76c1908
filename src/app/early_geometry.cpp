#include "app/early_geometry.h"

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
    return cele_cislo_nastavenia(*najdi_definiciu(kluc), *it);
}

}  // namespace

QRect predvolena_geometria(const QSize& obrazovka) {
    const int sw = obrazovka.width(), sh = obrazovka.height();
    const int w = static_cast<int>(sw * 0.8);
    const int usable = sh - 48;
    const int h = std::clamp(static_cast<int>(usable * 0.95), 700, 900);
    const int x = static_cast<int>(std::floor((sw - w) / 2.0));
    const int y = std::max(0, static_cast<int>(std::floor((sh - h) / 2.0)) - 40);
    return {x, y, w, h};
}

QRect nacitaj_skoru_geometriu(const QString& config_path, const QSize& obrazovka) {
    ordered_json obj = ordered_json::object();
    try {
        QFile f(config_path);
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
    if (w != -1 && h != -1 && x != -1 && y != -1) return {x, y, w, h};
    return predvolena_geometria(obrazovka);
}

}  // namespace tobrin
