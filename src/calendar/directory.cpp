/*
 * Turns the built-in directory table into two full snapshots of periods and rows, and lets callers
 * switch which one is current. A row lookup by part code goes through `mapa_kodov` to a day name,
 * then to the first row with that name in the current snapshot. Rank and vigil questions bypass
 * the snapshots and search a prepared index, because those facts do not differ between the
 * versions. The tables are built on first use and constant afterwards; the shared state that
 * changes is the current snapshot and its letter, set together under one mutex.
 */
#include "calendar/directory.h"

#include "calendar/data_tables.h"
#include "calendar/directory_index.h"
#include "foundation/log.h"

#include <QHash>
#include <QRegularExpression>

#include <mutex>

namespace tobrin {

using namespace detail;

namespace {

QString text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

PiesneDna piesne_zo_zaznamu(const PiesneZaznam& z) {
    return {text(z.uvodny), text(z.ofertorium), text(z.prijimanie), text(z.kant), text(z.po_omsi)};
}

// The opening song stands for the whole entry: a null `uvodny` means no entry, while an empty
// string still counts as one.
bool ma_piesne(const PiesneZaznam& z) { return z.uvodny != nullptr; }

// Both versions as whole snapshots, built once; the switch only chooses between them.
struct Verzie {
    std::shared_ptr<const Direktorium> a;
    std::shared_ptr<const Direktorium> b;
};

const Verzie& verzie() {
    static const Verzie v = [] {
        Direktorium a;
        Direktorium b;
        for (const DirektoriumZaznam& z : DATA_DIREKTORIUM) {
            const QString obdobie = text(z.obdobie);
            // A period starts when the name differs from the previous row's, so the rows of one
            // period must be adjacent in the table; a name that came back later would open a
            // second group. Testing `a` is enough because both snapshots grow in step.
            if (a.empty() || a.back().nazov != obdobie) {
                a.push_back({obdobie, {}});
                b.push_back({obdobie, {}});
            }
            RiadokDirektoria r;
            r.den = text(z.den);
            r.stupen = text(z.stupen);
            // `neuvedena` leaves the optional unset, which keeps "not stated" apart from "no".
            if (z.vigilia != Vigilia::neuvedena) r.vlastna_omsa_vigilie = (z.vigilia == Vigilia::ano);
            r.poznamka = text(z.poznamka);
            r.piesne = piesne_zo_zaznamu(z.a);
            // The row is copied into A before its songs are replaced for B; the other order would
            // put B numbers into A.
            a.back().riadky.push_back(r);
            // Rows without a version B entry keep their version A numbers.
            if (ma_piesne(z.b)) r.piesne = piesne_zo_zaznamu(z.b);
            b.back().riadky.push_back(r);
        }
        return Verzie{std::make_shared<const Direktorium>(std::move(a)),
                      std::make_shared<const Direktorium>(std::move(b))};
    }();
    return v;
}

// Guards the two variables below, so that the snapshot and the letter reported for it agree.
// `verzie` does not take this mutex and may be called while it is held.
std::mutex g_verzia_mutex;
std::shared_ptr<const Direktorium> g_aktivne;   // null until first use: version A
QString g_aktivna_verzia = QStringLiteral("A");

// First exact match on both period and day. The pointer leads into the static table, so it stays
// valid.
const DirektoriumZaznam* najdi_zaznam(const QString& obdobie, const QString& den) {
    for (const DirektoriumZaznam& z : DATA_DIREKTORIUM)
        if (text(z.obdobie) == obdobie && text(z.den) == den) return &z;
    return nullptr;
}

// Expects lower-case numerals and no inner spaces, so the text must be lowered first: "(14.ix.)"
// matches, "(14. ix.)" does not.
const QRegularExpression& re_datova_pripona_mala() {
    static const QRegularExpression re(QStringLiteral("\\s*\\(\\d{1,2}\\.[ivx]+\\.\\)"));
    return re;
}

// The two comparison variants of a day name (with and without parenthesised additions).
std::pair<QString, QString> varianty_nazvu(const QString& nazov) {
    static const QRegularExpression zatvorky(QStringLiteral("\\s*\\([^)]*\\)"));
    static const QRegularExpression medzery(QStringLiteral("\\s+"));
    // For "Sv. Ondreja, apoštola (30. XI.)" the spaced date stays in v1 and only v2 loses it,
    // giving "sv. ondreja, apoštola". A compact "(14.IX.)" disappears from both.
    QString v1 = nazov.trimmed().toLower();
    v1.remove(QLatin1Char('*'));
    v1.remove(re_datova_pripona_mala());
    v1 = v1.trimmed();
    QString v2 = v1;
    v2.remove(zatvorky);
    v2 = v2.trimmed();
    // Spaces are collapsed last, because a removed star that stood between two spaces leaves both
    // behind.
    v1.replace(medzery, QStringLiteral(" "));
    v2.replace(medzery, QStringLiteral(" "));
    return {v1, v2};
}

struct IndexRiadku {
    QString den;
    QString den_upper;
    std::pair<QString, QString> varianty;
    QString vigilia_kluc;        // name without date suffix, trimmed, lower case
    QString stupen;
    bool vigilia = false;
};

const std::vector<IndexRiadku>& index_riadkov() {
    static const std::vector<IndexRiadku> index = [] {
        // Upper-case numerals here, since the suffix is cut from the name before it is lowered.
        static const QRegularExpression pripona(QStringLiteral("\\s*\\(\\d{1,2}\\.[IVX]+\\.\\)"));
        std::vector<IndexRiadku> v;
        for (const DirektoriumZaznam& z : DATA_DIREKTORIUM) {
            IndexRiadku r;
            r.den = text(z.den);
            r.den_upper = r.den.toUpper();
            r.varianty = varianty_nazvu(r.den);
            QString k = r.den;
            k.remove(pripona);
            r.vigilia_kluc = k.trimmed().toLower();
            r.stupen = text(z.stupen);
            // Anything but `ano`, including `neuvedena`, becomes false.
            r.vigilia = z.vigilia == Vigilia::ano;
            v.push_back(std::move(r));
        }
        return v;
    }();
    return index;
}

const QHash<QString, QString>& mapa_kodov() {
    static const QHash<QString, QString> mapa = [] {
        QHash<QString, QString> m;
        const auto pridaj = [&m](const QString& pripona, const QString& vzor, int od, int po) {
            for (int n = od; n <= po; ++n) m.insert(QString::number(n) + pripona, vzor.arg(n));
        };
        pridaj(QStringLiteral("AD"), QStringLiteral("%1. adventná nedeľa"), 1, 4);
        pridaj(QStringLiteral("P"), QStringLiteral("%1. pôstna nedeľa"), 1, 5);
        pridaj(QStringLiteral("VN"), QStringLiteral("%1. veľkonočná nedeľa"), 2, 7);
        pridaj(QStringLiteral("C"), QStringLiteral("%1. cezročná nedeľa"), 2, 34);
        // `insert` replaces an existing key, so a table entry for a code such as "3AD" would win
        // over the generated "3. adventná nedeľa". These entries must therefore come last.
        for (const KodNazovZaznam& z : DATA_DIREKTORIUM_MAP) m.insert(text(z.kod), text(z.nazov));
        return m;
    }();
    return mapa;
}

// The list position plus one is the month: "IX" sits at index 8 and gives 9, and an unknown
// numeral turns -1 into 0.
int rimsky_mesiac(const QString& rimske) {
    static const QStringList RIMSKE_MESIACE = {
        QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV"),
        QStringLiteral("V"), QStringLiteral("VI"), QStringLiteral("VII"), QStringLiteral("VIII"),
        QStringLiteral("IX"), QStringLiteral("X"), QStringLiteral("XI"), QStringLiteral("XII")};
    return static_cast<int>(RIMSKE_MESIACE.indexOf(rimske)) + 1;  // 0: not a month
}

}  // namespace

namespace detail {

// Rows without a date suffix or with an invalid month are dropped, so positions here do not match
// table positions. A name ending in "(14.IX.)" gives day 14, month 9 and code "9L".
const std::vector<DatovanyRiadok>& datovane_riadky_direktoria() {
    static const std::vector<DatovanyRiadok> riadky = [] {
        static const QRegularExpression pripona(QStringLiteral("\\((\\d{1,2})\\.([IVX]+)\\.\\)"));
        std::vector<DatovanyRiadok> v;
        for (const DirektoriumZaznam& z : DATA_DIREKTORIUM) {
            const QString den = text(z.den);
            const auto m = pripona.match(den);
            if (!m.hasMatch()) continue;
            const int mesiac = rimsky_mesiac(m.captured(2));
            if (mesiac == 0) continue;
            QString nazov = den;
            nazov.remove(pripona);
            v.push_back({m.captured(1).toInt(), mesiac, QString::number(mesiac) + QLatin1Char('L'),
                         nazov.trimmed().toUpper(), text(z.stupen)});
        }
        return v;
    }();
    return riadky;
}

}  // namespace detail

std::shared_ptr<const Direktorium> direktorium_data() {
    std::lock_guard lock(g_verzia_mutex);
    // The pointer is copied under the lock. A later switch replaces `g_aktivne` but leaves the
    // snapshot a caller already holds unchanged.
    if (!g_aktivne) g_aktivne = verzie().a;
    return g_aktivne;
}

// Reads version A without the lock: the snapshots are constant and both contain the same periods.
QStringList nazvy_obdobi_direktoria() {
    QStringList n;
    for (const ObdobieDirektoria& o : *verzie().a) n << o.nazov;
    return n;
}

const QStringList& DIREKTORIUM_CISELNE_POLIA() {
    static const QStringList polia = {QStringLiteral("uvodny"), QStringLiteral("ofertorium"),
                                      QStringLiteral("prijimanie"), QStringLiteral("kant"),
                                      QStringLiteral("po_omsi")};
    return polia;
}

// Must accept the same names as `DIREKTORIUM_CISELNE_POLIA`; a name added only there would read as
// empty here.
QString pole_piesne(const PiesneDna& p, const QString& pole) {
    if (pole == QLatin1String("uvodny")) return p.uvodny;
    if (pole == QLatin1String("ofertorium")) return p.ofertorium;
    if (pole == QLatin1String("prijimanie")) return p.prijimanie;
    if (pole == QLatin1String("kant")) return p.kant;
    if (pole == QLatin1String("po_omsi")) return p.po_omsi;
    return {};
}

std::optional<PiesneDna> piesne_verzie_a(const QString& obdobie, const QString& den) {
    const DirektoriumZaznam* z = najdi_zaznam(obdobie, den);
    if (!z) return std::nullopt;
    return piesne_zo_zaznamu(z->a);
}

// Unlike the B snapshot, this does not fall back to A numbers: a row without a B entry gives
// nullopt, just like an unknown row.
std::optional<PiesneDna> piesne_verzie_b(const QString& obdobie, const QString& den) {
    const DirektoriumZaznam* z = najdi_zaznam(obdobie, den);
    if (!z || !ma_piesne(z->b)) return std::nullopt;
    return piesne_zo_zaznamu(z->b);
}

// Anything but "B" after trimming and upper-casing selects A: " b " sets "B", while "C" or an
// empty string sets "A".
QString prepni_verziu_direktoria(const QString& verzia) {
    const QString cielova =
        verzia.trimmed().toUpper() == QLatin1String("B") ? QStringLiteral("B") : QStringLiteral("A");
    {
        std::lock_guard lock(g_verzia_mutex);
        g_aktivne = cielova == QLatin1String("B") ? verzie().b : verzie().a;
        g_aktivna_verzia = cielova;
    }
    // Logged after the lock is released, so readers do not wait for the logging.
    log_info(QStringLiteral("Direktórium: aktívna databáza čísel piesní prepnutá na verziu %1").arg(cielova));
    return cielova;
}

QString zisti_aktivnu_verziu_direktoria() {
    std::lock_guard lock(g_verzia_mutex);
    return g_aktivna_verzia;
}

// An unknown code yields an empty name, which `riadok_direktoria_podla_dna` turns into nullopt.
QString den_direktoria_pre_kod(const QString& kod) { return mapa_kodov().value(kod); }

std::optional<RiadokDirektoria> riadok_direktoria_podla_dna(const QString& den) {
    if (den.isEmpty()) return std::nullopt;
    // Holding `d` keeps the snapshot alive through the loops even if another thread switches
    // versions. The row is returned as a copy, so it does not depend on the snapshot either.
    const auto d = direktorium_data();
    for (const ObdobieDirektoria& o : *d)
        for (const RiadokDirektoria& r : o.riadky)
            if (r.den == den) return r;
    return std::nullopt;
}

std::optional<RiadokDirektoria> riadok_direktoria_pre_kod(const QString& kod) {
    return riadok_direktoria_podla_dna(den_direktoria_pre_kod(kod));
}

namespace {

// The first row in table order that shares a variant wins, and its rank is returned even when
// empty; the search does not go on to a later row.
QString stupen_bez_pamate(const QString& nazov) {
    const auto [v1, v2] = varianty_nazvu(nazov);
    const QString upper = nazov.toUpper();
    for (const IndexRiadku& r : index_riadkov()) {
        const auto& [r1, r2] = r.varianty;
        if (v1 == r1 || v1 == r2 || v2 == r1 || v2 == r2 || upper == r.den_upper) return r.stupen;
    }
    return {};
}

// The titles ask for the same few hundred names again and again; the regex work is done once
// per thread. A memo of its own per thread needs no lock, and its values are private copies,
// so threads never touch a shared reference count.
constexpr qsizetype MAX_PAMAT_STUPNOV = 2048;

}  // namespace

QString ziskaj_stupen_liturgickeho_dna(const QString& nazov) {
    if (nazov.isEmpty()) return {};
    thread_local QHash<QString, QString> stupne;
    const auto it = stupne.constFind(nazov);
    if (it != stupne.constEnd()) return *it;
    const QString spolocny = stupen_bez_pamate(nazov);
    // Building from pointer and length makes a deep copy; plain assignment would share the buffer
    // with the index that all threads read.
    const QString stupen(spolocny.constData(), spolocny.size());
    // A full memo is dropped whole and refills on demand. Empty ranks are stored too, so an
    // unknown name is not searched for on each call.
    if (stupne.size() >= MAX_PAMAT_STUPNOV) stupne.clear();
    stupne.insert(QString(nazov.constData(), nazov.size()), stupen);
    return stupen;
}

bool ma_vlastnu_omsu_vigilie(const QString& nazov) {
    if (nazov.isEmpty()) return false;
    // The input keeps its suffix: a name without a date matches `vigilia_kluc`, one with a date
    // matches through `den_upper`. Other bracketed additions must be equal, unlike in the rank
    // search.
    const QString kluc = nazov.trimmed().toLower();
    const QString upper = nazov.toUpper();
    for (const IndexRiadku& r : index_riadkov())
        if (kluc == r.vigilia_kluc || upper == r.den_upper) return r.vigilia;
    return false;
}

// Takes one to three digits and an optional letter, bounded as a word: "123a, 45" gives "123a",
// while "1234" gives nothing.
QString vyber_prvu_piesen_z_direktorioveho_textu(const QString& text) {
    static const QRegularExpression re(QStringLiteral("\\b\\d{1,3}[A-Za-z]?\\b"));
    if (text.isEmpty()) return {};
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(0) : QString();
}

QString format_cislo_piesne_pre_vstup(const std::optional<QString>& cislo) {
    const QString t = cislo.value_or(QString()).trimmed();
    if (t.isEmpty()) return {};
    // Only pure ASCII digits are normalised; "012a" comes back unchanged.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return t;
    // Stops before the last character, so "007" becomes "7" and "000" becomes "0", not an empty
    // string.
    qsizetype i = 0;
    while (i < t.size() - 1 && t[i] == QLatin1Char('0')) ++i;
    return t.mid(i);
}

}  // namespace tobrin
