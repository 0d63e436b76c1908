// Song files: any bytes decode to a text without carriage returns (or are refused), the
// stanzas are non-empty and lose no text, and every stanza can be found for highlighting.
#include "fuzz_support.h"

#include "songs/stanza_engine.h"
#include "songs/text_decode.h"

using namespace tobrin;
using fuzz::bez_medzier;

namespace {


}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::priprav(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 100000) return -1;
    const auto dekodovany = dekoduj_text(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!dekodovany) return 0;
    const QString& text = dekodovany->text;
    if (text.contains(QLatin1Char('\r'))) fuzz::porusenie("znak CR po dekódovaní", text);
    const QStringList strofy = strofy_s_nultou(text);
    if (strofy.isEmpty() || !strofy.first().isEmpty()) fuzz::porusenie("chýba prázdna strofa 0");
    QString spolu;
    for (qsizetype i = 1; i < strofy.size(); ++i) {
        if (strofy.at(i).trimmed().isEmpty()) fuzz::porusenie("prázdna strofa", text);
        spolu += strofy.at(i);
    }
    // The decoder has already dropped the byte-order mark; a second U+FEFF is text like any other.
    if (bez_medzier(spolu) != bez_medzier(text)) fuzz::porusenie("delenie na strofy stratilo text", text);
    for (int i = 1; i < strofy.size(); ++i) (void)najdi_zvyraznenie(text, strofy, i);
    const int n = static_cast<int>(strofy.size()) - 1;
    if (posunuty_index(strofy, n, +1) != n || posunuty_index(strofy, 0, -1) != 0)
        fuzz::porusenie("posun mimo zoznam strof");
    return 0;
}
