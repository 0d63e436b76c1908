/*
 * Turns a page into a gumbo tree and answers questions about it: elements by tag, class or
 * predicate, attributes, and readable text. The constructor drops control bytes, measures the page
 * with a cheap scan, and hands gumbo either the cleaned bytes or, past a limit, an empty text. The
 * selection and text functions share one explicit-stack walk whose callback decides whether to
 * descend. Detaching an element only records its pointer in the document, and that walk skips
 * recorded nodes. Node pointers belong to the document and die with it.
 */
#include "download/html.h"

#include <gumbo.h>

#include <QRegularExpression>
#include <algorithm>

namespace tobrin {

namespace {

// ASCII letters only, whatever the locale; bytes from 0x80 up fail both ranges whether char is
// signed or not.
bool je_pismeno(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The vertical tab is not in this set, so je_riadiaci_bajt counts it as a control byte. A change
// here also changes what is dropped before parsing.
bool je_medzera(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The comparison is case-sensitive, so callers pass names already in lower case.
bool v_zozname(const QByteArray& meno, std::initializer_list<const char*> zoznam) {
    for (const char* z : zoznam)
        if (meno == z) return true;
    return false;
}

// Elements that never hold children.
bool je_prazdny_element(const QByteArray& m) {
    return v_zozname(m, {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "img", "input",
                         "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

// Elements whose start tag closes an open sibling of the same name.
bool zatvara_surodenca(const QByteArray& m) {
    return v_zozname(m, {"p", "li", "dt", "dd", "option", "optgroup", "tr", "td", "th", "thead", "tbody", "tfoot",
                         "rb", "rt", "rp", "rtc", "a", "nobr", "button", "form"});
}

// Elements whose content is text up to their own end tag.
bool je_surovy_text(const QByteArray& m) {
    return v_zozname(m, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "plaintext"});
}

// Gives the end of the text instead of -1 when nothing is found, so callers can add an offset to
// the result and let their loop condition end the scan.
qsizetype najdi(const QByteArray& t, const char* co, qsizetype od) {
    const qsizetype i = t.indexOf(co, od);
    return i < 0 ? t.size() : i;
}

}  // namespace

bool stranka_je_cela(const QString& html) {
    // Looks at the last 4096 characters, or the whole text if shorter, so a comment or script
    // after the closing tag does no harm. The '>' is left out of the pattern to accept "</html >"
    // too.
    return html.right(4096).contains(QLatin1String("</html"), Qt::CaseInsensitive);
}

// One forward pass that keeps just the names of open elements and builds no tree. Each round
// starts at i, finds the next '<' and moves i past what it has read.
int odhad_hlbky_html(const QByteArray& t, int limit, int* prvkov, int* atributov) {
    std::vector<QByteArray> zasobnik;
    int najhlbsie = 0;
    int pocet = 0;
    int najviac_atributov = 0;
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        i = najdi(t, "<", i);
        if (i >= n) break;
        if (QByteArrayView(t).sliced(i).startsWith("<!--")) {
            // For an unclosed comment this lands past n, which ends the outer loop.
            i = najdi(t, "-->", i + 4) + 3;
            continue;
        }
        if (i + 1 < n && (t[i + 1] == '!' || t[i + 1] == '?')) {
            i = najdi(t, ">", i + 2) + 1;
            continue;
        }
        const bool koncova = i + 1 < n && t[i + 1] == '/';
        qsizetype j = i + (koncova ? 2 : 1);
        // A '<' with no letter after it, as in "a < b", is plain text; the scan goes on right
        // behind it.
        if (j >= n || !je_pismeno(t[j])) {
            i = j;
            continue;
        }
        const qsizetype zaciatok = j;
        while (j < n && !je_medzera(t[j]) && t[j] != '/' && t[j] != '>') ++j;
        const QByteArray meno = t.mid(zaciatok, j - zaciatok).toLower();
        // The rest of the tag; quoted attribute values may hold '>'. Every word after white
        // space or a slash may start an attribute.
        char uvodzovka = 0;
        bool samouzatvaraci = false;
        bool za_medzerou = false;
        int atributy = 0;
        for (; j < n; ++j) {
            const char c = t[j];
            if (uvodzovka) {
                if (c == uvodzovka) uvodzovka = 0;
            } else if (c == '"' || c == '\'') {
                uvodzovka = c;
            } else if (c == '>') {
                // The slash must stand directly before '>', as in "<br/>".
                samouzatvaraci = j > zaciatok && t[j - 1] == '/';
                break;
            } else if (je_medzera(c) || c == '/') {
                za_medzerou = true;
                // Skips the reset below, so the flag lasts through a run of blanks until the next
                // word. In "<a href=x id=y>" the 'h' and the 'i' are each counted once and the
                // letters after them are not.
                continue;
            } else if (za_medzerou && c != '=') {
                ++atributy;
            }
            za_medzerou = false;
        }
        najviac_atributov = std::max(najviac_atributov, atributy);
        // If the tag never ends, j equals n here and the outer loop stops.
        i = j + 1;
        if (!koncova) ++pocet;
        if (koncova) {
            // Closes the nearest open element of that name and whatever was left open inside it:
            // with html, body, div, span open, "</div>" leaves html, body. An end tag without a
            // match changes nothing.
            for (auto it = zasobnik.rbegin(); it != zasobnik.rend(); ++it)
                if (*it == meno) {
                    // A reverse iterator's base() points one element further on, so
                    // std::next(it).base() is the forward position of the match itself.
                    zasobnik.erase(std::next(it).base(), zasobnik.end());
                    break;
                }
            continue;
        }
        // Must come before the next '<' is looked for: in a script, "a<b" would otherwise count as
        // an element.
        if (je_surovy_text(meno)) {
            const QByteArray koniec = "</" + meno;
            qsizetype k = i;
            while (k < n) {
                k = najdi(t, "</", k);
                if (k >= n || t.mid(k, koniec.size()).toLower() == koniec) break;
                k += 2;
            }
            // The scan resumes at the end tag itself. As the start tag was never pushed, that end
            // tag normally finds nothing to close.
            i = k;
            continue;
        }
        if (samouzatvaraci || je_prazdny_element(meno)) continue;
        // Only the innermost open element is compared. "<li>a<li>b" stays at one level, while
        // "<li><b>a<li>" goes to three, which errs towards a higher estimate.
        if (zatvara_surodenca(meno) && !zasobnik.empty() && zasobnik.back() == meno) zasobnik.pop_back();
        zasobnik.push_back(meno);
        najhlbsie = std::max(najhlbsie, static_cast<int>(zasobnik.size()));
        // Bounds the stack, and with it the search at each end tag, to limit + 1 names. The two
        // counters then cover just the part read so far.
        if (najhlbsie > limit) break;
    }
    if (prvkov) *prvkov = pocet;
    if (atributov) *atributov = najviac_atributov;
    return najhlbsie;
}

namespace {

bool je_riadiaci_bajt(char c) {
    // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, hence below
    // 0x20, and accented letters would be dropped.
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && !je_medzera(c)) || u == 0x7F;
}

// Bytes below 0x80 never occur inside a multi-byte UTF-8 sequence, so they go one by one.
void odstran_riadiace_bajty(QByteArray& utf8) {
    // Searching through const iterators first means that a page without control bytes is not
    // rewritten.
    const auto prvy = std::find_if(utf8.cbegin(), utf8.cend(), je_riadiaci_bajt);
    if (prvy == utf8.cend()) return;
    utf8.erase(std::remove_if(utf8.begin() + (prvy - utf8.cbegin()), utf8.end(), je_riadiaci_bajt), utf8.end());
}

}  // namespace

HtmlDokument::HtmlDokument(const QString& html) : m_utf8(html.toUtf8()) {
    GumboOptions volby = kGumboDefaultOptions;
    volby.max_errors = 1000;  // garbage pages would otherwise keep one record per error
    // Has to precede the estimate: removing a byte between '<' and a letter creates a tag, so the
    // scan must see the same bytes as gumbo.
    odstran_riadiace_bajty(m_utf8);
    int prvkov = 0;
    int atributov = 0;
    // Depth is tested first because a scan stopped by the limit leaves the other two numbers
    // incomplete.
    if (odhad_hlbky_html(m_utf8, MAX_HLBKA_HTML, &prvkov, &atributov) > MAX_HLBKA_HTML)
        m_chyba = QStringLiteral("stránka je vnorená hlbšie ako %1 úrovní").arg(MAX_HLBKA_HTML);
    else if (prvkov > MAX_PRVKOV_HTML)
        m_chyba = QStringLiteral("stránka má viac ako %1 prvkov").arg(MAX_PRVKOV_HTML);
    else if (atributov > MAX_ATRIBUTOV_HTML)
        m_chyba = QStringLiteral("stránka má prvok s viac ako %1 atribútmi").arg(MAX_ATRIBUTOV_HTML);
    // Parsing an empty text, rather than skipping the parse, still gives callers a tree to walk;
    // chyba() tells them that the page was refused.
    if (!m_chyba.isEmpty()) m_utf8.clear();
    m_output = gumbo_parse_with_options(&volby, m_utf8.constData(), static_cast<size_t>(m_utf8.size()));
}

HtmlDokument::~HtmlDokument() {
    // The default options fit here, since the ones used for parsing differ only in max_errors and
    // so share the same deallocator.
    if (m_output) gumbo_destroy_output(&kGumboDefaultOptions, m_output);
}

HtmlUzol HtmlDokument::koren() const {
    return m_output ? m_output->root : nullptr;
}

void HtmlDokument::odstran(HtmlUzol element) {
    // The gumbo tree stays as it is, and detaching an element twice has no further effect.
    if (element) m_odstranene.insert(element);
}

bool je_odstraneny(const HtmlDokument& dok, HtmlUzol uzol) {
    return !dok.m_odstranene.empty() && dok.m_odstranene.count(uzol) > 0;
}

QString tag_meno(HtmlUzol e) {
    // A template element has a node type of its own, so its name comes back empty as well.
    if (!e || e->type != GUMBO_NODE_ELEMENT) return {};
    const GumboElement& el = e->v.element;
    if (el.tag != GUMBO_TAG_UNKNOWN) return QString::fromLatin1(gumbo_normalized_tagname(el.tag));
    // Works on a copy because gumbo trims the piece in place: "<My-Tag id=1>" becomes "My-Tag".
    // The bytes lie in the document's buffer, which must therefore not change after parsing.
    GumboStringPiece piece = el.original_tag;
    // gumbo asserts on a piece that is not a tag of the source text.
    if (!piece.data || piece.length < 2 || piece.data[0] != '<') return {};
    gumbo_tag_from_original_text(&piece);
    return QString::fromUtf8(piece.data, static_cast<qsizetype>(piece.length)).toLower();
}

QString atribut(HtmlUzol e, const char* meno) {
    if (!e || e->type != GUMBO_NODE_ELEMENT) return {};
    const GumboAttribute* a = gumbo_get_attribute(&e->v.element.attributes, meno);
    return a ? QString::fromUtf8(a->value) : QString();
}

QStringList triedy(HtmlUzol e) {
    static const QRegularExpression ws(QStringLiteral("\\s+"));
    return atribut(e, "class").split(ws, Qt::SkipEmptyParts);
}

bool ma_triedu(HtmlUzol e, const QString& trieda) {
    // An empty class name matches nothing. A name containing a blank cannot match either, as it is
    // compared with single words.
    if (!e || e->type != GUMBO_NODE_ELEMENT || trieda.isEmpty()) return false;
    const GumboAttribute* a = gumbo_get_attribute(&e->v.element.attributes, "class");
    if (!a) return false;
    // Word by word without a list: this runs for every element and for its ancestors.
    const QByteArray hladana = trieda.toUtf8();
    const QByteArrayView hodnota(a->value);
    for (qsizetype i = 0; i < hodnota.size();) {
        while (i < hodnota.size() && je_medzera(hodnota[i])) ++i;
        qsizetype k = i;
        while (k < hodnota.size() && !je_medzera(hodnota[k])) ++k;
        // The k > i test covers white space at the end of the value, where no word is left. For
        // "box  red" the words compared are 0 to 3 and 5 to 8.
        if (k > i && hodnota.sliced(i, k - i) == hladana) return true;
        i = k;
    }
    return false;
}

bool ma_predka_s_triedou(HtmlUzol e, const QString& trieda) {
    // Runs up to the document node, which has no parent; its type is tested because it has no
    // attributes.
    for (HtmlUzol u = e ? e->parent : nullptr; u; u = u->parent)
        if (u->type == GUMBO_NODE_ELEMENT && ma_triedu(u, trieda)) return true;
    return false;
}

namespace {

bool je_element(HtmlUzol u) {
    // Gumbo keeps template data in v.element too, so both types can be read through that member.
    return u && (u->type == GUMBO_NODE_ELEMENT || u->type == GUMBO_NODE_TEMPLATE);
}

// Iterative pre-order walk so that deeply nested pages cannot exhaust the stack.
template <typename Fn>
void prejdi(const HtmlDokument& dok, HtmlUzol koren, Fn&& navstiv) {
    std::vector<HtmlUzol> zasobnik{koren};
    while (!zasobnik.empty()) {
        HtmlUzol u = zasobnik.back();
        zasobnik.pop_back();
        // A null start node ends here, so callers get an empty result. Children of a detached node
        // are never pushed, which hides its whole subtree.
        if (!u || je_odstraneny(dok, u)) continue;
        if (!navstiv(u)) continue;  // false: do not descend
        if (je_element(u)) {
            const GumboVector& deti = u->v.element.children;
            // Pushed last to first so that the first child is popped first, giving document order.
            // Counting down to 1 and using i - 1 keeps the unsigned index from wrapping when there
            // are no children.
            for (unsigned i = deti.length; i > 0; --i) zasobnik.push_back(static_cast<HtmlUzol>(deti.data[i - 1]));
        } else if (u->type == GUMBO_NODE_DOCUMENT) {
            const GumboVector& deti = u->v.document.children;
            for (unsigned i = deti.length; i > 0; --i) zasobnik.push_back(static_cast<HtmlUzol>(deti.data[i - 1]));
        }
    }
}

}  // namespace

std::vector<HtmlUzol> vyber(const HtmlDokument& dok, HtmlUzol koren, const std::function<bool(HtmlUzol)>& podmienka) {
    std::vector<HtmlUzol> vysledok;
    prejdi(dok, koren, [&](HtmlUzol u) {
        if (je_element(u) && podmienka(u)) vysledok.push_back(u);
        // Descends into matches too, so nested matches are returned along with their ancestors.
        return true;
    });
    return vysledok;
}

std::vector<HtmlUzol> vyber_tagy(const HtmlDokument& dok, const QStringList& tagy) {
    // Names in `tagy` must be in lower case, as tag_meno returns them.
    return vyber(dok, dok.koren(), [&](HtmlUzol u) { return tagy.contains(tag_meno(u)); });
}

HtmlUzol prvy(const HtmlDokument& dok, const std::function<bool(HtmlUzol)>& podmienka) {
    HtmlUzol najdeny = nullptr;
    prejdi(dok, dok.koren(), [&](HtmlUzol u) {
        // The walk has no way to stop early, so after a hit the nodes still on the stack are
        // popped without being tested or entered.
        if (najdeny) return false;
        if (je_element(u) && podmienka(u)) {
            najdeny = u;
            return false;
        }
        return true;
    });
    return najdeny;
}

HtmlUzol prvy_s_triedou(const HtmlDokument& dok, const QString& trieda) {
    return prvy(dok, [&](HtmlUzol u) { return ma_triedu(u, trieda); });
}

namespace {

bool je_text(HtmlUzol u) {
    return u->type == GUMBO_NODE_TEXT || u->type == GUMBO_NODE_WHITESPACE || u->type == GUMBO_NODE_CDATA;
}

// True when the sibling before `u`, looking past comments, is text: the two runs are one
// text for a reader ("Boh <!---->a Otec" reads "Boh a Otec").
bool pokracuje_za_komentarom(HtmlUzol u) {
    const GumboNode* rodic = u->parent;
    if (!rodic || rodic->type != GUMBO_NODE_ELEMENT) return false;
    const GumboVector& deti = rodic->v.element.children;
    bool komentar = false;
    for (unsigned i = static_cast<unsigned>(u->index_within_parent); i > 0; --i) {
        auto* s = static_cast<HtmlUzol>(deti.data[i - 1]);
        if (s->type == GUMBO_NODE_COMMENT) {
            komentar = true;
            continue;
        }
        // The nearest sibling that is no comment decides. Text directly before `u` without a
        // comment gives false, and so does an element, as in "<b>x</b><!-- -->y".
        return komentar && je_text(s);
    }
    return false;
}

}  // namespace

namespace {

// Elements inside which a browser keeps the source's white space.
bool drzi_biele_znaky(HtmlUzol u) {
    if (u->type != GUMBO_NODE_ELEMENT) return false;
    const GumboTag tag = u->v.element.tag;
    return tag == GUMBO_TAG_PRE || tag == GUMBO_TAG_TEXTAREA || tag == GUMBO_TAG_LISTING || tag == GUMBO_TAG_PLAINTEXT;
}

// Every run of HTML white space one blank; a no-break space is no white space here.
QString zluc_biele_znaky(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool medzera = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\f') {
            medzera = true;
            continue;
        }
        // A run is written only when the next character arrives, and a run at the end after the
        // loop. Outer blanks survive as one: " a \n b " becomes " a b ".
        if (medzera) out += QLatin1Char(' ');
        medzera = false;
        out += c;
    }
    if (medzera) out += QLatin1Char(' ');
    return out;
}

}  // namespace

QStringList text_kusky(const HtmlDokument& dok, HtmlUzol element, BieleZnaky biele) {
    QStringList kusky;
    // Which pieces keep their white space; the walk sees every parent before its children.
    QList<bool> doslovne;
    std::unordered_set<HtmlUzol> v_pre;
    const bool zlucit = biele == BieleZnaky::AkoPrehliadac;
    if (zlucit && element) {
        // The start element may itself lie inside a pre that the walk never visits, so its
        // ancestors are checked beforehand. Marking the start is enough, because descendants
        // inherit from it.
        for (HtmlUzol u = element; u; u = u->parent)
            if (drzi_biele_znaky(u)) {
                v_pre.insert(element);
                break;
            }
    }
    prejdi(dok, element, [&](HtmlUzol u) {
        switch (u->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA: {
                // A text node takes the flag of its parent, unless it is the start node, which was
                // marked directly. With BieleZnaky::Povodne the flag is always false.
                const bool pre = zlucit && (v_pre.count(u == element ? u : u->parent) > 0);
                if (!kusky.isEmpty() && u != element && pokracuje_za_komentarom(u) && doslovne.last() == pre) {
                    kusky.last() += QString::fromUtf8(u->v.text.text);
                } else {
                    kusky.append(QString::fromUtf8(u->v.text.text));
                    // Keeps doslovne in step with kusky, one flag per piece; a merged text adds to
                    // neither list.
                    doslovne.append(pre);
                }
                return false;
            }
            case GUMBO_NODE_ELEMENT: {
                const GumboTag tag = u->v.element.tag;
                // Passes the mark down one level at a time, so text in "<pre><b><i>" is kept as
                // written.
                if (zlucit && u != element && (drzi_biele_znaky(u) || v_pre.count(u->parent) > 0)) v_pre.insert(u);
                return tag != GUMBO_TAG_SCRIPT && tag != GUMBO_TAG_STYLE && tag != GUMBO_TAG_NOSCRIPT;
            }
            case GUMBO_NODE_TEMPLATE:
                return false;
            default:
                return u->type == GUMBO_NODE_DOCUMENT;
        }
    });
    // Done after the walk because merging can bring two blanks together: "a " and " b" around a
    // comment join to "a  b" and then shrink to "a b".
    if (zlucit)
        for (qsizetype i = 0; i < kusky.size(); ++i)
            if (!doslovne.at(i)) kusky[i] = zluc_biele_znaky(kusky.at(i));
    return kusky;
}

QString suvisly_text(const HtmlDokument& dok, HtmlUzol element) {
    QString text;
    prejdi(dok, element, [&](HtmlUzol u) {
        switch (u->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA:
                text += QString::fromUtf8(u->v.text.text);
                return false;
            case GUMBO_NODE_ELEMENT: {
                const GumboTag tag = u->v.element.tag;
                if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_NOSCRIPT) return false;
                // The blank is added on entering the element, so "<td>1</td><td>2</td>" reads "1
                // 2", whereas inline tags add none and "Bo<b>h</b>" stays one word.
                if (u != element && (tag == GUMBO_TAG_BR || tag == GUMBO_TAG_P || tag == GUMBO_TAG_DIV ||
                                     tag == GUMBO_TAG_LI || tag == GUMBO_TAG_TD || tag == GUMBO_TAG_H1 ||
                                     tag == GUMBO_TAG_H2 || tag == GUMBO_TAG_H3 || tag == GUMBO_TAG_H4 ||
                                     tag == GUMBO_TAG_H5 || tag == GUMBO_TAG_H6))
                    text += QLatin1Char(' ');
                return true;
            }
            default:
                return u->type == GUMBO_NODE_DOCUMENT;
        }
    });
    // Unlike zluc_biele_znaky, simplified() also turns no-break spaces into plain blanks, and text
    // inside pre gets no exception.
    return text.simplified();
}

}  // namespace tobrin
