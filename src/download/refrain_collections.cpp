/*
 * Works out, for a chosen year, what each refrain collection has to write: its files, their headed
 * blocks and the dated slots whose pages supply the refrains. The plan functions fetch nothing;
 * they combine calendar dates with titles and log texts, and a slot whose date search fails stays
 * in the plan with an empty date. An embedded JSON table describes the collections and names the
 * plan function, lock, counting and backup mode of each. That table is read and checked once, on
 * first use, and then shared by all callers. A run enters through spusti, which sets up the stop
 * and pause options, passes through stiahni and hands the row's settings to vykonaj_plan.
 */
#include "download/refrain_collections.h"

#include "calendar/part_codes.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <stdexcept>
#include <variant>

namespace tobrin {

// ---------------------------------------------------------------- dates

std::optional<Datum> _zistí_datum_sviatku(const QString& kod, int rok) {
    using Vypocet = Datum (*)(int);
    // Codes whose date comes from a calendar function instead of a fixed month and day. They are
    // looked up before PEVNE_KODY, so a code present in both tables would use the calculation.
    static const std::map<QString, Vypocet> VYPOCTY = {
        {QStringLiteral("ZV"), &datum_zvestovania_pana},
        {QStringLiteral("NJK"), &datum_narodenia_jana_krstitela},
        {QStringLiteral("12L"), &datum_neposkvrneneho_pocatia},
        {QStringLiteral("KKP"), &krst_krista_pana},
    };
    // Easter Monday is kept every year, whatever code its day carries.
    if (kod == QLatin1String("VPON")) {
        // Any exception from the calendar turns into "no date", so a caller handles it like a
        // feast that is not kept that year.
        try {
            return posun_dni(velkonocna_nedela(rok), 1);
        } catch (...) {
            return std::nullopt;
        }
    }
    if (const auto it = VYPOCTY.find(kod); it != VYPOCTY.end()) {
        std::optional<Datum> d;
        try {
            d = it->second(rok);
        } catch (...) {
            return std::nullopt;
        }
        // A date whose code differs means the celebration gives way this year.
        if (!d || vypocitaj_kod_liturgickej_casti(*d) != kod) return std::nullopt;
        return d;
    }
    if (const auto it = PEVNE_KODY.find(kod); it != PEVNE_KODY.end()) {
        // The pair is month, then day. A pair the year does not have, such as 29 February in 2025,
        // ends here before a date is built from it.
        if (!QDate::isValid(rok, it->second.first, it->second.second)) return std::nullopt;
        const Datum d = datum(rok, it->second.first, it->second.second);
        // Same rule as for the calculated dates: if another celebration holds the day, its code
        // differs and the feast counts as not kept.
        if (vypocitaj_kod_liturgickej_casti(d) != kod) return std::nullopt;
        return d;
    }
    // Last resort for codes in neither table: walk the year from 1 January and take the first day
    // carrying the code. For a code that spans several days this gives the earliest of them.
    for (Datum d = datum(rok, 1, 1); rok_datumu(d) == rok; d = posun_dni(d, 1))
        if (vypocitaj_kod_liturgickej_casti(d) == kod) return d;
    return std::nullopt;
}

// Week 1 is the day `zaciatok` returns, and week n lies (n - 1) * 7 days later, so week 3 is 14
// days after it. The years are tried nearest first, so the date found may lie in another year than
// the preferred one when that year has a different cycle.
std::optional<Datum> _najdi_datum_nedele_v_obdobi(int tyzden, const QString& cyklus, int preferovany_rok,
                                                  const ZaciatokObdobia& zaciatok) {
    const QString hladany = cyklus.toUpper();
    for (int rok : _roky_podla_blizkosti(preferovany_rok)) {
        const Datum d = posun_dni(zaciatok(rok), (tyzden - 1) * 7);
        if (je_nedela(d) && vypocitaj_liturgicky_rok(d).toUpper() == hladany) return d;
    }
    return std::nullopt;
}

// The season starts on a Sunday, so Monday (index 0) is one day after it, hence the + 1. Wednesday
// (index 2) of week 2 is 7 + 2 + 1 = 10 days after the start.
std::optional<Datum> _najdi_datum_vs_dna_v_obdobi(int tyzden, int den_index, int preferovany_rok,
                                                  const ZaciatokObdobia& zaciatok,
                                                  const std::function<bool(const QString&)>& test_kodu) {
    for (int rok : _roky_podla_blizkosti(preferovany_rok)) {
        const Datum d = posun_dni(zaciatok(rok), (tyzden - 1) * 7 + den_index + 1);
        // A day taken over by a feast carries another code and fails the test. The search then
        // moves on to the same weekday in the next nearest year.
        if (test_kodu(vypocitaj_kod_liturgickej_casti(d))) return d;
    }
    return std::nullopt;
}

// The first Sunday of Lent, six weeks before Easter. With Easter on 20 April 2025 it is 9 March
// 2025. The weekday search relies on this being a Sunday.
Datum _zaciatok_postneho_obdobia(int rok) {
    return posun_dni(velkonocna_nedela(rok), -42);
}

std::optional<Datum> _najdi_datum_postnej_nedele(int tyzden, const QString& cyklus, int preferovany_rok) {
    return _najdi_datum_nedele_v_obdobi(tyzden, cyklus, preferovany_rok, &_zaciatok_postneho_obdobia);
}

// Week 1 is Easter Sunday itself, so week 7 falls 42 days later, one week before Pentecost.
std::optional<Datum> _najdi_datum_veľkonocnej_nedele(int tyzden, const QString& cyklus, int preferovany_rok) {
    return _najdi_datum_nedele_v_obdobi(tyzden, cyklus, preferovany_rok, &velkonocna_nedela);
}

std::optional<Datum> _najdi_datum_adventnej_nedele(int tyzden, const QString& cyklus, int preferovany_rok) {
    return _najdi_datum_nedele_v_obdobi(tyzden, cyklus, preferovany_rok, &prva_adventna_nedela);
}

// Accepts just the days that carry the plain code of the Lenten week, for example 3P; a day with a
// feast's code sends the search to another year.
std::optional<Datum> _najdi_datum_postneho_vs_dna(int tyzden, int den_index, int preferovany_rok) {
    const QString kod = QStringLiteral("%1P").arg(tyzden);
    return _najdi_datum_vs_dna_v_obdobi(tyzden, den_index, preferovany_rok, &_zaciatok_postneho_obdobia,
                                        [&kod](const QString& k) { return k == kod; });
}

// The weekdays of the first week carry VOKT, not 1VN, so the searched code differs from the name
// of the file the plan puts them in.
std::optional<Datum> _najdi_datum_veľkonocneho_vs_dna(int tyzden, int den_index, int preferovany_rok) {
    const QString kod = tyzden == 1 ? QStringLiteral("VOKT") : QStringLiteral("%1VN").arg(tyzden);
    // The Ascension is the Thursday of the sixth week.
    const bool nanebovstupenie = tyzden == 6 && den_index == 3;
    // Index 3 of week 6 gives 35 + 3 + 1 = 39 days after Easter. Without NP as a second accepted
    // code, that Thursday would be passed over wherever it is marked as the Ascension.
    return _najdi_datum_vs_dna_v_obdobi(tyzden, den_index, preferovany_rok, &velkonocna_nedela,
                                        [&kod, nanebovstupenie](const QString& k) {
                                            return k == kod || (nanebovstupenie && k == QLatin1String("NP"));
                                        });
}

std::optional<Datum> _najdi_datum_adventneho_vs_dna(int tyzden, int den_index, int preferovany_rok) {
    const QString kod = QStringLiteral("%1AD").arg(tyzden);
    return _najdi_datum_vs_dna_v_obdobi(tyzden, den_index, preferovany_rok, &prva_adventna_nedela,
                                        [&kod](const QString& k) { return k == kod; });
}

// Ash Wednesday is 46 days before Easter, and `posun` counts the days after it. For 2025 a `posun`
// of 1 gives 20 April - 45 days = 6 March, a Thursday.
std::optional<Datum> _najdi_datum_pps_dna(int posun, int preferovany_rok) {
    for (int rok : _roky_podla_blizkosti(preferovany_rok)) {
        const Datum d = posun_dni(velkonocna_nedela(rok), -46 + posun);
        if (vypocitaj_kod_liturgickej_casti(d) == QLatin1String("PPS")) return d;
    }
    return std::nullopt;
}

std::optional<Datum> _najdi_datum_turickeho_sviatku(const QString& kod, const QString& cyklus, int preferovany_rok) {
    const auto posun = TS_POSUN_OD_TURIC.find(kod);
    // A code without an offset in the table cannot be placed, so it yields no date without trying
    // any year.
    if (posun == TS_POSUN_OD_TURIC.end()) return std::nullopt;
    const QString hladany = cyklus.toUpper();
    for (int rok : _roky_podla_blizkosti(preferovany_rok)) {
        // Pentecost is 49 days after Easter and the table holds the distance from it. Both the
        // Sunday cycle and the day's code have to match, so a year in which the feast gives way is
        // skipped even if its cycle fits.
        const Datum d = posun_dni(velkonocna_nedela(rok), 49 + posun->second);
        if (vypocitaj_liturgicky_rok(d).toUpper() != hladany) continue;
        if (vypocitaj_kod_liturgickej_casti(d) == kod) return d;
    }
    return std::nullopt;
}


std::vector<std::pair<Datum, QString>> dni_1vi(int rok) {
    std::vector<std::pair<Datum, QString>> dni;
    // The Holy Family has a movable date inside the octave. On that day its own heading replaces
    // the one the octave table gives for the day of the month.
    const Datum svata_rodina = datum_svatej_rodiny(rok);
    for (int den = 25; den <= 31; ++den) {
        const Datum d = datum(rok, 12, den);
        dni.emplace_back(d, d == svata_rodina ? NAZOV_NEDELE_SVATEJ_RODINY : OKTAVA_NAZVY_PODLA_DNA.at(den));
    }
    // The octave closes with 1 January, which already belongs to the following year. The list
    // therefore has eight entries, in date order.
    dni.emplace_back(datum(rok + 1, 1, 1), NAZOV_PMB_OKTAVY);
    return dni;
}

std::vector<std::pair<Datum, QString>> dni_2vi(int rok) {
    // From 2 January in every year: the days before a Sunday of 3-5 January carry the code 2VI
    // too, and the operator looks for their refrain in this file.
    const Datum zaciatok = datum(rok + 1, 1, 2);
    // `rok` is the year of the December, so both ends lie in the year after it. The last day is
    // included: if the Baptism of the Lord falls on 12 January, the list has 11 days.
    const Datum koniec = krst_krista_pana(rok + 1);
    std::vector<std::pair<Datum, QString>> dni;
    for (Datum d = zaciatok; d <= koniec; d = posun_dni(d, 1)) dni.emplace_back(d, vypocitaj_aktualnu_liturgicku_cast(d));
    return dni;
}

// ---------------------------------------------------------------- pieces of the plans

namespace {

// Falls back to the code itself, so that a file whose code has no name still gets a title.
QString nadpis_podla_kodu(const QString& kod) {
    const QString n = nazov_liturgickej_casti_podla_kodu(kod);
    return n.isEmpty() ? kod : n;
}

QString ulozene(const QString& kod, const QString& kedy) {
    return QStringLiteral("[LC-KBS] %1 (%2): uložené.").arg(kod, kedy);
}

// One weekly file: heading, the Sundays of cycles A-C, Monday to Saturday.
SuborPlanu tyzdenny_subor(const QString& kod, const QString& nadpis,
                          const std::function<std::optional<Datum>(const QString&)>& nedela,
                          const std::function<std::optional<Datum>(int)>& vsedny_den) {
    // The season is hidden behind the two callbacks, which are called at once: three times for the
    // cycles and six times for the weekdays. A callback that finds no date still yields a slot, so
    // the file keeps its nine places.
    SuborPlanu s{.kod = kod, .titul = nadpis};
    BlokPlanu b;
    for (const QString& cyklus : CEZROCNE_NEDIELNE_CYKLY)
        b.sloty.push_back({nedela(cyklus), cyklus + QStringLiteral(": "), kod + QLatin1Char(' ') + cyklus});
    // The file's number and the calendar's index differ by one: Monday is written as "1. " but
    // searched with index 0. The third value names the slot, for example "3P deň 1".
    for (const auto& [cislo, index] : CEZROCNE_DNI_TYZDNA)
        b.sloty.push_back(
            {vsedny_den(index), QStringLiteral("%1. ").arg(cislo), QStringLiteral("%1 deň %2").arg(kod).arg(cislo)});
    s.bloky.push_back(std::move(b));
    return s;
}

// A one-day celebration on its date in `rok_hladania`: the day's name, its refrains numbered.
// Without a date that year keeps it not.
SuborPlanu jednodnovy_subor(const QString& kod, int rok_hladania, const QString& sprava_zaciatku) {
    // Looks at the given year alone. Unlike the weekly files, a one-day feast is not borrowed from
    // a neighbouring year.
    const std::optional<Datum> d = _zistí_datum_sviatku(kod, rok_hladania);
    SuborPlanu s{.kod = kod, .zapis = ZapisRefrenov::Cislovane, .jednodnovy = true, .sprava_zaciatku = sprava_zaciatku};
    // One block without a heading, holding one slot without a label. It is added even when there
    // is no date.
    s.bloky.push_back({{}, {{d, {}, kod}}});
    s.sprava_vynechania = QStringLiteral("%1: v roku %2 sa neslávi.").arg(kod).arg(rok_hladania);
    // The title and the log text are derived from the date, so both stay empty in a year without
    // the feast.
    if (d) {
        s.titul = vypocitaj_aktualnu_liturgicku_cast(*d);
        s.log_ulozenia = ulozene(kod, format_iso(*d));
    }
    return s;
}

// The one-day celebrations of the Lent/Easter and Pentecost collections.
SuborPlanu jednodnovy_v_obdobi(const QString& kod, int rok, const QString& sprava_zaciatku, const QString& sprava_vynechania) {
    // Replaces the general omission message with the caller's wording and adds a log line for the
    // omission, which jednodnovy_subor leaves empty.
    SuborPlanu s = jednodnovy_subor(kod, rok, sprava_zaciatku);
    s.sprava_vynechania = sprava_vynechania;
    s.log_vynechania = QStringLiteral("[LC-KBS] %1: vynechaný v roku %2.").arg(kod).arg(rok);
    return s;
}

// A Christmas section: the days under the heading of their block, numbered by the day.
SuborPlanu kompilovany_subor(const QString& kod, const QString& sprava_zaciatku,
                             const std::vector<std::pair<Datum, QString>>& dni, int rok) {
    SuborPlanu s{.kod = kod,
                 .zapis = ZapisRefrenov::PodDnom,
                 .oddelovac = QStringLiteral("\n\n\n"),
                 .sprava_zaciatku = sprava_zaciatku};
    for (const auto& [d, nadpis] : dni) {
        // A new block opens when the heading changes, so neighbouring days with the same heading
        // share one. Headings X, X, Y make two blocks of two days and one day. This relies on
        // `dni` being in date order, and a heading that returns after another one opens a block of
        // its own.
        if (s.bloky.empty() || s.bloky.back().nadpis != nadpis) s.bloky.push_back({nadpis, {}});
        s.bloky.back().sloty.push_back({d, QString::number(den_datumu(d)), {}});
    }
    // The section crosses the New Year, so the log names both years, for example 2024/2025.
    s.log_ulozenia = ulozene(kod, QStringLiteral("%1/%2").arg(rok).arg(rok + 1));
    return s;
}

}  // namespace

// ---------------------------------------------------------------- the plans

PlanRoka plan_mesacnych_refrenov(int rok) {
    PlanRoka p;
    for (const auto& [mesiac, kod] : REFRENY_MESIACE_SUBORY) {
        SuborPlanu s{.kod = kod, .titul = QStringLiteral("%1. MESIAC – REFRÉNY ŽALMOV PRE ROK %2").arg(mesiac).arg(rok)};
        BlokPlanu b;
        // The month's length is taken for the chosen year, so February has 29 slots in 2024 and 28
        // in 2025. The dates are those of the year itself, with no search.
        for (int den = 1; den <= QDate(rok, mesiac, 1).daysInMonth(); ++den)
            b.sloty.push_back({datum(rok, mesiac, den), QStringLiteral("%1. ").arg(den), {}});
        s.bloky.push_back(std::move(b));
        p.subory.push_back(std::move(s));
    }
    return p;
}

PlanRoka plan_adventnych_tyzdnov(int rok) {
    PlanRoka p;
    // Each search prefers `rok` but may settle on a nearby year, since a single year cannot supply
    // a Sunday of all three cycles.
    for (int w = 1; w <= 4; ++w)
        p.subory.push_back(tyzdenny_subor(
            QStringLiteral("%1AD").arg(w), ADVENTNE_NAZVY.at(w),
            [w, rok](const QString& c) { return _najdi_datum_adventnej_nedele(w, c, rok); },
            [w, rok](int index) { return _najdi_datum_adventneho_vs_dna(w, index, rok); }));
    return p;
}

PlanRoka plan_cezrocnych_tyzdnov(int rok) {
    // Two notations of the same parity. File names use 2 for an even year and 1 for an odd one,
    // while the date search needs the remainder 0 or 1. For 2026 the files are 1C2 to 34C2 and the
    // search gets 0; passing it the 2 would match no year.
    const int parita_suboru = rok % 2 == 0 ? 2 : 1;
    const int parita_rokov = rok % 2;
    const QString slovo = parita_suboru == 2 ? QStringLiteral("párny") : QStringLiteral("nepárny");
    PlanRoka p;
    p.parita = parita_suboru;
    // The parity goes to the weekday search alone. The Sundays follow the three-year cycle, so
    // their search may take even and odd years alike.
    for (int w = 1; w <= 34; ++w)
        p.subory.push_back(tyzdenny_subor(
            QStringLiteral("%1C%2").arg(w).arg(parita_suboru),
            QStringLiteral("%1. TÝŽDEŇ CEZROČNÉHO OBDOBIA (%2 rok)").arg(w).arg(slovo),
            [w, rok](const QString& c) { return _najdi_datum_cezrocnej_nedele(w, c, rok); },
            [w, rok, parita_rokov](int index) { return _najdi_datum_cezrocneho_vs_dna(w, index, parita_rokov, rok); }));
    return p;
}

PlanRoka plan_postnych_velkonocnych(int rok) {
    PlanRoka p;
    for (int w = 1; w <= 5; ++w) {
        p.subory.push_back(tyzdenny_subor(
            QStringLiteral("%1P").arg(w), POSTNE_NAZVY.at(w),
            [w, rok](const QString& c) { return _najdi_datum_postnej_nedele(w, c, rok); },
            [w, rok](int index) { return _najdi_datum_postneho_vs_dna(w, index, rok); }));
        // The log text needs the code of the file just added, so this has to follow directly after
        // the push_back.
        p.subory.back().log_ulozenia = ulozene(p.subory.back().kod, QString::number(rok));
    }

    // Holy Week: every refrain of each day, numbered.
    SuborPlanu vt{.kod = QStringLiteral("VT"), .titul = VELKY_TYZDEN_TITUL, .zapis = ZapisRefrenov::Cislovane,
                  .oddelovac = QStringLiteral("\n\n\n")};
    // The table counts days before Easter, hence the minus: 7 gives 13 April in 2025. These dates
    // come from `rok` itself and are not searched for in other years.
    for (const auto& [pred_vn, nadpis] : VELKY_TYZDEN_DNI)
        vt.bloky.push_back({nadpis, {{posun_dni(velkonocna_nedela(rok), -pred_vn), {}, QStringLiteral("VT – ") + nadpis}}});
    // Has to be set before the move below, which leaves `vt` and its code unusable.
    vt.log_ulozenia = ulozene(vt.kod, QString::number(rok));
    p.subory.push_back(std::move(vt));

    // Seven files, 1VN to 7VN. The first one starts with Easter Sunday, and its weekdays are found
    // under VOKT.
    for (int w = 1; w <= 7; ++w) {
        p.subory.push_back(tyzdenny_subor(
            QStringLiteral("%1VN").arg(w), VELKONOCNE_NAZVY.at(w),
            [w, rok](const QString& c) { return _najdi_datum_veľkonocnej_nedele(w, c, rok); },
            [w, rok](int index) { return _najdi_datum_veľkonocneho_vs_dna(w, index, rok); }));
        p.subory.back().log_ulozenia = ulozene(p.subory.back().kod, QString::number(rok));
    }

    // Ash Wednesday and the three days after it, numbered by weekday (3 = Wednesday).
    const std::optional<Datum> popolcova = _zistí_datum_sviatku(QStringLiteral("PS"), rok);
    BlokPlanu ps{{}, {{popolcova, QStringLiteral("3. "), QStringLiteral("PS – Popolcová streda")}}};
    const char* const dni_po[] = {"štvrtok", "piatok", "sobota"};
    // The label continues the weekday numbers: `posun` 1 is Thursday, written "4. ", and 3 is
    // Saturday, written "6. ". The name array starts at 0, hence posun - 1, and its texts are
    // decoded as UTF-8 because of the diacritics.
    for (int posun = 1; posun <= 3; ++posun)
        ps.sloty.push_back({_najdi_datum_pps_dna(posun, rok), QStringLiteral("%1. ").arg(posun + 3),
                            QStringLiteral("PS – %1 po Popolcovej strede").arg(QString::fromUtf8(dni_po[posun - 1]))});
    // Without a date for Ash Wednesday the log text falls back to the bare year.
    const QString kedy = popolcova ? format_iso(*popolcova) : QString::number(rok);
    p.subory.push_back({.kod = QStringLiteral("PS"), .titul = POPOLCOVA_STREDA_NADPIS, .bloky = {std::move(ps)},
                        .log_ulozenia = ulozene(QStringLiteral("PS"), kedy)});

    for (const auto& [kod, popis] : POSTNE_JEDNORAZOVE)
        p.subory.push_back(jednodnovy_v_obdobi(kod, rok, QStringLiteral("%1 – %2...").arg(kod, popis),
                                               QStringLiteral("%1: v roku %2 sa neslávi, súbor zostáva.").arg(kod).arg(rok)));
    return p;
}

PlanRoka plan_turicnych_sviatkov(int rok) {
    PlanRoka p;
    // These feasts have one slot per Sunday cycle and no weekdays. The slots of one file can
    // therefore come from three different years.
    for (const QString& kod : TS_CYKLICKE_KODY) {
        BlokPlanu b;
        for (const QString& cyklus : CEZROCNE_NEDIELNE_CYKLY)
            b.sloty.push_back({_najdi_datum_turickeho_sviatku(kod, cyklus, rok), cyklus + QStringLiteral(": "),
                               kod + QLatin1Char(' ') + cyklus});
        p.subory.push_back({.kod = kod, .titul = nadpis_podla_kodu(kod), .bloky = {std::move(b)},
                            .log_ulozenia = ulozene(kod, QString::number(rok))});
    }
    for (const QString& kod : TS_JEDNORAZOVE_KODY)
        p.subory.push_back(jednodnovy_v_obdobi(kod, rok, kod + QStringLiteral("..."),
                                               QStringLiteral("%1: v roku %2 sa neslávi.").arg(kod).arg(rok)));
    return p;
}

PlanRoka plan_liturgickych_sviatkov(int rok) {
    PlanRoka p;
    for (const auto& [kod, popis] : LITURGICKE_SVIATKY_KODY) {
        p.subory.push_back(jednodnovy_subor(kod, rok, QStringLiteral("%1 – %2...").arg(kod, popis)));
        // jednodnovy_subor has filled in a log text for a feast that has a date; this collection
        // goes without one.
        p.subory.back().log_ulozenia.clear();
    }
    return p;
}

PlanRoka plan_vianocnych_sviatkov(int rok) {
    PlanRoka p;
    for (const auto& [kod, popis] : VIANOCNE_SVIATKY_KODY) {
        // The chosen year is that of the December; the January feasts follow a year later.
        const bool januar = kod == QLatin1String("KKP") || kod == QLatin1String("NMJ") || kod == QLatin1String("PMB");
        // For 2024 the feasts KKP, NMJ and PMB are looked up in 2025 and the others in 2024. The
        // omission message names the year that was searched, not the one chosen.
        p.subory.push_back(jednodnovy_subor(kod, januar ? rok + 1 : rok, QStringLiteral("%1 – %2...").arg(kod, popis)));
    }
    // Both compiled sections take the December year and add the one for January themselves, so
    // `rok` must be passed unchanged.
    p.subory.push_back(
        kompilovany_subor(QStringLiteral("1VI"), QStringLiteral("1VI – Narodenie Pána a oktáva..."), dni_1vi(rok), rok));
    p.subory.push_back(kompilovany_subor(QStringLiteral("2VI"),
                                         QStringLiteral("2VI – 2. vianočné obdobie (%1/%2)...").arg(rok).arg(rok + 1),
                                         dni_2vi(rok), rok));
    return p;
}

// ---------------------------------------------------------------- the table

namespace {

// What the rows of the table name: the rule of each plan, the locks, the ways of counting
// and of backing up.
const std::pair<const char*, PlanRoka (*)(int)> PLANY[] = {
    {"mesiace", &plan_mesacnych_refrenov},        {"adventne_tyzdne", &plan_adventnych_tyzdnov},
    {"vianocne_sviatky", &plan_vianocnych_sviatkov}, {"postne_velkonocne", &plan_postnych_velkonocnych},
    {"turicne_sviatky", &plan_turicnych_sviatkov},  {"cezrocne_tyzdne", &plan_cezrocnych_tyzdnov},
    {"liturgicke_sviatky", &plan_liturgickych_sviatkov},
};
// The names are compared exactly, case included, with the text in the JSON. A new enumerator needs
// a row here before the table can use it, because an unknown name makes the load fail.
const std::pair<const char*, SkupinaZamku> ZAMKY[] = {
    {"refreny", SkupinaZamku::Refreny},
    {"liturgicke_tyzdne", SkupinaZamku::LiturgickeTyzdne},
    {"cezrocne_tyzdenne", SkupinaZamku::CezrocneTyzdenne},
};
const std::pair<const char*, Pocitanie> POCITANIA[] = {
    {"dni", Pocitanie::Dni}, {"sloty", Pocitanie::Sloty}, {"subory", Pocitanie::Subory}};
const std::pair<const char*, CasZalohy> ZALOHY[] = {
    {"vopred", CasZalohy::Vopred}, {"pred_stiahnutim", CasZalohy::PredStiahnutim}};

// Reads the values of one object of the table; every key must be there.
class CitacRiadku {
public:
    // `kde` is the path to this object and serves the error messages alone, for example "zbierka
    // 2".
    CitacRiadku(QJsonObject objekt, QString kde) : objekt_(std::move(objekt)), kde_(std::move(kde)) {}

