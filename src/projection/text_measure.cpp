/*
 * Measures word-wrapped text and searches for the largest font size that fits a box. Word widths
 * come from one process-wide cache grouped by resolved font, so repeated probes of a size mostly
 * add up stored integers instead of asking Qt again. The estimate drives the bisection, and a
 * second pass compares the chosen size with Qt's own layout and steps down where needed. These
 * searches resize the caller's font and leave it at the last size tried, so the returned value is
 * what must be applied afterwards. The cache and the family name have separate mutexes.
 */
#include "projection/text_measure.h"

#include "foundation/log.h"
#include "songs/stanza_engine.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QStringList>
#include <QStringView>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace tobrin {

namespace {

std::mutex g_font_mutex;
QString g_font_name = QStringLiteral("Arial");

// Word lookups by view, so splitting a stanza allocates nothing for words already cached.
struct HashSlova {
    using is_transparent = void;
    // Both overloads hash through QStringView, because a stored QString and a view of the same
    // characters must give the same hash for the lookup by view to find the entry.
    size_t operator()(QStringView s) const noexcept { return qHash(s); }
    size_t operator()(const QString& s) const noexcept { return qHash(QStringView(s)); }
};
struct RovnostSlova {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};
using SirkySlov = std::unordered_map<QString, int, HashSlova, RovnostSlova>;

// SIRKA_SLOVA_CACHE: per font key, the widths of its words. Never cleared.
struct CacheSirok {
    std::mutex mutex;
    // The maps sit behind unique_ptr, so a reference from pre_font stays valid when the vector
    // grows and moves its elements.
    std::vector<std::pair<KlucFontu, std::unique_ptr<SirkySlov>>> fonty;
    // Total over all fonts, guarded by the mutex; merani is atomic so that it can be read without
    // the lock.
    std::size_t slov = 0;
    std::atomic<std::size_t> merani{0};

    // The caller must hold the mutex: a miss appends to fonty, and the returned map is unprotected
    // by itself.
    SirkySlov& pre_font(const KlucFontu& kluc) {
        for (auto& [k, mapa] : fonty) {
            if (k == kluc) return *mapa;
        }
        fonty.emplace_back(kluc, std::make_unique<SirkySlov>());
        return *fonty.back().second;
    }
};

CacheSirok& cache() {
    static CacheSirok c;
    return c;
}

// The caller must hold the cache mutex, since a miss changes both the map and the word count. A
// QString is built only on a miss.
int sirka_zo_slovnika(SirkySlov& mapa, const QFontMetrics& fm, QStringView slovo) {
    const auto it = mapa.find(slovo);
    if (it != mapa.end()) return it->second;
    const int sirka = fm.horizontalAdvance(slovo.toString());
    cache().merani.fetch_add(1, std::memory_order_relaxed);
    mapa.emplace(slovo.toString(), sirka);
    ++cache().slov;
    return sirka;
}

// Greedy line filling. With words of 40, 50 and 30 px, a 5 px space and a wrap of 100, the first
// two make 95 and share a line; adding the third would give 130, so it starts a second line and
// the result is two line spacings.
int vypocitaj_vysku(const QString& text, const QFont& font_obj, int wraplength) {
    const QFontMetrics fm(font_obj);
    const int riadkovanie = fm.lineSpacing();
    // The loop below would also count one line here; returning early spares the font resolution
    // and the lock.
    if (text.isEmpty()) return riadkovanie;
    const KlucFontu kluc = _kluc_fontu(font_obj);

    auto& c = cache();
    // Held for the whole layout, because mapa is read and extended at each word.
    std::lock_guard lock(c.mutex);
    SirkySlov& mapa = c.pre_font(kluc);
    const int medzera = sirka_zo_slovnika(mapa, fm, u" ");

    const QStringView cely(text);
    long long riadkov = 0;
    qsizetype zaciatok_odseku = 0;
    // The comparison includes the end position so that a trailing newline counts: "a\n" gives the
    // line "a" and then an empty paragraph, two lines in all.
    while (zaciatok_odseku <= cely.size()) {
        qsizetype koniec_odseku = cely.indexOf(u'\n', zaciatok_odseku);
        if (koniec_odseku < 0) koniec_odseku = cely.size();
        const QStringView odsek = cely.mid(zaciatok_odseku, koniec_odseku - zaciatok_odseku);

        // Words are runs of non-whitespace; NBSP counts as whitespace (QChar::isSpace).
        bool ma_slovo = false;
        long long sirka_riadku = 0;
        qsizetype i = 0;
        while (i < odsek.size()) {
            while (i < odsek.size() && odsek[i].isSpace()) ++i;
            if (i >= odsek.size()) break;
            qsizetype j = i;
            while (j < odsek.size() && !odsek[j].isSpace()) ++j;
            const QStringView slovo = odsek.mid(i, j - i);
            const int sirka = sirka_zo_slovnika(mapa, fm, slovo);
            // The stanza-end mark after a no-break space never starts a line: the projection
            // keeps it with its word.
            const bool prilepeny = slovo == u"_" && i > 0 && odsek[i - 1] == QChar(0x00A0);
            // The first word is taken without a width check, so a word wider than the wrap
            // occupies one line and is not broken.
            if (!ma_slovo) {
                ma_slovo = true;
                sirka_riadku = sirka;
            } else if (prilepeny || sirka_riadku + medzera + sirka <= wraplength) {
                // One space is added however long the whitespace run between the words was.
                sirka_riadku += medzera + sirka;
            } else {
                ++riadkov;
                sirka_riadku = sirka;
            }
            i = j;
        }
        ++riadkov;  // the paragraph's last line, or the empty paragraph itself
        zaciatok_odseku = koniec_odseku + 1;
    }
    return static_cast<int>(riadkov * riadkovanie);
}

}  // namespace

