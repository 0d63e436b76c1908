#include "app/early_geometry.h"

#include "foundation/log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tobrin {

namespace {

QString typ_json(const QJsonDocument& d) {
    if (d.isArray()) return QStringLiteral("list");
    if (d.isNull()) return QStringLiteral("null");
    return QStringLiteral("iný");
}

// Integer value of a key: missing → -1, fraction truncated, anything else -1 with a log line.
int na_cele(const QJsonObject& o, const char* kluc) {
    const QJsonValue v = o.value(QLatin1String(kluc));
    if (v.isUndefined()) return -1;
    bool ok = false;
    double d = 0;
    if (v.isDouble()) {
        d = v.toDouble();
        ok = std::isfinite(d);
    } else if (v.isString()) {
        d = v.toString().trimmed().toDouble(&ok);
        ok = ok && std::isfinite(d) && d == std::trunc(d);
    } else if (v.isBool()) {
        d = v.toBool() ? 1 : 0;
        ok = true;
    }
    if (ok && std::abs(d) < static_cast<double>(std::numeric_limits<int>::max())) return static_cast<int>(std::trunc(d));
    log_info(QStringLiteral("Predčasné načítanie geometrie: neplatná hodnota '%1', používam -1.").arg(QLatin1String(kluc)));
    return -1;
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
    QJsonObject obj;
    try {
        QFile f(config_path);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(f.errorString().toStdString());
            const QByteArray data = f.readAll();
            if (!data.trimmed().isEmpty()) {
                QJsonParseError err{};
                const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
                if (err.error != QJsonParseError::NoError) throw std::runtime_error(err.errorString().toStdString());
                if (doc.isObject()) {
                    obj = doc.object();
                } else {
                    log_info(QStringLiteral("Predčasné načítanie geometrie: config.json nie je JSON objekt (") +
                             typ_json(doc) + QStringLiteral("), používam predvolenú geometriu."));
                }
            }
        }
    } catch (...) {
        log_exception(QStringLiteral("Predčasné načítanie geometrie z configu zlyhalo"));
        obj = {};
    }
    const int w = na_cele(obj, "main_window_width");
    const int h = na_cele(obj, "main_window_height");
    const int x = na_cele(obj, "main_window_x");
    const int y = na_cele(obj, "main_window_y");
    if (w != -1 && h != -1 && x != -1 && y != -1) return {x, y, w, h};
    return predvolena_geometria(obrazovka);
}

}  // namespace tobrin
