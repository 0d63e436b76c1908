// Vespers page of the breviary site with the choir marking: never crashes, gives either
// nothing or lines without carriage returns, and the marking only puts "[L] " or "[P] "
// in front of lines of the unmarked text, never changes or drops one.
#include "fuzz_support.h"

#include "download/html.h"
#include "download/vespers.h"

#include <QDate>
#include <QRegularExpression>

using namespace tobrin;

namespace {

// A line's text without the choir mark in front.
QString bez_znaku(QString riadok) {
    static const QRegularExpression ZNAK(QStringLiteral("^\\[[LP]\\]\\s*"));
    return riadok.remove(ZNAK).trimmed();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::priprav(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200000) return -1;
    const QString html = fuzz::text_zo_vstupu(data, size);
    HtmlDokument dok(html);
    const QString s_chormi = vespery_text_zo_stranky(dok, QDate(2026, 4, 26), true);
    HtmlDokument dok2(html);
    const QString bez_chorov = vespery_text_zo_stranky(dok2, QDate(2026, 4, 26), false);
    if (s_chormi.isEmpty() != bez_chorov.isEmpty()) fuzz::porusenie("značky chórov zmenili, či vznikne súbor");
    if (s_chormi.isEmpty()) return 0;
    if (s_chormi.contains(QLatin1Char('\r'))) fuzz::porusenie("znak CR vo vešperách", s_chormi);
    const QStringList a = s_chormi.split(QLatin1Char('\n'));
    const QStringList b = bez_chorov.split(QLatin1Char('\n'));
    if (a.size() != b.size()) fuzz::porusenie("značky chórov zmenili počet riadkov", s_chormi + "\n----\n" + bez_chorov);
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && bez_znaku(a[i]) != b[i].trimmed())
            fuzz::porusenie("značka chóru zmenila riadok", a[i] + "\n" + b[i]);
    return 0;
}