QString FONT_NAME() {
    std::lock_guard lock(g_font_mutex);
    return g_font_name;
}

QString font_name_or_default() {
    const QString f = FONT_NAME();
    return f.isEmpty() ? QStringLiteral("Arial") : f;
}

// Only the preferred family is looked up among the installed ones; the second choice is set
// unchecked, which leaves any substitution to Qt.
void _inicializovat_fonty() {
    QString volba;
    try {
        const QStringList rodiny = QFontDatabase::families();
#if defined(Q_OS_MACOS)
        volba = rodiny.contains(QStringLiteral("SF Pro Display")) ? QStringLiteral("SF Pro Display")
                                                                  : QStringLiteral("Helvetica");
#elif defined(Q_OS_WIN)
        volba = rodiny.contains(QStringLiteral("Segoe UI")) ? QStringLiteral("Segoe UI") : QStringLiteral("Arial");
#else
        volba = rodiny.contains(QStringLiteral("Ubuntu")) ? QStringLiteral("Ubuntu") : QStringLiteral("DejaVu Sans");
#endif
    } catch (...) {
        log_exception(QStringLiteral("_inicializovat_fonty: Chyba pri detekcii fontov"));
        volba = QStringLiteral("Arial");
    }
    // Locked only for the assignment, so readers do not wait while the families are listed.
    std::lock_guard lock(g_font_mutex);
    g_font_name = volba;
}

// QFontInfo describes the matched font rather than the requested one, so different requests that
// resolve alike share their cached widths.
KlucFontu _kluc_fontu(const QFont& font_obj) {
    const QFontInfo info(font_obj);  // one resolution of the font, all four attributes
    return KlucFontu{info.family(), info.pointSizeF(), info.pixelSize(), info.weight(), info.italic()};
}

// font_key must be the key of font_obj, otherwise widths are stored under the wrong font and stay
// there. The lookup comes first so that a hit builds no QFontMetrics.
int _sirka_slova(const QFont& font_obj, const KlucFontu& font_key, const QString& slovo) {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    SirkySlov& mapa = c.pre_font(font_key);
    const auto it = mapa.find(QStringView(slovo));
    if (it != mapa.end()) return it->second;
    return sirka_zo_slovnika(mapa, QFontMetrics(font_obj), slovo);
}

