/*
 * Turns a song file into a list of stanzas and works out positions, labels, highlights and font
 * sizes from that list. Loading resolves a name to a file, reads and decodes it, then splits the
 * text at blank lines behind an empty stanza 0. The position and highlight functions expect stanza
 * 0 still in front, so index 1 is the first real stanza. Nothing but constant statics is kept
 * between calls; the caller holds the list and the index.
 */
#include "songs/stanza_engine.h"

#include "foundation/log.h"
#include "foundation/normalize.h"
#include "songs/folder_listing.h"
#include "songs/song_library.h"
#include "songs/text_decode.h"
#include "songs/typography.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace tobrin {

namespace {

// The \s* is greedy and also matches line breaks, so a run of several blank lines is one
// separator. With Unicode properties on, a line holding only a no-break space counts as blank too.
const QRegularExpression& re_oddelovac_strof() {
    static const QRegularExpression re(QStringLiteral("\\n\\s*\\n"), QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// The list size includes stanza 0, so six entries mean five stanzas and a highest index of 5. An
// empty list would give -1, hence the lower bound.
int pocet_strof(const QStringList& strofy) {
    return std::max<int>(static_cast<int>(strofy.size()) - 1, 0);
}

}  // namespace

QStringList rozdel_na_strofy(const QString& text) {
    QStringList strofy;
    const QString jednotny = zjednot_konce_riadkov(text);
    // Pieces between separators are trimmed as views, so a 2 MB text is copied once per stanza.
    qsizetype zaciatok = 0;
    QRegularExpressionMatchIterator it = re_oddelovac_strof().globalMatch(jednotny);
    auto pridaj = [&](qsizetype od, qsizetype po) {
        const QString kus = QStringView(jednotny).mid(od, po - od).trimmed().toString();
        if (!kus.isEmpty()) strofy << kus;
    };
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        pridaj(zaciatok, m.capturedStart());
        zaciatok = m.capturedEnd();
    }
    // No separator follows the last stanza, so the rest is added here; a text without blank lines
    // comes out as this single piece.
    pridaj(zaciatok, jednotny.size());
    return strofy;
}

QStringList strofy_s_nultou(const QString& text) {
    QStringList strofy{QString()};
    strofy << rozdel_na_strofy(text);
    return strofy;
}

QString zobrazovane_cislo(const QString& aktualne_cislo_piesne, const QString& nazov_piesne) {
    const QString cislo = aktualne_cislo_piesne.isEmpty() ? nazov_piesne : aktualne_cislo_piesne;
    // The downloaded texts are named without diacritics; the congregation reads the word.
    if (cislo.compare(QLatin1String("citania"), Qt::CaseInsensitive) == 0) return QStringLiteral("Čítania");
    if (cislo.compare(QLatin1String("vespery"), Qt::CaseInsensitive) == 0) return QStringLiteral("Vešpery");
    if (!su_len_cislice(cislo)) return cislo;
    // Stops before the last character, so "016" becomes "16" but "000" becomes "0" and not an
    // empty string.
    qsizetype i = 0;
    while (i + 1 < cislo.size() && cislo[i] == QLatin1Char('0')) ++i;
    return cislo.mid(i);
}

std::pair<int, int> ziskaj_aktualnu_a_celkovu(const QStringList& strofy, int index) {
    const int celkom = pocet_strof(strofy);
    const int aktualna = index <= 0 ? 0 : std::min(index, celkom);
    return {aktualna, celkom};
}

// Needs two stanzas after stanza 0, so a one-stanza song is never a title alone. The stanzas are
// trimmed when split, so a line break in stanza 1 means a real second line.
bool ma_titulnu_strofu(const QStringList& strofy) {
    return strofy.size() > 2 && !strofy[1].contains(QLatin1Char('\n'));
}

std::pair<int, int> poradie_versa(const QStringList& strofy, int index) {
    const auto [aktualna, celkom] = ziskaj_aktualnu_a_celkovu(strofy, index);
    if (!ma_titulnu_strofu(strofy)) return {aktualna, celkom};
    // A title implies celkom of at least 2, so the total stays at 1 or more. With a title and four
    // verses, index 1 gives (0, 4) and index 2 gives (1, 4).
    return {std::max(aktualna - 1, 0), celkom - 1};
}

QString text_nazov_labelu(const QString& nazov_piesne, const QString& aktualne_cislo_piesne,
                          const QStringList& strofy, int index) {
    if (nazov_piesne.isEmpty()) return {};
    // Counts a title screen as a stanza, unlike poradie_versa, so the two can give different
    // numbers for the same index.
    const auto [aktualna, celkom] = ziskaj_aktualnu_a_celkovu(strofy, index);
    if (aktualna == 0 || celkom == 0) return {};
    return zobrazovane_cislo(aktualne_cislo_piesne, nazov_piesne) + QStringLiteral(" — ") +
           QString::number(aktualna) + QLatin1Char('/') + QString::number(celkom);
}

int posunuty_index(const QStringList& strofy, int index, int direction) {
    if (strofy.isEmpty()) return index;
    const int n = pocet_strof(strofy);
    if (direction > 0 && index < n) return index + 1;
    if (direction < 0 && index > 0) return index - 1;
    return index;
}

int index_po_nacitani(bool ta_ista_piesen, int zapamatany_index, const QStringList& strofy) {
    if (!ta_ista_piesen) return 0;
    // A remembered index can be too high when the file has lost stanzas since: 4 with three
    // stanzas left gives 0, not the last stanza.
    return zapamatany_index >= 0 && zapamatany_index <= pocet_strof(strofy) ? zapamatany_index : 0;
}

int poradie_vyskytu(const QStringList& strofy, int index) {
    if (index < 0 || index >= strofy.size()) return 0;
    const QString hladana = _normalize(strofy[index]);
    int pocet = 0;
    for (int i = 0; i <= index; ++i) {
        if (_normalize(strofy[i]) == hladana) ++pocet;
    }
    return pocet;
}

std::optional<Zvyraznenie> najdi_zvyraznenie(const QString& obsah, const QStringList& strofy, int index) {
    if (strofy.isEmpty() || index <= 0 || index > pocet_strof(strofy)) return std::nullopt;
    // The stanzas are the text's own pieces in file order: walking them finds each one at its
    // place, marks inside included, and never inside an earlier stanza that holds the same words.
    qsizetype od = 0;
    for (int i = 1; i <= index; ++i) {
        const qsizetype poz = obsah.indexOf(strofy[i], od, Qt::CaseSensitive);
        // One stanza not found ends the walk, since the positions after it could no longer be
        // relied on; the search below takes over.
        if (poz < 0) break;
        if (i == index) return Zvyraznenie{static_cast<int>(poz), static_cast<int>(strofy[i].size())};
        od = poz + strofy[i].size();
    }
    // A text that is not the one split (never so for a loaded file): its n-th occurrence.
    const QString hladana = _normalize(strofy[index]);
    // A stanza of marks alone normalises to nothing, and an empty search string would match
    // anywhere.
    if (hladana.isEmpty()) return std::nullopt;
    const int pocet = poradie_vyskytu(strofy, index);
    std::optional<Zvyraznenie> posledna;
    od = 0;
    for (int i = 0; i < pocet; ++i) {
        const qsizetype poz = obsah.indexOf(hladana, od, Qt::CaseSensitive);
        if (poz < 0) break;
        // With fewer occurrences than asked for, the last one found remains the result. The length
        // is that of the mark-free form.
        posledna = Zvyraznenie{static_cast<int>(poz), static_cast<int>(hladana.size())};
        od = poz + hladana.size();
    }
    return posledna;
}

VysledokNacitaniaPiesne nacitaj_piesen(const QString& hlavny, const QString& filter, const QString& nazov) {
    if (const auto odkaz = najdi_piesen(hlavny, filter, nazov, Hladanie::AjPodlaMena)) return nacitaj_piesen(*odkaz);
    return {};
}

VysledokNacitaniaPiesne nacitaj_piesen(const OdkazNaPiesen& odkaz) {
    VysledokNacitaniaPiesne vysledok;
    const QString& cesta = odkaz.cesta;
    const QString meno = QFileInfo(cesta).fileName();
    vysledok.meno_suboru = meno;
    const CitanieSuboru c = precitaj_textovy_subor(cesta);
    // ok() is false for this state and the next one as well, so both are tested before the general
    // read error.
    if (c.stav == CitanieSuboru::Stav::NepodporovaneKodovanie) {
        log_error(QStringLiteral("Kódovanie súboru ") + meno + QStringLiteral(" nie je podporované"));
        vysledok.stav = VysledokNacitaniaPiesne::Stav::NepodporovaneKodovanie;
        return vysledok;
    }
    if (c.stav == CitanieSuboru::Stav::PrilisVelky) {
        log_error(QStringLiteral("Súbor ") + meno + QStringLiteral(" je príliš veľký, nečítam ho"));
        vysledok.stav = VysledokNacitaniaPiesne::Stav::PrilisVelky;
        return vysledok;
    }
    if (!c.ok()) {
        log_error(QStringLiteral("Kritická chyba pri otváraní súboru ") + meno);
        vysledok.stav = VysledokNacitaniaPiesne::Stav::ChybaCitania;
        return vysledok;
    }
    vysledok.stav = VysledokNacitaniaPiesne::Stav::Ok;
    // c.text already has LF line ends, so the stanzas are exact pieces of the stored text, which
    // the walk in najdi_zvyraznenie relies on.
    vysledok.piesen = NacitanaPiesen{odkaz.relativna, cesta, c.text, strofy_s_nultou(c.text)};
    return vysledok;
}

std::optional<DoplneneChory> dopln_znaky_chorov_piesne(bool zobrazovat_znaky_chorov, const QString& nazov_piesne,
                                                 const QString& aktualne_cislo_piesne,
                                                 const std::optional<QString>& cesta_suboru,
                                                 const QStringList& strofy,
                                                 const std::function<QStringList(const QStringList&)>& oznac) {
    if (!zobrazovat_znaky_chorov || !oznac) return std::nullopt;
    QStringList slova{nazov_piesne, aktualne_cislo_piesne};
    if (cesta_suboru && !cesta_suboru->isEmpty()) {
        const QFileInfo info(*cesta_suboru);
        slova << info.fileName() << info.completeBaseName();
    }
    const QString spolu = slova.join(QLatin1Char(' ')).toLower();
    if (!spolu.contains(QStringLiteral("vesper")) && !spolu.contains(QStringLiteral("vešper"))) return std::nullopt;
    if (pocet_strof(strofy) < 1) return std::nullopt;

    // Stanza 0 is left out and a blank line goes between stanzas, so the marked lines can be split
    // into stanzas again below.
    const QString text = strofy.mid(1).join(QStringLiteral("\n\n"));
    const QStringList riadky = text.split(QLatin1Char('\n'));
    static const QStringList nadpisy = {QStringLiteral("HYMNUS"),         QStringLiteral("PSALMÓDIA"),
                                        QStringLiteral("KRÁTKE ČÍTANIE"), QStringLiteral("KRÁTKE RESPONZÓRIUM"),
                                        QStringLiteral("EVANJELIOVÝ CHVÁLOSPEV"), QStringLiteral("PROSBY")};
    bool ma_nadpis = false;
    for (const QString& r : riadky) {
        // One existing mark at a line start ends the attempt, even after a heading was seen, so
        // marked text is not marked twice.
        if (r.startsWith(QStringLiteral("[L]")) || r.startsWith(QStringLiteral("[P]"))) return std::nullopt;
        if (nadpisy.contains(r.trimmed())) ma_nadpis = true;
    }
    if (!ma_nadpis) return std::nullopt;

    const QString novy_text = oznac(riadky).join(QLatin1Char('\n'));
    QStringList nove = strofy_s_nultou(novy_text);
    if (nove.size() < 2) return std::nullopt;
    return DoplneneChory{std::move(nove), novy_text};
}

int vypocitaj_velkost_pisma_pre_strofu(const QString& text, int index, int sirka, int vyska_panela,
                                       const MeracVysky& vyska) {
    if (index == 0) return STROFA_NULA_FONT;
    // Without a usable panel size or a measuring function the size follows from the line count; an
    // empty text counts as one line and gets 38.
    if (sirka <= 20 || vyska_panela <= 20 || !vyska) {
        const auto riadky = text.count(QLatin1Char('\n')) + 1;
        if (riadky <= 1) return 38;
        if (riadky == 2) return 32;
        if (riadky == 3) return 26;
        if (riadky == 4) return 22;
        return 18;
    }
    // Leaves a margin around the text, and the casts round down: a 505 by 410 panel gives a box of
    // 464 by 348.
    const int box_sirka = static_cast<int>(sirka * 0.92);
    const int box_vyska = static_cast<int>(vyska_panela * 0.85);
    int velkost = STROFA_FONT_INIT;
    int pokusy = 0;
    // Steps down from 40 and stops at the first size that fits. Reaching 14 takes 26 steps, below
    // the limit of 30, and 14 is returned without being measured.
    while (velkost > STROFA_FONT_MIN && pokusy < STROFA_LOOP_LIMIT) {
        ++pokusy;
        if (vyska(velkost, box_sirka) <= box_vyska) break;
        --velkost;
    }
    return velkost;
}

}  // namespace tobrin
