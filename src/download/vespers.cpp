/*
 * Downloads the vespers of one day from the breviary site, lays the prayer out in stanzas for
 * projection and writes it to a file. The page becomes raw lines in _breviar_extrahuj, stanzas in
 * _breviar_formatuj, choir sides in oznac_chory, and the alleluias of the third psalmody are
 * settled last; the text is then checked and saved by stiahni_vespery_z_breviar. These steps
 * understand one another through exact heading lines, "Ant." openings and empty lines between
 * stanzas, so a change to one of those in an early step alters the later ones. The same two last
 * steps can also add choir marks to text that lacks them.
 */
#include "download/vespers.h"

#include "download/encoding.h"
#include "download/processing_budget.h"
#include "download/text_util.h"
#include "foundation/atomic_write.h"
#include "foundation/control_chars.h"
#include "foundation/log.h"
#include "foundation/sites.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace tobrin {

using RE = QRegularExpression;

// Compared as whole lines. Besides opening a section, such a line is where the readers of the
// hymn, the intercessions, the antiphons and the responsory stop.
const QStringList BREVIAR_SEKCIE = {QStringLiteral("HYMNUS"),         QStringLiteral("PROSBY"),
                                    QStringLiteral("PSALMÓDIA"),      QStringLiteral("KRÁTKE ČÍTANIE"),
                                    QStringLiteral("KRÁTKE RESPONZÓRIUM"), QStringLiteral("EVANJELIOVÝ CHVÁLOSPEV")};

// Two half verses, an empty line as the stanza break, then two half verses more. The * closes the
// first half of a verse.
const QStringList SLAVA_OTCU_RIADKY = {QStringLiteral("Sláva Otcu i Synu *"), QStringLiteral("i Duchu Svätému."), QString(),
                                       QStringLiteral("Ako bolo na počiatku, tak nech je i teraz i vždycky *"),
                                       QStringLiteral("i na veky vekov. Amen.")};

// Two lines per verse and an empty line between verses: 12 verses give 24 lines and 11 breaks, 35
// in all. The doxology is among them, so magnifikat adds none of its own.
const QStringList BREVIAR_MAGNIFICAT = [] {
    const char* const verse[][2] = {
        {"Velebí *", "moja duša Pána"},
        {"a môj duch jasá *", "v Bohu, mojom Spasiteľovi,"},
        {"lebo zhliadol na poníženosť svojej služobnice. *", "Hľa, od tejto chvíle blahoslaviť ma budú všetky pokolenia,"},
        {"lebo veľké veci mi urobil ten, ktorý je mocný, *", "a sväté je jeho meno"},
        {"a jeho milosrdenstvo z pokolenia na pokolenie *", "s tými, čo sa ho boja."},
        {"Ukázal silu svojho ramena, *", "rozptýlil tých, čo v srdci pyšne zmýšľajú."},
        {"Mocnárov zosadil z trónov *", "a povýšil ponížených."},
        {"Hladných nakŕmil dobrotami *", "a bohatých prepustil naprázdno."},
        {"Ujal sa Izraela, svojho služobníka, *", "lebo pamätá na svoje milosrdenstvo,"},
        {"ako sľúbil našim otcom, *", "Abrahámovi a jeho potomstvu naveky."},
        {"Sláva Otcu i Synu *", "i Duchu Svätému."},
        {"Ako bolo na počiatku, tak nech je i teraz i vždycky *", "i na veky vekov. Amen."},
    };
    QStringList r;
    for (const auto& v : verse) {
        if (!r.isEmpty()) r.append(QString());
        r << QString::fromUtf8(v[0]) << QString::fromUtf8(v[1]);
    }
    return r;
}();

namespace {

// Vespers run to a few hundred lines; a prayer of far more is not vespers, and the formatting
// (which writes the Magnificat out after each of its antiphons) is kept within bounds.
constexpr qsizetype MAX_RIADKOV_VESPIER = 20000;

// Used by both extraction and formatting. stiahni_vespery_z_breviar catches the exception and
// reports the page as unusable content, before anything is written.
[[noreturn]] void prilis_vela_riadkov() {
    throw SpracovanieOdmietnute(
        QStringLiteral("príliš veľa textu (viac ako %1 riadkov), stránka nevyzerá ako vešpery").arg(MAX_RIADKOV_VESPIER));
}

// Remains of the page's shortened doxology. slava_otcu has already written the full text when it
// meets them and swallows them, or the ending would stand twice.
const QStringList SLAVA_FRAGMENTY = {QStringLiteral("i Duchu Svätému"), QStringLiteral("i Duchu Svätému."),
                                     QStringLiteral("i Synu i Duchu Svätému"), QStringLiteral("Ako bolo"),
                                     QStringLiteral("Aleluja"), QStringLiteral("Aleluja."),
                                     QStringLiteral("i na veky vekov. Amen.")};
const QStringList VLASTNY_ODSEK = {QStringLiteral("Bože, príď mi na pomoc."), QStringLiteral("Pane, ponáhľaj sa mi pomáhať.")};

// _breviar_preskoc asks this list first, so no skip list or pattern further down can drop these
// lines.
const QStringList NIKDY_NEPRESKOCIT = {QStringLiteral("Bože, príď mi na pomoc."), QStringLiteral("Pane, ponáhľaj sa mi pomáhať."),
                                       QStringLiteral("Sláva Otcu i Synu *"), QStringLiteral("i Duchu Svätému."),
                                       QStringLiteral("Ako bolo na počiatku, tak nech je i teraz i vždycky *"),
                                       QStringLiteral("i na veky vekov. Amen.")};

// Matched against the whole line: a bare "Žalm" goes, "Žalm 110" does not. The bare alleluia is on
// the list too, so code that wants to keep alleluias has to test je_aleluja before asking
// _breviar_preskoc.
const QSet<QString> SKIP_EXACT = {
    QStringLiteral("▼"), QStringLiteral("☰"), QStringLiteral("Téma"), QStringLiteral("Žalm"), QStringLiteral("Vešpery"),
    QStringLiteral("čeština"), QStringLiteral("latinčina"), QStringLiteral("vpravo ⚞"), QStringLiteral("⚟ vľavo"),
    QStringLiteral("Chválospev"), QStringLiteral("Informácie"), QStringLiteral("islandčina"), QStringLiteral("maďarčina"),
    QStringLiteral("↓ naspodok"), QStringLiteral("Juraj Vidéky"), QStringLiteral("Prvé vešpery"),
    QStringLiteral("Druhé vešpery"), QStringLiteral("čeština/dominikánsky"), QStringLiteral("Chválospev na meno Pánovo"),
    QStringLiteral("breviar.sk"), QStringLiteral("Dnes"), QStringLiteral("Jazyk"), QStringLiteral("Texty"),
    QStringLiteral("Aleluja"), QStringLiteral("Download"), QStringLiteral("×"), QStringLiteral("↑ navrch"),
    QStringLiteral("i Synu i Duchu Svätému"), QStringLiteral("("), QStringLiteral(")"), QStringLiteral("Ako bolo"),
    QStringLiteral("Aleluja.")};

// Compared from the start of the line and with case. A short prefix added here drops any prayer
// line that happens to open with it.
const QStringList SKIP_PREFIX = {
    QStringLiteral("© "), QStringLiteral("pre Kongregáciu"), QStringLiteral("pre Spoločnosť"), QStringLiteral("pre františk"),
    QStringLiteral("pre sale"), QStringLiteral("pre Rehoľu"), QStringLiteral("pre bosých"), QStringLiteral("pre kanon"),
    QStringLiteral("pre uršul"), QStringLiteral("pre premonštr"), QStringLiteral("pre rehoľu Piar"), QStringLiteral("pre Misijn"),
    QStringLiteral("Kalendár Liturgie"), QStringLiteral("1999-20"), QStringLiteral("Text © KBS"), QStringLiteral("v zátvorkách"),
    QStringLiteral("na začiatku a na konci"), QStringLiteral("Ak sa iba recituje"), QStringLiteral("Ak sa spieva"),
    QStringLiteral("O Baránkovej"), QStringLiteral("Porov."), QStringLiteral("Porov "), QStringLiteral("(iný hymnus"),
    QStringLiteral("Pracovný preklad")};

// The page's non-breaking spaces become ordinary ones, without which an exact comparison with the
// texts above would fail on lines that look the same.
QString normalizuj(const QString& riadok) {
    return QString(riadok).replace(NBSP, QLatin1Char(' ')).trimmed();
}

bool je_sekcia(const QString& t) {
    return BREVIAR_SEKCIE.contains(t);
}

bool je_uvod_alternativy(const QString& t) {
    return t.toLower().endsWith(QStringLiteral("hymnus:")) || t == QStringLiteral("Alebo:");
}

bool je_aleluja(const QString& t) {
    return t == QLatin1String("Aleluja.") || t == QLatin1String("Aleluja");
}

// What the page prints after a doxology cue. Text around HTML comments is read as one run,
// so the cue "Ako bolo" + "." + " Aleluja." arrives as one line.
bool je_fragment_slavy(const QString& t) {
    static const RE ako_bolo(QStringLiteral("^Ako bolo\\.?(?:\\s+Aleluja\\.?)?$"));
    return SLAVA_FRAGMENTY.contains(t) || ako_bolo.match(t).hasMatch();
}

// Only alleluias: "Aleluja (aleluja).", "Aleluja, aleluja."
bool je_len_aleluja(const QString& t) {
    static const RE re(QStringLiteral("^(?:[(\\s]*aleluja[)\\s.,!]*)+$"), RE::CaseInsensitiveOption);
    return re.match(t).hasMatch();
}

}  // namespace

