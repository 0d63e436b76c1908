// Readings page of the readings site: whatever the page holds, the extraction never
// crashes and either gives nothing, a reasoned refusal or a complete file text in the fixed layout.
#include "fuzz_support.h"

#include "download/html.h"
#include "download/processing_budget.h"
#include "download/readings.h"

#include <QDate>

using namespace tobrin;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::priprav(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200000) return -1;
    const HtmlDokument dok(fuzz::text_zo_vstupu(data, size));
    QString text;
    try {
        text = citania_text_zo_stranky(dok, QDate(2026, 9, 20));
    } catch (const SpracovanieOdmietnute&) {
        return 0;  // a page of far more text than readings have is refused with its reason
    }
    if (text.isEmpty()) return 0;
    if (!text.startsWith(QString(60, QLatin1Char('=')) + QStringLiteral("\nČÍTANIA NA SVÄTÚ OMŠU\n20.09.2026\n")))
        fuzz::porusenie("hlavička súboru čítaní", text.left(300));
    if (text.contains(QLatin1Char('\r'))) fuzz::porusenie("znak CR v texte čítaní", text);
    // The file text is what the re-cut reads next.
    (void)uprav_citania_text(text);
    return 0;
}
