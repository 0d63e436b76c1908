#include "projection/text_measure.h"

#include "foundation/log.h"

#include <QFontDatabase>
#include <QStringList>
#include <mutex>

namespace tobrin {

namespace {

std::mutex g_font_mutex;
QString g_font_name = QStringLiteral("Arial");

}  // namespace

QString FONT_NAME() {
    std::lock_guard lock(g_font_mutex);
    return g_font_name;
}

QString font_name_or_default() {
    const QString f = FONT_NAME();
    return f.isEmpty() ? QStringLiteral("Arial") : f;
}

void _inicializovat_fonty() {
    QString volba;
    try {
        const QStringList rodiny = QFontDatabase::families();
#if defined(Q_OS_MACOS)
        volba = rodiny.contains(QStringLiteral("SF Pro Display")) ? QStringLiteral("SF Pro Display")
                                                                  : QStringLiteral("Helvetica");
#elif defined(Q_OS_WIN)
        volba = rodiny.contains(QStringLiteral("Segoe UI")) ? QStringLiteral("Segoe UI") : QStringLiteral("Arial");
#else
        volba = rodiny.contains(QStringLiteral("Ubuntu")) ? QStringLiteral("Ubuntu") : QStringLiteral("DejaVu Sans");
#endif
    } catch (...) {
        log_exception(QStringLiteral("_inicializovat_fonty: Chyba pri detekcii fontov"));
        volba = QStringLiteral("Arial");
    }
    std::lock_guard lock(g_font_mutex);
    g_font_name = volba;
}

}  // namespace tobrin
