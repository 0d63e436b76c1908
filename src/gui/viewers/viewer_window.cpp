/*
 * Holds the opening and closing steps the viewers share: attributes, title, size and place before
 * the secondary-window set-up, and at the end the report of the final size.
 */
#include "gui/viewers/viewer_window.h"

#include "calendar/viewers/viewer_rows.h"
#include "foundation/guarded.h"
#include "gui/kit/secondary_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

namespace tobrin {

void nastav_okno_prehliadaca(QWidget* okno, const QString& titul, QSize velkost) {
    okno->setAttribute(Qt::WA_DeleteOnClose);
    okno->setWindowTitle(titul);
    okno->resize(velkost);
    // The owner's screen comes first, then the primary one; with no screen at all the window is
    // simply not moved.
    QScreen* obrazovka = okno->parentWidget() ? okno->parentWidget()->screen() : nullptr;
    if (!obrazovka) obrazovka = QGuiApplication::primaryScreen();
    if (obrazovka) okno->move(pozicia_vpravo_hore(obrazovka->availableGeometry(), velkost.width()));
    nastav_sekundarne_okno(okno, {});
}

void zatvor_okno_prehliadaca(QWidget* okno, const std::function<void(int, int)>& on_close, const char* kontext) {
    // An empty std::function would throw when called.
    if (!on_close) return;
    guarded(QString::fromUtf8(kontext), [&] { on_close(okno->width(), okno->height()); });
}

}  // namespace tobrin
