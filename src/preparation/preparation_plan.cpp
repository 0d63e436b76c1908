/*
 * Works out what a day needs from the song folder and whether it is there. zostav_plan_pripravy
 * turns the date into a code, finds the directory row for it, splits each song field into songs
 * and looks up their files; readings, psalm and vespers are also checked for the right date or
 * entry. Each item ends as ready, missing or of another date, with a Slovak explanation, and
 * PlanPripravy's methods sum these states up, treating alternatives as one need. The stanza
 * helpers use lists whose index 0 is stanza 0, so their answer 0 means "from the start" or "not
 * found".
 */
#include "preparation/preparation_plan.h"

#include "calendar/calendar.h"
#include "foundation/plural.h"
#include "preparation/psalm_entry.h"
#include "songs/stanza_engine.h"
#include "songs/text_decode.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace tobrin {

namespace {

const QString SLAVNOST = QStringLiteral("Slávnosť");

// The pointer to member lets one loop read each song field of a PiesneDna. The label is also the
// key by which PlanPripravy recognises alternatives of one field, so labels must differ.
struct PoleOmse {
    QString PiesneDna::*pole;
    const char* popis;
};
// The song fields of the directory where they come in the Mass; the readings and the psalm
// stand between the entrance and the offertory.
constexpr std::array<PoleOmse, 5> POLIA_OMSE = {{
    {&PiesneDna::uvodny, "Úvodný spev"},
    {&PiesneDna::ofertorium, "Obetovanie"},
    {&PiesneDna::prijimanie, "Prijímanie"},
    {&PiesneDna::kant, "Poďakovanie"},
    {&PiesneDna::po_omsi, "Záverečný spev"},
}};

// Christmas Day: one directory row and one psalm entry per Mass, in the order of the day.
struct OmsaDna {
    const char* nazov;
    const char* riadok;  // day name of its directory row
};
constexpr std::array<OmsaDna, 3> OMSE_NARODENIA = {{
    {"Vo svätej noci", "Vo svätej noci"},
    {"Na úsvite", "Na úsvite"},
    {"Vo dne", "Vo dne"},
}};

bool je_narodenie_pana(const QDate& d) {
    return d.month() == 12 && d.day() == 25;
}

QString stupen_dna(Datum d, const QString& kod) {
    // An override for the code wins; the computed degree is used only when there is none.
    QString stupen = stupen_override(kod);
    if (stupen.isEmpty()) stupen = ziskaj_stupen_liturgickeho_dna(vypocitaj_aktualnu_liturgicku_cast(d));
    return stupen;
}

struct Citanie {
    std::optional<QString> text;
    QString dovod;  // why there is no text
};

Citanie precitaj(const OdkazNaPiesen& odkaz) {
    const QFileInfo info(odkaz.cesta);
    // Checked before reading, so an oversized file is never loaded into memory. A file that has
    // vanished reports size 0, passes here and is caught by the read below.
    if (info.size() > MAX_VELKOST_TEXTOVEHO_SUBORU) return {std::nullopt, QStringLiteral("súbor je príliš veľký")};
    const CitanieSuboru c = precitaj_textovy_subor(odkaz.cesta);
    if (c.stav == CitanieSuboru::Stav::NepodporovaneKodovanie)
        return {std::nullopt, QStringLiteral("súbor nie je čitateľný text")};
    if (!c.ok()) return {std::nullopt, QStringLiteral("súbor sa nedá prečítať")};
    return {c.text, {}};
}

// The row's file by its exact code, read: its text, or nothing with the row marked missing
// and the reason given.
std::optional<QString> najdi_a_precitaj(PolozkaPripravy& p, const QString& kod, const HladanieVPriecinku& subory) {
    // Set before the search, so a row without its file can still name the expected one; a hit
    // replaces it with the path found.
    p.subor = kod + QStringLiteral(".txt");
    const auto f = subory.najdi_presne(kod);
    if (!f) {
        p.stav = StavPolozky::Chyba;
        p.vysvetlenie = QStringLiteral("súbor %1 chýba").arg(*p.subor);
        return std::nullopt;
    }
    p.subor = f->relativna;
    p.najdeny = true;
    Citanie c = precitaj(*f);
    // A file of nothing but white space counts as not found, even though it exists.
    if (c.text && c.text->trimmed().isEmpty()) {
        // Nothing to load: an interrupted download or a file emptied by hand.
        p.najdeny = false;
        c = {std::nullopt, QStringLiteral("súbor je prázdny")};
    }
    if (!c.text) {
        p.stav = StavPolozky::Chyba;
        p.vysvetlenie = c.dovod;
    }
    // On success the state is left for the caller, who alone knows what the text must contain. The
    // move is written out because returning a member would otherwise copy it.
    return std::move(c.text);
}

// The directory row of the day (or of its Mass), with its period for the version lookup.
struct RiadokDna {
    QString obdobie;
    QString den;
    PiesneDna piesne;
};

std::optional<RiadokDna> najdi_riadok(const QString& den) {
    // Without this, a code that has no day name could match a row whose name is empty.
    if (den.isEmpty()) return std::nullopt;
    const auto data = direktorium_data();
    // The first row with that name wins. Its songs are copied out, so the result does not depend
    // on `data` staying alive.
    for (const ObdobieDirektoria& o : *data)
        for (const RiadokDirektoria& r : o.riadky)
            if (r.den == den) return RiadokDna{o.nazov, r.den, r.piesne};
    return std::nullopt;
}

std::optional<RiadokDna> riadok_pre_den(Datum d, const QString& kod, const QDate& datum, int omsa) {
    // `omsa` is used as an index without a check and must be 0 to 2; zostav_plan_pripravy limits
    // it under the same date and code condition.
    if (je_narodenie_pana(datum) && kod == QLatin1String("1VI"))
        return najdi_riadok(QString::fromUtf8(OMSE_NARODENIA[static_cast<std::size_t>(omsa)].riadok));
    if (auto r = najdi_riadok(den_direktoria_pre_kod(kod))) return r;
    // Codes without a row of their own ("2VIN", "VOKT", "PPS") take the row of the files
    // that stand for them.
    QString skratka = format_skratku_liturgickej_casti(kod, d).toUpper();
    // For codes with an ordinary week number a final digit is dropped before the lookup, so 25C2
    // would become 25C. The size check keeps a one-character abbreviation from becoming empty.
    if (skratka.size() > 1 && skratka.back().isDigit() && cislo_cezrocneho_tyzdna(kod) > 0) skratka.chop(1);
    return najdi_riadok(den_direktoria_pre_kod(skratka));
}

// B falls back to A, and A to the songs in the row itself, so a day without an entry for the
// chosen version still gets songs.
PiesneDna piesne_verzie(const RiadokDna& r, const QString& verzia) {
    if (verzia == QLatin1String("B"))
        if (auto b = piesne_verzie_b(r.obdobie, r.den)) return *b;
    if (auto a = piesne_verzie_a(r.obdobie, r.den)) return *a;
    return r.piesne;
}

// The normal search also answers a number with a code file ("25" finds 25C2.txt); a song
// counts only as a numbered file of that number (any variant letter when none is asked for).
bool je_subor_cisla(const QString& cislo, const QString& stem) {
    const auto prefix = ciselny_prefix(stem);
    if (!prefix) return false;
    static const QRegularExpression CISLO(QStringLiteral("^(\\d+)([A-Za-z]?)$"));
    const auto c = CISLO.match(cislo);
    const auto p = CISLO.match(*prefix);
    // Compared as numbers, so leading zeros don't matter: 015 equals 15.
    if (!c.hasMatch() || !p.hasMatch() || c.captured(1).toInt() != p.captured(1).toInt()) return false;
    // Asking for 25 accepts 25 and 25a; asking for 25a accepts 25A but not 25.
    return c.captured(2).isEmpty() || c.captured(2).compare(p.captured(2), Qt::CaseInsensitive) == 0;
}

// "3 strofy", "5 strof": the count for "súbor má len …".
QString pocet_strof_text(int n) {
    return pocet_s_tvarom(n, {QStringLiteral("strofu"), QStringLiteral("strofy"), QStringLiteral("strof")});
}

PolozkaPripravy polozka_piesne(const QString& popis, const PiesenDirektoria& piesen, const HladanieVPriecinku& subory) {
    PolozkaPripravy p;
    p.druh = DruhPolozky::Piesen;
    p.popis = popis;
    p.odporucanie = piesen.text;
    p.kod = format_cislo_piesne_pre_vstup(piesen.cislo);
    const auto f = subory.najdi(p.kod);
    // The search may answer with a looser match, so its hit counts only after the number is
    // confirmed.
    if (!f || !je_subor_cisla(p.kod, f->stem)) {
        p.stav = StavPolozky::Chyba;
        p.vysvetlenie = QStringLiteral("nie je v priečinku piesní");
        return p;
    }
    p.subor = f->relativna;
    p.najdeny = true;
    p.stav = StavPolozky::Pripravene;
    p.vysvetlenie = QStringLiteral("v priečinku piesní");
    const Citanie c = precitaj(*f);
    // An unreadable file costs a song without a stanza range only its title; the row stays ready.
    // With a range the text is needed, and the same failure marks the row as missing below.
    if (c.text) p.titul = titul_z_textu(*c.text, QFileInfo(f->relativna).fileName());
    if (piesen.strofa_od <= 0) return p;
    // A range: the row loads at its first stanza, when the file has that many.
    if (!c.text) {
        p.stav = StavPolozky::Chyba;
        p.vysvetlenie = c.dovod;
        return p;
    }
    const QStringList strofy = strofy_s_nultou(*c.text);
    // If the range starts at stanza 3 and the file has two, the row stays ready, `strofa` keeps
    // its default and the explanation gives the real count.
    if (index_strofy_piesne(strofy, piesen.strofa_od) > 0) {
        p.strofa = piesen.strofa_od;
        p.vysvetlenie += QStringLiteral(", načíta sa od %1. strofy").arg(piesen.strofa_od);
    } else {
        p.vysvetlenie += QStringLiteral(", ale súbor má len %1 – načíta sa od začiatku")
                             .arg(pocet_strof_text(pocet_strof_piesne(strofy)));
    }
    return p;
}

// Readings and vespers: the downloaded file and the date it names.
PolozkaPripravy polozka_stiahnutia(DruhPolozky druh, const QString& popis, const QString& kod, const QDate& datum,
                                   const HladanieVPriecinku& subory) {
    PolozkaPripravy p;
    p.druh = druh;
    p.popis = popis;
    p.kod = kod;
    const std::optional<QString> text = najdi_a_precitaj(p, kod, subory);
    if (!text) return p;
    p.datum_suboru = datum_v_subore(*text);
    // Tested before the date is dereferenced. A file without a date counts as one of another date,
    // not as missing, because the file is there.
    if (!p.datum_suboru) {
        p.stav = StavPolozky::InyDatum;
        p.vysvetlenie = QStringLiteral("v súbore chýba dátum");
    } else if (*p.datum_suboru != datum) {
        p.stav = StavPolozky::InyDatum;
        p.vysvetlenie = QStringLiteral("súbor je na %1").arg(p.datum_suboru->toString(QStringLiteral("dd.MM.yyyy")));
    } else {
        p.stav = StavPolozky::Pripravene;
        p.vysvetlenie = QStringLiteral("na %1").arg(datum.toString(QStringLiteral("dd.MM.yyyy")));
    }
    return p;
}

// The psalm from the file named by `opis`: its entry for the day, if the file has entries per day.
PolozkaPripravy polozka_zalmu(const OpisZalmu& opis, const QDate& datum, const HladanieVPriecinku& subory) {
    PolozkaPripravy p;
    p.druh = DruhPolozky::Zalm;
    p.popis = QStringLiteral("Žalm");
    p.kod = opis.kod;
    p.zbierka = opis.zbierka;
    p.rok_zbierky = opis.rok_zbierky;
    const std::optional<QString> text = najdi_a_precitaj(p, opis.kod, subory);
    if (!text) return p;
    const StavVstupu v = over_vstup_zalmu(opis, *text);
    // The entry is kept only when the file really contains it, so a later search does not look for
    // something absent.
    p.vstup = v.najdeny ? opis.vstup : QString();
    // A file not arranged by day has no date to check: being readable is enough.
    if (!opis.po_dnoch) {
        p.stav = StavPolozky::Pripravene;
        // The year is tested before the entry, since a file for another year can have an entry for
        // the same day and month. Its entry is cleared so that it isn't used.
        p.vysvetlenie = QStringLiteral("súbor refrénov");
    } else if (v.rok_suboru && *v.rok_suboru != opis.rok_v_nadpise) {
        p.stav = StavPolozky::InyDatum;
        p.vysvetlenie = QStringLiteral("súbor je pre rok %1").arg(*v.rok_suboru);
        p.vstup.clear();
    } else if (!v.najdeny) {
        p.stav = StavPolozky::InyDatum;
        p.vysvetlenie = QStringLiteral("súbor nemá záznam na %1").arg(datum.toString(QStringLiteral("d.M.")));
    } else if (v.bez_refrenu) {
        p.stav = StavPolozky::Chyba;
        p.vysvetlenie = QStringLiteral("refrén na %1 sa nepodarilo stiahnuť").arg(datum.toString(QStringLiteral("d.M.")));
    } else {
        p.stav = StavPolozky::Pripravene;
        p.vysvetlenie = QStringLiteral("záznam „%1“").arg(opis.vstup.trimmed());
    }
    return p;
}

}  // namespace

