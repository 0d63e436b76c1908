/*
 * Prepares the contents of the directory and feast viewers as plain rows, texts and colours,
 * without creating widgets. The directory is flattened into one table in which each season header
 * precedes its songs; searching returns a position for every row, and a double-click is resolved
 * from the row's cells. The feast list is built from three sections as header, name and detail
 * rows, filtered by season. Both double-click handlers depend on the row layout produced by their
 * builder, so each pair has to change together.
 */
#include "calendar/viewers/viewer_rows.h"

#include "calendar/feasts.h"
#include "foundation/normalize.h"

#include <algorithm>

namespace tobrin {

// Width and height are judged separately: a stored 500 by 200 with a default of 900 by 700 opens
// at 500 by 700.
QSize pociatocna_velkost_okna(int sirka, int vyska, QSize predvolena) {
    return {sirka >= 400 ? sirka : predvolena.width(), vyska >= 300 ? vyska : predvolena.height()};
}

// Leaves 20 pixels at the right and top. On a screen 1920 wide starting at 0, a window of 800 gets
// x = 1100; one too wide for the margin starts at the screen's left edge instead of off it.
QPoint pozicia_vpravo_hore(const QRect& obrazovka, int sirka_okna) {
    return {obrazovka.x() + std::max(0, obrazovka.width() - sirka_okna - 20), obrazovka.y() + 20};
}

// Rows alternate between two shades by the parity of the index. The season must match exactly; an
// unknown or empty one falls back to grey and white.
QString get_tag(const QString& obdobie, int index) {
    struct Odtiene {
        const char* obdobie;
        const char* parny;
        const char* neparny;
    };
    static constexpr Odtiene ODTIENE[] = {
        {"Adventné", "#e6ccff", "#d1b3ff"},   {"Vianočné", "#ffffcc", "#fff799"},
        {"Veľkonočné", "#ffffcc", "#fff799"}, {"Pôstne", "#f2ccff", "#e0b3ff"},
        {"Cezročné", "#ccffcc", "#99ff99"},
    };
    const QByteArray o = obdobie.toUtf8();
    for (const auto& t : ODTIENE)
        if (o == t.obdobie) return QString::fromLatin1(index % 2 == 0 ? t.parny : t.neparny);
    return QString::fromLatin1(index % 2 == 0 ? "#f0f0f0" : "#ffffff");
}

// ---- directory viewer ------------------------------------------------------------------

const std::array<QString, DIREKTORIUM_STLPCE>& DIREKTORIUM_NADPISY_STLPCOV() {
    // The order of these headings is also the order of the cells filled by the table builder and
    // of the widths below.
    static const std::array<QString, DIREKTORIUM_STLPCE> n = {
        QStringLiteral("Liturgický deň"), QStringLiteral("Úvodný spev"), QStringLiteral("Ofertórium"),
        QStringLiteral("Na prijímanie"),  QStringLiteral("Kant."),       QStringLiteral("Po omši")};
    return n;
}

const std::array<int, DIREKTORIUM_STLPCE>& DIREKTORIUM_SIRKY_STLPCOV() {
    static constexpr std::array<int, DIREKTORIUM_STLPCE> s = {350, 140, 130, 120, 105, 130};
    return s;
}

// Everything except B, ignoring case and surrounding spaces, counts as A, including an empty
// string.
QString normalizuj_verziu(const QString& verzia) {
    return verzia.trimmed().toUpper() == QLatin1String("B") ? QStringLiteral("B") : QStringLiteral("A");
}

QString text_tlacidla_verzie(const QString& verzia) { return QStringLiteral("Verzia: ") + normalizuj_verziu(verzia); }

FarbyTlacidlaVerzie farby_tlacidla_verzie(const QString& verzia) {
    if (normalizuj_verziu(verzia) == QLatin1String("B")) return {QStringLiteral("#ffcc80"), QStringLiteral("#ffb74d")};
    return {QStringLiteral("#c8e6c9"), QStringLiteral("#a5d6a7")};
}

// The search relies on each header standing directly before its own rows. A season without rows
// still gets a header.
std::vector<RiadokTabulkyDirektoria> zostav_tabulku_direktoria(const Direktorium& data) {
    std::vector<RiadokTabulkyDirektoria> t;
    t.reserve(data.size() * 20);
    for (int o = 0; o < static_cast<int>(data.size()); ++o) {
        const auto& obdobie = data[o];
        RiadokTabulkyDirektoria h;
        h.hlavicka = true;
        h.obdobie = o;
        h.nazov_obdobia = obdobie.nazov;
        h.bunky[0] = obdobie.nazov;
        t.push_back(std::move(h));
        for (const auto& r : obdobie.riadky) {
            RiadokTabulkyDirektoria d;
            d.obdobie = o;
            d.nazov_obdobia = obdobie.nazov;
            const auto& p = r.piesne;
            // The two leading spaces indent the day under its header; they belong only to the cell
            // and not to the searched text.
            d.bunky = {QStringLiteral("  ") + r.den, p.uvodny, p.ofertorium, p.prijimanie, p.kant, p.po_omsi};
            // Rank and note are searchable although they have no column, so a row may match on
            // text that its cells do not show. Folding is done here once, not at each query.
            for (const QString* pole : {&r.den, &r.stupen, &r.poznamka, &p.uvodny, &p.ofertorium, &p.prijimanie,
                                        &p.kant, &p.po_omsi})
                if (!pole->isEmpty()) d.hladane_polia.push_back(normalize_diacritics(*pole));
            t.push_back(std::move(d));
        }
    }
    return t;
}

// The result runs parallel to the table: -1 hides a row, a header to be shown gets 0, and kept
// rows are numbered from 0 within their season. If a header is followed by three rows and the
// first and third match, the result is 0, 0, -1, 1.
std::vector<int> vyhladaj_v_direktoriu(const std::vector<RiadokTabulkyDirektoria>& tabulka, const QString& dotaz) {
    // The query is folded like the fields but deliberately not trimmed.
    const QString q = normalize_diacritics(dotaz);
    std::vector<int> vysledok(tabulka.size(), -1);
    std::size_t hlavicka = 0;
    int ponechane = 0;
    for (std::size_t i = 0; i < tabulka.size(); ++i) {
        const auto& r = tabulka[i];
        if (r.hlavicka) {
            hlavicka = i;
            ponechane = 0;
            continue;
        }
        const bool zhoda = q.isEmpty() || std::any_of(r.hladane_polia.begin(), r.hladane_polia.end(),
                                                       [&](const QString& p) { return p.contains(q); });
        if (!zhoda) continue;
        // A header becomes visible with its first kept row, so a season without matches stays
        // hidden entirely.
        if (ponechane == 0) vysledok[hlavicka] = 0;
        vysledok[i] = ponechane++;
    }
    return vysledok;
}

// The clicked cell comes first, then the remaining song cells from left to right: column 3 gives
// 3, 1, 2, 4, 5. Column 0 holds the day, so it is not a candidate, and a click there tries 1 to 5
// in order.
QStringList kandidati_dvojkliku(const std::array<QString, DIREKTORIUM_STLPCE>& bunky, int stlpec) {
    QStringList k;
    if (stlpec >= 1 && stlpec < DIREKTORIUM_STLPCE) k.push_back(bunky[stlpec]);
    for (int i = 1; i < DIREKTORIUM_STLPCE; ++i)
        if (i != stlpec) k.push_back(bunky[i]);
    return k;
}

// The first candidate that yields a song number wins, so a click on a cell without one still opens
// another song of that row.
std::optional<QString> piesen_z_dvojkliku(const RiadokTabulkyDirektoria& riadok, int stlpec) {
    if (riadok.hlavicka) return std::nullopt;
    for (const QString& text : kandidati_dvojkliku(riadok.bunky, stlpec)) {
        const QString cislo = vyber_prvu_piesen_z_direktorioveho_textu(text);
        if (!cislo.isEmpty()) return cislo;
    }
    return std::nullopt;
}

// ---- feast viewer ----------------------------------------------------------------------

const QStringList& FILTRE_SLAVENI() {
    // The season names must stay identical to those compared in farba_pasika_filtra and get_tag,
    // or the colours fall back to their defaults.
    static const QStringList f = {FILTER_VSETKO,          QStringLiteral("Adventné"),   QStringLiteral("Vianočné"),
                                  QStringLiteral("Pôstne"), QStringLiteral("Veľkonočné"), QStringLiteral("Cezročné")};
    return f;
}

QString farba_pasika_filtra(const QString& filter) {
    if (filter == QStringLiteral("Adventné") || filter == QStringLiteral("Pôstne")) return QStringLiteral("#820fef");
    if (filter == QStringLiteral("Vianočné") || filter == QStringLiteral("Veľkonočné")) return QStringLiteral("#FFBF00");
    if (filter == QStringLiteral("Cezročné")) return QStringLiteral("#07BA07");
    return QStringLiteral("#666666");
}

QString popis_s_datumom_tohto_roka(const QString& popis, const std::optional<Datum>& datum) {
    if (!datum) return popis;
    // The arg calls bind to the literal before the addition, so a percent sign inside the
    // description is not taken for a placeholder.
    return popis + QStringLiteral("  |  tento rok pripadá na %1.%2.%3")
                       .arg(den_datumu(*datum))
                       .arg(mesiac_datumu(*datum))
                       .arg(rok_datumu(*datum));
}

// An absent filter keeps every entry. With a filter, an entry whose season is unknown is dropped,
// because an empty optional does not equal a set one.
std::vector<RiadokSlavenia> zostav_riadky_slaveni(const std::optional<QString>& filter, int rok) {
    const auto pohyblive = vypocitaj_datum_pohyblivych_slaveni(rok);
    // Holds copies with this year's date added. It must be complete before the sections are read
    // and live until the rows are built, since the loop below keeps pointers into it.
    std::vector<ZaznamSlavenia> s_datumami;
    for (const auto& z : POHYBLIVE_DATA()) {
        const std::optional<Datum> d = z.pohyblive ? std::optional(pohyblive->datum(*z.pohyblive)) : std::nullopt;
        s_datumami.push_back({z.nazov, popis_s_datumom_tohto_roka(z.text, d), z.pohyblive});
    }

    const std::pair<QString, const std::vector<ZaznamSlavenia>*> sekcie[] = {
        {QStringLiteral("Prikázané sviatky na Slovensku"), &SLAVNOSTI_DATA()},
        {QStringLiteral("Neprikázané sviatky"), &NEPRIKAZANE_DATA()},
        {QStringLiteral("Pohyblivé slávenia"), &s_datumami},
    };
    std::vector<RiadokSlavenia> riadky;
    int pocitadlo = 0;   // runs through all sections, so name rows always take the first shade
    for (const auto& [titul, zoznam] : sekcie) {
        std::vector<const ZaznamSlavenia*> ponechane;
        for (const auto& z : *zoznam)
            if (!filter || obdobie_sviatku(z.nazov) == filter) ponechane.push_back(&z);
        // A section emptied by the filter gets no header; otherwise the header shows the number of
        // kept entries, not of all.
        if (ponechane.empty()) continue;
        riadky.push_back({TypRiadkuSlavenia::hlavicka,
                          titul + QStringLiteral(" (%1)").arg(ponechane.size()), FARBA_HLAVICKY_SEKCIE, {}});
        for (const auto* z : ponechane) {
            const QString obdobie = obdobie_sviatku(z->nazov).value_or(QString());
            riadky.push_back({TypRiadkuSlavenia::nazov, QStringLiteral("  ") + z->nazov, get_tag(obdobie, pocitadlo++),
                              z->nazov});
            // The detail row must directly follow its name row, because a double-click on it looks
            // one row up.
            riadky.push_back({TypRiadkuSlavenia::detail, QStringLiteral("  ↳ ") + z->text,
                              get_tag(obdobie, pocitadlo++), z->nazov});
        }
    }
    return riadky;
}

// Headers and positions outside the list yield nothing. A detail row is recognised by its arrow
// and replaced by the name above it; trimming removes the indent so that the bare name is looked
// up.
std::optional<QString> kod_z_dvojkliku(const std::vector<RiadokSlavenia>& riadky, int index) {
    if (index < 0 || index >= static_cast<int>(riadky.size())) return std::nullopt;
    if (riadky[index].typ == TypRiadkuSlavenia::hlavicka) return std::nullopt;
    QString text = riadky[index].text.trimmed();
    if (text.startsWith(QStringLiteral("↳"))) {
        if (index == 0) return std::nullopt;
        text = riadky[index - 1].text.trimmed();
    }
    return kod_slavenia_pre_vyber(text);
}

}  // namespace tobrin