HttpHlavicky breviar_hlavicky() {
    return {{"User-Agent",
             "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 Safari/537.36"}};
}

// The first h2 whose whole text is a date decides. No such heading gives an empty result, which
// chyba_dna_stranky lets through.
std::optional<QDate> datum_stranky_breviar(const HtmlDokument& dok) {
    // The page heads the prayer with the day alone in a heading of its own.
    for (HtmlUzol h : vyber_tagy(dok, {QStringLiteral("h2")})) {
        const QString text = text_kusky(dok, h).join(QLatin1Char(' ')).simplified();
        // A heading this long cannot be a date alone, so the pattern is not run on it.
        if (text.size() > 100) continue;
        if (auto d = datum_v_texte(text, true)) return d;
    }
    return std::nullopt;
}

// Day and month go out without leading zeros: 5 March 2025 gives d=5&m=3&r=2025.
QString _breviar_url_vespery(const QDate& datum, const QString& base_url) {
    const QString base = base_url.isEmpty() ? breviar_base_url() : base_url;
    return QStringLiteral("%1/cgi-bin/l.cgi?qt=pdt&d=%2&m=%3&r=%4&p=mv")
        .arg(base)
        .arg(datum.day())
        .arg(datum.month())
        .arg(datum.year());
}

// Decides whether a line is page furniture, a rubric or a reference and not prayer text. The order
// matters: the protected lines first, then whole lines, prefixes and patterns. An empty line is
// not skipped, as each pattern needs at least one character; the callers treat it as a break.
bool _breviar_preskoc(const QString& riadok) {
    const QString t = normalizuj(riadok);
    if (NIKDY_NEPRESKOCIT.contains(t)) return false;
    if (SKIP_EXACT.contains(t)) return true;
    for (const QString& p : SKIP_PREFIX)
        if (t.startsWith(p)) return true;
    // A line with this phrase of the Magnificat but without the * is dropped; the pointed verse
    // passes.
    if (t.contains(QStringLiteral("Mocnárov zosadil")) && !t.contains(QLatin1Char('*'))) return true;
    // In order: toggles in brackets, Roman numerals, verse numbers such as "1, 3. 7", scripture
    // references such as "1 Kor 15,20", lines opening with "Zjv", and lines made up of signs only.
    // The anchors hold for the whole group, so a number inside a sentence does no harm.
    static const RE vzory(QStringLiteral("^(?:"
                                         "\\((?:zobraziť|skryť|použiť).*\\)"
                                         "|[IVX]+"
                                         "|\\d+(?:[,.\\s]+\\d+)*[,.\\s]*"
                                         "|(?:[1-3] )?[A-Z][a-z]+ \\d+,.*"
                                         "|Zjv.*"
                                         "|[.·•,;:×☰⚞⚟©▼»«↑↓\\-=†\\s]+"
                                         ")$"),
                          RE::DotMatchesEverythingOption);
    return vzory.match(t).hasMatch();
}

// Returns the trimmed raw lines of the prayer, found by markers in the page text. A missing marker
// is logged and replaced by a wider range; the content checks in stiahni_vespery_z_breviar then
// decide whether the result is usable.
QStringList _breviar_extrahuj(HtmlDokument& dok) {
    static const QStringList IDS = {QStringLiteral("mySidebar"), QStringLiteral("mySidebarR"), QStringLiteral("myOpenbtnL"),
                                    QStringLiteral("myOpenbtnR")};
    static const QStringList TRIEDY = {QStringLiteral("sidebar"),      QStringLiteral("sidebarR"),
                                       QStringLiteral("openbtn"),      QStringLiteral("openbtnR"),
                                       QStringLiteral("calendar"),     QStringLiteral("dropdown-btn"),
                                       QStringLiteral("dropdown-container"), QStringLiteral("tts_mute")};
    // Menus, sidebars and buttons are taken out of the document itself, so `dok` is changed for
    // the caller as well.
    for (HtmlUzol e : vyber(dok, dok.koren(), [](HtmlUzol u) {
             if (IDS.contains(atribut(u, "id"))) return true;
             for (const QString& c : triedy(u))
                 if (TRIEDY.contains(c)) return true;
             return false;
         }))
        dok.odstran(e);

    // Control and direction characters go first, so that no rule below sees them.
    QStringList riadky;
    // Empty lines are kept, since the later steps read them as the ends of stanzas.
    for (const QString& r :
         bez_riadiacich_znakov(text_kusky(dok, dok.koren()).join(QLatin1Char('\n'))).split(QLatin1Char('\n')))
        riadky.append(r.trimmed());
    over_cas_spracovania();

    const QString host = QLatin1String(BREVIAR_HOST);
    // The first line that is a vespers heading and nothing else starts the prayer. It stays in the
    // range; written as "Vešpery", it is dropped later through SKIP_EXACT.
    qsizetype zac = -1;
    for (qsizetype i = 0; i < riadky.size(); ++i) {
        const QString m = riadky.at(i).toLower();
        if (m == QStringLiteral("vešpery") || m == QStringLiteral("prvé vešpery") || m == QStringLiteral("druhé vešpery")) {
            zac = i;
            log_debug(QStringLiteral("[BREVIAR] Začiatok nájdený cez nadpis vešpier: riadok %1 → '%2'").arg(i).arg(riadky.at(i)));
            break;
        }
    }
    if (zac < 0) {
        for (qsizetype i = 0; i < riadky.size(); ++i) {
            const QString m = riadky.at(i).toLower();
            if (m.contains(QStringLiteral("(skryť")) && m.contains(QStringLiteral("navigáci"))) {
                // The prayer starts behind the navigation line. If that was the last line, the
                // range is empty and the text is later refused as too short.
                zac = i + 1;
                log_debug(QStringLiteral("[BREVIAR] Začiatok nájdený cez navigačný fallback: riadok %1").arg(i));
                break;
            }
        }
    }
    if (zac < 0) {
        zac = 0;
        log_debug(QStringLiteral("[BREVIAR] VAROVANIE: Začiatok obsahu sa nenašiel – použitý fallback zac=0. Štruktúra %1 sa mohla zmeniť.")
                      .arg(host));
    }
    // Searched from the start of the prayer, so the same link higher on the page does not end it.
    qsizetype kon = -1;
    for (qsizetype i = zac; i < riadky.size(); ++i) {
        if (riadky.at(i) == QStringLiteral("↑ navrch")) {
            kon = i;
            break;
        }
    }
    if (kon < 0) {
        kon = riadky.size();
        log_debug(QStringLiteral("[BREVIAR] VAROVANIE: Koniec obsahu ('↑ navrch') sa nenašiel – použitý koniec textu. Štruktúra %1 sa mohla zmeniť.")
                      .arg(host));
    }
    // Only the chosen range counts towards the limit, not the lines of the whole page.
    if (kon - zac > MAX_RIADKOV_VESPIER) prilis_vela_riadkov();
    QStringList obsah = riadky.mid(zac, kon - zac);
    // The first of the two markers ends the text and is itself left out, so what the page prints
    // from there on is not projected.
    for (qsizetype i = 0; i < obsah.size(); ++i) {
        if (obsah.at(i) == QStringLiteral("Otče náš") || obsah.at(i) == QStringLiteral("MODLITBA")) {
            log_debug(QStringLiteral("[BREVIAR] Obsah skrátený na marker '%1': riadok %2").arg(obsah.at(i)).arg(i));
            return obsah.mid(0, i);
        }
    }
    log_debug(QStringLiteral("[BREVIAR] VAROVANIE: Nenašiel sa 'Otče náš' ani 'MODLITBA' – výstup môže obsahovať nadbytočný text."));
    return obsah;
}

