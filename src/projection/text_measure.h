#pragma once
// Interface font choice and text measurement shared by every font-size search.
#include <QFont>
#include <QString>
#include <cstddef>

namespace tobrin {

// Interface font family; "Arial" until _inicializovat_fonty chooses it.
QString FONT_NAME();
// FONT_NAME, or "Arial" where it is empty.
QString font_name_or_default();

// Picks the interface family from the installed ones. Run after the application object
// exists and before any widget is created.
void _inicializovat_fonty();

// The font as the platform resolved it; two fonts with equal keys measure the same.
struct KlucFontu {
    QString family;
    qreal point_size = 0;
    int pixel_size = 0;
    int weight = 0;
    bool italic = false;
    bool operator==(const KlucFontu&) const = default;
};
KlucFontu _kluc_fontu(const QFont& font_obj);

// Width of one word in whole pixels, from the application-wide cache (measured once per
// font key and word).
int _sirka_slova(const QFont& font_obj, const KlucFontu& font_key, const QString& slovo);

// Height in pixels of `text` word-wrapped at `wraplength` in `font_obj`, as a wrapping label
// lays it out. Never throws.
int estimate_text_height(const QString& text, const QFont& font_obj, int wraplength);

// Bold interface font at `velkost` points: the measuring font of the size searches.
QFont merajuci_font(int velkost);

// Largest size in [dolna, horna] whose height fits `vyska_boxu` at wrap `sirka_boxu`, found
// by bisection; `dolna` when nothing fits. `font_obj` is re-sized in place.
int najdi_velkost_pisma(const QString& text, QFont& font_obj, int sirka_boxu, int vyska_boxu, int dolna, int horna);

// Height the painter's own word wrap gives `text` at `wraplength` (centred lines), with the ink
// that reaches above the first line's ascent or below the last line's descent ("_", tails, carons).
int vyska_vykresleneho_textu(const QString& text, const QFont& font_obj, int wraplength);

// Steps `velkost` down from the estimate's choice until the painted text really fits the box; the
// estimate sums rounded word widths and may promise one line fewer than the painter wraps.
int dolad_velkost_pisma(const QString& text, QFont& font_obj, int sirka_boxu, int vyska_boxu, int dolna,
                        int velkost);

// Stanza panel size (stanza 0 gives 30) measured with `font_obj` re-sized in place.
int vypocitaj_velkost_pisma_pre_strofu(const QString& text, int index, int sirka_panela, int vyska_panela,
                                       QFont& font_obj);

// Cache statistics, for tests and the benchmark.
std::size_t pocet_slov_v_cache();
std::size_t pocet_merani();  // toolkit width measurements so far

}  // namespace tobrin
