#include "download/readings.h"

#include "download/encoding.h"
#include "download/processing_budget.h"
#include "download/text_util.h"
#include "foundation/atomic_write.h"
#include "foundation/control_chars.h"
#include "foundation/log.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <functional>

namespace tobrin {

namespace {

using RE = QRegularExpression;
constexpr auto UNI = RE::UseUnicodePropertiesOption;
constexpr auto CI = RE::CaseInsensitiveOption;

const QString CIARA_ROVNA = QString(60, QLatin1Char('='));
const QString CIARA = QString(60, QLatin1Char('-'));

const QString MALE = QStringLiteral("a-záäčďéíĺľňóôŕšťúýž");
const QString VELKE = QStringLiteral("A-ZÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ");

// Text pieces each trimmed, empty ones dropped, joined with `oddelovac`.
QString text_prvku(const HtmlDokument& dok, HtmlUzol e, const QString& oddelovac) {
    QStringList casti;
    for (const QString& k : text_kusky(dok, e)) {
        const QString t = k.trimmed();
        if (!t.isEmpty()) casti.append(t);
    }
    return casti.join(oddelovac);
}

bool zacina_jednym(const QString& text, std::initializer_list<const char*> predpony) {
    for (const char* p : predpony)
        if (text.startsWith(QString::fromUtf8(p))) return true;
    return false;
}

struct Selektor {
    QString popis;
    std::function<bool(HtmlUzol)> podmienka;
};

Selektor podla_triedy(const QString& trieda) {
    return {QLatin1Char('.') + trieda, [trieda](HtmlUzol u) { return ma_triedu(u, trieda); }};
}

Selektor tag_s_triedou_obsahujucou(const QString& tag, const QString& cast) {
    return {QStringLiteral("%1[class*=%2]").arg(tag, cast),
            [tag, cast](HtmlUzol u) { return tag_meno(u) == tag && atribut(u, "class").contains(cast); }};
}

Selektor tag(const QString& meno) {
    return {meno, [meno](HtmlUzol u) { return tag_meno(u) == meno; }};
}

QString uprav_titul(QString t) {
    // The colour's initial printed right after the title (upper case only: a title may
    // well end in a lower-case b or z, as in "sv. Jakub").
    static const RE farba_na_konci(QStringLiteral("\\s*[FBČZ]$"));
    t.remove(farba_na_konci);
    // Glued before a parenthesised note at the end ("PánaB(slávnosť)") it is the colour too.
    static const RE farba_pred_poznamkou(QStringLiteral("(?<=[%1])[FBČZ](?=\\([^()]*\\)$)").arg(MALE), UNI);
    t.remove(farba_pred_poznamkou);
    static const RE male_velke(QStringLiteral("([%1])([%2])").arg(MALE, VELKE), UNI);
    t.replace(male_velke, QStringLiteral("\\1 \\2"));
    t.replace(QStringLiteral("Balebo"), QStringLiteral("B alebo"));
    t.replace(QStringLiteral("Čalebo"), QStringLiteral("Č alebo"));
    t.replace(QStringLiteral("Zalebo"), QStringLiteral("Z alebo"));
    static const RE cyklus(QStringLiteral("([ABCČ])\\s*\\("));
    t.replace(cyklus, QStringLiteral("\\1 ("));
    return t;
}

const char* const KLUCOVE_SLOVA_TITULU[] = {"nedela", "pondelok", "utorok", "streda", "stvrtok", "piatok", "sobota",
                                            "slavnost", "sviatok", "spomienka", "obdobie", "cezrocne", "feria",
                                            "pamiatka", "sv.", "svaty", "svata", "utrpenie", "pasie"};

QString refren_text(const QString& text) {
    static const RE znacka(QStringLiteral("^[Rr]\\s*[.:]\\s*"));
    static const RE uvod(QStringLiteral("^[:.\\s]+"));
    QString t = text.trimmed();
    t.remove(znacka);
    t.remove(uvod);
    return t;
}

bool len_uvodzovky(const QString& text) {
    static const RE re(QStringLiteral("^[„“”‟‚‘’'\"]+$"));
    return re.match(text).hasMatch();
}

// The refrain lines in order of first appearance; a set keeps the check for repeats constant.
struct Refreny {
    QStringList zoznam;
    QSet<QString> videne;
};

// Returns the characters the refrain adds to the file (its own section), 0 for a repeat.
qsizetype pridaj_refren(Refreny& refreny, const QString& text) {
    const QString t = refren_text(text);
    if (t.isEmpty()) return 0;
    QString riadok = QStringLiteral("R.: ") + t;
    if (refreny.videne.contains(riadok)) return 0;
    const qsizetype pridane = riadok.size() + 2 * CIARA.size() + 16;
    refreny.videne.insert(riadok);
    refreny.zoznam.append(std::move(riadok));
    return pridane;
}

// The longest readings of the year (the Easter Vigil, Christmas with its three Masses) come to
// some 40 000 characters; a page that yields far more is not a readings page.
constexpr qsizetype MAX_ZNAKOV_CITANI = 300000;

[[noreturn]] void prilis_vela_textu() {
    throw SpracovanieOdmietnute(
        QStringLiteral("príliš veľa textu (viac ako %1 znakov), stránka nevyzerá ako čítania").arg(MAX_ZNAKOV_CITANI));
}

// A day's title or colour is one short line; a longer text in its place is not one.
constexpr qsizetype MAX_ZNAKOV_TITULU = 500;

}  // namespace

QString nazov_dna_v_tyzdni(const QDate& datum) {
    static const char* const DNI[] = {"Pondelok", "Utorok", "Streda", "Štvrtok", "Piatok", "Sobota", "Nedeľa"};
    const int d = datum.dayOfWeek();
    return d >= 1 && d <= 7 ? QString::fromUtf8(DNI[d - 1]) : QString();
}

std::optional<QDate> datum_stranky_lc_kbs(const HtmlDokument& dok) {
    for (const QString& trieda : {QStringLiteral("lcDMY"), QStringLiteral("lcDATUM")}) {
        HtmlUzol e = prvy_s_triedou(dok, trieda);
        if (!e) continue;
        const QString text = text_prvku(dok, e, QStringLiteral(" "));
        if (text.size() > MAX_ZNAKOV_TITULU) continue;
        if (auto d = datum_v_texte(text)) return d;
    }
    return std::nullopt;
}

QStringList _extrahovaj_info_dna_lc_kbs(const HtmlDokument& dok, const QDate& datum) {
    QStringList info;
    const std::vector<Selektor> titulne = {
        podla_triedy(QStringLiteral("nazov-dna")), podla_triedy(QStringLiteral("den-nadpis")),
        podla_triedy(QStringLiteral("page-title")), podla_triedy(QStringLiteral("nadpis")),
        podla_triedy(QStringLiteral("title")), tag_s_triedou_obsahujucou(QStringLiteral("div"), QStringLiteral("nazov")),
        tag_s_triedou_obsahujucou(QStringLiteral("div"), QStringLiteral("den")), tag(QStringLiteral("h2")),
        tag(QStringLiteral("h1")),
    };
    QString titul;
    for (const Selektor& s : titulne) {
        try {
            HtmlUzol e = prvy(dok, s.podmienka);
            if (!e) continue;
            QString t = text_prvku(dok, e, QString());
            if (dlzka_znakov(t) < 5 || t.size() > MAX_ZNAKOV_TITULU) continue;
            t = uprav_titul(t);
            const QString p = porovnavacia_forma(t);
            if (p == QLatin1String("liturgicky kalendar") || p == QLatin1String("kalendar")) continue;
            bool prijaty = false;
            for (const char* k : KLUCOVE_SLOVA_TITULU) prijaty = prijaty || p.contains(QLatin1String(k));
            if (prijaty) {
                titul = t;
                break;
            }
        } catch (...) {
            log_exception(QStringLiteral("_extrahovaj_info_dna_lc_kbs: chyba pri selektore '%1'").arg(s.popis));
        }
    }
    info.append(titul.isEmpty() ? nazov_dna_v_tyzdni(datum) : titul);

    const std::vector<Selektor> farebne = {
        podla_triedy(QStringLiteral("farba")), podla_triedy(QStringLiteral("liturgicka-farba")),
        tag_s_triedou_obsahujucou(QStringLiteral("span"), QStringLiteral("farba")), podla_triedy(QStringLiteral("color")),
    };
    for (const Selektor& s : farebne) {
        try {
            HtmlUzol e = prvy(dok, s.podmienka);
            if (!e) continue;
            QString t = text_prvku(dok, e, QString());
            if (t.isEmpty()) t = atribut(e, "title");
            if (t.isEmpty()) t = atribut(e, "alt");
            if (t.size() > MAX_ZNAKOV_TITULU) continue;
            static const RE uvod(QStringLiteral("^.*?farba(?:\\s+dna)?[^A-Za-z0-9]*"), CI | RE::DotMatchesEverythingOption);
            t.remove(uvod);
            t = t.trimmed();
            if (!t.isEmpty()) {
                info.append(QStringLiteral("Liturgická farba: ") + t.left(1).toUpper() + t.mid(1).toLower());
                break;
            }
        } catch (...) {
            log_exception(QStringLiteral("_extrahovaj_info_dna_lc_kbs: chyba pri selektore farby '%1'").arg(s.popis));
        }
    }
    return info;
}

bool je_nadpis_citania(const QString& text) {
    // The comparison form keeps one character per letter, so a text of many more code units
    // cannot come down to 150; it is not normalised whole only to learn that.
    if (text.size() > 4 * 150) return false;
    QString t = porovnavacia_forma(QString(text).replace(NBSP, QLatin1Char(' '))).trimmed();
    if (dlzka_znakov(t) > 150) return false;
    static const RE cislo(QStringLiteral("^\\s*\\d+\\s*[.)]?\\s*"));
    static const RE medzery(QStringLiteral("\\s+"));
    t.remove(cislo);
    t = t.replace(medzery, QStringLiteral(" ")).trimmed();
    static const RE evanjelium(QStringLiteral("^evanjelium\\s+(?:\\d+\\s+)?podla\\b"), UNI);
    if (evanjelium.match(t).hasMatch()) return true;
    return zacina_jednym(t, {"zaciatok", "citanie z", "citanie zo", "prve citanie", "druhe citanie", "z knihy",
                             "z listu", "zo skutkov", "zo svateho evanjelia", "evanjelium podla",
                             "utrpenie nasho pana", "panovo utrpenie"});
}

QStringList _extrahovaj_vsetky_citania_lc_kbs(const HtmlDokument& dok) {
    // A reading, or a heading without text of its own: the Mass of a day with several
    // ("Vo svätej noci") or a choice between readings ("alebo kratšie").
    enum class Druh { Citanie, Omsa, Volba };
    struct Sekcia {
        QString nadpis;
        QStringList riadky;
        Druh druh = Druh::Citanie;
    };
    const auto prvky = vyber_tagy(dok, {QStringLiteral("p"), QStringLiteral("h3"), QStringLiteral("h4"),
                                        QStringLiteral("h5"), QStringLiteral("strong"), QStringLiteral("b"),
                                        QStringLiteral("li"), QStringLiteral("em"), QStringLiteral("i")});
    std::optional<Sekcia> aktualna;
    QStringList riadky;
    QList<Sekcia> hotove;
    Refreny refreny;
    qsizetype objem = 0;  // characters the file would get so far
    auto pridaj_objem = [&objem](qsizetype znakov) {
        objem += znakov;
        if (objem > MAX_ZNAKOV_CITANI) prilis_vela_textu();
    };
    bool preskakujem_zalm = false;
    int preskocene = 0;
    constexpr int MAX_PRESKOCENYCH = 15;

    int citani = 0;
    auto ukonci_sekciu = [&] {
        if (aktualna) {
            const QString obsah = riadky.join(QLatin1Char('\n')).trimmed();
            if (dlzka_znakov(obsah) > 20) {
                hotove.append({aktualna->nadpis, riadky});
                ++citani;
            }
        }
        aktualna.reset();
        riadky.clear();
    };

    for (HtmlUzol e : prvky) {
        over_cas_spracovania();
        // Pieces joined as the page has them: "Iz 55, 6" + "-9" stays "Iz 55, 6-9".
        const QString text = suvisly_text(dok, e);
        if (dlzka_znakov(text) < 2) {
            // A closing quotation mark alone in its paragraph still belongs to the reading;
            // the cleaning joins it to the line before.
            if (aktualna && !preskakujem_zalm && len_uvodzovky(text)) {
                pridaj_objem(text.size() + 1);
                riadky.append(text);
            }
            continue;
        }
        // The headings of the Masses and the choice notes in the page body (the page head
        // repeats them as a table of contents).
        const bool omsa = tag_meno(e) == QLatin1String("h3") && ma_triedu(e, QStringLiteral("lcSEKCIAtitul"));
        if ((omsa || ma_triedu(e, QStringLiteral("lcMOD"))) && ma_predka_s_triedou(e, QStringLiteral("lcBODY"))) {
            ukonci_sekciu();
            pridaj_objem(text.size() + 2 * CIARA.size() + 4);
            hotove.append({text, {}, omsa ? Druh::Omsa : Druh::Volba});
            preskakujem_zalm = false;
            preskocene = 0;
            continue;
        }
        const QString male = text.trimmed().toLower();
        if (male.startsWith(QLatin1String("r.")) || male.startsWith(QLatin1String("r:"))) {
            pridaj_objem(pridaj_refren(refreny, text));
            if (preskakujem_zalm) continue;
        }
        if (preskakujem_zalm) {
            if (je_nadpis_citania(text)) {
                preskakujem_zalm = false;
                preskocene = 0;
            } else {
                ++preskocene;
                if (preskocene <= MAX_PRESKOCENYCH) continue;
                log_info(QStringLiteral("[LC-KBS] VAROVANIE: po žalme sa ani po %1 prvkoch nenašiel nadpis ďalšieho "
                                        "čítania – štruktúra stránky sa pravdepodobne zmenila. Ignorovanie žalmu "
                                        "nútene ukončujem, aby sa nestratil zvyšok textu.")
                             .arg(MAX_PRESKOCENYCH));
                preskakujem_zalm = false;
                preskocene = 0;
            }
        }
        if (male.contains(QStringLiteral("počuli sme božie slovo")) || male.contains(QStringLiteral("počuli sme slovo pánovo"))) {
            riadky.append(male.contains(QStringLiteral("božie")) ? QStringLiteral("Počuli sme Božie slovo.")
                                                                  : QStringLiteral("Počuli sme slovo Pánovo."));
            ukonci_sekciu();
            continue;
        }
        if (je_nadpis_citania(text)) {
            ukonci_sekciu();
            pridaj_objem(text.size() + 2 * CIARA.size() + 4);
            aktualna = Sekcia{text, {}};
            preskakujem_zalm = false;
            preskocene = 0;
            continue;
        }
        if (male.startsWith(QStringLiteral("responzóriový žalm")) || male.startsWith(QStringLiteral("žalm"))) {
            preskakujem_zalm = true;
            preskocene = 0;
            continue;
        }
        if (aktualna) {
            if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) continue;
            pridaj_objem(text.size() + 1);
            riadky.append(text);
        }
    }
    ukonci_sekciu();