    // Returns a reader for a section with its path extended, so a fault inside it is reported as,
    // say, "zbierka 2.beh.plan" and can be found in the table.
    CitacRiadku vnoreny(const char* kluc) const {
        const QJsonValue v = hodnota(kluc);
        if (!v.isObject()) chyba(kluc, "nie je objekt");
        return {v.toObject(), kde_ + QLatin1Char('.') + QLatin1String(kluc)};
    }
    // A text, or a list of texts written one after another (long texts, a line each).
    QString text(const char* kluc) const {
        // The pieces of a list are joined with nothing between them, so spaces and line breaks
        // must be part of the texts. An empty list gives an empty text.
        const QJsonValue v = hodnota(kluc);
        if (v.isString()) return v.toString();
        if (!v.isArray()) chyba(kluc, "nie je text");
        QString t;
        for (const QJsonValue& cast : v.toArray()) {
            if (!cast.isString()) chyba(kluc, "nie je zoznam textov");
            t += cast.toString();
        }
        return t;
    }
    int cislo(const char* kluc) const {
        const QJsonValue v = hodnota(kluc);
        // toInt() returns 0 for a fraction or a number beyond the range of int, so the comparison
        // rejects 2.5 and 5000000000 while 3.0 passes as 3.
        if (!v.isDouble() || v.toDouble() != v.toInt()) chyba(kluc, "nie je celé číslo");
        return v.toInt();
    }
    bool ano(const char* kluc) const {
        const QJsonValue v = hodnota(kluc);
        // Strict on purpose of the type: the numbers 0 and 1 or the text "true" are refused, not
        // converted.
        if (!v.isBool()) chyba(kluc, "nie je true/false");
        return v.toBool();
    }
    template <typename T, std::size_t N>
    T podla_mena(const char* kluc, const std::pair<const char*, T> (&mena)[N]) const {
        // Maps a name in the JSON to its value by a linear search. The array's size is deduced, so
        // adding a row needs no other change. No return follows the loop, as chyba() does not come
        // back.
        const QString meno = text(kluc);
        for (const auto& [m, hodnota] : mena)
            if (meno == QLatin1String(m)) return hodnota;
        chyba(kluc, "má neznámu hodnotu");
    }

private:
    QJsonValue hodnota(const char* kluc) const {
        const QJsonValue v = objekt_.value(QLatin1String(kluc));
        // A missing key is undefined, but an explicit null is not. Null passes here and is then
        // refused by the type check of the calling method.
        if (v.isUndefined()) chyba(kluc, "chýba");
        return v;
    }
    // Throws with the full path, the key and the reason, for example "zbierka 2.beh.plan chýba".
    // Being noreturn, it lets the readers go on after a check as if the value were valid.
    [[noreturn]] void chyba(const char* kluc, const char* co) const {
        const QString sprava = QStringLiteral("%1.%2 %3").arg(kde_, QLatin1String(kluc), QString::fromUtf8(co));
        throw std::invalid_argument(sprava.toStdString());
    }

