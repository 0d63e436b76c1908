#pragma once
// Reads the control window's geometry from config.json before the settings load.
#include <QRect>
#include <QSize>
#include <QString>

namespace tobrin {

// Default geometry of the control window on a screen of this size.
QRect predvolena_geometria(const QSize& obrazovka);

// Stored geometry when all four values are valid, else the default one. Never throws.
QRect nacitaj_skoru_geometriu(const QString& config_path, const QSize& obrazovka);

}  // namespace tobrin
