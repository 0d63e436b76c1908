// Vespers page of the breviary site with the choir marking: never crashes, gives either
// nothing or lines without carriage returns, and the marking only puts "[L] " or "[P] "
// in front of lines of the unmarked text, never changes or drops one. The canticle after the
// third antiphon is the exception: its alleluias are reconciled per stanza, and a stanza
// there ends at the next mark in the marked text but at a blank line in the unmarked one,
// so on a garbled page the two may place "Aleluja." differently; its other text must agree,
// and those alleluia lines alone may move a short page across the ten-line minimum.
#include "fuzz_support.h"

#include "download/html.h"
#include "download/processing_budget.h"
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

// The text between two headings: a section name or an antiphon line opens a block.
struct Blok {
    QString hlavicka;
    bool treti_zalm = false;  // the canticle after the third antiphon of the psalmody
    QStringList riadky;
};

QList<Blok> bloky(const QStringList& riadky) {
    static const QStringList SEKCIE = BREVIAR_SEKCIE + QStringList{QStringLiteral("MODLITBA")};
    QList<Blok> out{Blok{}};
    QString sekcia;
    for (const QString& r : riadky) {
        // Headings are found without their marks, so both texts split at the same lines.
        const QString t = bez_znaku(r);
        if (SEKCIE.contains(t)) {
            sekcia = t;
            out.append(Blok{t, false, {}});
        } else if (sekcia == QStringLiteral("PSALMÓDIA") && t.startsWith(QStringLiteral("Ant."))) {
            out.append(Blok{t, t.startsWith(QStringLiteral("Ant. 3")), {}});
        } else {
            out.last().riadky.append(r);
        }
    }
    return out;
}

QString bez_aleluja(const QStringList& riadky) {
    QStringList texty;
    for (const QString& r : riadky) texty.append(bez_znaku(r));
    return fuzz::bez_medzier(texty.join(QString()).remove(QStringLiteral("Aleluja.")));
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
    HtmlDokument dok2(html);
    QString s_chormi, bez_chorov;
    try {
        s_chormi = vespery_text_zo_stranky(dok, QDate(2026, 4, 26), true);
    } catch (const SpracovanieOdmietnute&) {
        // A prayer of far more lines than vespers is refused, whether the choirs are marked or not.
        try {
            (void)vespery_text_zo_stranky(dok2, QDate(2026, 4, 26), false);
        } catch (const SpracovanieOdmietnute&) {
            return 0;
        }
        fuzz::porusenie("značky chórov zmenili, či sa stránka odmietne", html.left(300));
    }
    bez_chorov = vespery_text_zo_stranky(dok2, QDate(2026, 4, 26), false);
    if (s_chormi.isEmpty() != bez_chorov.isEmpty()) {
        // Near the ten-line minimum the canticle's alleluias alone may tip the count either way.
        const QStringList riadky = (s_chormi.isEmpty() ? bez_chorov : s_chormi).split(QLatin1Char('\n'));
        qsizetype v_chvalospeve = 0;
        for (const Blok& b : bloky(riadky))
            if (b.treti_zalm) v_chvalospeve += b.riadky.size();
        if (riadky.size() - 3 - v_chvalospeve >= 10)  // three heading lines come before the text
            fuzz::porusenie("značky chórov zmenili, či vznikne súbor", s_chormi + "\n----\n" + bez_chorov);
        return 0;
    }
    if (s_chormi.isEmpty()) return 0;
    if (s_chormi.contains(QLatin1Char('\r'))) fuzz::porusenie("znak CR vo vešperách", s_chormi);
    const QList<Blok> a = bloky(s_chormi.split(QLatin1Char('\n')));
    const QList<Blok> b = bloky(bez_chorov.split(QLatin1Char('\n')));
    const QString obe = s_chormi + "\n----\n" + bez_chorov;
    if (a.size() != b.size()) fuzz::porusenie("značky chórov zmenili počet častí", obe);
    for (qsizetype k = 0; k < a.size(); ++k) {
        if (a[k].hlavicka != b[k].hlavicka) fuzz::porusenie("značky chórov zmenili nadpis", a[k].hlavicka + "\n" + b[k].hlavicka);
        if (a[k].treti_zalm) {
            if (bez_aleluja(a[k].riadky) != bez_aleluja(b[k].riadky))
                fuzz::porusenie("značky chórov zmenili text chválospevu", obe);
            continue;
        }
        const QStringList& ra = a[k].riadky;
        const QStringList& rb = b[k].riadky;
        if (ra.size() != rb.size()) fuzz::porusenie("značky chórov zmenili počet riadkov", obe);
        for (qsizetype i = 0; i < ra.size(); ++i)
            if (ra[i] != rb[i] && bez_znaku(ra[i]) != rb[i].trimmed())
                fuzz::porusenie("značka chóru zmenila riadok", ra[i] + "\n" + rb[i]);
    }
    return 0;
}
