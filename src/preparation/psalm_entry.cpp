/*
 * Works out where the psalm refrain of a day stands, from the date, part code, cycle letter and
 * Mass index. Descriptions are built first: the day's own file, then the file of its month, each
 * with the text that opens the day's entry and the collection and year that write it. A
 * description is then checked against the text of its file, stanza by stanza. Nothing is kept
 * between calls, and no file is opened here.
 */
#include "preparation/psalm_entry.h"

#include "calendar/part_codes.h"
#include "download/refrain_batch.h"
#include "download/refrain_collections.h"
#include "songs/stanza_engine.h"

#include <QRegularExpression>

#include <algorithm>

namespace tobrin {

namespace {

// The anchored pattern must cover the whole code, alternatives included, so "[1-5]P" takes "3P"
// but not "13P".
bool zhoda(const QString& vzor, const QString& kod) {
    return QRegularExpression(QRegularExpression::anchoredPattern(vzor)).match(kod).hasMatch();
}

bool v_tabulke(const std::vector<KodPopis>& tabulka, const QString& kod) {
    return std::any_of(tabulka.begin(), tabulka.end(), [&](const KodPopis& k) { return k.first == kod; });
}

bool je_mesacny(const QString& kod) {
    for (const auto& [mesiac, k] : REFRENY_MESIACE_SUBORY)
        if (k == kod) return true;
    return false;
}

// Weekly files: a Sunday by its cycle letter, a weekday by its number (1 = Monday).
bool je_tyzdenny(const QString& kod) {
    return zhoda(QStringLiteral("[1-4]AD|[1-5]P|[1-7]VN|\\d{1,2}C[12]"), kod);
}

// The day number counts from 0 at Monday, so a Wednesday gives "3. " and a Sunday of cycle B gives
// "B: ".
QString vstup_dna(Datum d, const QString& cyklus) {
    if (je_nedela(d)) return cyklus + QStringLiteral(": ");
    return QString::number(den_v_tyzdni(d) + 1) + QStringLiteral(". ");
}

OpisZalmu opis(const QString& kod, Datum d, const QString& cyklus, int omsa) {
    OpisZalmu o;
    o.kod = kod;
    o.zbierka = zbierka_pre_kod(kod);
    o.rok_zbierky = rok_zbierky_pre_den(o.zbierka, d);
    const QString den = QString::number(den_datumu(d));
    if (je_mesacny(kod)) {
        o.po_dnoch = true;
        o.vstup = den + QStringLiteral(". ");
        o.rok_v_nadpise = rok_datumu(d);
    } else if (kod == QLatin1String("1VI") || kod == QLatin1String("2VI")) {
        // Christmas Day has one refrain per Mass: "25.1 …", "25.2 …".
        o.po_dnoch = true;
        // Mass index 1 on the 25th gives "25.2 ". The closing space matters: "25." alone would
        // also match "25.1 " and "25.2 ".
        o.vstup = omsa >= 0 ? den + QLatin1Char('.') + QString::number(omsa + 1) + QLatin1Char(' ')
                            : den + QStringLiteral(". ");
    } else if (je_tyzdenny(kod) || kod == QLatin1String("PS")) {
        o.vstup = vstup_dna(d, cyklus);
    } else if (zhoda(QStringLiteral("[1456]TS"), kod)) {
        o.vstup = cyklus + QStringLiteral(": ");
    } else if (kod != QLatin1String("VT")) {
        // VT is the one code left with an empty opening; a code no branch knows also lands here.
        o.vstup = QStringLiteral("1. ");  // a one-day file
    }
    return o;
}

}  // namespace

QString zbierka_pre_kod(const QString& kod) {
    if (je_mesacny(kod)) return QStringLiteral("mesacne");
    if (zhoda(QStringLiteral("[1-4]AD"), kod)) return QStringLiteral("adventne");
    if (kod == QLatin1String("1VI") || kod == QLatin1String("2VI") || v_tabulke(VIANOCNE_SVIATKY_KODY, kod))
        return QStringLiteral("vianocne");
    if (zhoda(QStringLiteral("[1-5]P|[1-7]VN|VT|PS"), kod) || v_tabulke(POSTNE_JEDNORAZOVE, kod))
        return QStringLiteral("postne-velkonocne");
    if (zhoda(QStringLiteral("[1-7]TS"), kod)) return QStringLiteral("turice");
    if (zhoda(QStringLiteral("\\d{1,2}C[12]"), kod)) return QStringLiteral("cezrocne-tyzdne");
    if (v_tabulke(LITURGICKE_SVIATKY_KODY, kod)) return QStringLiteral("cezrocne-sviatky");
    return {};
}

int rok_zbierky_pre_den(const QString& zbierka, Datum d) {
    // The Christmas collection is named by the year of its December.
    if (zbierka == QLatin1String("vianocne") && mesiac_datumu(d) != 12) return rok_datumu(d) - 1;
    return rok_datumu(d);
}

std::vector<OpisZalmu> opisy_zalmu(Datum d, const QString& kod, const QString& cyklus, int omsa) {
    std::vector<OpisZalmu> opisy;
    // Upper case is needed because the tables and patterns compare codes case-sensitively.
    opisy.push_back(opis(format_skratku_liturgickej_casti(kod, d).toUpper(), d, cyklus, omsa));
    const QString mesacny = REFRENY_MESIACE_SUBORY.at(mesiac_datumu(d));
    // When the day's own file is already the monthly one, the list holds it once; it is never
    // empty.
    if (opisy.front().kod != mesacny) opisy.push_back(opis(mesacny, d, cyklus, omsa));
    return opisy;
}

bool otvara_vstup(const QString& strofa, const QString& vstup) {
    // The monthly heading "1. MESIAC – …" opens like the entry of the first day.
    static const QRegularExpression NADPIS_MESIACA(QStringLiteral("^\\d{1,2}\\. MESIAC "));
    const QString t = strofa.trimmed();
    return !vstup.isEmpty() && t.startsWith(vstup) && !NADPIS_MESIACA.match(t).hasMatch();
}

StavVstupu over_vstup_zalmu(const OpisZalmu& o, const QString& text) {
    static const QRegularExpression ROK(QStringLiteral("REFRÉNY ŽALMOV PRE ROK (\\d{4})"));
    StavVstupu s;
    // The year is looked for only in monthly files, and stays unset when the heading is not found.
    if (o.rok_v_nadpise > 0)
        if (const auto m = ROK.match(text); m.hasMatch()) s.rok_suboru = m.captured(1).toInt();
    if (o.vstup.isEmpty()) return s;
    for (const QString& strofa : rozdel_na_strofy(text)) {
        // The first stanza that opens with the entry decides, and later ones are not looked at.
        if (!otvara_vstup(strofa, o.vstup)) continue;
        s.najdeny = true;
        s.bez_refrenu = strofa.contains(REFREN_NESTIAHNUTY);
        break;
    }
    return s;
}

}  // namespace tobrin