std::pair<QString, int> _zbieraj_ant(const QStringList& riadky, int start) {
    QStringList casti;
    int i = start;
    for (; i < riadky.size(); ++i) {
        const QString t = normalizuj(riadky.at(i));
        if (t.isEmpty() || je_sekcia(t)) break;
        // The alleluia is tested first, because _breviar_preskoc would drop it as a line of its
        // own.
        if (je_aleluja(t) || !_breviar_preskoc(t)) casti.append(t);
    }
    return {casti.join(QLatin1Char(' ')), i};
}

namespace {

// The page prints the responsory in its compact form, the repeats only as cue words:
//   "R. A, * B. Cue."  /  "V. C. * B. Sláva Otcu. Cue."
// Sung, it runs V. A, * B / R. A, * B / V. C / R. B / V. Sláva Otcu… / R. A, * B.
// Anything that does not read exactly so is left as the page has it.
QStringList rozvin_kratke_responzorium(const QStringList& riadky) {
    if (riadky.size() != 2 || !riadky.at(0).startsWith(QStringLiteral("R. ")) ||
        !riadky.at(1).startsWith(QStringLiteral("V. ")))
        return riadky;
    // The mark and its space are three characters. The asterisk is searched with its spaces, and
    // both lines must fall into exactly two halves.
    const QStringList prvy = riadky.at(0).mid(3).split(QStringLiteral(" * "));
    const QStringList druhy = riadky.at(1).mid(3).split(QStringLiteral(" * "));
    if (prvy.size() != 2 || druhy.size() != 2) return riadky;
    const QString a = prvy.at(0).trimmed();
    const QString c = druhy.at(0).trimmed();
    const QString slava = QStringLiteral(" Sláva Otcu. ");
    // The cue sits between the response and the repeated opening words. With s at 0 there would be
    // no response before it, so that is refused like a missing cue.
    const qsizetype s = druhy.at(1).lastIndexOf(slava);
    if (s <= 0) return riadky;
    const QString b = druhy.at(1).left(s).trimmed();
    const QString narazka = druhy.at(1).mid(s + slava.size()).trimmed();
    // The first line has to end in the same response and cue as the second: with b "Chvála
    // Pánovi." and the cue "Pán.", its second half must read "Chvála Pánovi. Pán."
    if (b.isEmpty() || a.isEmpty() || c.isEmpty() || prvy.at(1).trimmed() != b + QLatin1Char(' ') + narazka) return riadky;
    // The cue is the opening word(s) of the response.
    QString slova = narazka;
    if (slova.endsWith(QLatin1Char('.'))) slova.chop(1);
    // The cue must be whole opening words: "Pán" fits "Pán je môj pastier" but not "Pánova
    // dobrota", where a letter follows.
    if (slova.isEmpty() || !a.startsWith(slova) || (a.size() > slova.size() && a.at(slova.size()).isLetterOrNumber()))
        return riadky;
    const QString odpoved = a + QStringLiteral(" * ") + b;
    return {QStringLiteral("V. ") + odpoved,
            QStringLiteral("R. ") + odpoved,
            QStringLiteral("V. ") + c,
            QStringLiteral("R. ") + b,
            QStringLiteral("V. Sláva Otcu i Synu i Duchu Svätému."),
            QStringLiteral("R. ") + odpoved};
}

}  // namespace

// Gathers the lines into groups separated by empty lines and turns each group into one line of the
// responsory. The line that stops the reading is not consumed: the returned index points at it, so
// the caller's rules see it next.
std::pair<QStringList, int> _formatuj_kratke_responzorium(const QStringList& riadky, int start) {
    QList<QStringList> skupiny;
    QStringList skupina;
    // Some pages print the red "R." or "V." at the end of a line and its text on the next one:
    // a mark is never text, it goes in front of the line it belongs to.
    QString znacka;
    int i = start;
    for (; i < riadky.size(); ++i) {
        QString t = normalizuj(riadky.at(i));
        if (je_sekcia(t) || t == QStringLiteral("Ant. na Magnifikat:") || t == QStringLiteral("Otče náš") ||
            t == QStringLiteral("MODLITBA"))
            break;
        // A mark alone on its line waits for the next line with text, also across empty lines.
        if (t == QStringLiteral("R.") || t == QStringLiteral("V.")) {
            znacka = t;
            continue;
        }
        if (t.endsWith(QStringLiteral(" R.")) || t.endsWith(QStringLiteral(" V."))) {
            znacka = t.right(2);
            t.chop(3);
        }
        if (!t.isEmpty() && !znacka.isEmpty()) {
            t = znacka + QLatin1Char(' ') + t;
            znacka.clear();
        }
        if (t.isEmpty()) {
            if (!skupina.isEmpty()) skupiny.append(skupina);
            skupina.clear();
            continue;
        }
        // Both exceptions stand in SKIP_EXACT and would be lost if _breviar_preskoc were asked
        // first.
        if (je_aleluja(t) || t == QStringLiteral("i Synu i Duchu Svätému") || !_breviar_preskoc(t)) skupina.append(t);
    }
    if (!skupina.isEmpty()) skupiny.append(skupina);

    // Adds the full stop when it is missing; an empty text stays empty.
    auto s_bodkou = [](QString t) {
        t = t.trimmed();
        if (!t.isEmpty() && !t.endsWith(QLatin1Char('.'))) t += QLatin1Char('.');
        return t;
    };
    QStringList vystup;
    for (const QStringList& g : skupiny) {
        // The page may split the cue into two pieces. With the known second piece the full wording
        // is written; otherwise the group is joined as it stands.
        if (g.first().startsWith(QStringLiteral("Sláva Otcu"))) {
            if (g.size() > 1 && g.at(1) == QStringLiteral("i Synu i Duchu Svätému"))
                vystup.append(QStringLiteral("Sláva Otcu i Synu i Duchu Svätému."));
            else
                vystup.append(s_bodkou(g.join(QLatin1Char(' '))));
        } else if (const qsizetype h = g.indexOf(QStringLiteral("*")); h >= 0) {
            // The asterisk arrives as a piece of its own: "Pán", "*", "je dobrý" become "Pán * je
            // dobrý." An asterisk inside a longer piece is not found here, and such a group is
            // joined below without an added full stop.
            vystup.append(g.mid(0, h).join(QLatin1Char(' ')) + QStringLiteral(" * ") + s_bodkou(g.mid(h + 1).join(QLatin1Char(' '))));
        } else {
            vystup.append(g.join(QLatin1Char(' ')));
        }
    }
    // The expansion acts only on exactly two lines in the compact form; other results pass through
    // it unchanged.
    return {rozvin_kratke_responzorium(vystup), i};
}

