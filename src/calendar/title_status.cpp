/*
 * Turns a date into the window title and the status-bar line. The day's code, name and rank select
 * the main wording, and further checks add a vigil for tomorrow, a celebration displaced by the
 * Sunday and an omission note; together these form CasoveVztahyTitulku. The title and status
 * builders only format that structure, apart from the transfer notes, which the status builder
 * works out itself. The day summary computes the structure once and passes it to both.
 */
#include "calendar/title_status.h"

#include "calendar/directory.h"
#include "calendar/part_codes.h"
#include "calendar/precedence.h"
#include "calendar/year_table.h"
#include "foundation/version.h"

#include <QStringBuilder>

namespace tobrin {

using namespace detail;

namespace {

const QString& SLAVNOST() { static const QString s = QStringLiteral("Slávnosť"); return s; }
// A lasting empty string, so that the conditional expressions in the status builder can bind a
// reference without copying.
const QString& PRAZDNY() { static const QString s; return s; }

bool je_posledny_den(Datum d) {
    return rok_datumu(d) == GREGORIANSKY_MAX_ROK && mesiac_datumu(d) == 12 && den_datumu(d) == 31;
}

// Codes with their own wording are tested before the rank, since the rank would otherwise choose a
// general form for them. The prefix is written only in the last branch, so the caller must pass it
// in empty.
QString hlavny_text(Datum d, const QString& kod, const QString& nazov, const QString& stupen, QString& predpona) {
    const QString& den = DNI_TYZDNA_SK(den_v_tyzdni(d));
    const RokKalendara& r = rok_kalendara(rok_datumu(d));
    const int n = cislo_dna(d);
    if (kod == QLatin1String("1VN")) return QStringLiteral("Veľkonočná nedeľa – 1. deň Veľkonočnej oktávy");
    if (kod == QLatin1String("VOKT")) {
        // Easter Sunday counts as day 1, so Easter Monday is 2 and the following Sunday 8.
        const int poradie = n - r.velka_noc + 1;
        if (n == r.velka_noc + 1) return nazov % u" – " % QString::number(poradie) % u". deň Veľkonočnej oktávy";
        return QString::number(poradie) % u". deň Veľkonočnej oktávy (" % den % u')';
    }
    if (kod == QLatin1String("1VI")) {
        // The octave runs over New Year, so a January date counts from Christmas of the previous
        // year: 1 January is 7 days after it and becomes day 8.
        const int rok_vianoc = mesiac_datumu(d) == 12 ? rok_datumu(d) : rok_datumu(d) - 1;
        const int poradie = dni_medzi(datum(rok_vianoc, 12, 25), d) + 1;
        if (mesiac_datumu(d) == 12 && den_datumu(d) == 25) return nazov + QStringLiteral(" (Slávnosť)");
        return QString::number(poradie) % u". deň Vianočnej oktávy (" % den % u')';
    }
    if (kod == QLatin1String("PPS"))
        return QString::number(n - (r.velka_noc - 46)) % u". deň po Popolcovej strede (" % den % u')';
    if (stupen == SLAVNOST()) return nazov + QStringLiteral(" (Slávnosť)");
    if (stupen == QLatin1String("Sviatok") || stupen == QStringLiteral("Spomienka"))
        return nazov % u" (" % stupen % u"), " % den;
    if (stupen == QStringLiteral("Nedeľa")) return nazov;
    predpona = QStringLiteral("časť: ");
    return nazov % u", " % den;
}

// Looks for a celebration tomorrow that has a vigil this evening. The own-code table is asked
// first, then the directory, and last Ascension and Pentecost, which are found by their distance
// from Easter.
std::optional<QString> vigilia_pre_zajtrajsok(Datum d) {
    if (je_posledny_den(d)) return std::nullopt;  // no tomorrow inside the calendar's range
    const Datum zajtra = posun_dni(d, 1);
    // The evening of a Sunday belongs to the Sunday: a celebration of this date moved to
    // Monday has no vigil here (its transfer note says where it went).
    if (je_nedela(d))
        for (const PresunutaSlavnost& p : PRESUNUTE_SLAVNOSTI())
            if (p.povodny_mesiac == mesiac_datumu(d) && p.povodny_den == den_datumu(d) && p.skutocny_datum_fn &&
                p.skutocny_datum_fn(rok_datumu(zajtra)) == zajtra)
                return std::nullopt;
    // An own-code row counts only if the classifier really chose its code for tomorrow; otherwise
    // something else has taken that day.
    const QString kod_zajtra = vypocitaj_kod_liturgickej_casti(zajtra);
    if (auto v = najdi_pevne_slavenie_s_vlastnym_kodom(zajtra);
        v && v->kod == kod_zajtra && v->stupen == SLAVNOST() && ma_vlastnu_omsu_vigilie(v->nazov))
        return v->nazov;
    if (auto p = najdi_presny_datum_v_direktoriu(zajtra, true);
        p && ziskaj_stupen_liturgickeho_dna(p->nazov) == SLAVNOST() && ma_vlastnu_omsu_vigilie(p->nazov)) {
        // A directory row for a solemnity that moved elsewhere this year is ignored, and the
        // search continues with the Easter-based days.
        if (!presunuty_riadok_direktoria(zajtra, p->nazov)) return p->nazov;
    }
    const int e = rok_kalendara(rok_datumu(zajtra)).velka_noc;
    const int n = cislo_dna(zajtra);
    if (n == e + 39) return QStringLiteral("NANEBOVSTÚPENIE PÁNA");
    if (n == e + 49) return QStringLiteral("NEDEĽA ZOSLANIA DUCHA SVÄTÉHO (TURÍCE)");
    return std::nullopt;
}

// Names the celebration that an Ordinary Time Sunday pushes aside. Other Sundays and weekdays end
// at the first test, because their code has no Ordinary Time week number.
std::optional<QString> odsunute_slavenie(Datum d, const QString& kod) {
    if (!je_nedela(d) || cislo_cezrocneho_tyzdna(kod) == 0) return std::nullopt;
    // Precedence is switched off here because the row wanted is the one that loses. The own-code
    // table is used only when the directory has no row for the date.
    std::optional<PevneSlavenie> kandidat = najdi_presny_datum_v_direktoriu(d, false);
    if (kandidat) kandidat->stupen = ziskaj_stupen_liturgickeho_dna(kandidat->nazov);
    else kandidat = najdi_pevne_slavenie_s_vlastnym_kodom(d);
    if (!kandidat || kandidat->kod.isEmpty() || kandidat->nazov.isEmpty()) return std::nullopt;
    const QString& s = kandidat->stupen;
    if (s != SLAVNOST() && s != QLatin1String("Sviatok") && s != QStringLiteral("Spomienka")) return std::nullopt;
    // A celebration that wins against the Sunday is already the title of the day, so it is not
    // reported as displaced.
    if (pevne_slavenie_ma_prednost_pred_nedelou(d, kandidat->kod, kandidat->nazov, s)) return std::nullopt;
    return kandidat->nazov;
}

// The template is taken by value, so the shared text stays intact. For 9 December 2024,
// "{den}.{mesiac}.{rok}" becomes "9.12.2024".
QString vypln_sablonu(QString sablona, Datum d) {
    sablona.replace(QStringLiteral("{den}"), QString::number(den_datumu(d)));
    sablona.replace(QStringLiteral("{mesiac}"), QString::number(mesiac_datumu(d)));
    sablona.replace(QStringLiteral("{rok}"), QString::number(rok_datumu(d)));
    return sablona;
}

}  // namespace

const QString& DNI_TYZDNA_SK(int den_v_tyzdni) {
    static const QString DNI[7] = {QStringLiteral("pondelok"), QStringLiteral("utorok"), QStringLiteral("streda"),
                                   QStringLiteral("štvrtok"), QStringLiteral("piatok"), QStringLiteral("sobota"),
                                   QStringLiteral("nedeľa")};
    // The double modulo brings any integer into 0 to 6, negatives included: -1 becomes 6, Sunday,
    // and 7 becomes 0, Monday.
    return DNI[((den_v_tyzdni % 7) + 7) % 7];
}

CasoveVztahyTitulku zostavit_casove_vztahy_titulku(std::optional<Datum> dnes) {
    // Today is resolved once and passed on, so all parts describe the same day even if midnight
    // passes during the call.
    const Datum d = dnes ? *dnes : dnesny_datum();
    const QString kod = vypocitaj_kod_liturgickej_casti(d);
    const QString nazov = vypocitaj_aktualnu_liturgicku_cast(d);
    // A rank forced by the code wins; the name decides only when there is none.
    QString stupen = stupen_override(kod);
    if (stupen.isEmpty()) stupen = ziskaj_stupen_liturgickeho_dna(nazov);

    CasoveVztahyTitulku v;
    v.hlavny = hlavny_text(d, kod, nazov, stupen, v.predpona);
    v.vigilia = vigilia_pre_zajtrajsok(d);
    v.prednost_nedele = odsunute_slavenie(d, kod);
    v.vynechane = popis_vynechaneho_slavenia(d);
    return v;
}

// Relations passed in must belong to the same date, since they are used unchecked. Left out, they
// and the cycle letter are computed here.
QString zostav_text_hlavicky(std::optional<QString> cyklus, std::optional<Datum> dnes,
                             std::optional<CasoveVztahyTitulku> vztahy) {
    const Datum d = dnes ? *dnes : dnesny_datum();
    const QString pismeno = cyklus ? *cyklus : vypocitaj_liturgicky_rok(d);
    const CasoveVztahyTitulku v = vztahy ? *vztahy : zostavit_casove_vztahy_titulku(d);
    static const QString verzia = QString::fromUtf8(TOBRIN_VERSION);
    return u"Tobrin v" % verzia % u" | Liturgický rok " % pismeno % u" – " % v.predpona % v.hlavny;
}

namespace {

// `vztahy` are the title relations of `d` itself; `skratky` and `zaltar` its texts when known.
QString status_zo_vztahov(Datum d, bool zobrazit_zalm, bool zobrazit_zaltara, const std::optional<QString>& vigilia,
                          const std::optional<QString>& vynechane, const CasoveVztahyTitulku& vztahy,
                          const QString& skratky = {}, const QString& zaltar = {}) {
    // One growing string instead of a list and a join.
    QString vysledok;
    vysledok.reserve(200);
    // The parameter is generic so that it accepts an unevaluated QStringBuilder expression, which
    // is then written straight into the result. The first piece gets two spaces in front, later
    // ones the bar separator.
    const auto pridaj = [&vysledok](const auto& kus) {
        vysledok += QStringView(vysledok.isEmpty() ? u"  " : u"  |  ") % kus;
    };
    if (zobrazit_zalm)
        pridaj(u"Žalm z " % (skratky.isEmpty() ? format_skratky_liturgickej_casti(d) : skratky) % u" / xL?");
    if (zobrazit_zaltara)
        pridaj(u"Žaltár v breviári: " % (zaltar.isEmpty() ? vypocitaj_tyzden_zaltara(d) : zaltar) % u" týždeň");

    // The relations already hold the omission note of this date.
    const QString& poznamka = vynechane ? *vynechane : vztahy.vynechane ? *vztahy.vynechane : PRAZDNY();
    if (!poznamka.isEmpty()) pridaj(poznamka);

    const int rok = rok_datumu(d);
    // On the original day the note tells where the solemnity went, and on its actual day where it
    // came from. In a year without a move both dates are equal and neither branch runs.
    for (const PresunutaSlavnost& p : PRESUNUTE_SLAVNOSTI()) {
        const Datum povodny = datum(rok, p.povodny_mesiac, p.povodny_den);
        const Datum skutocny = p.skutocny_datum_fn(rok);
        if (d == povodny && skutocny != povodny) pridaj(vypln_sablonu(p.na_sablona, skutocny));
        else if (d == skutocny && d != povodny) pridaj(p.z_text);
    }

    if (mesiac_datumu(d) == 12 && den_datumu(d) == 31 && je_nedela(datum(rok, 12, 25)))
        pridaj(u"Sviatok Svätej rodiny presunutý na 30.12. (Narodenie Pána pripadlo na nedeľu)");

    const QString& vig = vigilia ? *vigilia : vztahy.vigilia ? *vztahy.vigilia : PRAZDNY();
    if (!vig.isEmpty()) pridaj(u"Vigília: " % vig);
    if (vztahy.prednost_nedele) pridaj(u"nedeľa má prednosť pred: " % *vztahy.prednost_nedele);

    if (vysledok.isEmpty()) return {};
    return vysledok;
}

}  // namespace

QString zostav_text_status_baru(std::optional<Datum> dnes, bool zobrazit_zalm, bool zobrazit_zaltara,
                                std::optional<QString> vigilia, std::optional<QString> vynechane) {
    const Datum d = dnes ? *dnes : dnesny_datum();
    return status_zo_vztahov(d, zobrazit_zalm, zobrazit_zaltara, vigilia, vynechane,
                             zostavit_casove_vztahy_titulku(d));
}

// The order matters: relations, abbreviation, psalter week and cycle letter must be filled in
// before the title and status that reuse them.
ZhrnutieDna zhrnutie_dna(Datum d) {
    ZhrnutieDna z;
    z.vztahy = zostavit_casove_vztahy_titulku(d);
    z.kod = vypocitaj_kod_liturgickej_casti(d);
    z.nazov = vypocitaj_aktualnu_liturgicku_cast(d);
    z.skratka = format_skratky_liturgickej_casti(d);
    z.zaltar = vypocitaj_tyzden_zaltara(d);
    z.cyklus = vypocitaj_liturgicky_rok(d);
    z.parnost = get_parnost_roka(d);
    z.titulok = zostav_text_hlavicky(z.cyklus, d, z.vztahy);
    z.status = status_zo_vztahov(d, true, true, std::nullopt, std::nullopt, z.vztahy, z.skratka, z.zaltar);
    return z;
}

}  // namespace tobrin
