// Re-cut of citania.txt for projection: any reading text placed into the file layout comes
// out without a word lost (only the parts the re-cut is meant to drop are left out of the
// input), and every block of the sentence cut fits the limit unless it is one long sentence.
#include "fuzz_support.h"

#include "download/readings.h"

#include <QRegularExpression>

using namespace tobrin;
using fuzz::bez_medzier;

namespace {


bool zacina_jednym(const QString& t, std::initializer_list<const char*> predpony) {
    for (const char* p : predpony)
        if (t.startsWith(QString::fromUtf8(p))) return true;
    return false;
}

// Lines of a reading the re-cut may change or leave out: separator lines, the psalm's own
// heading, refrain lines (their text goes to the refrain blocks), source notes and headings
// (which it upper-cases). Everything else under a reading's heading must survive.
bool riadok_na_vynechanie(const QString& povodny) {
    QString r = povodny;
    r.replace(QChar(0x00A0), QLatin1Char(' '));
    r = r.trimmed();
    const QString m = r.toLower();
    const QString v = r.toUpper();
    if (zacina_jednym(m, {"r.", "r:", "alebo:"})) return true;
    for (const char* kus : {"zdroj", "stiahnut", "-----", "====="})
        if (m.contains(QString::fromUtf8(kus))) return true;
    if (zacina_jednym(v, {"ZAČIATOK", "ČÍTANIE", "EVANJELIUM", "PRVÉ", "DRUHÉ", "REFRÉN"})) return true;
    return false;
}

const QString ROVNA(60, QLatin1Char('='));
const QString POMLCKY(60, QLatin1Char('-'));

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::priprav(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 50000) return -1;
    const int max_chars = 20 + data[0] % 200;
    QString vstup = fuzz::text_zo_vstupu(data + 1, size - 1);
    vstup.remove(QLatin1Char('\r'));

    // Sentence cut alone: no text lost, no block over the limit unless it is one sentence.
    const QStringList bloky = rozdel_text_na_bloky(vstup, max_chars);
    if (bez_medzier(bloky.join(QString())) != bez_medzier(vstup)) fuzz::porusenie("delenie na vety stratilo text", vstup);
    static const QRegularExpression HRANICA(QStringLiteral("(?<=[.!?])\\s+"));
    for (const QString& b : bloky) {
        if (b.isEmpty()) fuzz::porusenie("prázdny blok");
        if (b.toUcs4().size() > max_chars && b.split(HRANICA).size() > 1) fuzz::porusenie("blok nad limit", b);
    }

    // The whole re-cut over a reading whose body is the input.
    QStringList telo;
    for (const QString& r : vstup.split(QLatin1Char('\n')))
        if (!riadok_na_vynechanie(r)) telo << r;
    const QString telo_text = telo.join(QLatin1Char('\n'));
    const QString kompaktne = bez_medzier(telo_text).toLower();
    if (kompaktne.contains(QStringLiteral("počulisme"))) return -1;
    const QStringList subor = {ROVNA,
                               QStringLiteral("ČÍTANIA NA SVÄTÚ OMŠU"),
                               QStringLiteral("20.09.2026"),
                               ROVNA,
                               QString(),
                               QStringLiteral("25. nedeľa v Cezročnom období"),
                               QString(),
                               POMLCKY,
                               QStringLiteral("PRVÉ ČÍTANIE Z KNIHY PROROKA IZAIÁŠA"),
                               POMLCKY,
                               telo_text,
                               QStringLiteral("Počuli sme Božie slovo."),
                               QString(),
                               POMLCKY,
                               QStringLiteral("REFRÉN ŽALMU"),
                               POMLCKY,
                               QStringLiteral("R.: Pán je blízko všetkým, čo ho vzývajú."),
                               QString()};
    const QString vystup = uprav_citania_text(subor.join(QLatin1Char('\n')), max_chars);
    if (!bez_medzier(vystup).contains(bez_medzier(telo_text)))
        fuzz::porusenie("úprava čítaní stratila text čítania", telo_text + QStringLiteral("\n---- výstup:\n") + vystup);
    if (!vystup.contains(QStringLiteral("R.: Pán je blízko všetkým, čo ho vzývajú")))
        fuzz::porusenie("úprava čítaní stratila refrén", vystup);
    if (vystup.contains(QStringLiteral("\n\n\n"))) fuzz::porusenie("viac prázdnych riadkov za sebou", vystup);
    return 0;
}