    if (refreny.zoznam.isEmpty()) {
        const QString cela = text_kusky(dok, dok.koren()).join(QLatin1Char('\n'));
        for (const QStringView r : QStringView(cela).split(QLatin1Char('\n'))) {
            over_cas_spracovania();
            const QStringView t = r.trimmed();
            if (t.size() < 2 || (t[0] != QLatin1Char('r') && t[0] != QLatin1Char('R')) ||
                (t[1] != QLatin1Char('.') && t[1] != QLatin1Char(':')))
                continue;
            const QString riadok = t.toString();
            if (dlzka_znakov(riadok) > 5 && dlzka_znakov(refren_text(riadok)) >= 8)
                pridaj_objem(pridaj_refren(refreny, riadok));
        }
    }

    QStringList vystup;
    for (const Sekcia& s : hotove) {
        over_cas_spracovania();
        if (s.druh == Druh::Citanie) {
            vystup << CIARA << s.nadpis.toUpper() << CIARA << _vycisti_text_lc_kbs(s.riadky.join(QLatin1Char('\n')))
                   << QString();
        } else {
            const QString& ciara = s.druh == Druh::Omsa ? CIARA_ROVNA : CIARA;
            vystup << ciara << _vycisti_text_lc_kbs(s.nadpis).toUpper() << ciara << QString();
        }
    }
    for (const QString& r : refreny.zoznam) vystup << CIARA << QStringLiteral("REFRÉN ŽALMU") << CIARA << r << QString();
    if (citani == 0) return {};
    return vystup;
}