// Falls back in two stages: if the layout throws, source lines are counted without wrapping
// ("a\nb" gives two line spacings at any width), and if that throws too, a fixed 40 is returned.
int estimate_text_height(const QString& text, const QFont& font_obj, int wraplength) {
    try {
        return vypocitaj_vysku(text, font_obj, wraplength);
    } catch (...) {
        log_exception(QStringLiteral("estimate_text_height: chyba pri výpočte"));
    }
    try {
        const int riadkovanie = QFontMetrics(font_obj).lineSpacing();
        if (text.isEmpty()) return riadkovanie;
        return riadkovanie * static_cast<int>(text.count(QLatin1Char('\n')) + 1);
    } catch (...) {
        log_exception(QStringLiteral("estimate_text_height: fallback zlyhal"));
    }
    return 40;
}

QFont merajuci_font(int velkost) {
    QFont f(font_name_or_default(), velkost, QFont::Bold);
    return f;
}

// Relies on the height not shrinking as the size grows. For 10 to 20 with 16 the largest that
// fits, it tries 15, 18, 16 and 17 and returns 16, while font_obj is left at 17.
int najdi_velkost_pisma(const QString& text, QFont& font_obj, int sirka_boxu, int vyska_boxu, int dolna, int horna) {
    int najlepsia = dolna;
    int low = dolna;
    int high = horna;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        // QFont rejects point sizes of zero or less, so such a probe is measured at 1.
        font_obj.setPointSize(std::max(mid, 1));
        if (estimate_text_height(text, font_obj, sirka_boxu) <= vyska_boxu) {
            najlepsia = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return najlepsia;
}

int vyska_vykresleneho_textu(const QString& text, const QFont& font_obj, int wraplength) {
    const QFontMetrics fm(font_obj);
    // The width is kept positive, and the very tall rectangle leaves the wrapped text room to grow
    // downwards.
    const int sirka = std::max(1, wraplength);
    const QRect rozlozenie =
        fm.boundingRect(QRect(0, 0, sirka, 1 << 24), Qt::AlignHCenter | Qt::TextWordWrap, text);
    if (text.isEmpty()) return std::max(rozlozenie.height(), fm.lineSpacing());
    // Ink is measured per line of the source; a wrapped paragraph can only have the same glyphs.
    const qsizetype koniec_prveho = text.indexOf(QLatin1Char('\n'));
    const QString prvy = koniec_prveho < 0 ? text : text.left(koniec_prveho);
    const QString posledny = text.mid(text.lastIndexOf(QLatin1Char('\n')) + 1);
    // Glyph tops are negative above the baseline: a top of -22 with an ascent of 20 adds 2 px. A
    // blank line has no ink and adds nothing.
    const int nad = prvy.trimmed().isEmpty() ? 0 : std::max(0, -fm.boundingRect(prvy).top() - fm.ascent());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a bottom of 6 with a
    // descent of 5 adds 2 px.
    const int pod = posledny.trimmed().isEmpty() ? 0 : std::max(0, fm.boundingRect(posledny).bottom() + 1 - fm.descent());
    return rozlozenie.height() + nad + pod;
}

int dolad_velkost_pisma(const QString& text, QFont& font_obj, int sirka_boxu, int vyska_boxu, int dolna,
                        int velkost) {
    // The lower bound is returned without being measured, so a result equal to dolna does not
    // prove that the text fits.
    while (velkost > dolna) {
        font_obj.setPointSize(velkost);
        if (vyska_vykresleneho_textu(text, font_obj, sirka_boxu) <= vyska_boxu) break;
        --velkost;
    }
    return velkost;
}

int vypocitaj_velkost_pisma_pre_strofu(const QString& text, int index, int sirka_panela, int vyska_panela,
                                       QFont& font_obj) {
    // Resolves to the overload that takes a measuring callback; font_obj is captured by reference
    // and resized before each measurement.
    return tobrin::vypocitaj_velkost_pisma_pre_strofu(
        text, index, sirka_panela, vyska_panela, [&](int velkost, int wrap) {
            font_obj.setPointSize(velkost);
            return estimate_text_height(text, font_obj, wrap);
        });
}

// A word cached under two fonts counts twice.
std::size_t pocet_slov_v_cache() {
    std::lock_guard lock(cache().mutex);
    return cache().slov;
}

// Counts cache misses only; the layouts made by vyska_vykresleneho_textu are not included.
std::size_t pocet_merani() {
    return cache().merani.load(std::memory_order_relaxed);
}

}  // namespace tobrin
