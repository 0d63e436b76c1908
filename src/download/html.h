#pragma once
// Thin helpers over gumbo: a parsed document, element selection by tag, class and id,
// and the text pieces of an element in document order. Entities are decoded by gumbo.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

struct GumboInternalNode;
struct GumboInternalOutput;

namespace tobrin {

using HtmlUzol = const GumboInternalNode*;

// Pages nested deeper than this are refused before parsing: gumbo's time grows with the
// square of the depth, and no real page goes past a few dozen levels.
inline constexpr int MAX_HLBKA_HTML = 512;

// And pages with more elements than this: memory and time grow with them (a real page
// has a few thousand).
inline constexpr int MAX_PRVKOV_HTML = 100000;

// And pages with a tag of more attributes than this: gumbo compares every attribute of a tag
// with all before it (a real tag has a handful).
inline constexpr int MAX_ATRIBUTOV_HTML = 100;

// Upper estimate of the element nesting of `html` (comments, raw text, void and
// self-closing elements and implicitly closed siblings taken into account); stops
// counting once `limit` is passed. `prvkov`, when given, receives the start tags counted;
// `atributov`, the largest number of attributes seen on one tag (an upper estimate).
int odhad_hlbky_html(const QByteArray& html, int limit = MAX_HLBKA_HTML, int* prvkov = nullptr,
                     int* atributov = nullptr);

// True when the page ends as a whole page does (its closing html tag near the end); both
// sites end every page so, and a page cut short in transfer does not.
bool stranka_je_cela(const QString& html);

class HtmlDokument {
public:
    // Control characters of the source (C0 other than white space, DEL) are dropped before
    // parsing: they are no text, and the parser would turn them into replacement characters.
    explicit HtmlDokument(const QString& html);
    ~HtmlDokument();
    HtmlDokument(const HtmlDokument&) = delete;
    HtmlDokument& operator=(const HtmlDokument&) = delete;

    HtmlUzol koren() const;  // the <html> element

    // Why the page was not parsed (an empty document stands in); empty when it was.
    const QString& chyba() const { return m_chyba; }

    // Detaches an element so that it is no longer seen by the helpers below.
    void odstran(HtmlUzol element);

private:
    QByteArray m_utf8;  // the tree points into this buffer, so it lives as long as the tree
    QString m_chyba;
    GumboInternalOutput* m_output = nullptr;
    std::unordered_set<HtmlUzol> m_odstranene;
    friend bool je_odstraneny(const HtmlDokument&, HtmlUzol);
};

QString tag_meno(HtmlUzol element);                            // lower case, "" for non-elements
QString atribut(HtmlUzol element, const char* meno);           // "" when absent
QStringList triedy(HtmlUzol element);                          // class attribute split at white space
bool ma_triedu(HtmlUzol element, const QString& trieda);
bool ma_predka_s_triedou(HtmlUzol element, const QString& trieda);  // the element itself not counted

// All elements below `koren` (itself included) in document order that satisfy `podmienka`.
std::vector<HtmlUzol> vyber(const HtmlDokument& dok, HtmlUzol koren, const std::function<bool(HtmlUzol)>& podmienka);
std::vector<HtmlUzol> vyber_tagy(const HtmlDokument& dok, const QStringList& tagy);
HtmlUzol prvy_s_triedou(const HtmlDokument& dok, const QString& trieda);
HtmlUzol prvy(const HtmlDokument& dok, const std::function<bool(HtmlUzol)>& podmienka);

// How text pieces keep the white space of the source.
enum class BieleZnaky {
    // As a browser shows them: every run of spaces, tabs and line breaks is one blank (a line
    // break in the source is no line break on the page), except inside pre, textarea, listing
    // and plaintext.
    AkoPrehliadac,
    Povodne,  // as the source has them
};

// Text pieces (text nodes, white-space-only ones included) in document order; the
// contents of script, style and template and all comments are not text.
QStringList text_kusky(const HtmlDokument& dok, HtmlUzol element, BieleZnaky biele = BieleZnaky::AkoPrehliadac);

// The element's text as a reader sees it: pieces joined as they stand, <br> and block
// elements as white space, every run of white space one blank, trimmed.
QString suvisly_text(const HtmlDokument& dok, HtmlUzol element);

}  // namespace tobrin