    QJsonObject objekt_;
    QString kde_;
};

// Where each plain value of a row goes: its section of the object ("" for the row itself) and key.
using Miesto = std::variant<QString*, int*, bool*>;
// Ties one key of the JSON to one member of the row. The function returns a pointer into the given
// `z`, valid as long as that object lives, and the pointer's type decides how the value is read.
struct PoleRiadku {
    const char* sekcia;
    const char* kluc;
    Miesto (*miesto)(ZbierkaRefrenov& z);
};
// A new plain member needs one row here, and from then on its key is mandatory in every row of the
// table. The section keeps equal keys apart, such as the "titul" of the dialog and that of the
// progress window.
const PoleRiadku POLIA[] = {
    {"", "kluc", [](ZbierkaRefrenov& z) -> Miesto { return &z.kluc; }},
    {"", "menu", [](ZbierkaRefrenov& z) -> Miesto { return &z.menu; }},
    {"beh", "prefix_zalohy", [](ZbierkaRefrenov& z) -> Miesto { return &z.beh.prefix_zalohy; }},
    {"beh", "subjekt", [](ZbierkaRefrenov& z) -> Miesto { return &z.beh.subjekt; }},
    {"beh", "sprava_zaciatku", [](ZbierkaRefrenov& z) -> Miesto { return &z.beh.sprava_zaciatku; }},
    {"beh", "slovo_suhrnu", [](ZbierkaRefrenov& z) -> Miesto { return &z.beh.slovo_suhrnu; }},
    {"dialog", "titul", [](ZbierkaRefrenov& z) -> Miesto { return &z.titul_dialogu; }},
    {"dialog", "sirka", [](ZbierkaRefrenov& z) -> Miesto { return &z.sirka_dialogu; }},
    {"dialog", "vyska", [](ZbierkaRefrenov& z) -> Miesto { return &z.vyska_dialogu; }},
    {"dialog", "nadpis", [](ZbierkaRefrenov& z) -> Miesto { return &z.nadpis; }},
    {"dialog", "zalomenie_nadpisu", [](ZbierkaRefrenov& z) -> Miesto { return &z.zalomenie_nadpisu; }},
    {"dialog", "nad_rokom", [](ZbierkaRefrenov& z) -> Miesto { return &z.nad_rokom; }},
    {"dialog", "pod_rokom", [](ZbierkaRefrenov& z) -> Miesto { return &z.pod_rokom; }},
    {"dialog", "informacia", [](ZbierkaRefrenov& z) -> Miesto { return &z.informacia; }},
    {"dialog", "zalomenie_informacie", [](ZbierkaRefrenov& z) -> Miesto { return &z.zalomenie_informacie; }},
    {"dialog", "informacia_vlavo", [](ZbierkaRefrenov& z) -> Miesto { return &z.informacia_vlavo; }},
    {"dialog", "potvrdenie", [](ZbierkaRefrenov& z) -> Miesto { return &z.potvrdenie; }},
    {"dialog", "chyba_priecinka", [](ZbierkaRefrenov& z) -> Miesto { return &z.chyba_priecinka; }},
    {"priebeh", "busy_text", [](ZbierkaRefrenov& z) -> Miesto { return &z.busy_text; }},
    {"priebeh", "titul", [](ZbierkaRefrenov& z) -> Miesto { return &z.titul_priebehu; }},
    {"priebeh", "sirka", [](ZbierkaRefrenov& z) -> Miesto { return &z.sirka_priebehu; }},
    {"priebeh", "zalomenie", [](ZbierkaRefrenov& z) -> Miesto { return &z.zalomenie_priebehu; }},
    {"priebeh", "dlzka_pruhu", [](ZbierkaRefrenov& z) -> Miesto { return &z.dlzka_pruhu; }},
    {"priebeh", "text", [](ZbierkaRefrenov& z) -> Miesto { return &z.pociatocny_text; }},
    {"spravy", "nazov_zlyhania", [](ZbierkaRefrenov& z) -> Miesto { return &z.nazov_zlyhania; }},
    {"spravy", "titul_uspechu", [](ZbierkaRefrenov& z) -> Miesto { return &z.titul_uspechu; }},
    {"spravy", "text_uspechu", [](ZbierkaRefrenov& z) -> Miesto { return &z.text_uspechu; }},
};

ZbierkaRefrenov nacitaj_zbierku(const CitacRiadku& r) {
    ZbierkaRefrenov z;
    for (const PoleRiadku& p : POLIA) {
        // The test looks at the first character: an empty section name means that the key sits
        // directly in the row.
        const CitacRiadku sekcia = *p.sekcia ? r.vnoreny(p.sekcia) : r;
        const Miesto m = p.miesto(z);
        // Miesto holds exactly one kind of pointer, so one of the three branches runs for each
        // field.
        if (auto* text = std::get_if<QString*>(&m)) **text = sekcia.text(p.kluc);
        if (auto* cislo = std::get_if<int*>(&m)) **cislo = sekcia.cislo(p.kluc);
        if (auto* ano = std::get_if<bool*>(&m)) **ano = sekcia.ano(p.kluc);
    }
    // The lock, plan, counting and backup mode are stored as names in the JSON and need a lookup,
    // so they are read apart from the plain fields.
    z.zamok = r.podla_mena("zamok", ZAMKY);
    const CitacRiadku beh = r.vnoreny("beh");
    z.beh.plan = beh.podla_mena("plan", PLANY);
    z.beh.pocitanie = beh.podla_mena("pocitanie", POCITANIA);
    z.beh.zaloha = beh.podla_mena("zaloha", ZALOHY);
    return z;
}

}  // namespace

std::vector<ZbierkaRefrenov> nacitaj_zbierky_refrenov(const QByteArray& json) {
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(json, &e);
    if (e.error != QJsonParseError::NoError || !d.isArray())
        throw std::invalid_argument(("tabuľka zbierok nie je zoznam JSON: " + e.errorString()).toStdString());
    std::vector<ZbierkaRefrenov> zbierky;
    for (const QJsonValue& v : d.array()) {
        // Rows are numbered from 1 in messages. The text is built before the row is added, hence
        // the size + 1.
        const QString kde = QStringLiteral("zbierka %1").arg(zbierky.size() + 1);
        if (!v.isObject()) throw std::invalid_argument((kde + QStringLiteral(" nie je objekt")).toStdString());
        zbierky.push_back(nacitaj_zbierku(CitacRiadku(v.toObject(), kde)));
        // Compares the new row with those before it, the bound leaving out the row itself. Keys
        // must be unique because najdi_zbierku_refrenov returns the first match, which would make
        // a second row with the same key unreachable. One faulty row rejects the whole table.
        for (std::size_t i = 0; i + 1 < zbierky.size(); ++i)
            if (zbierky[i].kluc == zbierky.back().kluc)
                throw std::invalid_argument(QStringLiteral("%1: kľúč %2 už je").arg(kde, zbierky.back().kluc).toStdString());
    }
    return zbierky;
}

std::span<const ZbierkaRefrenov> ZBIERKY_REFRENOV() {
    // A function-local static is initialised once, even if several threads arrive together. If
    // loading throws, the next call tries again. The vector is never changed afterwards, so spans
    // and pointers into it stay valid until the program shuts down.
    static const std::vector<ZbierkaRefrenov> zbierky = [] {
        QFile f(QStringLiteral(":/download/refrain_collections.json"));
        if (!f.open(QIODevice::ReadOnly)) throw std::logic_error("refrain_collections.json is not embedded");
        return nacitaj_zbierky_refrenov(f.readAll());
    }();
    return zbierky;
}

QString ZbierkaRefrenov::nazov() const {
    // The ampersand marks the shortcut letter in a menu text. The copy is needed because remove()
    // edits the string in place.
    return QString(menu).remove(QLatin1Char('&'));
}

QString ZbierkaRefrenov::operacia() const {
    // The key is part of the name, so each collection has an operation name of its own.
    return QStringLiteral("aktualizovat_zbierku_gui(%1)").arg(kluc);
}

VysledokRefrenov ZbierkaRefrenov::stiahni(int rok, const QString& vystup, const ProgressCallback& progress_callback,
                                          const VolbyRefrenov& volby) const {
    return vykonaj_plan(beh, rok, vystup, progress_callback, volby);
}

VysledokRefrenov ZbierkaRefrenov::spusti(int rok, const QString& priecinok, const ProgressCallback& progress_callback,
                                         std::stop_token zastavenie, double pauza_s) const {
    VolbyRefrenov volby;
    // The token is copied here and moved on the next line. In the reverse order the page fetch
    // would receive an empty token and could not be interrupted.
    volby.stahovanie.zastavenie = zastavenie;  // a page fetch under way ends as well
    volby.zastavenie = std::move(zastavenie);
    volby.pauza_s = pauza_s;
    return stiahni(rok, priecinok, progress_callback, volby);
}

// Returns a pointer into the shared table, which the caller must not delete, or null for an
// unknown key. The first call may throw, as it loads the table.
const ZbierkaRefrenov* najdi_zbierku_refrenov(const QString& kluc) {
    const auto zbierky = ZBIERKY_REFRENOV();
    const auto it = std::find_if(zbierky.begin(), zbierky.end(), [&kluc](const ZbierkaRefrenov& z) { return z.kluc == kluc; });
    return it == zbierky.end() ? nullptr : &*it;
}

}  // namespace tobrin