// The switch has no default, so compilers can warn when a new kind is added; the empty string
// after it covers a value outside the enum.
QString kluc_druhu(DruhPolozky druh) {
    switch (druh) {
    case DruhPolozky::Piesen: return QStringLiteral("piesen");
    case DruhPolozky::Zalm: return QStringLiteral("zalm");
    case DruhPolozky::Citania: return QStringLiteral("citania");
    case DruhPolozky::Vespery: return QStringLiteral("vespery");
    }
    return {};
}

QString kluc_stavu(StavPolozky stav) {
    switch (stav) {
    case StavPolozky::Pripravene: return QStringLiteral("pripravene");
    case StavPolozky::Chyba: return QStringLiteral("chyba");
    case StavPolozky::InyDatum: return QStringLiteral("iny_datum");
    }
    return {};
}

// Display text with diacritics; kluc_stavu gives the plain key for the same state.
QString text_stavu(StavPolozky stav) {
    switch (stav) {
    case StavPolozky::Pripravene: return QStringLiteral("pripravené");
    case StavPolozky::Chyba: return QStringLiteral("chýba");
    case StavPolozky::InyDatum: return QStringLiteral("iný dátum");
    }
    return {};
}

// An alternative counts as ready when any row of its field is. For "12 / 45" with only 45 in the
// folder, both indexes answer true. An index past the end throws, because of at().
bool PlanPripravy::cast_pripravena(std::size_t i) const {
    const PolozkaPripravy& p = polozky.at(i);
    if (p.pripravena() || p.moznosti <= 1) return p.pripravena();
    return std::any_of(polozky.begin(), polozky.end(), [&p](const PolozkaPripravy& q) {
        return q.moznosti > 1 && q.popis == p.popis && q.pripravena();
    });
}

