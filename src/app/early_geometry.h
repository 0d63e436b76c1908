#pragma once
// Reads the control window's geometry from config.json before the settings load.
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace tobrin {

// Default geometry of the control window on a screen of this size.
QRect predvolena_geometria(const QSize& obrazovka);

// Stored geometry when all four values are valid, else the default one. Never throws.
QRect nacitaj_skoru_geometriu(const QString& config_path, const QSize& obrazovka);

// `geo` moved and shrunk so that it lies on the screen it overlaps most (`obrazovky`: the
// available areas, the primary first); a window off every screen goes to the middle of the
// primary one. Unchanged when no screen is known.
QRect prisposob_obrazovkam(const QRect& geo, const QList<QRect>& obrazovky);

}  // namespace tobrin
