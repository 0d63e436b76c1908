/*
 * Classifies a date into a liturgical part code and derives its title and short form; the psalter
 * week is computed separately. `klasifikuj` compares the day number with the key dates of the year
 * in a fixed order, testing celebrations that can outrank the season before the season itself.
 * `nazov_dna` starts from the resulting code, so a fixed feast is named only when its code was the
 * one chosen. Codes and titles are remembered per thread, while the shared tables are built on
 * first use and then only read. Public functions with an optional date use today when it is
 * absent.
 */
#include "calendar/part_codes.h"

#include "calendar/data_tables.h"
#include "calendar/directory_index.h"
#include "calendar/own_codes.h"
#include "calendar/precedence.h"

#include <QHash>
#include <QStringBuilder>

#include <algorithm>
#include <array>
#include <limits>

namespace tobrin {

using namespace detail;

namespace {

// A null table pointer becomes a null QString, so an absent text reads as empty.
QString text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// Every code the classifier can return, built once so that classifying allocates nothing.
struct Kody {
    // The index is the week number itself, so element 0 stays empty in these arrays. `vn` also
    // leaves element 1 empty, because the first week has its own codes `vn1` and `vokt`.
    std::array<QString, 35> c;     // "1C" … "34C"
    std::array<QString, 35> c_nazov;
    std::array<QString, 6> p;      // "1P" … "5P"
    std::array<QString, 8> vn;     // "2VN" … "7VN"
    std::array<QString, 5> ad;     // "1AD" … "4AD"
    std::array<QString, 8> ts;     // "1TS" … "7TS"
    std::array<std::array<QString, 3>, 35> c_skratka;  // "25c1", "25c2"
    QString zv = QStringLiteral("ZV"), njk = QStringLiteral("NJK"), vi1 = QStringLiteral("1VI"),
            np = QStringLiteral("NP"), sr = QStringLiteral("SR"), kkp = QStringLiteral("KKP"),
            vin2 = QStringLiteral("2VIN"), vi2 = QStringLiteral("2VI"), ps = QStringLiteral("PS"),
            pps = QStringLiteral("PPS"), zst = QStringLiteral("ZST"), vp = QStringLiteral("VP"),
            vg = QStringLiteral("VG"), vt = QStringLiteral("VT"), vn1 = QStringLiteral("1VN"),
            vokt = QStringLiteral("VOKT"), vpon = QStringLiteral("VPON");
    QString zv_nazov = QStringLiteral("Zvestovanie Pána"), njk_nazov = QStringLiteral("Narodenie sv. Jána Krstiteľa"),
            vi1_nazov = QStringLiteral("Narodenie Pána"), slavnost = QStringLiteral("Slávnosť");
    Kody() {
        for (int i = 1; i <= 34; ++i) {
            c[i] = QString::number(i) + QLatin1Char('C');
            c_nazov[i] = QStringLiteral("%1. TÝŽDEŇ CEZROČNÉHO OBDOBIA").arg(i);
            for (int p = 1; p <= 2; ++p) c_skratka[i][p] = QStringLiteral("%1c%2").arg(i).arg(p);
        }
        for (int i = 1; i <= 5; ++i) p[i] = QString::number(i) + QLatin1Char('P');
        for (int i = 2; i <= 7; ++i) vn[i] = QString::number(i) + QStringLiteral("VN");
        for (int i = 1; i <= 4; ++i) ad[i] = QString::number(i) + QStringLiteral("AD");
        for (int i = 1; i <= 7; ++i) ts[i] = QString::number(i) + QStringLiteral("TS");
    }
};

const Kody& K() {
    static const Kody k;
    return k;
}

// If a code occurs twice in the list, the later title replaces the earlier one.
const QHash<QString, QString>& mapa_nazvov() {
    static const QHash<QString, QString> m = [] {
        QHash<QString, QString> h;
        for (const auto& [kod, nazov] : LITURGICKE_CASTI_PODLA_KODU()) h.insert(kod, nazov);
        return h;
    }();
    return m;
}

bool prednost(Datum d, const QString& kod, const QString& nazov, const QString& stupen) {
    return pevne_slavenie_ma_prednost_pred_nedelou(d, kod, nazov, stupen);
}

// Week of Ordinary Time before Lent (counted from the Baptism of the Lord).
int tyzden_pred_postom(int n, const RokKalendara& r) { return (n - r.krst) / 7 + 1; }

// Week of Ordinary Time after Pentecost, counted back from Christ the King (week 34).
int tyzden_po_turicach(int n, const RokKalendara& r) {
    // Steps back to the Sunday that opens the week; weekday 6 is Sunday and gives 0, Monday gives
    // 1. The Saturday `advent` - 8 thus goes back to `advent` - 14, one week before Christ the
    // King, and is in week 33.
    const int nedela = n - (den_v_tyzdni_cisla(n) + 1) % 7;
    const int krista_krala = r.advent - 7;
    // The clamp keeps the result a valid index into the week arrays.
    return std::clamp(34 - (krista_krala - nedela) / 7, 1, 34);
}

// The fixed-date celebration (own-code row or dated directory row) that gives the day its
// code at step 7 or 8, without the seasonal steps.
struct PevnyKod {
    QString kod;
    QString nazov;
    bool z_vlastnej_tabulky = false;
};

// The own-code row is tried first, but it must pass `prednost`; if it does not, the dated
// directory row still gets its chance. An empty result leaves the day to the seasonal steps.
std::optional<PevnyKod> pevny_kod(Datum d, int n, const RokKalendara& r) {
    const int i = najdi_vlastny_riadok(mesiac_datumu(d), den_datumu(d), n, r);
    if (i >= 0) {
        const VlastnyRiadok& v = vlastne_riadky()[static_cast<std::size_t>(i)];
        if (prednost(d, v.kod, v.nazov, v.stupen)) return PevnyKod{v.kod, v.nazov, true};
    }
    if (auto p = najdi_presny_datum_v_direktoriu(d, true)) {
        // St John or Sts Peter and Paul moved away from their date: the directory row of that
        // date no longer applies.
        if (presunuty_riadok_direktoria(d, p->nazov)) return std::nullopt;
        return PevnyKod{p->kod, p->nazov, false};
    }
    return std::nullopt;
}

// The order of the tests is the rule: each step assumes that the earlier ones did not match, so
// moving one changes the code of days that satisfy both.
QString klasifikuj(Datum d) {
    const Kody& k = K();
    const RokKalendara& r = rok_kalendara(rok_datumu(d));
    const int n = cislo_dna(d);
    // Easter Sunday is `e` and Pentecost is `t`, 49 days later; as day numbers, the movable dates
    // become plain offsets.
    const int e = r.velka_noc, t = e + 49, a = r.advent;
    const int mesiac = mesiac_datumu(d), den = den_datumu(d);

    if (n == r.zvestovanie && prednost(d, k.zv, k.zv_nazov, k.slavnost)) return k.zv;
    // Tested before `r.jan`, so when both fall on one day 5TS wins over NJK. The day t + 19 is
    // tested after it, so there NJK wins if it has precedence.
    if (n == t + 11) return k.ts[5];
    if (n == r.jan && prednost(d, k.njk, k.njk_nazov, k.slavnost)) return k.njk;
    if (n == t + 19) return k.ts[6];
    if (mesiac == 12 && den == 25 && prednost(d, k.vi1, k.vi1_nazov, k.slavnost)) return k.vi1;
    if (n == e + 39) return k.np;
    if (auto p = pevny_kod(d, n, r)) return p->kod;

    // From here on only the season decides. Days from Christmas to the end of the year share 1VI,
    // except the one held by `svata_rodina`.
    if (n >= r.vianoce) return n == r.svata_rodina ? k.sr : k.vi1;
    if (n <= r.krst) {
        if (n == r.krst) return k.kkp;
        // Only a Sunday from 2 to 5 January gets 2VIN; the other days before `krst` get 2VI.
        if (mesiac == 1 && den >= 2 && den <= 5 && den_v_tyzdni_cisla(n) == 6) return k.vin2;
        return k.vi2;
    }
    if (n < e - 46) return k.c[tyzden_pred_postom(n, r)];
    if (n == e - 46) return k.ps;
    // The four days after e - 46 get PPS. The Lenten weeks then count from the Sunday e - 42: day
    // e - 8 gives 34 / 7 + 1 = 5, hence "5P".
    if (n < e - 7) return n < e - 42 ? k.pps : k.p[(n - (e - 42)) / 7 + 1];
    // The last week before Easter. Its final three days have their own codes, and the days from e
    // - 7 to e - 4 share VT.
    if (n < e) {
        if (n == e - 3) return k.zst;
        if (n == e - 2) return k.vp;
        if (n == e - 1) return k.vg;
        return k.vt;
    }
    if (n == e) return k.vn1;
    if (n < e + 7) return k.vokt;
    // Day e + 7 gives 2 and day e + 48 gives 48 / 7 + 1 = 7, so the index stays within "2VN" to
    // "7VN".
    if (n < t) return k.vn[(n - e) / 7 + 1];
    switch (n - t) {
        case 0: return k.ts[1];
        case 1: return k.ts[2];
        case 4: return k.ts[3];
        case 7: return k.ts[4];
        case 11: return k.ts[5];
        case 19: return k.ts[6];
        case 20:
            // When the celebration is impeded, the `break` leaves the day to the Ordinary Time
            // week below.
            if (!je_neposkvrnene_srdce_pm_prekazane(d)) return k.ts[7];
            break;
        default: break;
    }
    if (n < a) return k.c[tyzden_po_turicach(n, r)];
    // The minimum holds the index to the four weeks that `ad` contains.
    if (n < r.vianoce) return k.ad[std::min(4, (n - a) / 7 + 1)];
    return k.vi2;
}

// The title, status bar and CLI ask for the same day (and its tomorrow) many times in a row;
// each thread remembers its last two answers. No locking, nothing shared.
template <typename F>
QString s_pamatou_vlakna(Datum d, F&& vypocet, int& posledny, std::array<std::pair<int, QString>, 2>& pamat) {
    const int n = cislo_dna(d);
    for (int i = 0; i < 2; ++i) {
        if (pamat[static_cast<std::size_t>(i)].first == n) {
            posledny = i;
            return pamat[static_cast<std::size_t>(i)].second;
        }
    }
    QString vysledok = vypocet(d);
    // `posledny` marks the entry used last, and flipping it selects the other one. After today and
    // tomorrow are stored and today is read again, a third day therefore replaces tomorrow.
    posledny ^= 1;  // replace the entry used less recently
    pamat[static_cast<std::size_t>(posledny)] = {n, vysledok};
    return vysledok;
}

// Marks an empty entry with a value far outside the calendar's day numbers.
constexpr int ZIADNY_DEN = std::numeric_limits<int>::min();

QString kod_dna(Datum d) {
    thread_local int posledny = 0;
    thread_local std::array<std::pair<int, QString>, 2> pamat{{{ZIADNY_DEN, {}}, {ZIADNY_DEN, {}}}};
    return s_pamatou_vlakna(d, klasifikuj, posledny, pamat);
}

QString tyzden_zaltara_text(int w) {
    static const QString T[4] = {QStringLiteral("I."), QStringLiteral("II."), QStringLiteral("III."),
                                 QStringLiteral("IV.")};
    // The mask wraps the week into four: 1 gives "I.", 4 gives "IV." and 5 gives "I." again.
    return T[(w - 1) & 3];
}

// Precedence is not tested again here. Comparing the row's code with the code already chosen does
// that, so a feast that gave way to the season yields nullopt.
std::optional<QString> nazov_pevneho_dna(Datum d, const QString& kod) {
    const RokKalendara& r = rok_kalendara(rok_datumu(d));
    const int n = cislo_dna(d);
    const int i = najdi_vlastny_riadok(mesiac_datumu(d), den_datumu(d), n, r);
    if (i >= 0) {
        const VlastnyRiadok& v = vlastne_riadky()[static_cast<std::size_t>(i)];
        if (v.kod == kod) {
            const auto it = mapa_nazvov().constFind(kod);
            return it != mapa_nazvov().constEnd() ? *it : v.nazov;
        }
    }
    if (auto p = najdi_presny_datum_v_direktoriu(d, true); p && p->kod == kod) return p->nazov;
    return std::nullopt;
}

std::optional<QString> pohyblivy_nazov(Datum d) {
    const RokKalendara& r = rok_kalendara(rok_datumu(d));
    const int n = cislo_dna(d);
    // Title forms in upper case, in the order of the table (same for every year).
    static const std::vector<QString> nazvy = [&r] {
        std::vector<QString> v;
        for (const auto& polozka : r.pohyblive->polozky()) v.push_back(pohyblivy_nazov_pre_hlavicku(polozka.first).toUpper());
        return v;
    }();
    for (std::size_t i = 0; i < r.dni_pohyblivych.size(); ++i)
        if (r.dni_pohyblivych[i] == n) return nazvy[i];
    return std::nullopt;
}

QString nazov_dna(Datum d) {
    const QString kod = kod_dna(d);
    if (auto n = nazov_pevneho_dna(d, kod)) return *n;
    if (auto n = pohyblivy_nazov(d)) return *n;
    // Christmas Day needs its own title because the code 1VI also covers later days up to the end
    // of the year.
    if (mesiac_datumu(d) == 12 && den_datumu(d) == 25) return QStringLiteral("NARODENIE PÁNA");
    return nazov_liturgickej_casti_podla_kodu(kod);
}

}  // namespace

QString vypocitaj_kod_liturgickej_casti(std::optional<Datum> dnes) {
    return kod_dna(dnes ? *dnes : dnesny_datum());
}

QString vypocitaj_aktualnu_liturgicku_cast(std::optional<Datum> dnes) {
    thread_local int posledny = 0;
    thread_local std::array<std::pair<int, QString>, 2> pamat{{{ZIADNY_DEN, {}}, {ZIADNY_DEN, {}}}};
    return s_pamatou_vlakna(dnes ? *dnes : dnesny_datum(), nazov_dna, posledny, pamat);
}

QString nazov_liturgickej_casti_podla_kodu(const QString& kod) {
    const auto it = mapa_nazvov().constFind(kod);
    if (it != mapa_nazvov().constEnd()) return *it;
    if (const int w = cislo_cezrocneho_tyzdna(kod); w > 0)
        return w <= 34 ? K().c_nazov[w] : QStringLiteral("%1. TÝŽDEŇ CEZROČNÉHO OBDOBIA").arg(w);
    return {};
}

std::optional<QString> nazov_pohybliveho_slavenia_pre_datum(Datum d) {
    // A fixed celebration takes the title first, in the same order as in `nazov_dna`, so the
    // movable name is withheld on such a day.
    if (nazov_pevneho_dna(d, kod_dna(d))) return std::nullopt;
    return pohyblivy_nazov(d);
}

int get_parnost_roka(std::optional<Datum> dnes) {
    const Datum d = dnes ? *dnes : dnesny_datum();
    const int y = rok_datumu(d);
    // The liturgical year begins with Advent: Christmas 2025 counts as 2026 and gives 2, while
    // October 2025 gives 1. The result also serves as an index into `c_skratka`.
    const int liturgicky = cislo_dna(d) >= rok_kalendara(y).advent ? y + 1 : y;
    return liturgicky % 2 == 0 ? 2 : 1;
}

// Merges codes that share a short form and adds the year's parity to Ordinary Time weeks: "25C"
// becomes "25c1" or "25c2". The date is needed for that parity and to tell Easter Monday from the
// rest of the octave.
QString format_skratku_liturgickej_casti(const QString& kod, Datum d) {
    const Kody& k = K();
    if (kod == k.vin2) return k.vi2;
    if (kod == k.ps || kod == k.pps) return k.ps;
    if (kod == k.vokt)
        return cislo_dna(d) == rok_kalendara(rok_datumu(d)).velka_noc + 1 ? k.vpon : k.vn1;
    if (const int w = cislo_cezrocneho_tyzdna(kod); w > 0) {
        const int parnost = get_parnost_roka(d);
        return w <= 34 ? k.c_skratka[w][parnost] : QStringLiteral("%1c%2").arg(w).arg(parnost);
    }
    return kod;
}

QString format_skratky_liturgickej_casti(std::optional<Datum> dnes) {
    const Datum d = dnes ? *dnes : dnesny_datum();
    const QString dnesna = format_skratku_liturgickej_casti(kod_dna(d), d);
    // The last day of the supported calendar has no tomorrow to compute.
    if (rok_datumu(d) == GREGORIANSKY_MAX_ROK && mesiac_datumu(d) == 12 && den_datumu(d) == 31) return dnesna;
    const Datum zajtra = posun_dni(d, 1);
    // Tomorrow is formatted with its own date, since parity can change overnight. A day coded 34C
    // in an odd liturgical year followed by one coded 1AD gives "34c1 zajtra 1AD".
    return dnesna % u" zajtra " % format_skratku_liturgickej_casti(kod_dna(zajtra), zajtra);
}

QString format_aktualna_liturgicka_cast(std::optional<Datum> dnes) {
    return QStringLiteral("Aktuálna liturgická časť:\n") + vypocitaj_aktualnu_liturgicku_cast(dnes);
}

QString vypocitaj_tyzden_zaltara(std::optional<Datum> dnes) {
    const Datum d = dnes ? *dnes : dnesny_datum();
    const RokKalendara& r = rok_kalendara(rok_datumu(d));
    const int n = cislo_dna(d);
    const int e = r.velka_noc, t = e + 49, a = r.advent, p = e - 42;
    const auto cyklicky = [](int od, int n_) { return ((n_ - od) / 7) % 4 + 1; };
    // Ordinary Time follows the week of the date, whatever celebration the day carries.
    const auto cezrocny = [](int tyzden) { return (tyzden - 1) % 4 + 1; };
    int w;
    // The branches run from narrow to wide and must keep their order. Holy Saturday, e - 1, is set
    // to week 1 before the Lenten count, which would give 41 / 7 % 4 + 1 = 2. The days from e - 46
    // up to the first Sunday of Lent are fixed at week 4.
    if (n >= a) w = cyklicky(a, n);
    else if (n > t) w = cezrocny(tyzden_po_turicach(n, r));
    else if (n == e - 1) w = 1;
    else if (n >= e) w = cyklicky(e, n);
    else if (n >= e - 46 && n < p) w = 4;
    else if (n >= p) w = cyklicky(p, n);
    else if (n > r.krst) w = cezrocny(tyzden_pred_postom(n, r));
    else w = cyklicky(r.advent_predch, n);  // before 1584's Advent this counts from Advent 1583
    return tyzden_zaltara_text(w);
}

const std::vector<std::pair<QString, QString>>& LITURGICKE_CASTI_PODLA_KODU() {
    static const std::vector<std::pair<QString, QString>> t = [] {
        std::vector<std::pair<QString, QString>> v;
        for (const KodNazovZaznam& z : DATA_LITURGICKE_CASTI) v.emplace_back(text(z.kod), text(z.nazov));
        return v;
    }();
    return t;
}

// A key without a header form is returned unchanged, so the caller always has a name to show.
QString pohyblivy_nazov_pre_hlavicku(const QString& kluc) {
    for (const KodNazovZaznam& z : DATA_POHYBLIVE_NAZVY_PRE_HLAVICKU)
        if (kluc == QString::fromUtf8(z.kod)) return text(z.nazov);
    return kluc;
}

// An empty result means that the code has no override.
QString stupen_override(const QString& kod) {
    for (const char* k : DATA_STUPEN_OVERRIDE)
        if (kod == QLatin1String(k)) return QStringLiteral("Sviatok");
    return {};
}

// Returns 0 for anything that is not digits followed by a capital "C": "25C" gives 25, but "25c1"
// and "C" give 0. Callers therefore test for a value above 0.
int cislo_cezrocneho_tyzdna(const QString& kod) {
    if (kod.size() < 2 || kod.back() != QLatin1Char('C')) return 0;
    int w = 0;
    for (qsizetype i = 0; i + 1 < kod.size(); ++i) {
        const QChar c = kod[i];
        // At most three digits are accepted, which keeps `w` at 999 or below and rules out
        // overflow.
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || i >= 3) return 0;
        w = w * 10 + (c.unicode() - '0');
    }
    return w;
}

}  // namespace tobrin