QString _vycisti_text_lc_kbs(const QString& vstup) {
    if (vstup.isEmpty()) return {};
    QString t = bez_riadiacich_znakov(dekoduj_html_entity(vstup));
    for (const char16_t c : {u'\u200B', u'\uFEFF', u'\r', u'\u200C', u'\u200D', u'\u2060'}) t.remove(QChar(c));
    t.replace(NBSP, QLatin1Char(' '));
    static const RE medzery(QStringLiteral("[ \\t]{2,}"));
    t.replace(medzery, QStringLiteral(" "));
    static const RE pred_zatvorkou(QStringLiteral("(\\S)\\("));
    static const RE za_zatvorkou(QStringLiteral("\\)(\\S)"));
    static const RE pred_mriezkou(QStringLiteral("(\\w)#"), UNI);
    t.replace(pred_zatvorkou, QStringLiteral("\\1 ("));
    t.replace(za_zatvorkou, QStringLiteral(") \\1"));
    t.replace(pred_mriezkou, QStringLiteral("\\1 #"));
    static const RE prazdne(QStringLiteral("\\n\\s*\\n"));
    t.replace(prazdne, QStringLiteral("\n\n"));

    static const RE len_uvodzovky(QStringLiteral("^[„“”‟‚‘’'\"]+$"));
    QStringList riadky;
    qsizetype posledny_neprazdny = -1;
    int zaznamenane = 0;
    for (const QString& r : t.split(QLatin1Char('\n'))) {
        over_cas_spracovania();
        const QString riadok = orez_vpravo(r);
        const QString bez_medzier = QString(riadok).remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
        if (!bez_medzier.isEmpty() && posledny_neprazdny >= 0 && len_uvodzovky.match(bez_medzier).hasMatch()) {
            // The log names the line by its end, and only the first few joins of a text: a page
            // of thousands of lone quotes must not copy a long line for each.
            if (++zaznamenane <= 10)
                log_debug(QStringLiteral("[CITANIA] Spájam osamotenú úvodzovku '%1' so riadkom: '%2'")
                              .arg(bez_medzier.left(20), riadky.at(posledny_neprazdny).right(80)));
            riadky[posledny_neprazdny] += bez_medzier;
            continue;
        }
        if (!riadok.trimmed().isEmpty()) posledny_neprazdny = riadky.size();
        riadky.append(riadok);
    }
    t = riadky.join(QLatin1Char('\n'));
    static const RE tri_zlomy(QStringLiteral("\\n{3,}"));
    t.replace(tri_zlomy, QStringLiteral("\n\n"));
    return t.trimmed();
}