// A plan without items counts as ready.
bool PlanPripravy::pripravene() const {
    for (std::size_t i = 0; i < polozky.size(); ++i)
        if (!cast_pripravena(i)) return false;
    return true;
}

// Each field is named once: two missing songs for the offertory give a single "obetovanie".
// Alternatives covered by another file are not named.
QString PlanPripravy::co_chyba() const {
    QStringList casti;
    for (std::size_t i = 0; i < polozky.size(); ++i) {
        const QString cast = polozky[i].popis.toLower();
        if (!cast_pripravena(i) && !casti.contains(cast)) casti << cast;
    }
    return casti.join(QStringLiteral(", "));
}

bool je_prikazany_den(const QDate& datum) {
    const Datum d = z_qdate(datum);
    // A Sunday is decided without working out the degree; other days need exactly the degree in
    // SLAVNOST.
    if (je_nedela(d)) return true;
    return stupen_dna(d, vypocitaj_kod_liturgickej_casti(d)) == SLAVNOST;
}

QDate predvoleny_datum_pripravy(const QDateTime& teraz) {
    const QDate dnes = teraz.date();
    const QDate zajtra = dnes.addDays(1);
    // From 14:00 tomorrow takes precedence if it qualifies: Saturday at 15:00 gives Sunday. Sunday
    // at 15:00 stays on Sunday when Monday is an ordinary day.
    if (teraz.time().hour() >= 14 && je_prikazany_den(zajtra)) return zajtra;
    if (je_prikazany_den(dnes)) return dnes;
    QDate d = zajtra;
    // A Sunday comes within a week.
    while (!je_prikazany_den(d)) d = d.addDays(1);
    return d;
}

