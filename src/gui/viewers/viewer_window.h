#pragma once
// Set-up shared by both viewers: title, size, top right corner of the owner's screen, kept
// above the owner, modal, Escape closes; and the close that reports the size first.
#include "gui/kit/ui_font.h"

#include <QSize>
#include <QString>

#include <functional>

class QCloseEvent;
class QWidget;

namespace tobrin {

void nastav_okno_prehliadaca(QWidget* okno, const QString& titul, QSize velkost);
// Reports the size to `on_close` (its failure is logged and ignored); the window is then
// destroyed (the viewers are created with WA_DeleteOnClose).
void zatvor_okno_prehliadaca(QWidget* okno, const std::function<void(int, int)>& on_close, const char* kontext);

}  // namespace tobrin