QString citania_text_zo_stranky(const HtmlDokument& dok, const QDate& datum) {
    QStringList riadky{CIARA_ROVNA, QStringLiteral("ČÍTANIA NA SVÄTÚ OMŠU"), datum.toString(QStringLiteral("dd.MM.yyyy")),
                       CIARA_ROVNA, QString()};
    const QStringList info = _extrahovaj_info_dna_lc_kbs(dok, datum);
    if (!info.isEmpty()) {
        for (const QString& r : info) riadky.append(_vycisti_text_lc_kbs(r));
        riadky.append(QString());
    }
    const QStringList citania = _extrahovaj_vsetky_citania_lc_kbs(dok);
    if (citania.isEmpty()) return {};
    riadky += citania;
    // Headings and titles are not cleaned like the texts: nothing that cannot be shown stays.
    const QString text = bez_riadiacich_znakov(riadky.join(QLatin1Char('\n')));
    if (dlzka_znakov(text) < 200) return {};
    if (text.size() > MAX_ZNAKOV_CITANI) prilis_vela_textu();
    return text;
}

VysledokStahovania stiahni_text_citani(const QDate& datum, const VolbyStahovania& volby, QString& text,
                                       bool pre_projekciu) {
    text.clear();
    VysledokStahovania v = stiahni(poziadavka_lc_kbs(datum, QStringLiteral("citania"), volby, HttpTimeouty{5.0, 15.0}));
    if (!v.ok()) return v;
    if (const QString chyba = chyba_dekodovania(v.text); !chyba.isEmpty())
        return VysledokStahovania::zlyhanie(ChybaStahovania::Obsah, chyba, v.url);
    // The transfer had its own bounds; parsing, extraction, cleaning and the re-cut have theirs.
    try {
        const RozpocetSpracovania rozpocet;
        const HtmlDokument dok(v.text);
        if (!dok.chyba().isEmpty()) return VysledokStahovania::zlyhanie(ChybaStahovania::Obsah, dok.chyba(), v.url);
        // A site that answers with another day's page (a cache, a changed address) is no
        // answer: the texts would be read on the wrong day.
        if (const QString chyba = chyba_dna_stranky(datum_stranky_lc_kbs(dok), datum); !chyba.isEmpty())
            return VysledokStahovania::zlyhanie(ChybaStahovania::Obsah, chyba, v.url);
        QString t = citania_text_zo_stranky(dok, datum);
        if (t.isEmpty())
            return VysledokStahovania::zlyhanie(ChybaStahovania::Obsah, QStringLiteral("stránka neobsahuje čítania"), v.url);
        // Half a page may still hold the first readings; it is never saved as if it were all.
        if (!stranka_je_cela(v.text))
            return VysledokStahovania::zlyhanie(ChybaStahovania::Obsah, QStringLiteral("stránka neprišla celá"), v.url);
        // A charset that lied shows only now: its bytes were C1 controls before the parser,
        // replacement characters after it.
        if (const QString chyba = chyba_dekodovania(t); !chyba.isEmpty())
            return VysledokStahovania::zlyhanie(ChybaStahovania::Obsah, chyba, v.url);
        if (pre_projekciu) t = uprav_citania_text(t, 180);
        over_cas_spracovania();
        text = std::move(t);
    } catch (const SpracovanieOdmietnute& e) {
        return VysledokStahovania::zlyhanie(ChybaStahovania::Obsah, e.dovod(), v.url);
    }
    return v;
}