namespace {

// One formatting pass over the raw lines: the read position, the output and what the
// rules need to know about what was emitted so far.
struct Formatovac {
    explicit Formatovac(const QStringList& r) : riadky(r), n(static_cast<int>(r.size())) {}
    // Only a reference: the lines must outlive the formatter and stay unchanged, since n and the
    // counts are taken from them once.
    const QStringList& riadky;
    const int n;
    QStringList out;
    bool text = false;  // the last emitted line was text
    QString sekcia;     // current section heading
    // The next raw line to read. A rule that takes a line must move this forward, or the loop in
    // _breviar_formatuj would not end.
    int i = 0;
    // Occurrences of each line from `pocty_od` to the end, for the intercessions' response.
    QHash<QString, int> pocty;
    // -1 until the first intercessions heading has filled the counts.
    int pocty_od = -1;

    // A stanza break unless the output is empty or already ends with one.
    void zlom() {
        if (!out.isEmpty() && !out.last().isEmpty()) out.append(QString());
    }
    // First line with text at or after `od`, or -1 when only empty lines are left.
    int dalsi_neprazdny(int od) const {
        for (int j = od; j < n; ++j)
            if (!riadky.at(j).trimmed().isEmpty()) return j;
        return -1;
    }
    QString riadok(int j) const { return riadky.at(j).trimmed(); }
};

// ---- what follows a section heading

// The people's response: the first line of the intercessions that recurs later.
void obsah_prosieb(Formatovac& f) {
    // Counted once for the rest of the page; a later heading only takes off what lies behind it.
    QHash<QString, int>& pocty = f.pocty;
    if (f.pocty_od < 0) {
        for (int j = f.i; j < f.n; ++j) ++pocty[f.riadok(j)];
    } else {
        for (int j = f.pocty_od; j < f.i; ++j) --pocty[f.riadok(j)];
    }
    f.pocty_od = f.i;
    QString odpoved;
    int j = f.i;
    for (; j < f.n; ++j) {
        const QString r = f.riadok(j);
        if (je_sekcia(r) || r == QStringLiteral("Otče náš") || r == QStringLiteral("MODLITBA")) break;
        // A count above 1 means the line comes again further on. The first such line is taken as
        // the response; the loop still runs on to find the end of the section.
        if (odpoved.isEmpty() && !r.isEmpty() && !_breviar_preskoc(r) && pocty.value(r) > 1) odpoved = r;
    }
    // Only the response is written, the intentions themselves are not. Without a recurring line
    // the heading stands alone.
    if (!odpoved.isEmpty()) f.out.append(odpoved);
    f.text = true;
    f.i = j;
}

// The hymn in stanzas of four lines, each stanza ending with the end mark.
void obsah_hymnu(Formatovac& f) {
    QStringList hymnus;
    bool alternativa = false;
    int j = f.i;
    for (; j < f.n; ++j) {
        const QString r = f.riadok(j);
        // A doxology line is left unread here, so that slava_otcu writes it out in full.
        if (je_sekcia(r) || r.startsWith(QStringLiteral("Sláva Otcu"))) break;
        // "…nasledujúci hymnus:" / "Alebo:" open alternative hymns: one hymn is projected.
        if (je_uvod_alternativy(r)) alternativa = true;
        // After an alternative has opened, lines are still read up to the end of the section but
        // no longer kept. The page's own empty lines are dropped, since the stanzas are cut anew
        // below.
        if (!alternativa && !r.isEmpty() && !_breviar_preskoc(r)) hymnus.append(r);
    }
    for (int k = 0; k < hymnus.size(); ++k) {
        // With 6 lines, the fourth gets " _" and an empty line after it, and the sixth gets " _"
        // as the last one, with no empty line behind it.
        const bool koniec_skupiny = (k + 1) % 4 == 0;
        const bool posledny = k + 1 == hymnus.size();
        f.out.append(koniec_skupiny || posledny ? hymnus.at(k) + QStringLiteral(" _") : hymnus.at(k));
        if (koniec_skupiny && !posledny) f.out.append(QString());
    }
    f.text = true;
    f.i = j;
}

void obsah_responzoria(Formatovac& f) {
    // The lines returned are the sung form when the expansion succeeded. Each is set apart by an
    // empty line, as a stanza of its own.
    const auto [resp, koniec] = _formatuj_kratke_responzorium(f.riadky, f.i);
    for (int k = 0; k < resp.size(); ++k) {
        if (k > 0) f.out.append(QString());
        f.out.append(resp.at(k));
    }
    // With nothing written, the output still ends in the empty line below the heading; false keeps
    // prazdny_riadok from adding a second.
    f.text = !resp.isEmpty();
    f.i = koniec;
}

struct SekciaVespier {
    const char16_t* nazov;
    void (*obsah)(Formatovac&);  // reads what follows the heading; null: the line rules do
};

// Holds the same six names as BREVIAR_SEKCIE. A heading present only there would stop the readers,
// yet pass as plain text without setting the section.
const SekciaVespier SEKCIE_VESPIER[] = {
    {u"HYMNUS", obsah_hymnu},
    {u"PROSBY", obsah_prosieb},
    {u"PSALMÓDIA", nullptr},
    {u"KRÁTKE ČÍTANIE", nullptr},
    {u"KRÁTKE RESPONZÓRIUM", obsah_responzoria},
    {u"EVANJELIOVÝ CHVÁLOSPEV", nullptr},
};

// ---- line rules, tried in this order; the first that takes the line wins

bool prazdny_riadok(Formatovac& f, const QString& t) {
    // A run of empty lines becomes a single one: the first clears `text`, and the others are only
    // stepped over.
    if (!t.isEmpty()) return false;
    if (f.text) {
        f.out.append(QString());
        f.text = false;
    }
    ++f.i;
    return true;
}

// ", ..." continues the previous line.
bool pokracovanie(Formatovac& f, const QString& t) {
    // Needs a line with text directly before it in the output; after a stanza break the line is
    // left to the later rules.
    if (!t.startsWith(QStringLiteral(", ")) || f.out.isEmpty() || f.out.last().isEmpty()) return false;
    // In place: a long run of such lines grows one line, never copied whole for each.
    QString& posledny = f.out.last();
    // Trailing spaces go before the comma is attached: "Pane " and ", zmiluj sa" become "Pane,
    // zmiluj sa".
    qsizetype k = posledny.size();
    while (k > 0 && posledny.at(k - 1).isSpace() && posledny.at(k - 1) != QLatin1Char('\n')) --k;
    posledny.truncate(k);
    posledny += t;
    ++f.i;
    return true;
}

// An alleluia of the psalmody opens the half verse that follows it.
bool aleluja_v_psalmodii(Formatovac& f, const QString& t) {
    if (!je_aleluja(t) || f.sekcia != QStringLiteral("PSALMÓDIA")) return false;
    const int j = f.dalsi_neprazdny(f.i + 1);
    // The asterisk shows that a half verse follows. "Aleluja." before "Spása a sláva *" gives
    // "Aleluja. Spása a sláva *" and uses up both lines. If the verse already opens with its own
    // "Aleluja.", this one is written alone and the verse is left for the next turn. Without a
    // half verse after it the alleluia is dropped.
    if (j >= 0 && f.riadky.at(j).contains(QLatin1Char('*'))) {
        const QString nasl = f.riadok(j);
        if (nasl.startsWith(QStringLiteral("Aleluja."))) {
            f.out.append(QStringLiteral("Aleluja."));
            f.text = true;
            ++f.i;
        } else {
            f.zlom();
            f.out.append(QStringLiteral("Aleluja. ") + nasl);
            f.text = true;
            f.i = j + 1;
        }
    } else {
        ++f.i;
    }
    return true;
}

// Rubrics, navigation, numbers.
bool preskocit(Formatovac& f, const QString& t) {
    if (!_breviar_preskoc(t)) return false;
    ++f.i;
    return true;
}

bool nadpis_sekcie(Formatovac& f, const QString& t) {
    for (const SekciaVespier& s : SEKCIE_VESPIER) {
        if (t != QStringView(s.nazov)) continue;
        f.sekcia = t;
        f.zlom();
        f.out.append(t);
        f.out.append(QString());
        f.text = false;
        // The position is moved past the heading before the section's reader runs, as the reader
        // starts at f.i and leaves it on the line where it stopped.
        ++f.i;
        if (s.obsah) s.obsah(f);
        return true;
    }
    return false;
}

// The doxology cue: written out in full, except the responsory's own short form.
bool slava_otcu(Formatovac& f, const QString& t) {
    // Matches the opening only, so the cue is recognised in its short and longer forms.
    if (!t.startsWith(QStringLiteral("Sláva Otcu"))) return false;
    f.zlom();
    ++f.i;
    // With this section current the cue stays short: its second half is taken from the next raw
    // line if it stands there, and nothing else is consumed.
    if (f.sekcia == QStringLiteral("KRÁTKE RESPONZÓRIUM")) {
        if (f.i < f.n && normalizuj(f.riadky.at(f.i)) == QStringLiteral("i Synu i Duchu Svätému")) {
            f.out.append(QStringLiteral("Sláva Otcu i Synu i Duchu Svätému."));
            ++f.i;
        } else {
            f.out.append(t);
        }
    } else {
        f.out += SLAVA_OTCU_RIADKY;
        // The full doxology is written already, so the page's remains of it and the empty lines
        // between them are passed over up to the first other line.
        while (f.i < f.n) {
            const QString r = normalizuj(f.riadky.at(f.i));
            if (!r.isEmpty() && !je_fragment_slavy(r)) break;
            ++f.i;
        }
    }
    f.text = true;
    return true;
}

// The Magnificat antiphon: the canticle is written out between the antiphon and its repeat.
bool magnifikat(Formatovac& f, const QString& t) {
    if (t != QStringLiteral("Ant. na Magnifikat:")) return false;
    const int j = f.dalsi_neprazdny(f.i + 1);
    QString ant;
    // If the next line with text is a rubric, no antiphon is assumed: the heading is written alone
    // and no repeat follows the canticle.
    if (j >= 0 && !_breviar_preskoc(f.riadky.at(j))) ant = f.riadok(j);
    f.zlom();
    if (!ant.isEmpty()) {
        f.out.append(QStringLiteral("Ant. na Magnifikat: ") + ant);
        f.i = j + 1;
    } else {
        f.out.append(t);
        ++f.i;
    }
    f.out.append(QString());
    f.out += BREVIAR_MAGNIFICAT;
    f.out.append(QString());
    // The colon sets the repeat apart from a psalm's "Ant."; oznac_chory takes "Ant.:" as the end
    // of the canticle.
    if (!ant.isEmpty()) f.out.append(QStringLiteral("Ant.: ") + ant);
    f.text = true;
    return true;
}

// "Ant. 2" opens a psalm with its antiphon; "Ant." repeats it after the psalm.
bool antifona_zalmu(Formatovac& f, const QString& t) {
    // Takes "Ant.", "Ant. 2" and "Ant.2" as whole lines. An empty group 1 means the repeat after
    // the psalm.
    static const RE ant_cislo(QStringLiteral("^Ant\\.\\s*(\\d+)?$"));
    const auto m = ant_cislo.match(t);
    if (!m.hasMatch()) return false;
    const int j = f.dalsi_neprazdny(f.i + 1);
    const QString cislo = m.captured(1);
    const auto [ant, koniec] = j >= 0 ? _zbieraj_ant(f.riadky, j) : std::pair<QString, int>{QString(), f.n};
    if (cislo.isEmpty()) {
        // The page hides the psalm's doxology behind a toggle: it is sung all the same.
        bool ma_slavu = false;
        // Looks back over at most 15 raw lines, not the output, for the doxology of the psalm just
        // ended. If none is found it is added here, ahead of the repeated antiphon.
        for (int k = std::max(0, f.i - 15); k < f.i; ++k) {
            const QString r = f.riadok(k);
            ma_slavu = ma_slavu || r == QStringLiteral("Sláva Otcu i Synu") || r == QStringLiteral("Sláva Otcu i Synu *");
        }
        if (!ma_slavu) {
            f.zlom();
            f.out += SLAVA_OTCU_RIADKY;
        }
        f.out.append(QString());
        if (!ant.isEmpty()) {
            f.out.append(QStringLiteral("Ant. ") + ant);
            f.i = koniec;
        } else {
            f.i += 2;
        }
        f.text = true;
    } else {
        f.zlom();
        // With number 2 and a collected antiphon the line becomes "Ant. 2 " and its text; without
        // one the bare mark is kept. The number matters later, as "Ant. 3" starts the special
        // handling of alleluias.
        f.out.append(ant.isEmpty() ? t : QStringLiteral("Ant. %1 %2").arg(cislo, ant).trimmed());
        f.i = ant.isEmpty() ? f.i + 1 : koniec;
        // The psalm's title and motto are not sung; a canticle's opening refrain is.
        while (f.i < f.n && !f.riadky.at(f.i).contains(QLatin1Char('*')) && !je_aleluja(f.riadok(f.i)) &&
               f.riadok(f.i) != QStringLiteral("R."))
            ++f.i;
        f.out.append(QString());
        f.text = false;
    }
    return true;
}

// "(R. Aleluja.)" after a half verse: the reconciliation of the third psalmody puts it back.
bool refren_v_zatvorke(Formatovac& f, const QString& t) {
    if (!t.startsWith(QStringLiteral("(R."))) return false;
    ++f.i;
    while (f.i < f.n) {
        const QString r = f.riadok(f.i);
        // Swallows the pieces the bracket was split into: alleluias, the closing bracket and empty
        // lines. The first other line ends it.
        if (!(r.isEmpty() || je_aleluja(r) || r == QStringLiteral(")"))) break;
        ++f.i;
    }
    return true;
}

// The canticle's refrain, before its first stanza and after each one. An alleluia refrain
// becomes the stanza's closing "Aleluja."; any other is projected as the page prints it.
bool refren_chvalospevu(Formatovac& f, const QString& t) {
    if (t != QStringLiteral("R.") || f.sekcia != QStringLiteral("PSALMÓDIA")) return false;
    // The rest of "R. Aleluja (aleluja)." as the page splits it into pieces.
    static const RE zvysok_refrenu(QStringLiteral("^(?:\\(?\\s*aleluja\\.?\\s*\\)?\\.?|\\(Aleluja\\.\\)|[().]+)$"),
                                   RE::CaseInsensitiveOption);
    ++f.i;
    QString refren;
    // A piece that is no part of an alleluia is collected like an antiphon, which may run over
    // several lines. If the collected text turns out empty or only alleluias, `refren` stays empty
    // and the position is not moved, so the alleluia branch below takes over.
    if (f.i < f.n && !zvysok_refrenu.match(f.riadok(f.i)).hasMatch()) {
        const int j = f.dalsi_neprazdny(f.i);
        if (j >= 0) {
            const auto [text, koniec] = _zbieraj_ant(f.riadky, j);
            if (!text.isEmpty() && !je_len_aleluja(text)) {
                refren = text;
                f.i = koniec;
            }
        }
    }
    if (refren.isEmpty()) {
        while (f.i < f.n && zvysok_refrenu.match(f.riadok(f.i)).hasMatch()) ++f.i;
        // The stanza break is taken back so that the alleluia closes the stanza before it instead
        // of standing alone.
        if (!f.out.isEmpty() && f.out.last().isEmpty()) f.out.removeLast();
        f.out.append(QStringLiteral("Aleluja."));
        f.text = true;
        return true;
    }
    QString predosly;
    // Finds the last line with text in the output. An antiphon there means that no stanza of the
    // canticle has been written yet.
    for (qsizetype k = f.out.size(); k > 0 && predosly.isEmpty(); --k) predosly = f.out.at(k - 1);
    if (predosly.startsWith(QStringLiteral("Ant."))) {
        // Before the first stanza: a stanza of its own.
        f.zlom();
        f.out.append(QStringLiteral("R. ") + refren);
        f.out.append(QString());
        f.text = false;
    } else {
        // After a stanza the refrain belongs to it, so the break between them is removed.
        if (!f.out.isEmpty() && f.out.last().isEmpty()) f.out.removeLast();
        f.out.append(QStringLiteral("R. ") + refren);
        f.text = true;
    }
    return true;
}

// The introductory verse and its response, each a stanza of its own.
bool vlastny_odsek(Formatovac& f, const QString& t) {
    if (!VLASTNY_ODSEK.contains(t)) return false;
    f.zlom();
    f.out.append(t);
    f.out.append(QString());
    f.text = false;
    ++f.i;
    return true;
}

// Takes what is left and accepts any line, which guarantees that each turn of the main loop moves
// forward.
bool text_riadku(Formatovac& f, const QString& t) {
    f.out.append(t);
    f.text = true;
    ++f.i;
    return true;
}

using PravidloRiadku = bool (*)(Formatovac&, const QString&);
// The order carries meaning. Empty lines go first, so the later rules get text.
// aleluja_v_psalmodii must precede preskocit, which would drop a bare alleluia. text_riadku has to
// be last, because it refuses nothing.
const PravidloRiadku PRAVIDLA_RIADKOV[] = {
    prazdny_riadok, pokracovanie, aleluja_v_psalmodii, preskocit,        nadpis_sekcie,  slava_otcu,
    magnifikat,     antifona_zalmu, refren_v_zatvorke, refren_chvalospevu, vlastny_odsek, text_riadku,
};

}  // namespace

