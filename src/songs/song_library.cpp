/*
 * Lists the song folders, reads song titles and turns typed text into a song file. Listings come
 * from txt_subory, which reads the disk on each call; HladanieVPriecinku keeps one such listing of
 * three folders as an index of normalized keys. najdi_piesen builds that index for a single
 * search, and the decisions for auto-load and Enter are both made from its answer. zdroj_filtra
 * gathers what a filter shows and takes its song list from PredcitanyZoznam if that was started
 * for the same folder, otherwise it reads the folder itself. Exceptions while listing folders are
 * logged here and become empty or partial results, so callers have to cope with those.
 */
#include "songs/song_library.h"

#include "foundation/log.h"
#include "songs/folder_listing.h"
#include "foundation/normalize.h"
#include "songs/text_decode.h"
#include "songs/vocabulary.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QtCore/qnamespace.h>
#include <algorithm>

namespace tobrin {

using detail::je_priecinok;
using detail::stem_mena;
using detail::txt_subory;

namespace {

// Compared by code unit, because QChar::isDigit would also accept digits of other scripts.
bool je_ascii_cislica(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Leading ASCII digits of `s` (at most `max`).
qsizetype pocet_uvodnych_cislic(const QString& s) {
    qsizetype n = 0;
    while (n < s.size() && je_ascii_cislica(s[n])) ++n;
    return n;
}

// Integer value of a digit string without overflow: compared as (length, text) later, so the
// value itself is only needed for small numbers.
int cislo_z_cislic(const QString& cislice) {
    bool ok = false;
    const int n = cislice.toInt(&ok);
    // Text that does not fit an int, or is empty, gets the largest value and so sorts last. Both
    // callers pass three or four digits, which always fit.
    return ok ? n : std::numeric_limits<int>::max();
}

QString relativne_k_hlavnemu(const QString& hlavny_abs, const QString& cesta) {
    const QString rel = QDir(hlavny_abs).relativeFilePath(cesta);
    // A path outside the main folder, or one on another drive, which Qt returns as absolute, is
    // reduced to its bare file name.
    if (rel.startsWith(QStringLiteral("../")) || rel == QStringLiteral("..") || QDir::isAbsolutePath(rel))
        return QFileInfo(cesta).fileName();
    return rel;
}

}  // namespace

QString _priecinok_vecheradlo(const QString& hlavny) {
    return QDir(hlavny).filePath(FILTER_VECERADLO);
}

QString _priecinok_mladez(const QString& hlavny) {
    return QDir(hlavny).filePath(FILTER_MLADEZ);
}

// The filter changes the order, not the set of folders. The order matters because the search index
// keeps the first file for each key, so the same number in two folders resolves to the folder
// listed first here.
QStringList _priecinky_pre_hladanie(const QString& hlavny, const QString& filter) {
    const QString v = _priecinok_vecheradlo(hlavny);
    const QString m = _priecinok_mladez(hlavny);
    if (filter == FILTER_VECERADLO) return {v, hlavny, m};
    if (filter == FILTER_MLADEZ) return {m, hlavny, v};
    return {hlavny, v, m};
}

std::optional<QString> ciselny_prefix(const QString& stem) {
    const qsizetype n = pocet_uvodnych_cislic(stem);
    if (n < 3) return std::nullopt;
    // At most four digits are taken, and a letter is added only if it directly follows the whole
    // run of digits. "001abc" gives "001a", "001 Title" gives "001", "12345a" gives "1234", and
    // "01" has no prefix.
    const qsizetype cislice = std::min<qsizetype>(n, 4);
    qsizetype dlzka = cislice;
    if (n == cislice && dlzka < stem.size()) {
        const char16_t u = stem[dlzka].unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')) ++dlzka;
    }
    return stem.left(dlzka);
}

QString titul_z_textu(const QString& text, const QString& meno_suboru) {
    qsizetype zaciatok = 0;
    // The bound includes text.size(), so empty text or text after a final line break is handled as
    // one more blank line. Each pass moves zaciatok past the line break, which ends the loop.
    while (zaciatok <= text.size()) {
        qsizetype koniec = text.indexOf(QLatin1Char('\n'), zaciatok);
        if (koniec < 0) koniec = text.size();
        // Trimming also removes the carriage return of a CRLF line end.
        const QString riadok = text.mid(zaciatok, koniec - zaciatok).trimmed();
        if (!riadok.isEmpty()) return riadok;
        zaciatok = koniec + 1;
    }
    return meno_suboru;
}

std::optional<QString> titul_suboru(const QString& cesta) {
    const CitanieSuboru c = precitaj_textovy_subor(cesta);
    if (!c.ok()) return std::nullopt;
    return titul_z_textu(c.text, QFileInfo(cesta).fileName());
}

ZoznamPiesni nacitaj_piesne_do_zoznamu_z_priecinka(const QString& priecinok) {
    struct Polozka {
        int cislo;
        QString cislo_text;
        QString titul;
    };
    // Declared outside the try block: entries gathered before an exception are still sorted and
    // returned.
    std::vector<Polozka> polozky;
    try {
        if (!je_priecinok(priecinok)) return {};
        for (const auto& s : txt_subory(priecinok)) {
            const QString stem = stem_mena(s.meno);
            const auto prefix = ciselny_prefix(stem);
            // Checked before the title is read, so files without a number are not opened at all.
            if (!prefix) continue;
            const auto titul = titul_suboru(s.cesta);
            // One unreadable file is logged and left out; the rest of the folder is still listed.
            if (!titul) {
                log_error(QStringLiteral("Chyba pri načítaní súboru ") + s.meno);
                continue;
            }
            // The number is taken from the digits alone, while the text keeps the letter: "001a"
            // is stored as 1 and "001a".
            polozky.push_back({cislo_z_cislic(prefix->left(pocet_uvodnych_cislic(*prefix))), *prefix, *titul});
        }
    } catch (...) {
        log_exception(QStringLiteral("nacitaj_piesne_do_zoznamu_z_priecinka: chyba pri čítaní priečinka"));
    }
    // Sorting by number first puts "101" before "1000", which plain text order would reverse.
    // Equal numbers fall back to the text, so "001" precedes "001a". The stable sort leaves files
    // with the same prefix in the name order of txt_subory.
    std::stable_sort(polozky.begin(), polozky.end(), [](const Polozka& a, const Polozka& b) {
        if (a.cislo != b.cislo) return a.cislo < b.cislo;
        return a.cislo_text < b.cislo_text;
    });
    ZoznamPiesni vysledok;
    vysledok.reserve(polozky.size());
    for (auto& p : polozky) vysledok.emplace_back(std::move(p.cislo_text), std::move(p.titul));
    return vysledok;
}

QString hlavicka_zoznamu(const QString& filter) {
    if (filter == FILTER_VECERADLO || filter == FILTER_MLADEZ) return filter;
    return HLAVICKA_ZOZNAMU;
}

QStringList cele_hodnoty_comboboxu(const QString& hlavicka, const ZoznamPiesni& piesne) {
    QStringList hodnoty;
    hodnoty.reserve(static_cast<qsizetype>(piesne.size()) + 1);
    // The header takes position 0, so the song at index i of piesne is entry i + 1.
    hodnoty << hlavicka;
    for (const auto& [cislo, titul] : piesne) hodnoty << cislo + QStringLiteral(" - ") + titul;
    return hodnoty;
}

ZoznamSuborov ziskaj_zoznam_suborov(const QString& hlavny) {
    ZoznamSuborov vysledok;
    // je_priecinok rejects an empty path, so an empty setting has to become "." before the check.
    const QString priecinok = hlavny.isEmpty() ? QStringLiteral(".") : hlavny;
    if (!je_priecinok(priecinok)) {
        vysledok.hlasenie = Hlasenie{QStringLiteral("Tobrin: Vyberte priečinok piesní"),
                                     QStringLiteral("Priečinok s piesňami neexistuje alebo je neplatný:\n") +
                                         priecinok + QStringLiteral("\n\nVyberte priečinok piesní v Nastaveniach.")};
        return vysledok;
    }
    try {
        for (const auto& s : txt_subory(priecinok)) vysledok.stemy << stem_mena(s.meno);
    } catch (...) {
        log_exception(QStringLiteral("Chyba pri čítaní zoznamu súborov"));
        // A failed read gives no names and no message, so the caller cannot take it for an empty
        // folder, which does carry a message.
        return {};
    }
    if (vysledok.stemy.isEmpty()) {
        vysledok.hlasenie = Hlasenie{
            QStringLiteral("Tobrin: Žiadne piesne"),
            QStringLiteral("V priečinku sa nenašli žiadne súbory .txt.\n\n"
                           "Skontrolujte zvolený priečinok v časti Nastavenia → Umiestnenie súborov.\n\n"
                           "Aktuálne nastavená cesta:\n") +
                QFileInfo(priecinok).absoluteFilePath()};
    }
    return vysledok;
}

// Returns the stems in the main folder that no filter's code list claims and that are not numbered
// songs. Codes and stems are compared as normalize_alnum keys, so case, accents and punctuation
// play no part.
QStringList _ziskaj_nezaradene_subory(const QString& hlavny) {
    QStringList kluce_k;
    QStringList kluce_r;
    for (const auto& f : obdobie_subory()) {
        // A filter without a code list has nothing to claim; zdroj_filtra fills the menu of such a
        // filter from this very function.
        if (!f.kody) continue;
        for (const auto& kod : *f.kody) {
            kluce_k << normalize_alnum(kod);
            if (f.nazov == FILTER_RUZENEC) kluce_r << normalize_alnum(kod);
        }
    }
    auto vynechat = [&](const QString& kluc) {
        // Three leading digits mark a numbered song, the same threshold as in ciselny_prefix.
        if (pocet_uvodnych_cislic(kluc) >= 3) return true;
        for (const auto& r : kluce_r) {
            // A rosary code claims each key that starts with it. An empty code key must be
            // skipped, since any string starts with the empty one and the whole folder would be
            // left out.
            if (!r.isEmpty() && kluc.startsWith(r)) return true;
        }
        for (const auto& k : kluce_k) {
            if (k.isEmpty() || !kluc.startsWith(k)) continue;
            // Other codes claim an exact match or one followed by a digit: for the code "1c", the
            // keys "1c" and "1c2" are left out, while "1cx" stays unless another code claims it.
            // The equal-size test must come first, because the next line reads the character just
            // after the code.
            if (kluc.size() == k.size()) return true;
            if (je_ascii_cislica(kluc[k.size()])) return true;
        }
        return false;
    };
    QStringList vysledok;
    try {
        if (!je_priecinok(hlavny)) return vysledok;
        for (const auto& s : txt_subory(hlavny)) {
            const QString stem = stem_mena(s.meno);
            if (!vynechat(normalize_alnum(stem))) vysledok << stem;
        }
    } catch (...) {
        log_exception(QStringLiteral("_ziskaj_nezaradene_subory: chyba pri čítaní priečinka"));
    }
    return vysledok;
}

QStringList _ziskaj_subory_vecheradlo(const QString& hlavny) {
    QStringList vysledok;
    try {
        const QString priecinok = _priecinok_vecheradlo(hlavny);
        if (!je_priecinok(priecinok)) return vysledok;
        for (const auto& s : txt_subory(priecinok)) {
            const QString stem = stem_mena(s.meno);
            const qsizetype n = pocet_uvodnych_cislic(stem);
            if (n < 3) continue;
            // The value of the first four digits at most decides: "699" is left out, "700" and
            // "0700" are kept, and "70012" counts as 7001.
            if (cislo_z_cislic(stem.left(std::min<qsizetype>(n, 4))) >= 700) vysledok << stem;
        }
    } catch (...) {
        log_exception(QStringLiteral("_ziskaj_subory_vecheradlo: chyba pri čítaní priečinka"));
    }
    return vysledok;
}

QString priecinok_zoznamu(const QString& hlavny, const QString& filter) {
    if (filter == FILTER_VECERADLO) return _priecinok_vecheradlo(hlavny);
    if (filter == FILTER_MLADEZ) return _priecinok_mladez(hlavny);
    return hlavny;
}

PredcitanyZoznam::~PredcitanyZoznam() {
    // A read never taken is waited for here: it reads files of a folder the program may change.
    if (vysledok_.valid()) vysledok_.wait();
}

void PredcitanyZoznam::zacni(const QString& priecinok) {
    // An earlier read is finished before priecinok_ is replaced, and its result is then discarded.
    // The worker gets its own copy of the path, so it does not touch the members of this object.
    if (vysledok_.valid()) vysledok_.wait();
    priecinok_ = priecinok;
    try {
        vysledok_ = std::async(std::launch::async, [priecinok] { return nacitaj_piesne_do_zoznamu_z_priecinka(priecinok); });
    } catch (...) {
        // No thread to spare: the first filter reads the folder itself.
        log_exception(QStringLiteral("Predčítanie zoznamu piesní sa nepodarilo spustiť"));
        vysledok_ = {};
    }
}

std::optional<ZoznamPiesni> PredcitanyZoznam::vezmi(const QString& priecinok) {
    if (!vysledok_.valid()) return std::nullopt;
    // get() blocks until the read is done and leaves the future invalid, so a second call finds
    // nothing. It runs before the folder is compared, which means a request for another folder
    // also uses up the list. Paths are compared as text, so two spellings of one folder count as
    // different.
    ZoznamPiesni zoznam = vysledok_.get();
    if (priecinok != priecinok_) return std::nullopt;
    return zoznam;
}

ZdrojFiltra zdroj_filtra(const QString& hlavny, const QString& filter, PredcitanyZoznam* predcitany) {
    ZdrojFiltra z;
    if (filter == FILTER_VECERADLO) {
        z.subor_menu = _ziskaj_subory_vecheradlo(hlavny);
        z.vzhlad = ZdrojFiltra::Vzhlad::Veceradlo;
    } else if (filter == FILTER_MLADEZ) {
        // Mládež has no file menu: its songs are in the song list.
        z.vzhlad = ZdrojFiltra::Vzhlad::Mladez;
    } else {
        // A filter without a code list shows files found on disk. One with a list shows its codes
        // whether or not the files exist, which is why a menu entry can lack a file. An unknown
        // filter leaves the menu empty.
        const FilterSubory* f = najdi_filter(filter);
        if (f && !f->kody) {
            z.subor_menu = _ziskaj_nezaradene_subory(hlavny);
        } else if (f) {
            z.subor_menu = *f->kody;
        }
    }
    z.priecinok_zoznamu = priecinok_zoznamu(hlavny, filter);
    z.hlavicka = hlavicka_zoznamu(filter);
    auto hotovy = predcitany ? predcitany->vezmi(z.priecinok_zoznamu) : std::nullopt;
    // An empty list that was read beforehand still counts as a result and is not read again.
    z.piesne = hotovy ? std::move(*hotovy) : nacitaj_piesne_do_zoznamu_z_priecinka(z.priecinok_zoznamu);
    z.cele_hodnoty = cele_hodnoty_comboboxu(z.hlavicka, z.piesne);
    return z;
}

// Listing shared by copies of HladanieVPriecinku and not changed after the constructor. subory
// holds every listed file, including those with an empty or repeated key; mapa holds one entry per
// distinct key, in search order.
struct HladanieVPriecinku::Index {
    std::vector<detail::SuborPriecinka> subory;
    std::vector<std::pair<QString, qsizetype>> mapa;  // (key, index into subory), first file per key
    // The value is a position in mapa, not in subory; mapa then gives the file.
    QHash<QString, qsizetype> podla_kluca;
    QString hlavny_abs;
    // Stays false until all folders have been listed, and the searches return nothing while it is
    // false.
    bool citatelne = false;
};

HladanieVPriecinku::HladanieVPriecinku(const QString& hlavny, const QString& filter) {
    auto novy = std::make_shared<Index>();
    // Stored before the early return below, so index_ is set even for a missing folder and the
    // methods can use it without a null check.
    index_ = novy;
    Index& x = *novy;
    if (!je_priecinok(hlavny)) return;
    try {
        x.hlavny_abs = QDir(hlavny).absolutePath();
        for (const QString& priecinok : _priecinky_pre_hladanie(hlavny, filter)) {
            for (auto& s : txt_subory(priecinok)) {
                // The key has to be computed before the entry is moved into subory on the next
                // line.
                QString kluc = normalize_alnum(stem_mena(s.meno));
                x.subory.push_back(std::move(s));
                // A file skipped here stays in subory, so the search by name can still reach it
                // and pocet_suborov counts it. With the same key in two folders, the folder
                // searched first keeps it.
                if (kluc.isEmpty() || x.podla_kluca.contains(kluc)) continue;
                // Uses the size of mapa before the append below, which is the position the new
                // entry will get. The key is copied here and moved only afterwards.
                x.podla_kluca.insert(kluc, static_cast<qsizetype>(x.mapa.size()));
                x.mapa.emplace_back(std::move(kluc), static_cast<qsizetype>(x.subory.size()) - 1);
            }
        }
        x.citatelne = true;
    } catch (...) {
        log_exception(QStringLiteral("Chyba pri čítaní priečinka"));
        // A failure in one folder discards the files of the others too, so a search does not
        // answer from a partial listing.
        x.subory.clear();
        x.mapa.clear();
        x.podla_kluca.clear();
    }
}

bool HladanieVPriecinku::citatelne() const {
    return index_->citatelne;
}

std::size_t HladanieVPriecinku::pocet_suborov() const {
    return index_->subory.size();
}

// The prefix search over the folders listed once; `Hladanie::AjPodlaMena` adds the load's
// second step (the first file whose name, lower-cased, starts with the lower-cased text).
std::optional<OdkazNaPiesen> HladanieVPriecinku::najdi(const QString& text, Hladanie hladanie) const {
    if (text.trimmed().isEmpty() || !index_->citatelne) return std::nullopt;
    const Index& x = *index_;
    const QString p = normalize_alnum(text);

    auto odkaz = [&](qsizetype i) -> std::optional<OdkazNaPiesen> {
        const auto& s = x.subory[static_cast<size_t>(i)];
        return OdkazNaPiesen{relativne_k_hlavnemu(x.hlavny_abs, s.cesta), s.cesta, stem_mena(s.meno)};
    };
    auto podla_kluca = [&](const QString& k) -> std::optional<OdkazNaPiesen> {
        const auto it = x.podla_kluca.constFind(k);
        if (it == x.podla_kluca.constEnd()) return std::nullopt;
        return odkaz(x.mapa[static_cast<size_t>(*it)].second);
    };
    // Scans in folder order, then name order, and takes the first match. A match from an earlier
    // step in najdi therefore wins even if it lies in a later folder.
    auto prvy = [&](auto&& podmienka) -> std::optional<OdkazNaPiesen> {
        for (const auto& [k, i] : x.mapa) {
            if (podmienka(k)) return odkaz(i);
        }
        return std::nullopt;
    };

    // Text made only of punctuation has an empty key, which would be a prefix of each key, so it
    // skips to the search by name.
    if (!p.isEmpty()) {
        if (auto f = podla_kluca(p)) return f;
        // A number is tried exactly as typed, then padded to three digits, then without leading
        // zeros, then as a padded prefix. Typing "7" thus finds "007" or "007 Title" before the
        // general prefix step could pick "700", and "0016" finds "016". Only zeros leave an empty
        // short form, so "000" uses "0" and is padded back to "000".
        if (su_len_cislice(p)) {
            QString kratke = bez_uvodnych_nul(p);
            if (kratke.isEmpty()) kratke = QStringLiteral("0");
            const QString doplnene = kratke.rightJustified(3, QLatin1Char('0'));
            if (auto f = podla_kluca(doplnene)) return f;
            if (auto f = podla_kluca(kratke)) return f;
            if (auto f = prvy([&](const QString& k) { return k.startsWith(doplnene); })) return f;
        }
        if (auto f = prvy([&](const QString& k) { return k.startsWith(p); })) return f;
        // Matching inside a key comes after all prefix steps, as it is the looser test: "16" would
        // also match "1162".
        if (auto f = prvy([&](const QString& k) { return k.contains(p); })) return f;
        const QString q = bez_uvodnych_nul(p);
        // Ignores leading zeros on both sides, so "0007a" can still find "007a". An empty q is
        // excluded because it would match the first key.
        if (!q.isEmpty()) {
            if (auto f = prvy([&](const QString& k) { return bez_uvodnych_nul(k).startsWith(q); })) return f;
        }
    }
    // Compares whole names, extension and punctuation included, and the typed text is not trimmed.
    // Typing "016.txt" has the key "016txt", which misses the key "016", but it matches the file
    // name here.
    if (hladanie == Hladanie::AjPodlaMena) {
        const QString hladane = text.toLower();
        for (qsizetype i = 0; i < static_cast<qsizetype>(x.subory.size()); ++i)
            if (x.subory[static_cast<size_t>(i)].meno.toLower().startsWith(hladane)) return odkaz(i);
    }
    return std::nullopt;
}

// Does no padding and no prefix matching, so "7" does not find "007".
std::optional<OdkazNaPiesen> HladanieVPriecinku::najdi_presne(const QString& text) const {
    const QString p = normalize_alnum(text);
    if (p.isEmpty() || !index_->citatelne) return std::nullopt;
    const auto it = index_->podla_kluca.constFind(p);
    if (it == index_->podla_kluca.constEnd()) return std::nullopt;
    const auto& s = index_->subory[static_cast<size_t>(index_->mapa[static_cast<size_t>(*it)].second)];
    return OdkazNaPiesen{relativne_k_hlavnemu(index_->hlavny_abs, s.cesta), s.cesta, stem_mena(s.meno)};
}

std::optional<OdkazNaPiesen> najdi_piesen(const QString& hlavny, const QString& filter, const QString& text,
                                          Hladanie hladanie) {
    // Blank text is turned away before the constructor lists three folders for nothing.
    if (text.trimmed().isEmpty()) return std::nullopt;
    return HladanieVPriecinku(hlavny, filter).najdi(text, hladanie);
}

std::optional<QString> najdi_subor_podla_prefixu(const QString& hlavny, const QString& filter,
                                                 const QString& prefix) {
    const auto o = najdi_piesen(hlavny, filter, prefix);
    if (!o) return std::nullopt;
    return o->relativna;
}

QString absolutna_cesta(const QString& hlavny, const QString& relativna) {
    // Making the folder absolute first gives an absolute result even for a relative setting such
    // as ".".
    return QDir(QDir(hlavny).absolutePath()).filePath(relativna);
}

QString stem_suboru(const QString& relativna) {
    const qsizetype lomka = relativna.lastIndexOf(QLatin1Char('/'));
    return stem_mena(lomka >= 0 ? relativna.mid(lomka + 1) : relativna);
}

// Backspace and Delete are not among these keys, so erasing characters still schedules the load.
bool ignoruje_auto_nacitanie(int qt_key) {
    switch (qt_key) {
        case Qt::Key_Plus:
        case Qt::Key_Minus:
        case Qt::Key_Equal:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
            return true;
        default:
            return false;
    }
}

AutoNacitanie rozhodni_auto_nacitanie(const QString& hlavny, const QString& filter, const QString& text_pola,
                                      const QString& subor_menu_hodnota, const QString& nazov_piesne) {
    AutoNacitanie r;
    const QString kluc = normalize_alnum(text_pola.trimmed());
    // Also true for text of punctuation alone. The song is unloaded only if the file menu shows
    // its placeholder; otherwise a file chosen from the menu stays loaded.
    if (kluc.isEmpty()) {
        r.akcia = subor_menu_hodnota == SUBOR_MENU_PRAZDNE ? AutoNacitanie::Akcia::Vylozit
                                                            : AutoNacitanie::Akcia::Nic;
        return r;
    }
    const auto najdeny = najdi_piesen(hlavny, filter, kluc);
    if (!najdeny) {
        r.akcia = AutoNacitanie::Akcia::Vylozit;
        return r;
    }
    r.piesen = *najdeny;
    // Comparing stems keeps a song that is already loaded from being loaded again after further
    // typing, for example when "16" becomes "016" and both find the same file.
    r.akcia = r.piesen.stem == nazov_piesne ? AutoNacitanie::Akcia::Nic : AutoNacitanie::Akcia::Nacitat;
    return r;
}

EnterVPoli rozhodni_enter(const QString& hlavny, const QString& filter, const QString& text_pola,
                          bool is_text_visible) {
    EnterVPoli r;
    const QString text = text_pola.trimmed();
    // A blank field and a field without letters or digits differ: the first activates the
    // projection, the second does nothing.
    if (text.isEmpty()) {
        r.akcia = EnterVPoli::Akcia::AktivujProjekciu;
        return r;
    }
    const QString kluc = normalize_alnum(text);
    if (kluc.isEmpty()) return r;
    const auto najdeny = najdi_piesen(hlavny, filter, kluc);
    if (!najdeny) {
        r.akcia = EnterVPoli::Akcia::Nenajdene;
        r.hlasenie = Hlasenie{TITUL_NENAJDENE,
                              sprava_neobycajneho_suboru(hlavny, filter, text).value_or(sprava_nenajdene_enter(text))};
        return r;
    }
    r.piesen = *najdeny;
    // With text visible, Enter turns the projection off even if the field names another song; the
    // found song is filled in either way.
    r.akcia = is_text_visible ? EnterVPoli::Akcia::VypniProjekciu : EnterVPoli::Akcia::NacitajAProjektuj;
    return r;
}

QString sprava_nenajdene_enter(const QString& napisane) {
    return QStringLiteral("Súbor „") + napisane +
           QStringLiteral("“ neexistuje.\n\nMôžete ho doplniť alebo vytvoriť a pridať do priečinka piesní.");
}

QString sprava_nenajdene_manualne(const QString& napisane) {
    return QStringLiteral("Súbor „") + napisane + QStringLiteral("“ neexistuje v priečinku piesní.");
}

std::optional<QString> sprava_neobycajneho_suboru(const QString& hlavny, const QString& filter, const QString& napisane) {
    const QString text = napisane.trimmed();
    // Separators are refused so that the name can only mean an entry directly in a search folder.
    if (text.isEmpty() || text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'))) return std::nullopt;
    QStringList mena{text.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) ? text : text + QStringLiteral(".txt")};
    // One or two digits also stand for their padded form: "7" checks "7.txt" and then "007.txt" in
    // each folder.
    if (su_len_cislice(text) && text.size() < 3) mena << text.rightJustified(3, QLatin1Char('0')) + QStringLiteral(".txt");
    for (const QString& priecinok : _priecinky_pre_hladanie(hlavny, filter)) {
        if (!je_priecinok(priecinok)) continue;
        for (const QString& meno : mena) {
            // Only the entry's type is asked: a named pipe is never opened here.
            const QFileInfo info(QDir(priecinok).filePath(meno));
            // Ordinary files and missing entries, broken links among them, are passed over; the
            // first entry of another kind decides the message.
            if (!info.exists() || info.isFile()) continue;
            if (info.isDir())
                return QStringLiteral("„%1“ v priečinku piesní je priečinok, nie súbor piesne.").arg(meno);
            return QStringLiteral("„%1“ v priečinku piesní nie je obyčajný súbor (je to zariadenie alebo "
                                  "pomenovaná rúra), pieseň sa z neho nedá načítať.")
                .arg(meno);
        }
    }
    return std::nullopt;
}

QString sprava_chybajuci_subor_menu(const QString& kod, const QString& filter) {
    const QString chyba = QStringLiteral("Súbor „") + kod + QStringLiteral("“ v priečinku piesní chýba.");
    // Rosary files are written by hand; the season codes are what the refrain downloads write.
    bool refren = false;
    for (const FilterSubory& f : obdobie_subory())
        if (f.nazov == filter && f.nazov != FILTER_RUZENEC && f.kody) refren = true;
    if (!refren) return chyba;
    return chyba + QStringLiteral(" Refrény žalmov sa zvyčajne sťahujú cez Liturgické nástroje → "
                                  "Stiahnuť refrény žalmov.");
}

QString text_popisu(const QString& stem) {
    const auto popis = popis_suboru(stem);
    // A stem without a description gives an empty string, which leaves the label blank.
    return popis ? QStringLiteral("Žalmy pre ") + *popis : QString();
}

QString text_direktorium_labelu_pre_obdobie(const QString& obdobie) {
    return QStringLiteral("Odporúčané piesne pre:\n") + obdobie;
}

}  // namespace tobrin