bool stiahni_citania_z_lc_kbs(const QDate& datum, const QString& vystup_cesta, const VolbyStahovania& volby,
                              VysledokStahovania* vysledok) {
    over_datum_stahovania(datum);
    VysledokStahovania v;
    try {
        // Network failures are reported to the caller, not logged here.
        QString text;
        v = stiahni_text_citani(datum, volby, text);
        if (v.chyba == ChybaStahovania::Neocakavana)
            log_exception(QStringLiteral("stiahni_citania_z_lc_kbs: neočakávaná chyba (URL: %1)")
                              .arg(v.url.isEmpty() ? QStringLiteral("neznáma") : v.url),
                          std::make_exception_ptr(std::runtime_error(v.text_chyby.toStdString())));
        if (v.ok()) _zapis_text_atomicky(vystup_cesta, text, QStringLiteral("utf-8"));
        else if (v.chyba == ChybaStahovania::Obsah || v.chyba == ChybaStahovania::Limit)
            log_info(QStringLiteral("[LC-KBS] Čítania pre %1 odmietnuté: %2. Súbor nebol zmenený.")
                         .arg(datum.toString(Qt::ISODate), v.text_chyby));
    } catch (const ZapisChyba& e) {
        log_exception(QStringLiteral("stiahni_citania_z_lc_kbs: neočakávaná chyba (URL: %1)")
                          .arg(v.url.isEmpty() ? QStringLiteral("neznáma") : v.url));
        v = VysledokStahovania::zlyhanie(ChybaStahovania::Zapis, QString::fromUtf8(e.what()), v.url);
    } catch (...) {
        log_exception(QStringLiteral("stiahni_citania_z_lc_kbs: neočakávaná chyba (URL: %1)")
                          .arg(v.url.isEmpty() ? QStringLiteral("neznáma") : v.url));
        v = VysledokStahovania::zlyhanie(ChybaStahovania::Neocakavana, popis_vynimky(std::current_exception()), v.url);
    }
    if (vysledok) *vysledok = v;
    return v.ok();
}

// ---------------------------------------------------------------- re-cut for projection