int predvolena_omsa(const QDate& datum, const QDateTime& teraz) {
    if (!je_narodenie_pana(datum)) return 0;
    // On Christmas Eve's evening the night Mass comes next; otherwise the Mass of the day.
    const bool svata_noc = teraz.date() == datum.addDays(-1) && teraz.time().hour() >= 14;
    // For 25 December, the 24th at 15:00 gives 0, the night Mass; the 24th at 10:00 and the 25th
    // itself give 2, the last one.
    return svata_noc ? 0 : static_cast<int>(OMSE_NARODENIA.size()) - 1;
}

// Takes the first valid date that stands alone on its line, day first: 7.4.2024 is 7 April.
std::optional<QDate> datum_v_subore(const QString& text) {
    static const QRegularExpression DATUM(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\s*$"));
    int riadkov = 0;
    for (const QString& riadok : text.left(4096).split(QLatin1Char('\n'))) {
        if (riadok.trimmed().isEmpty()) continue;
        // Only the first eight non-blank lines are looked at, so a date deep in the text is not
        // mistaken for the file's own.
        if (++riadkov > 8) break;
        const auto m = DATUM.match(riadok);
        if (!m.hasMatch()) continue;
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        // An impossible date such as 31.2.2024 is passed over and the search goes on.
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

int index_strofy_so_vstupom(const QStringList& strofy, const QString& vstup) {
    if (vstup.isEmpty()) return 0;
    // Starts at 1 because index 0 is stanza 0; that leaves 0 free to mean no entry was found.
    for (qsizetype i = 1; i < strofy.size(); ++i)
        if (otvara_vstup(strofy.at(i), vstup)) return static_cast<int>(i);
    return 0;
}

namespace {

// A screen ends its stanza when its last visible character is an underscore or a middle dot
// (U+00B7).
bool konci_strofu(const QString& obrazovka) {
    const QString t = obrazovka.trimmed();
    return t.endsWith(QLatin1Char('_')) || t.endsWith(QChar(0x00B7));
}

// The screens where the stanzas start (indexes into a list with stanza 0).
std::vector<int> zaciatky_strof(const QStringList& strofy) {
    std::vector<int> zaciatky;
    // An empty list gives -1, so the loop does not run and there are no stanzas.
    const int n = static_cast<int>(strofy.size()) - 1;
    // One mark anywhere switches the whole file to marked stanzas; with no marks, each screen is a
    // stanza. Screens "a", "b_", "c", "d_" start stanzas at 1 and 3, the same four without marks
    // at 1, 2, 3 and 4.
    const bool so_znackami = std::any_of(strofy.begin(), strofy.end(), konci_strofu);
    for (int i = 1; i <= n; ++i)
        if (!so_znackami || i == 1 || konci_strofu(strofy.at(i - 1))) zaciatky.push_back(i);
    return zaciatky;
}

}  // namespace

// Turns a stanza number into a screen index: with starts at 1 and 3, stanza 2 gives 3, while
// stanza 3 is out of range and gives 0.
int index_strofy_piesne(const QStringList& strofy, int strofa) {
    const std::vector<int> zaciatky = zaciatky_strof(strofy);
    if (strofa < 1 || strofa > static_cast<int>(zaciatky.size())) return 0;
    return zaciatky[static_cast<std::size_t>(strofa - 1)];
}

int pocet_strof_piesne(const QStringList& strofy) {
    return static_cast<int>(zaciatky_strof(strofy).size());
}

// Slashes separate alternatives, commas separate songs or add stanzas to the song before. "4, 2-3
// / 15" gives song 4 with stanzas 2 to 3 and, as its alternative, song 15.
PolePiesni rozober_pole_direktoria(const QString& text) {
    // The directory's stanza ranges never pass 10 and its song lists name songs above 16: a
    // lone number after a comma up to this one is a stanza ("4, 1"), above it a song ("26, 17").
    constexpr int NAJVYSSIA_STROFA = 12;
    static const QRegularExpression CISLO(QStringLiteral("\\b(\\d{1,3}[A-Za-z]?)\\b"));
    static const QRegularExpression ROZSAH(QStringLiteral("^(\\d{1,2})\\s*[-–]\\s*(\\d{1,2})$"));
    static const QRegularExpression STROFA(QStringLiteral("^(\\d{1,2})$"));

    PolePiesni pole;
    int pocet_moznosti = 0;
    for (const QString& moznost : text.split(QLatin1Char('/'))) {
        bool prva = true;  // the first piece of an alternative is its song
        bool ma_piesen = false;
        for (const QString& kus : moznost.split(QLatin1Char(','))) {
            const QString t = kus.trimmed();
            if (t.isEmpty()) continue;
            // Null until this alternative has a song, so stanzas never attach to a song of the
            // previous alternative. Fetched anew for each piece because push_back may move the
            // elements.
            PiesenDirektoria* posledna = ma_piesen ? &pole.piesne.back() : nullptr;
            // A song takes one stanza or range only: in "26, 1-3, 5" the 5 becomes a song of its
            // own.
            if (!prva && posledna && posledna->strofa_od == 0) {
                if (const auto r = ROZSAH.match(t); r.hasMatch()) {
                    const int od = r.captured(1).toInt(), po = r.captured(2).toInt();
                    // A range such as 5-3 or 0-2 is not accepted as stanzas and goes on to the
                    // song match.
                    if (od >= 1 && od <= po) {
                        posledna->strofa_od = od;
                        posledna->strofa_do = po;
                        posledna->text += QStringLiteral(", ") + t;
                        continue;
                    }
                }
                if (const auto r = STROFA.match(t); r.hasMatch()) {
                    const int c = r.captured(1).toInt();
                    if (c >= 1 && c <= NAJVYSSIA_STROFA) {
                        posledna->strofa_od = posledna->strofa_do = c;
                        posledna->text += QStringLiteral(", ") + t;
                        continue;
                    }
                }
            }
            // Cleared even when the piece turns out to have no number, so only the first non-empty
            // piece is treated as first.
            prva = false;
            const auto m = CISLO.match(t);
            // A piece without a song number ("Poklona krížu:") names nothing to load.
            if (!m.hasMatch()) continue;
            // Only the first number in the piece becomes the song; the whole piece is kept as the
            // recommendation's text.
            pole.piesne.push_back(PiesenDirektoria{m.captured(1), 0, 0, t});
            ma_piesen = true;
        }
        // Alternatives without a song don't count, so "Poklona krížu: / 15" leaves one choice and
        // is not marked as alternatives.
        if (ma_piesen) ++pocet_moznosti;
    }
    pole.alternativy = pocet_moznosti > 1;
    return pole;
}

PlanPripravy zostav_plan_pripravy(const VstupPripravy& vstup) {
    return zostav_plan_pripravy(vstup, HladanieVPriecinku(vstup.priecinok, vstup.filter));
}

PlanPripravy zostav_plan_pripravy(const VstupPripravy& vstup, const HladanieVPriecinku& subory) {
    const Datum d = z_qdate(vstup.datum);
    _over_gregoriansky_datum(d);

    PlanPripravy plan;
    plan.datum = vstup.datum;
    plan.kod = vypocitaj_kod_liturgickej_casti(d);
    plan.nazov = zostavit_casove_vztahy_titulku(d).hlavny;
    plan.cyklus = vypocitaj_liturgicky_rok(d);
    // An empty version means the one currently active in the directory.
    plan.verzia = vstup.verzia.isEmpty() ? zisti_aktivnu_verziu_direktoria() : vstup.verzia;
    if (je_narodenie_pana(vstup.datum) && plan.kod == QLatin1String("1VI")) {
        for (const OmsaDna& o : OMSE_NARODENIA) plan.omse << QString::fromUtf8(o.nazov);
        const int posledna = static_cast<int>(plan.omse.size()) - 1;
        // A negative choice means the last Mass, and one too large is cut to it: -1 and 7 both
        // give 2. This keeps the index valid for OMSE_NARODENIA.
        plan.omsa = vstup.omsa < 0 ? posledna : std::min(vstup.omsa, posledna);
    }

    std::vector<PolozkaPripravy> piesne;
    // Without a directory row the plan has no songs, but the readings and the psalm are still
    // added.
    if (const auto riadok = riadok_pre_den(d, plan.kod, vstup.datum, plan.omsa)) {
        const PiesneDna p = piesne_verzie(*riadok, plan.verzia);
        for (const PoleOmse& pole : POLIA_OMSE) {
            // A field without a song number ("Poklona krížu:") asks for nothing from the folder.
            const PolePiesni rozobrane = rozober_pole_direktoria(p.*pole.pole);
            const int n = static_cast<int>(rozobrane.piesne.size());
            // Remembers where this field's rows begin, so the check for alternatives below leaves
            // earlier fields alone.
            const std::size_t prvy = piesne.size();
            for (int i = 0; i < n; ++i) {
                PolozkaPripravy r = polozka_piesne(QString::fromUtf8(pole.popis), rozobrane.piesne[static_cast<std::size_t>(i)], subory);
                // "12 / 45" gives moznost 0 and 1 with moznosti 2; "26, 17" sets dalsia on the
                // second song, as both are wanted.
                if (rozobrane.alternativy) {
                    r.moznost = i;
                    r.moznosti = n;
                } else {
                    r.dalsia = i > 0;
                }
                piesne.push_back(std::move(r));
            }
            // A missing alternative is no gap when another one is in the folder.
            const bool niektora = std::any_of(piesne.begin() + static_cast<std::ptrdiff_t>(prvy), piesne.end(),
                                              [](const PolozkaPripravy& r) { return r.pripravena(); });
            // Only the explanation changes. The state stays missing, and cast_pripravena is what
            // keeps it from counting as a gap.
            if (rozobrane.alternativy && niektora)
                for (auto it = piesne.begin() + static_cast<std::ptrdiff_t>(prvy); it != piesne.end(); ++it)
                    if (!it->pripravena()) it->vysvetlenie += QStringLiteral(" – stačí iná možnosť");
        }
    }

    // The entrance song, the Liturgy of the Word, then the rest of the songs in order.
    const QString uvodny = QString::fromUtf8(POLIA_OMSE[0].popis);
    // Works because piesne follows the order of POLIA_OMSE, with the entrance first. With no
    // entrance song this is the beginning, with nothing else the end. The iterator is used again
    // below, so piesne must not change in between.
    auto prva_ina = std::find_if(piesne.begin(), piesne.end(), [&uvodny](const PolozkaPripravy& r) { return r.popis != uvodny; });
    plan.polozky.insert(plan.polozky.end(), piesne.begin(), prva_ina);
    plan.polozky.push_back(polozka_stiahnutia(DruhPolozky::Citania, QStringLiteral("Čítania"),
                                              QStringLiteral("citania"), vstup.datum, subory));

    // The Mass index is passed only on a day with several Masses; otherwise -1. The list must not
    // be empty, as front() is taken next.
    const std::vector<OpisZalmu> zalmy = opisy_zalmu(d, plan.kod, plan.cyklus, plan.omse.isEmpty() ? -1 : plan.omsa);
    PolozkaPripravy zalm = polozka_zalmu(zalmy.front(), vstup.datum, subory);
    // Another file with the day's refrain (the monthly one) serves as well.
    for (std::size_t i = 1; i < zalmy.size() && !zalm.pripravena(); ++i) {
        PolozkaPripravy ina = polozka_zalmu(zalmy[i], vstup.datum, subory);
        // Replaced only by a file that is ready, so when none is, the plan keeps the explanation
        // for the first choice.
        if (ina.pripravena()) zalm = ina;
    }
    plan.polozky.push_back(zalm);

    plan.polozky.insert(plan.polozky.end(), prva_ina, piesne.end());
    // Vespers are asked for only on Sundays and on days of the highest degree tested by
    // je_prikazany_den.
    if (je_prikazany_den(vstup.datum))
        plan.polozky.push_back(polozka_stiahnutia(DruhPolozky::Vespery, QStringLiteral("Vešpery"),
                                                  QStringLiteral("vespery"), vstup.datum, subory));
    return plan;
}

}  // namespace tobrin