QStringList _breviar_formatuj(const QStringList& riadky) {
    if (riadky.size() > MAX_RIADKOV_VESPIER) prilis_vela_riadkov();
    Formatovac f(riadky);
    while (f.i < f.n) {
        over_cas_spracovania();
        // The output needs its own limit, as one antiphon line can write out the whole Magnificat,
        // about 40 lines. At 40000 lines, roughly a thousand such antiphons are enough to stop the
        // formatting.
        if (f.out.size() > 2 * MAX_RIADKOV_VESPIER) prilis_vela_riadkov();
        const QString t = f.riadok(f.i);
        for (const PravidloRiadku pravidlo : PRAVIDLA_RIADKOV)
            if (pravidlo(f, t)) break;
    }

    QStringList& out = f.out;
    while (!out.isEmpty() && out.first().isEmpty()) out.removeFirst();
    while (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    // Both halves of a verse stay on one screen.
    QStringList vysledok;
    for (const QString& r : out) {
        // An empty line right after a half verse ending in * or † is left out. The last kept line
        // is still that half, so a run of empty lines there disappears as a whole.
        if (r.isEmpty() && !vysledok.isEmpty() &&
            (vysledok.last().endsWith(QLatin1Char('*')) || vysledok.last().endsWith(QStringLiteral("†"))))
            continue;
        vysledok.append(r);
    }
    return vysledok;
}

// Puts [L] or [P] in front of the first line of a stanza, changing sides from stanza to stanza.
// With `oznacit_chory` false the marks are left out, but V. and R. in the responsory and the added
// alleluias of the third psalmody are still written.
QStringList oznac_chory(const QStringList& riadky, bool oznacit_chory) {
    static const QStringList OZNACOVANE_SEKCIE = {QStringLiteral("HYMNUS"), QStringLiteral("PSALMÓDIA"),
                                                  QStringLiteral("KRÁTKE ČÍTANIE"), QStringLiteral("KRÁTKE RESPONZÓRIUM"),
                                                  QStringLiteral("EVANJELIOVÝ CHVÁLOSPEV")};
    QString sekcia;
    // `lavy` is the side that begins next and `v_strofe` tells that the stanza has its mark.
    // `versik` alternates V. and R., `magnifikat` lasts from the canticle's antiphon to its
    // repeat, and `treti` holds after "Ant. 3".
    bool lavy = true, v_strofe = false, versik = true, magnifikat = false, treti = false;
    QStringList out;
    // Marks a line and at once switches sides, so it must be called just once per stanza; v_strofe
    // sees to that until the next empty line.
    auto oznac = [&](const QString& r) {
        const QString z = oznacit_chory ? (lavy ? QStringLiteral("[L] ") : QStringLiteral("[P] ")) : QString();
        lavy = !lavy;
        v_strofe = true;
        return z + r;
    };
    for (const QString& r : riadky) {
        over_cas_spracovania();
        if (OZNACOVANE_SEKCIE.contains(r)) {
            sekcia = r;
            // A new section starts on the left again, with a versicle due.
            lavy = versik = true;
            v_strofe = magnifikat = false;
            out.append(r);
        } else if (r.startsWith(QStringLiteral("Ant. na Magnifikat"))) {
            // Tested before the general "Ant." branch below, which would match this line as well
            // and not start the canticle.
            magnifikat = lavy = true;
            v_strofe = false;
            out.append(r);
        } else if (r.startsWith(QStringLiteral("Ant.:"))) {
            magnifikat = false;
            out.append(r);
        } else if (magnifikat) {
            if (r.isEmpty()) v_strofe = false;
            out.append(!r.isEmpty() && !v_strofe ? oznac(r) : r);
        } else if (sekcia == QStringLiteral("KRÁTKE RESPONZÓRIUM")) {
            if (r.isEmpty()) {
                out.append(r);
                continue;
            }
            // Marks already present are kept; other lines get them in turn: three bare lines
            // become V., R. and V. The turn also passes on a marked line, which keeps the
            // alternation in step.
            if (r.startsWith(QStringLiteral("V. ")) || r.startsWith(QStringLiteral("R. ")))
                out.append(r);
            else
                out.append((versik ? QStringLiteral("V. ") : QStringLiteral("R. ")) + r);
            versik = !versik;
        } else if (r.startsWith(QStringLiteral("Ant."))) {
            // The repeat after the psalm has no number, so it ends the third psalmody. The side is
            // not reset here: the alternation runs on from one psalm to the next.
            treti = r.startsWith(QStringLiteral("Ant. 3"));
            out.append(r);
        } else if (r.isEmpty()) {
            v_strofe = false;
            out.append(r);
        } else if (sekcia == QStringLiteral("HYMNUS")) {
            out.append(!v_strofe ? oznac(r) : r);
        } else if (sekcia == QStringLiteral("PSALMÓDIA")) {
            // A canticle's refrain gets no mark and does not use up a side.
            if (v_strofe || r.startsWith(QStringLiteral("R. "))) {
                out.append(r);
            } else if (treti && !r.startsWith(QStringLiteral("Sláva Otcu")) && !r.startsWith(QStringLiteral("Ako bolo"))) {
                // The mark goes on an added alleluia line in front of the stanza. It is
                // provisional: the next step joins it to the verse, or removes it when the stanza
                // does not end with an alleluia. The doxology is left out of this.
                out.append(oznac(QStringLiteral("Aleluja.")));
                out.append(r);
            } else {
                out.append(oznac(r));
            }
        } else {
            out.append(r);
        }
    }
    return out;
}

// Makes the stanzas of the third psalmody consistent: one that ends with "Aleluja." also begins
// with it, and one that does not end so loses it from its beginning. Other lines pass through
// unchanged.
QStringList _normalizuj_aleluja_v_tretej_antifone_psalmodie(const QStringList& riadky) {
    // Group 1 is the choir mark with its spaces, group 2 the text behind it, so the mark can be
    // set aside and put back.
    static const RE znacka(QStringLiteral("^(\\[[LP]\\]\\s*)(.*)$"), RE::DotMatchesEverythingOption);
    // One marked line anywhere settles how stanzas are delimited: from mark to mark, or, without
    // marks, by empty lines.
    bool ma_znacky = false;
    for (const QString& r : riadky) ma_znacky = ma_znacky || znacka.match(r).hasMatch();

    QStringList sekcie = BREVIAR_SEKCIE;
    sekcie << QStringLiteral("MODLITBA");
    QStringList out;
    QStringList strofa;
    bool otvorena = false;
    QString sekcia;
    bool treti = false;

    // Writes out the open stanza after settling its alleluia, and does nothing when none is open,
    // so it can be called at any boundary.
    auto zavri = [&] {
        if (!otvorena) return;
        otvorena = false;
        QStringList zvysok = strofa.mid(1);
        const auto m = znacka.match(strofa.first());
        QString zn = m.hasMatch() ? m.captured(1) : QString();
        QString prvy = m.hasMatch() ? m.captured(2) : strofa.first();
        // Removes the next line with text from the rest and returns it; empty lines stay in place.
        auto vezmi_dalsi = [&]() -> std::optional<QString> {
            for (qsizetype k = 0; k < zvysok.size(); ++k) {
                if (!zvysok.at(k).trimmed().isEmpty()) return zvysok.takeAt(k);
            }
            return std::nullopt;
        };
        // An alleluia on a line of its own is joined to the next line, unless that line has one
        // already. "[L] Aleluja.", "Spása a sláva *", "nášmu Bohu. Aleluja." become "[L] Aleluja.
        // Spása a sláva *" and the unchanged last line. If the last were "nášmu Bohu.", the first
        // would end as "[L] Spása a sláva *".
        if (prvy == QStringLiteral("Aleluja.")) {
            if (auto d = vezmi_dalsi()) prvy = d->startsWith(QStringLiteral("Aleluja.")) ? *d : QStringLiteral("Aleluja. ") + *d;
        }
        // In a stanza of one line, the first line is also the last.
        QString posledny = prvy;
        for (qsizetype k = zvysok.size(); k > 0; --k) {
            if (!zvysok.at(k - 1).trimmed().isEmpty()) {
                posledny = zvysok.at(k - 1);
                break;
            }
        }
        const bool konci = orez_vpravo(posledny).endsWith(QStringLiteral("Aleluja."));
        if (konci && !prvy.startsWith(QStringLiteral("Aleluja."))) {
            prvy = prvy.isEmpty() ? QStringLiteral("Aleluja.") : QStringLiteral("Aleluja. ") + prvy;
        } else if (prvy.startsWith(QStringLiteral("Aleluja.")) && !konci) {
            // "Aleluja." is 8 characters long; the spaces after it go too. If nothing remains, the
            // next line with text moves up to take the mark.
            prvy = prvy.mid(8);
            while (!prvy.isEmpty() && prvy.at(0).isSpace()) prvy.remove(0, 1);
            if (prvy.isEmpty()) {
                if (auto d = vezmi_dalsi()) prvy = *d;
            }
        }
        out.append(zn + prvy);
        out += zvysok;
        strofa.clear();
    };
    auto otvor = [&](const QString& r) {
        strofa = {r};
        otvorena = true;
    };

    for (const QString& r : riadky) {
        over_cas_spracovania();
        // Besides the section headings, "MODLITBA" closes an open stanza and ends the third
        // psalmody.
        if (sekcie.contains(r)) {
            zavri();
            sekcia = r;
            treti = false;
            out.append(r);
            continue;
        }
        if (sekcia == QStringLiteral("PSALMÓDIA") && r.startsWith(QStringLiteral("Ant."))) {
            zavri();
            out.append(r);
            // Only what lies between "Ant. 3" and the next antiphon line or heading is rewritten.
            treti = r.startsWith(QStringLiteral("Ant. 3"));
            continue;
        }
        if (!treti) {
            out.append(r);
            continue;
        }
        if (ma_znacky) {
            // Empty lines between two marks belong to the stanza and come out again in their
            // place.
            if (znacka.match(r).hasMatch()) {
                zavri();
                otvor(r);
            } else if (otvorena) {
                strofa.append(r);
            } else {
                out.append(r);
            }
        } else if (!r.isEmpty()) {
            if (otvorena)
                strofa.append(r);
            else
                otvor(r);
        } else if (otvorena) {
            // The empty line joins the stanza before it is closed, so zavri writes it behind the
            // text.
            strofa.append(r);
            zavri();
        } else {
            out.append(r);
        }
    }
    // A text that ends inside the third psalmody still has its last stanza open; without this call
    // it would be lost.
    zavri();
    return out;
}

QString vespery_text_zo_stranky(HtmlDokument& dok, const QDate& datum, bool oznacit_chory) {
    // The order is fixed: formatting makes the stanzas, oznac_chory marks them and adds the
    // provisional alleluias, and the last step settles those.
    const QStringList riadky =
        _normalizuj_aleluja_v_tretej_antifone_psalmodie(oznac_chory(_breviar_formatuj(_breviar_extrahuj(dok)), oznacit_chory));
    // Fewer than 10 lines count as a failed parse. The empty text is the signal for that, and the
    // caller reports it as too little text.
    if (riadky.size() < 10) {
        log_info(QStringLiteral("[BREVIAR] Príliš málo textu – parsovanie zlyhalo."));
        return {};
    }
    QStringList vsetko{QStringLiteral("VEŠPERY  –  VEČERNÁ CHVÁLA"), datum.toString(QStringLiteral("dd.MM.yyyy")), QString()};
    vsetko += riadky;
    return vsetko.join(QLatin1Char('\n'));
}

// Returns the reason for refusing a text, or an empty string when it may be saved.
QString chyba_textu_vespier(const QString& text) {
    // The sections every evening prayer has, in the order of the prayer.
    static const QStringList PORADIE = {QStringLiteral("HYMNUS"), QStringLiteral("PSALMÓDIA"),
                                        QStringLiteral("KRÁTKE ČÍTANIE"), QStringLiteral("EVANJELIOVÝ CHVÁLOSPEV")};
    // Compared with size(), so these are UTF-16 units, including the title and the date line.
    constexpr qsizetype MIN_ZNAKOV = 600, MAX_ZNAKOV = 60000;
    if (text.size() < MIN_ZNAKOV) return QStringLiteral("príliš málo textu");
    if (text.size() > MAX_ZNAKOV) return QStringLiteral("príliš veľa textu, stránka nevyzerá ako vešpery");
    const QStringList riadky = text.split(QLatin1Char('\n'));
    // The search for a heading begins behind the previous one, so the sections must be present and
    // in this order: a psalmody printed before the hymn is refused.
    qsizetype od = 0;
    for (const QString& nadpis : PORADIE) {
        const qsizetype i = riadky.indexOf(nadpis, od);
        if (i < 0) return QStringLiteral("v texte chýba časť %1 (stránka je neúplná alebo nie sú to vešpery)").arg(nadpis);
        od = i + 1;
    }
    return chyba_dekodovania(text);
}

// True only after the file has been written. Each check comes before the write, so a refused page
// leaves the old file as it was. No exception is passed on, not even for a date out of range; it
// arrives as a result.
bool stiahni_vespery_z_breviar(const QDate& datum, const QString& vystup_cesta, const VolbyStahovania& volby,
                               bool oznacit_chory, VysledokStahovania* vysledok) {
    VysledokStahovania v;
    // The common way out: it copies the result to the caller if one was asked for and returns
    // whether it succeeded.
    auto koniec = [&](VysledokStahovania&& r) {
        if (vysledok) *vysledok = r;
        return r.ok();
    };
    try {
        over_datum_stahovania(datum);
        log_info(QStringLiteral("[BREVIAR] Sťahujem vešpery pre %1 ...").arg(datum.toString(QStringLiteral("yyyy-MM-dd"))));
        // One request, no retries: this site is asked once.
        Poziadavka p;
        const QString url = _breviar_url_vespery(datum, volby.base_url);
        p.adresa = [url] { return url; };
        p.hlavicky = breviar_hlavicky;
        p.timeouty = volby.timeouty.value_or(HttpTimeouty{20.0, 20.0});
        p.zastavenie = volby.zastavenie;
        p.kontext = QStringLiteral("BREVIAR");
        p.zalozne_kodovanie = QStringLiteral("windows-1250");
        v = stiahni(p);
        if (!v.ok()) {
            const QString dovod = v.chyba == ChybaStahovania::Http ? QStringLiteral("HTTP %1").arg(v.status) : v.text_chyby;
            log_exception(QStringLiteral("[BREVIAR] Chyba pri sťahovaní z URL: %1").arg(url),
                          std::make_exception_ptr(std::runtime_error(dovod.toStdString())));
            return koniec(std::move(v));
        }
        log_info(QStringLiteral("[BREVIAR] Stiahnuté: %1 znakov, kódovanie: %2").arg(v.text.size()).arg(v.kodovanie));
        // A page cut off in transfer can still be parsed, so its completeness is checked on the
        // text first.
        if (!stranka_je_cela(v.text)) {
            log_info(QStringLiteral("[BREVIAR] Stránka neprišla celá. Súbor nebol zmenený."));
            return koniec(VysledokStahovania::zlyhanie(ChybaStahovania::Obsah, QStringLiteral("stránka neprišla celá"), url));
        }
        // The transfer had its own bounds; parsing and formatting have theirs.
        QString text;
        try {
            // Lives until the end of this try block, so the parse, the date check and the
            // formatting all fall within it.
            const RozpocetSpracovania rozpocet;
            HtmlDokument dok(v.text);
            if (!dok.chyba().isEmpty()) {
                log_info(QStringLiteral("[BREVIAR] Stránka odmietnutá: %1. Súbor nebol zmenený.").arg(dok.chyba()));
                return koniec(VysledokStahovania::zlyhanie(ChybaStahovania::Obsah, dok.chyba(), url));
            }
            // Another day's vespers would be prayed on the wrong day.
            if (const QString chyba = chyba_dna_stranky(datum_stranky_breviar(dok), datum); !chyba.isEmpty()) {
                log_info(QStringLiteral("[BREVIAR] Stránka odmietnutá: %1. Súbor nebol zmenený.").arg(chyba));
                return koniec(VysledokStahovania::zlyhanie(ChybaStahovania::Obsah, chyba, url));
            }
            text = vespery_text_zo_stranky(dok, datum, oznacit_chory);
        } catch (const SpracovanieOdmietnute& e) {
            log_info(QStringLiteral("[BREVIAR] Stránka odmietnutá: %1. Súbor nebol zmenený.").arg(e.dovod()));
            return koniec(VysledokStahovania::zlyhanie(ChybaStahovania::Obsah, e.dovod(), url));
        }
        if (text.isEmpty())
            return koniec(VysledokStahovania::zlyhanie(ChybaStahovania::Obsah, QStringLiteral("príliš málo textu"), url));
        if (const QString chyba = chyba_textu_vespier(text); !chyba.isEmpty()) {
            log_info(QStringLiteral("[BREVIAR] Text odmietnutý: %1. Súbor nebol zmenený.").arg(chyba));
            return koniec(VysledokStahovania::zlyhanie(ChybaStahovania::Obsah, chyba, url));
        }
        try {
            _zapis_text_atomicky(vystup_cesta, text, QStringLiteral("utf-8"));
        } catch (const ZapisChyba& e) {
            // The two cases are told apart by the wording of the exception; a change to that
            // message changes which line is logged, not the result.
            if (QString::fromUtf8(e.what()).contains(QStringLiteral("kódov")))
                log_info(QStringLiteral("[BREVIAR] Chyba kódovania pri zápise súboru – text obsahuje znaky mimo UTF-8. Súbor nebol uložený."));
            else
                log_exception(QStringLiteral("[BREVIAR] Neočakávaná chyba"));
            return koniec(VysledokStahovania::zlyhanie(ChybaStahovania::Zapis, QString::fromUtf8(e.what()), url));
        }
        log_info(QStringLiteral("[BREVIAR] Hotovo – vešpery uložené: %1").arg(vystup_cesta));
        return koniec(std::move(v));
    } catch (...) {
        log_exception(QStringLiteral("[BREVIAR] Neočakávaná chyba"));
        return koniec(VysledokStahovania::zlyhanie(ChybaStahovania::Neocakavana, popis_vynimky(std::current_exception()), v.url));
    }
}

// Three conditions must hold: a name mentions vespers, spelled with s or š, a section heading
// stands on a line of its own, and no line carries a choir mark yet.
bool vespery_potrebuju_znaky_chorov(const QStringList& mena, const QString& text_strof) {
    const QString spolu = mena.join(QLatin1Char(' ')).toLower();
    if (!spolu.contains(QStringLiteral("vesper")) && !spolu.contains(QStringLiteral("vešper"))) return false;
    if (text_strof.trimmed().isEmpty()) return false;
    static const QStringList NADPISY = {QStringLiteral("HYMNUS"), QStringLiteral("PSALMÓDIA"), QStringLiteral("KRÁTKE ČÍTANIE"),
                                        QStringLiteral("KRÁTKE RESPONZÓRIUM"), QStringLiteral("EVANJELIOVÝ CHVÁLOSPEV"),
                                        QStringLiteral("PROSBY")};
    bool ma_nadpis = false;
    for (const QString& r : text_strof.split(QLatin1Char('\n'))) {
        // A single marked line is enough to refuse, which keeps marks from being added twice.
        if (r.startsWith(QStringLiteral("[L]")) || r.startsWith(QStringLiteral("[P]"))) return false;
        ma_nadpis = ma_nadpis || NADPISY.contains(r);
    }
    return ma_nadpis;
}

// The same two steps in the same order as for a fresh page. A stanza saved as "Aleluja. Spása a
// sláva *" first gets "[L] Aleluja." in front and is then joined without doubling, as the second
// step sees that the verse already opens with one.
QString dopln_znaky_chorov(const QString& text) {
    return _normalizuj_aleluja_v_tretej_antifone_psalmodie(oznac_chory(text.split(QLatin1Char('\n')), true))
        .join(QLatin1Char('\n'));
}

}  // namespace tobrin