namespace {

const QStringList NADPISOVE_PREDPONY = {QStringLiteral("ZAČIATOK"), QStringLiteral("ČÍTANIE Z"),
                                        QStringLiteral("ČÍTANIE ZO"), QStringLiteral("PRVÉ ČÍTANIE"),
                                        QStringLiteral("DRUHÉ ČÍTANIE"), QStringLiteral("EVANJELIUM")};

bool zacina_niektorou(const QString& text, const QStringList& predpony) {
    for (const QString& p : predpony)
        if (text.startsWith(p)) return true;
    return false;
}

bool je_refrenovy_riadok(const QString& riadok) {
    const QString m = riadok.trimmed().toLower();
    return m.startsWith(QLatin1String("r.")) || m.startsWith(QLatin1String("r:"));
}

bool je_ciara(const QString& riadok) {
    static const RE ciara(QStringLiteral("^[=\\-]+$"));
    const QString r = riadok.trimmed();
    return dlzka_znakov(r) > 5 && ciara.match(r).hasMatch();
}

struct RiadokCitani {
    QString text;
    bool nadpis = false;  // stands alone between blank lines
};

struct FiltrovaneCitania {
    QList<RiadokCitani> riadky;
    QStringList refreny;  // the "R.: " lines of the refrain sections, in order
};

// Step 1: day information, separators, psalm text and site notes out; the refrain lines
// apart. The file's headings stand between two separator lines (a reading's heading is also
// known by its first word); the text under a reading's heading is kept whole.
FiltrovaneCitania filtruj_riadky(const QStringList& vstup) {
    static const QStringList DNI = {QStringLiteral("Pondelok"), QStringLiteral("Utorok"), QStringLiteral("Streda"),
                                    QStringLiteral("Štvrtok"), QStringLiteral("Piatok"), QStringLiteral("Sobota"),
                                    QStringLiteral("Nedeľa")};
    static const QStringList MESIACE = {
        QStringLiteral("január"), QStringLiteral("február"), QStringLiteral("marec"), QStringLiteral("apríl"),
        QStringLiteral("máj"), QStringLiteral("jún"), QStringLiteral("júl"), QStringLiteral("august"),
        QStringLiteral("september"), QStringLiteral("október"), QStringLiteral("november"), QStringLiteral("december")};
    static const RE dvojbodka(QStringLiteral(":(?=\\S)"));
    static const RE cyklus(QStringLiteral("([ABCČ])\\s*\\("));

    FiltrovaneCitania vystup;
    bool v_citani = false;    // under the heading of a reading (or of a Mass)
    bool preskakujem = false; // outside the readings: after a refrain, psalm or alleluia line
    for (qsizetype k = 0; k < vstup.size(); ++k) {
        over_cas_spracovania();
        QString r = vstup.at(k).trimmed();
        r.replace(NBSP, QLatin1Char(' '));
        r = r.trimmed();
        if (r.isEmpty() || je_ciara(r)) continue;
        r.replace(dvojbodka, QStringLiteral(": "));
        r.replace(cyklus, QStringLiteral("\\1 ("));
        const QString m = r.toLower();
        const QString v = r.toUpper();
        const bool medzi_ciarami = k > 0 && k + 1 < vstup.size() && je_ciara(vstup.at(k - 1)) && je_ciara(vstup.at(k + 1));
        const bool nadpis = medzi_ciarami || zacina_niektorou(v, NADPISOVE_PREDPONY);
        if (v == QStringLiteral("REFRÉN ŽALMU") ||
            (medzi_ciarami && (m.contains(QStringLiteral("responzóriový žalm")) || m.contains(QLatin1String("aleluja"))))) {
            v_citani = false;
            preskakujem = true;
            continue;
        }
        if (nadpis || zacina_jednym(v, {"ZAČIATOK", "ČÍTANIE", "EVANJELIUM", "PRVÉ", "DRUHÉ"})) {
            v_citani = true;
            preskakujem = false;
            vystup.riadky.append({r, nadpis});
            continue;
        }
        if (v_citani) {
            vystup.riadky.append({r, false});
            continue;
        }
        if (zacina_jednym(m, {"zdroj:", "stiahnuté:", "stiahnute:"})) continue;
        if (je_refrenovy_riadok(r)) {
            vystup.refreny.append(r);
            preskakujem = true;
            continue;
        }
        if (m.contains(QStringLiteral("responzóriový žalm")) || m.contains(QLatin1String("aleluja"))) {
            preskakujem = true;
            continue;
        }
        if (preskakujem) continue;
        if (m.contains(QLatin1String("meniny:"))) continue;
        bool den = false, mesiac = false;
        for (const QString& d : DNI) den = den || r.contains(d);
        for (const QString& me : MESIACE) mesiac = mesiac || r.contains(me);
        if (den && mesiac) continue;
        vystup.riadky.append({r, false});
    }
    return vystup;
}

struct RefrenPar {
    QString hlavny;
    QString alternativa;
    bool operator==(const RefrenPar&) const = default;
};

QList<QString> refren_bloky(const RefrenPar& p) {
    QList<QString> b{QStringLiteral("REFRÉN ŽALMU"), QStringLiteral("R.: ") + p.hlavny};
    if (!p.alternativa.isEmpty()) b << QStringLiteral("Alebo:") << QStringLiteral("R.: ") + p.alternativa;
    return b;
}

int pocet_slov(const QString& text) {
    return static_cast<int>(text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
}

bool je_odsek_bozie_slovo(const QString& p) {
    return p.toLower().contains(QStringLiteral("počuli sme božie slovo"));
}

// For every paragraph: whether a refrain may follow it. Normally every reading that ends in
// "Počuli sme Božie slovo." takes the next refrain. When the gospels split the text into
// several Masses and there is exactly one refrain per Mass, only the first reading of each
// Mass takes one.
QList<bool> miesta_refrenov(const QStringList& odseky, qsizetype pocet_refrenov) {
    QList<bool> vsetky(odseky.size(), false);
    QList<bool> prve(odseky.size(), false);
    int omse = 0;
    bool v_omsi = false;  // a reading of the current Mass was already seen
    for (qsizetype k = 0; k < odseky.size(); ++k) {
        const QString& p = odseky.at(k);
        if (je_odsek_bozie_slovo(p)) {
            vsetky[k] = true;
            if (!v_omsi) {
                prve[k] = true;
                ++omse;
            }
            v_omsi = true;
        } else if (zacina_niektorou(p, NADPISOVE_PREDPONY) && p.contains(QStringLiteral("EVANJELI"))) {
            v_omsi = false;
        }
    }
    return omse > 1 && omse == pocet_refrenov ? prve : vsetky;
}

}  // namespace

namespace {

// Sentences end at ".", "!" or "?", after any closing quotation marks that follow, where
// white space comes next ("…vinice!‘ Potom" splits after the mark).
QStringList vety(const QString& text) {
    static const RE hranica(QStringLiteral("[.!?][“”‘’\"'»›]*(\\s+)"));
    QStringList kusy;
    qsizetype od = 0;
    for (auto it = hranica.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        kusy.append(text.mid(od, m.capturedStart(1) - od));
        od = m.capturedEnd(1);
    }
    kusy.append(text.mid(od));
    return kusy;
}

}  // namespace

QStringList rozdel_text_na_bloky(const QString& cast, int max_chars) {
    QStringList bloky;
    QString blok;
    for (const QString& kus : vety(cast)) {
        const QString veta = kus.trimmed();
        if (veta.isEmpty()) continue;
        if (dlzka_znakov(veta) > max_chars) {
            if (!blok.isEmpty()) bloky.append(blok);
            blok.clear();
            bloky.append(veta);
        } else if (blok.isEmpty()) {
            blok = veta;
        } else if (dlzka_znakov(blok) + 1 + dlzka_znakov(veta) <= max_chars) {
            blok += QLatin1Char(' ') + veta;
        } else {
            bloky.append(blok);
            blok = veta;
        }
    }
    if (!blok.isEmpty()) bloky.append(blok);
    return bloky;
}

namespace {

// Step 2: a heading stands alone between blank lines; the lines of a reading's body follow
// each other, so that the body forms one paragraph.
QString nadpisy_samostatne(const QList<RiadokCitani>& riadky) {
    QStringList casti;
    for (const RiadokCitani& r : riadky) {
        if (r.nadpis) {
            casti << QString() << r.text.toUpper() << QString();
        } else {
            casti << r.text;
        }
    }
    return casti.join(QLatin1Char('\n'));
}

// Step 3: the source header, the Gospel's acclamation, the readings' closing acclamation as
// a paragraph of its own, and closing quotation marks pulled to their text.
QString nahrady_v_texte(QString t) {
    static const RE hlavicka_zdroja(QStringLiteral("[-=]{5,}.*?zdroj:.*?stiahnuté:.*?[-=]{5,}"),
                                    CI | RE::DotMatchesEverythingOption | UNI);
    static const RE slovo_panovo(QStringLiteral("počuli sme slovo pánovo\\.?"), CI | UNI);
    static const RE bozie_slovo(QStringLiteral("\\s*\"?počuli sme božie slovo\\.?\"?"), CI | UNI);
    static const RE bodka_uvodzovka(QStringLiteral("\\.\\s*”"));
    static const RE koncova_uvodzovka(QStringLiteral("\\s*”[ \\t]*$"), RE::MultilineOption);
    t.remove(hlavicka_zdroja);
    t.remove(slovo_panovo);
    t.replace(bozie_slovo, QStringLiteral("\n\nPočuli sme Božie slovo.\n"));
    t.replace(bodka_uvodzovka, QStringLiteral(".”"));
    t.replace(koncova_uvodzovka, QStringLiteral("”"));
    return t;
}

// Step 4: the short summary under a heading gets a paragraph of its own.
QString podnadpis_ako_odsek(const QString& t) {
    QStringList vystup;
    bool nabity = false;
    for (const QString& r : t.split(QLatin1Char('\n'))) {
        const QString tr = r.trimmed();
        vystup.append(r);
        if (zacina_jednym(tr, {"PRVÉ ČÍTANIE", "ZAČIATOK", "ČÍTANIE Z", "EVANJELIUM"})) {
            nabity = true;
            continue;
        }
        if (nabity && !tr.isEmpty() && !tr.contains(QLatin1Char('.')) && pocet_slov(tr) <= 12) {
            vystup.append(QString());
            nabity = false;
        }
    }
    return vystup.join(QLatin1Char('\n'));
}

// Step 5: the refrain pairs (main text, alternative after "alebo"), in order of appearance.
QList<RefrenPar> refrenove_pary(const QStringList& refreny) {
    QList<RefrenPar> pary;
    QSet<QString> videne;
    static const RE alebo(QStringLiteral("\\balebo\\b"), CI | UNI);
    static const RE koncova_bodka(QStringLiteral("\\.\\s*$"));
    static const RE uvod(QStringLiteral("^[:.\\s]+"));
    for (const QString& r : refreny) {
        const QStringList kusy = refren_text(r).split(alebo);
        QString hlavny = kusy.value(0).trimmed();
        hlavny.remove(koncova_bodka);
        QString alternativa;
        if (kusy.size() > 1) {
            alternativa = kusy.at(1).trimmed();
            alternativa.remove(uvod);
            alternativa.remove(koncova_bodka);
        }
        if (hlavny.isEmpty()) continue;
        // One key for the pair: the alternative can never hold a line break.
        const QString kluc = hlavny + QLatin1Char('\n') + alternativa;
        if (videne.contains(kluc)) continue;
        videne.insert(kluc);
        pary.append(RefrenPar{hlavny, alternativa});
    }
    return pary;
}

// Step 6: the refrains' "alebo:" lines out, blanks and blank lines collapsed.
QString upratany_text(const QString& t) {
    QStringList vystup;
    for (const QString& r : t.split(QLatin1Char('\n'))) {
        if (r.trimmed().toLower() == QLatin1String("alebo:")) continue;
        vystup.append(r);
    }
    QString u = vystup.join(QLatin1Char('\n'));
    static const RE medzery(QStringLiteral(" {2,}"));
    static const RE prazdne(QStringLiteral("\\n\\s*\\n"));
    u.replace(medzery, QStringLiteral(" "));
    u.replace(prazdne, QStringLiteral("\n\n"));
    return u.trimmed();
}

// Step 7: every paragraph becomes one or more blocks; the refrains follow the readings.
QString zostav_bloky(const QString& t, const QList<RefrenPar>& pary, int max_chars) {
    static const RE odsek(QStringLiteral("\\n\\s*\\n"));
    QStringList odseky;
    for (const QString& kus : t.split(odsek)) {
        const QString p = kus.trimmed();
        if (!p.isEmpty()) odseky.append(p);
    }
    // A page with several Masses (Christmas) lists one refrain per Mass: each then belongs
    // after the first reading of its Mass, not after the next reading of the first Mass.
    const QList<bool> refren_sem = miesta_refrenov(odseky, pary.size());
    QStringList bloky;
    qsizetype pouzite = 0;
    auto pridaj_refren = [&] {
        if (pouzite < pary.size()) bloky += refren_bloky(pary.at(pouzite++));
    };
    for (qsizetype k = 0; k < odseky.size(); ++k) {
        over_cas_spracovania();
        const QString& p = odseky.at(k);
        const QString predosly = bloky.isEmpty() ? QString() : bloky.last();
        if (p.startsWith(QStringLiteral("ČÍTANIA NA SVÄTÚ OMŠU"))) {
            bloky.append(p);
        } else if ((predosly.startsWith(QStringLiteral("PRVÉ ČÍTANIE")) || predosly.startsWith(QStringLiteral("ZAČIATOK"))) &&
                   pocet_slov(p) <= 12 && !p.contains(QLatin1Char('.')) && !je_cele_velkymi(p) &&
                   !p.startsWith(QStringLiteral("R.:")) && !p.contains(QStringLiteral("Počuli sme Božie slovo"))) {
            bloky.append(p);
        } else if (p.toLower().contains(QStringLiteral("počuli sme božie slovo"))) {
            bloky.append(QStringLiteral("Počuli sme Božie slovo."));
            if (refren_sem.at(k)) pridaj_refren();
        } else if (p != QStringLiteral("REFRÉN ŽALMU") &&
                   (zacina_niektorou(p, NADPISOVE_PREDPONY) || (je_cele_velkymi(p) && dlzka_znakov(p) < 50))) {
            bloky.append(p);
        } else {
            bloky += rozdel_text_na_bloky(p, max_chars);
        }
    }
    while (pouzite < pary.size()) pridaj_refren();
    return bloky.join(QStringLiteral("\n\n"));
}

}  // namespace

QString uprav_citania_text(const QString& text, int max_chars) {
    const FiltrovaneCitania filtrovane = filtruj_riadky(text.split(QLatin1Char('\n')));
    QString t = nadpisy_samostatne(filtrovane.riadky);
    over_cas_spracovania();
    t = nahrady_v_texte(t);
    over_cas_spracovania();
    t = podnadpis_ako_odsek(t);
    const QList<RefrenPar> pary = refrenove_pary(filtrovane.refreny);
    over_cas_spracovania();
    t = upratany_text(t);
    over_cas_spracovania();
    return zostav_bloky(t, pary, max_chars);
}

std::optional<QString> upravit_citania_pre_projekciu(const QString& cesta, int max_chars) {
    QFile f(cesta);
    if (!f.exists()) return QStringLiteral("Súbor citania.txt neexistuje.");
    if (!f.open(QIODevice::ReadOnly)) throw ZapisChyba(QStringLiteral("Súbor %1 sa nedá otvoriť: %2").arg(cesta, f.errorString()).toStdString());
    const QByteArray data = f.read(MAX_VELKOST_TEXTOVEHO_SUBORU + 1);
    if (data.size() > MAX_VELKOST_TEXTOVEHO_SUBORU)
        throw ZapisChyba(QStringLiteral("Súbor %1 je väčší ako %2 MB.").arg(cesta).arg(MAX_VELKOST_TEXTOVEHO_SUBORU / (1024 * 1024)).toStdString());
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(data);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.remove(QLatin1Char('\r'));
    _zapis_text_atomicky(cesta, uprav_citania_text(text, max_chars), QStringLiteral("utf-8"));
    return std::nullopt;
}

}  // namespace tobrin
