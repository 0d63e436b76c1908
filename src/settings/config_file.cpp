/*
 * Turns config.json into a settings struct with usable values, and turns that struct back into
 * file text. On load, nacitaj_config reads a bounded number of bytes, nacitaj_config_z_obsahu
 * parses them, and oprav_config lays the file over the defaults, repairs it row by row and
 * rebuilds the JSON object. The table DEFINICIE_NASTAVENI drives both directions by tying a key to
 * a struct field and a load rule. Loading does not rewrite config.json: the result carries
 * treba_ulozit, and the write is a separate call to _zapis_config_na_disk. When that write fails,
 * its result still holds the serialised text for uloz_alternativne.
 */
#include "settings/config_file.h"

#include "foundation/atomic_write.h"
#include "foundation/log.h"
#include "foundation/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace tobrin {

// farba_obdobia compares these names exactly, accents and case included, and nazvy_obdobi returns
// them in this order. A changed spelling makes the lookup miss for settings stored under the old
// one.
const std::array<LiturgickeObdobie, 5> LITURGICKE_OBDOBIA = {{
    {"Adventné", "#FF80FF"},
    {"Vianočné", "#FFCC33"},
    {"Pôstne", "#FF80FF"},
    {"Veľkonočné", "#FFCC33"},
    {"Cezročné", "#80FF00"},
}};

// The macro turns one list into table rows. The key text is the field's own name (#kluc), so
// renaming a field also renames its key in config.json. Row order becomes the key order of the
// written file, because _zostav_config_dict walks this table.
const std::array<DefiniciaNastavenia, POCET_NASTAVENI> DEFINICIE_NASTAVENI = {{
#define TOBRIN_RIADOK_NASTAVENI(typ, kluc, predvolena, pravidlo, min, max, povolene) \
    {#kluc, &Nastavenia::kluc, PravidloNacitania::pravidlo, min, max, povolene},
    TOBRIN_NASTAVENIA(TOBRIN_RIADOK_NASTAVENI)
#undef TOBRIN_RIADOK_NASTAVENI
}};

// Filled by a lambda that runs once at start-up. It reads DEFINICIE_NASTAVENI, so it must stay
// below it: within one source file such objects are initialised in the order of definition.
const std::array<std::string_view, POCET_NASTAVENI> KLUCE_CONFIGU = [] {
    std::array<std::string_view, POCET_NASTAVENI> kluce{};
    for (std::size_t i = 0; i < POCET_NASTAVENI; ++i) kluce[i] = DEFINICIE_NASTAVENI[i].kluc;
    return kluce;
}();

namespace {

// A real file has about 2 KB; the bound is the one of every text file (atomic_write.h).
constexpr qint64 MAX_VELKOST_SUBORU = MAX_VELKOST_TEXTOVEHO_SUBORU;

// The size is passed explicitly, so a NUL inside a JSON string does not cut the text short;
// vyries_cestu depends on seeing it.
QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string s(const QString& t) { return t.toStdString(); }

// One line without indentation, non-ASCII characters as they are. The replace handler keeps
// invalid UTF-8 in a damaged value from throwing while a log line or a repair record is being
// built.
QString dump(const ordered_json& v) { return q(v.dump(-1, ' ', false, ordered_json::error_handler_t::replace)); }

// A stored value as it appears inside the quotes of a repair line.
QString textova_forma(const ordered_json& v) { return v.is_string() ? q(v.get<std::string>()) : dump(v); }
// A stored value in literal form: texts quoted, anything else as JSON.
QString doslovne(const ordered_json& v) {
    // The quotes tell a text from a number in the repair record: the string "12" gives '12' with
    // quotes, the number 12 gives a bare 12. Quotes inside the text are not escaped, so the result
    // is for reading, not for parsing.
    return v.is_string() ? QLatin1Char('\'') + q(v.get<std::string>()) + QLatin1Char('\'') : dump(v);
}

// Name of a JSON kind as the log lines show it.
QString nazov_typu(const ordered_json& v) {
    // The library stores integers as signed or unsigned, and both read as "int" here. An object
    // has no case of its own and falls to the default.
    switch (v.type()) {
        case ordered_json::value_t::array: return QStringLiteral("list");
        case ordered_json::value_t::string: return QStringLiteral("str");
        case ordered_json::value_t::boolean: return QStringLiteral("bool");
        case ordered_json::value_t::number_integer:
        case ordered_json::value_t::number_unsigned: return QStringLiteral("int");
        case ordered_json::value_t::number_float: return QStringLiteral("float");
        case ordered_json::value_t::null: return QStringLiteral("NoneType");
        default: return QStringLiteral("iný");
    }
}

// Both ends are included, and NaN fails both comparisons. Callers test with this before casting,
// since converting a floating-point value outside the range of int is undefined behaviour.
bool v_rozsahu_int(long double d) {
    return d >= static_cast<long double>(std::numeric_limits<int>::min()) &&
           d <= static_cast<long double>(std::numeric_limits<int>::max());
}

// A number, or a text holding one (always read with a decimal point, whatever the locale).
std::optional<double> realne_cislo(const ordered_json& v) {
    // A boolean is not a number to the JSON library, so it needs a branch of its own: true counts
    // as 1.0 and false as 0.0.
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        // std::from_chars accepts neither leading spaces nor a plus sign, so both are removed
        // first: " +0.25 " becomes "0.25".
        std::string t = s(q(v.get<std::string>()).trimmed());
        if (!t.empty() && t.front() == '+') t.erase(0, 1);
        double d = 0;
        const auto [koniec, chyba] = std::from_chars(t.data(), t.data() + t.size(), d);
        // The whole text must be consumed. "0,25" stops at the comma after reading 0 and is
        // refused instead of passing as zero.
        if (chyba != std::errc() || koniec != t.data() + t.size() || t.empty()) return std::nullopt;
        return d;
    }
    return std::nullopt;
}

// Truth value: false, 0, "", [], {} and null are false, everything else true.
bool pravdivost(const ordered_json& v) {
    // Strings are judged by length, not by meaning, so "false" and "0" both count as true.
    switch (v.type()) {
        case ordered_json::value_t::null: return false;
        case ordered_json::value_t::boolean: return v.get<bool>();
        case ordered_json::value_t::number_integer: return v.get<std::int64_t>() != 0;
        case ordered_json::value_t::number_unsigned: return v.get<std::uint64_t>() != 0;
        case ordered_json::value_t::number_float: return v.get<double>() != 0.0;
        case ordered_json::value_t::string:
        case ordered_json::value_t::array:
        // For a JSON string, empty() on the value is false even when the text has no characters,
        // which is why the text itself is checked as well.
        case ordered_json::value_t::object: return !v.empty() && !(v.is_string() && v.get<std::string>().empty());
        default: return true;
    }
}

// No trimming and no change of case: a value that differs from the list by one space or one
// capital letter gives no result, and the caller falls back to the default.
std::optional<QString> presny_text(const ordered_json& v, const QStringList& povolene) {
    if (!v.is_string()) return std::nullopt;
    const QString t = q(v.get<std::string>());
    if (!povolene.contains(t)) return std::nullopt;
    return t;
}

// The pattern is anchored at both ends, so exactly a hash and six hex digits pass; "#FFF" and
// "#FFCC33 " with a trailing space do not.
bool je_farba(const ordered_json& v) {
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-Fa-f]{6}")));
    return v.is_string() && re.match(q(v.get<std::string>())).hasMatch();
}

// Absolute path with links followed; empty when there is nothing to resolve.
QString vyries_cestu(const QString& cesta) {
    // A NUL can come only from a hand-edited file; no file system call accepts it.
    if (cesta.trimmed().isEmpty() || cesta.contains(QChar(0))) return {};
    // A relative path is resolved against the current directory. canonicalFilePath is empty for a
    // path that does not exist, so the cleaned absolute path is returned then; a non-empty result
    // is therefore no proof that the folder exists, and callers test isDir themselves.
    const QString abs = QFileInfo(cesta).absoluteFilePath();
    const QString kanonicka = QFileInfo(abs).canonicalFilePath();
    return kanonicka.isEmpty() ? QDir::cleanPath(abs) : kanonicka;
}

// Records one replaced value. With `vynucuje` false the repair is noted but does not by itself ask
// for a rewrite; the flag treba_ulozit is only ever raised here, so a later minor repair cannot
// cancel an earlier request.
void zapis_opravu(VysledokNacitaniaConfigu& r, const char* kluc, const ordered_json& povodna, const QString& nova,
                  bool vynucuje) {
    r.opravy.push_back({kluc, doslovne(povodna), nova, vynucuje});
    if (vynucuje) r.treba_ulozit = true;
}

// Song folder: the configured one if it exists, else piesne beside the program, else the default
// folder (created, with its temporary fallback).
void vyber_priecinok_piesni(const ordered_json& ulozena, const KontextConfigu& k, VysledokNacitaniaConfigu& r) {
    // A value that is not a string counts as no folder at all and leads to the search below.
    const QString nastavena = ulozena.is_string() ? q(ulozena.get<std::string>()) : QString();
    const QString vyriesena = vyries_cestu(nastavena);
    QString vybrana;
    // An existing folder is taken in its resolved form without recording a repair, even when the
    // stored spelling differs, for example through a link.
    if (!vyriesena.isEmpty() && QFileInfo(vyriesena).isDir()) {
        r.hodnoty.song_folder = vyriesena;
        return;
    }
    // With an empty base_dir this path would be relative to the current directory, so the
    // condition below also requires base_dir to be set.
    const QString vedla = QDir(k.base_dir).filePath(QStringLiteral("piesne"));
    if (!k.base_dir.isEmpty() && QFileInfo(vedla).isDir()) {
        vybrana = vyries_cestu(vedla);
    } else {
        try {
            // The second element is filled when a substitute folder was used. It is passed on to
            // the caller and a save is requested.
            auto [priecinok, info] = _vytvor_adresar_s_fallbackom(
                k.default_song_folder, QStringLiteral("Predvoleny priecinok piesni"), QStringLiteral("Tobrin_piesne"));
            if (info) {
                r.song_folder_fallback_info = info;
                r.treba_ulozit = true;
            }
            vybrana = vyries_cestu(priecinok);
        } catch (...) {
            // Nothing could be created; the controller reports the folder when it needs it.
            log_exception(QStringLiteral("nacitat_nastavenia: priečinok piesní sa nepodarilo vytvoriť"));
            // The settings still get a definite path here, although the folder may not exist.
            vybrana = vyries_cestu(k.default_song_folder);
        }
    }
    r.hodnoty.song_folder = vybrana;
    // No repair is noted when the search ends at the stored text itself, as when the configured
    // default folder was missing and has just been created.
    if (vybrana != nastavena) zapis_opravu(r, "song_folder", ulozena, vybrana, true);
}

// Returns an error text, with an empty string meaning success; `obsah` is to be used only in that
// case.
QString citaj_obsah(const QString& cesta, QByteArray& obsah) {
    const QFileInfo fi(cesta);
    if (fi.isDir()) return QStringLiteral("config.json je priečinok");
    if (fi.size() > MAX_VELKOST_SUBORU) return QStringLiteral("config.json je príliš veľký");
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("súbor sa nedá otvoriť: ") + f.errorString();
    // One byte more than the limit is requested, so a file that grew after the size check above is
    // still recognised as too large instead of being silently cut at the limit.
    obsah = f.read(MAX_VELKOST_SUBORU + 1);
    if (f.error() != QFileDevice::NoError) return QStringLiteral("súbor sa nedá prečítať: ") + f.errorString();
    if (obsah.size() > MAX_VELKOST_SUBORU) return QStringLiteral("config.json je príliš veľký");
    return {};
}

}  // namespace

// Reads an int from several JSON kinds. Text with spaces around it is accepted, fractions of
// floating-point numbers are dropped, and whatever does not fit into int gives no result instead
// of wrapping round.
std::optional<int> cele_cislo(const ordered_json& v) {
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // values. Read as signed, 18446744073709551615 would turn into -1 and pass as a valid number.
    if (v.is_number_unsigned()) {
        const auto x = v.get<std::uint64_t>();
        if (x <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(x);
        return std::nullopt;
    }
    if (v.is_number_integer()) {
        const auto x = v.get<std::int64_t>();
        if (v_rozsahu_int(static_cast<long double>(x))) return static_cast<int>(x);
        return std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        // Truncation goes towards zero: 3.9 gives 3 and -3.9 gives -3. The range is checked on the
        // truncated value, so 2147483647.5 is still accepted as 2147483647.
        const double t = std::trunc(d);
        if (!v_rozsahu_int(t)) return std::nullopt;
        return static_cast<int>(t);
    }
    if (v.is_string()) {
        // Digits with an optional sign, nothing else: "+7" gives 7, while "3.5" has no result
        // although the JSON number 3.5 gives 3. Digits too long for 64 bits pass the pattern and
        // are refused through `ok` below.
        static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
        const QString t = q(v.get<std::string>()).trimmed();
        if (!re.match(t).hasMatch()) return std::nullopt;
        bool ok = false;
        const qlonglong x = t.toLongLong(&ok);
        if (!ok || !v_rozsahu_int(static_cast<long double>(x))) return std::nullopt;
        return static_cast<int>(x);
    }
    return std::nullopt;
}

// The row must refer to an int field, otherwise std::get throws. An unreadable value gives the
// field's default under each rule.
int cele_cislo_nastavenia(const DefiniciaNastavenia& d, const ordered_json& v) {
    const int predvolena = Nastavenia{}.*std::get<int Nastavenia::*>(d.pole);
    const std::optional<int> x = cele_cislo(v);
    if (!x) return predvolena;
    switch (d.pravidlo) {
        // Out of range means the default here, but the nearest bound in the next case. With bounds
        // 1 and 10 and a default of 5, a stored 15 becomes 5 under this rule and 10 under
        // CeleOrezane.
        case PravidloNacitania::CeleVRozsahu: return (*x >= d.min && *x <= d.max) ? *x : predvolena;
        case PravidloNacitania::CeleOrezane: return std::clamp(*x, d.min, d.max);
        case PravidloNacitania::CeleAsponNula: return std::max(*x, 0);
        default: return *x;
    }
}

// The variant holds a pointer to a member, so one generic lambda serves the different field types
// and the QVariant gets the type of the field.
QVariant DefiniciaNastavenia::hodnota(const Nastavenia& n) const {
    return std::visit([&n](auto clen) { return QVariant::fromValue(n.*clen); }, pole);
}

// Returns false and leaves the field untouched when the types cannot be converted. The test looks
// at types, not at contents, and the row's range, list and load rule are not applied, so a caller
// has to bring a value that is already valid.
bool DefiniciaNastavenia::nastav(Nastavenia& n, const QVariant& v) const {
    return std::visit(
        [&n, &v](auto clen) {
            using Typ = std::remove_reference_t<decltype(n.*clen)>;
            if (!v.canConvert<Typ>()) return false;
            n.*clen = v.value<Typ>();
            return true;
        },
        pole);
}

// Taken from the context-dependent defaults rather than from a bare Nastavenia, since the song
// folder and base_dir get their values from `k`.
QVariant DefiniciaNastavenia::predvolena(const KontextConfigu& k) const { return hodnota(predvolene_nastavenia(k)); }

ordered_json DefiniciaNastavenia::do_json(const Nastavenia& n) const {
    // The return type is written out because std::visit needs the same result type for all
    // alternatives, while the branches below return a string, a double or the field's own type.
    return std::visit(
        [&n](auto clen) -> ordered_json {
            const auto& v = n.*clen;
            using Typ = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Typ, QString>) {
                return s(v);
            } else if constexpr (std::is_same_v<Typ, double>) {
                // NaN or infinity would make the file unreadable.
                return std::isfinite(v) ? v : Nastavenia{}.*clen;
            } else {
                return v;
            }
        },
        pole);
}

// The pointer leads into the static table, so it stays valid and must not be freed; an unknown key
// gives nullptr.
const DefiniciaNastavenia* najdi_definiciu(std::string_view kluc) {
    for (const auto& d : DEFINICIE_NASTAVENI)
        if (d.kluc == kluc) return &d;
    return nullptr;
}

// An unknown name gives no colour. The FarbaTextu rule dereferences the result without a test, so
// it relies on the season being one of the table's names by then.
std::optional<QString> farba_obdobia(const QString& obdobie) {
    for (const auto& o : LITURGICKE_OBDOBIA)
        if (obdobie == QString::fromUtf8(o.nazov)) return QString::fromUtf8(o.farba);
    return std::nullopt;
}

QStringList nazvy_obdobi() {
    QStringList out;
    for (const auto& o : LITURGICKE_OBDOBIA) out << QString::fromUtf8(o.nazov);
    return out;
}

// The blue applies only to the returned colour; base_color itself is not changed, so leaving the
// filter brings the original colour back.
QString _farba_textu_pre_projekciu(const QString& base_color, bool pouzit_modru_farbu_pri_veceradle,
                                   const QString& aktualny_filter) {
    if (pouzit_modru_farbu_pri_veceradle && aktualny_filter == QStringLiteral("Večeradlo"))
        return QString::fromLatin1(VECERADLO_PROJEKCIA_MODRA);
    return base_color;
}

QStringList povolene_fade_speed() {
    return {QStringLiteral("vypnuté"),        QStringLiteral("rýchle"), QStringLiteral("mierne rýchle"),
            QStringLiteral("mierne stredné"), QStringLiteral("stredné"), QStringLiteral("pomalé"),
            QStringLiteral("veľmi pomalé")};
}

// "Večeradlo" is compared letter by letter in _farba_textu_pre_projekciu, so the two spellings
// must be changed together.
QStringList povolene_filtre() {
    return {QStringLiteral("Adventné"),         QStringLiteral("Vianočné"),         QStringLiteral("Pôstne"),
            QStringLiteral("Veľkonočné"),       QStringLiteral("Turíce a sviatky"), QStringLiteral("Cezročné sviatky"),
            QStringLiteral("Mesačné"),          QStringLiteral("Cezročné C1"),      QStringLiteral("Cezročné C2"),
            QStringLiteral("Modlitby a iné"),   QStringLiteral("Ruženec"),          QStringLiteral("Večeradlo"),
            QStringLiteral("Mládež")};
}

// Only these two defaults depend on the context here. The liturgical year is not among them: the
// LiturgickyRok rule sets it during repair, and the last fallback of nacitaj_config does so by
// hand.
Nastavenia predvolene_nastavenia(const KontextConfigu& k) {
    Nastavenia n;
    n.song_folder = k.default_song_folder;
    n.base_dir = k.base_dir;
    return n;
}

ordered_json DEFAULT_CONFIG(const KontextConfigu& k) { return _zostav_config_dict(predvolene_nastavenia(k)); }

// ordered_json keeps the order of insertion, so the table's order becomes the order in the file.
ordered_json _zostav_config_dict(const Nastavenia& n) {
    ordered_json o = ordered_json::object();
    for (const auto& d : DEFINICIE_NASTAVENI) o[std::string(d.kluc)] = d.do_json(n);
    return o;
}

namespace {

// Step of the repair a rule belongs to; the colour needs the season and the custom flag first.
int krok_opravy(PravidloNacitania p) {
    // Rows are repaired by step, not by their place in the table, so rows can be reordered without
    // breaking the dependency of FarbaTextu on the steps before it.
    switch (p) {
        case PravidloNacitania::CeleVRozsahu:
        case PravidloNacitania::CeleOrezane:
        case PravidloNacitania::CeleAsponNula:
        case PravidloNacitania::CeleAkoJe: return 0;
        case PravidloNacitania::PomerVRozsahu: return 1;
        case PravidloNacitania::PriecinokPiesni: return 2;
        case PravidloNacitania::JedenZoZoznamu: return 3;
        case PravidloNacitania::VerziaDirektoria: return 4;
        case PravidloNacitania::Pravdivost: return 5;
        case PravidloNacitania::FarbaTextu: return 6;
        case PravidloNacitania::ZInstalacie:
        case PravidloNacitania::LiturgickyRok: return 7;
    }
    return 7;
}
// Must stay one above the highest number returned by krok_opravy; a rule with a higher step would
// be skipped by the loop in oprav_config and its field would keep the default.
constexpr int POCET_KROKOV_OPRAVY = 8;

// Applies the row's load rule to the stored value `v`; `n` starts with the defaults.
void oprav_hodnotu(const DefiniciaNastavenia& d, const ordered_json& v, const KontextConfigu& k,
                   VysledokNacitaniaConfigu& r) {
    Nastavenia& n = r.hodnoty;
    const std::string kluc(d.kluc);
    switch (d.pravidlo) {
        case PravidloNacitania::CeleVRozsahu:
        case PravidloNacitania::CeleOrezane:
        case PravidloNacitania::CeleAsponNula:
        case PravidloNacitania::CeleAkoJe: {
            const int nova = cele_cislo_nastavenia(d, v);
            n.*std::get<int Nastavenia::*>(d.pole) = nova;
            // The comparison is with the number as read, not with the stored form. A stored "5" or
            // 5.7 that ends as 5 is no repair, whereas 15 cut to 10 or an unreadable text is
            // recorded, without forcing a save.
            const std::optional<int> x = cele_cislo(v);
            if (!x || nova != *x) zapis_opravu(r, kluc.c_str(), v, QString::number(nova), false);
            return;
        }
        case PravidloNacitania::PomerVRozsahu: {
            double& pole = n.*std::get<double Nastavenia::*>(d.pole);
            // The field still holds its default at this point, because oprav_config fills
            // r.hodnoty with defaults before the first step and a row is visited once.
            const double predvolena = pole;
            const std::optional<double> x = realne_cislo(v);
            // Both bounds are accepted. NaN, which a text value can yield, fails the comparisons
            // and ends in the default.
            if (x && *x >= 0.1 && *x <= 0.4) {
                pole = *x;
            } else {
                pole = predvolena;
                zapis_opravu(r, kluc.c_str(), v, QString::number(predvolena), false);
            }
            return;
        }
        case PravidloNacitania::PriecinokPiesni:
            vyber_priecinok_piesni(v, k, r);
            return;
        case PravidloNacitania::JedenZoZoznamu: {
            QString& pole = n.*std::get<QString Nastavenia::*>(d.pole);
            // On a miss `pole` is left alone, so the log line and the repair below both show the
            // default that stays in force.
            if (auto t = presny_text(v, d.povolene())) {
                pole = *t;
                return;
            }
            log_info(QStringLiteral("Oprava: ") + QLatin1String(kluc) + QStringLiteral(" '") + textova_forma(v) +
                     QStringLiteral("' -> '") + pole + QStringLiteral("'"));
            zapis_opravu(r, kluc.c_str(), v, pole, true);
            return;
        }
        case PravidloNacitania::VerziaDirektoria: {
            QString& pole = n.*std::get<QString Nastavenia::*>(d.pole);
            // Any JSON kind is turned into text first, then trimmed and put in upper case. A
            // stored " b " is accepted as "B" without a repair record; null becomes "NULL" and is
            // replaced by the default.
            const QString t = textova_forma(v).trimmed().toUpper();
            if (t == QLatin1String("A") || t == QLatin1String("B")) {
                pole = t;
            } else {
                log_info(QStringLiteral("Oprava: ") + QLatin1String(kluc) + QStringLiteral(" '") + t +
                         QStringLiteral("' -> '") + pole + QStringLiteral("'"));
                zapis_opravu(r, kluc.c_str(), v, pole, true);
            }
            return;
        }
        case PravidloNacitania::Pravdivost:
            // Every JSON value has a truth value, so this rule has nothing to reject and records
            // no repair.
            n.*std::get<bool Nastavenia::*>(d.pole) = pravdivost(v);
            return;
        case PravidloNacitania::FarbaTextu: {
            QString& pole = n.*std::get<QString Nastavenia::*>(d.pole);
            // Reads the season from the repaired struct, not from the stored object. That is why
            // step 3, which checks values against lists, has to run before step 6.
            const QString farba_obdobia_ = *farba_obdobia(n.liturgical_season);
            // Without the custom flag the stored colour is ignored and the season's colour is
            // used, with no repair recorded even if the two differ.
            if (!n.pouzit_vlastnu_farbu) {
                pole = farba_obdobia_;
            } else if (je_farba(v)) {
                pole = q(v.get<std::string>());
            } else {
                log_info(QStringLiteral("nacitat_nastavenia: neplatná vlastná farba ") + doslovne(v) +
                         QStringLiteral(" → fallback na liturgickú farbu '") + farba_obdobia_ + QStringLiteral("'"));
                pole = farba_obdobia_;
                // Switching the flag off keeps the pair consistent: otherwise the season's colour
                // would be saved as a custom one and would no longer follow a change of season.
                // This holds because the flag's own step has already run.
                n.pouzit_vlastnu_farbu = false;
                zapis_opravu(r, kluc.c_str(), v, farba_obdobia_, true);
            }
            return;
        }
        // The stored value is ignored on purpose of the rule: the field keeps what
        // predvolene_nastavenia put there.
        case PravidloNacitania::ZInstalacie:
            return;
        case PravidloNacitania::LiturgickyRok: {
            QString& pole = n.*std::get<QString Nastavenia::*>(d.pole);
            // The year from the context wins over the stored one. The stored text is used only
            // when the context has none, and a stored value of another kind then leaves the
            // default.
            if (!k.liturgical_year.isEmpty())
                pole = k.liturgical_year;
            else if (v.is_string())
                pole = q(v.get<std::string>());
            return;
        }
    }
}

}  // namespace

// Works on a parsed object without reading config.json, though the song folder rule does look at
// the disk. It reports the file as existing; nacitaj_config_z_obsahu corrects that flag
// afterwards.
VysledokNacitaniaConfigu oprav_config(const ordered_json& zo_suboru, const KontextConfigu& k) {
    VysledokNacitaniaConfigu r;
    r.subor_existoval = true;
    // Anything but an object is treated as an empty one, so the table's keys all count as missing
    // and a save is requested.
    const ordered_json subor = zo_suboru.is_object() ? zo_suboru : ordered_json::object();

    // Defaults first, the file on top; keys outside the table stay.
    ordered_json cfg = DEFAULT_CONFIG(k);
    for (const auto& [kluc, hodnota] : subor.items()) cfg[kluc] = hodnota;
    // Missing keys are looked for in `subor`, not in `cfg`, which already has a default under each
    // key of the table.
    for (const auto kluc : KLUCE_CONFIGU) {
        if (!subor.contains(std::string(kluc))) {
            r.chybajuce_kluce << QString::fromUtf8(kluc.data(), static_cast<qsizetype>(kluc.size()));
            r.treba_ulozit = true;
        }
    }
    r.hodnoty = predvolene_nastavenia(k);
    // The table is walked once per step, and a row acts only in the step of its rule, so it is
    // handled exactly once.
    for (int krok = 0; krok < POCET_KROKOV_OPRAVY; ++krok)
        for (const auto& d : DEFINICIE_NASTAVENI)
            if (krok_opravy(d.pravidlo) == krok) oprav_hodnotu(d, cfg[std::string(d.kluc)], k, r);

    // The in-memory object carries the repaired values and any keys outside the table.
    const ordered_json opravene = _zostav_config_dict(r.hodnoty);
    // Assigning to a key that exists keeps its position, so the table's keys stay in front and the
    // extra keys follow in the order of the file.
    for (const auto& [kluc, v] : opravene.items()) cfg[kluc] = v;
    r.config = std::move(cfg);
    return r;
}

namespace {

// Settings nest two levels at most; a file deeper than this is damaged, and the recursive
// copies of the JSON library must never meet a million levels.
constexpr int MAX_HLBKA_CONFIGU = 32;

// Deepest nesting of arrays and objects in JSON text, strings skipped.
int hlbka_json(const std::string& t) {
    // The text {"a":[1]} gives 2. Brackets are counted without checking that they match, because
    // malformed text is refused by the parser later.
    int hlbka = 0, najviac = 0;
    bool v_retazci = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (v_retazci) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets behind it are not counted by mistake.
            if (c == '\\') ++i;
            else if (c == '"') v_retazci = false;
        } else if (c == '"') {
            v_retazci = true;
        } else if (c == '[' || c == '{') {
            najviac = std::max(najviac, ++hlbka);
            // Counting stops one level above the limit, so the result serves for comparison with
            // the limit and is not the true depth of deeper text.
            if (najviac > MAX_HLBKA_CONFIGU) break;
        } else if (c == ']' || c == '}') {
            --hlbka;
        }
    }
    return najviac;
}

}  // namespace

ordered_json parsuj_config(const QByteArray& obsah) {
    // Stateless makes a character cut off at the end of the file an error instead of a remainder
    // kept for a next call.
    QStringDecoder dekoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The type is spelled out for a reason: decode returns an object that converts only when
    // assigned to a string, and hasError below is meaningful only after that conversion.
    QString text = dekoder.decode(obsah);
    if (dekoder.hasError()) throw std::runtime_error("config.json nie je v kódovaní UTF-8");
    // Editors on Windows like to add a byte-order mark; it must not cost the settings.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    if (text.trimmed().isEmpty()) return ordered_json::object();
    const std::string utf8 = text.toStdString();
    // This has to run before the parse, since the limit protects the work on the parsed value as
    // well.
    if (hlbka_json(utf8) > MAX_HLBKA_CONFIGU)
        throw std::runtime_error("config.json je vnorený hlbšie ako " + std::to_string(MAX_HLBKA_CONFIGU) + " úrovní");
    return ordered_json::parse(utf8);
}

QString nazov_typu_json(const ordered_json& v) { return nazov_typu(v); }

// A parse error does not leave this function: it is logged, described in chyba_suboru and followed
// by repair of an empty object, which gives defaults and a request to save.
VysledokNacitaniaConfigu nacitaj_config_z_obsahu(const QByteArray& obsah, bool existoval, const KontextConfigu& k) {
    ordered_json objekt = ordered_json::object();
    std::optional<QString> chyba;
    if (existoval) {
        try {
            ordered_json j = parsuj_config(obsah);
            if (j.is_object()) {
                objekt = std::move(j);
            } else {
                chyba = QStringLiteral("config.json nie je JSON objekt (") + nazov_typu(j) + QStringLiteral(")");
                log_info(QStringLiteral("nacitat_nastavenia: config.json nie je JSON objekt (") + nazov_typu(j) +
                         QStringLiteral("), používam predvolené nastavenia."));
            }
        } catch (...) {
            chyba = popis_vynimky(std::current_exception());
            log_exception(QStringLiteral("nacitat_nastavenia: chyba pri čítaní alebo dekódovaní JSON"));
            objekt = ordered_json::object();
        }
    }
    // Outside the try block above, so an exception from the repair itself reaches the last handler
    // in nacitaj_config and is not reported as a damaged file.
    VysledokNacitaniaConfigu r = oprav_config(objekt, k);
    r.subor_existoval = existoval;
    r.chyba_suboru = chyba;
    if (!existoval) r.treba_ulozit = true;
    return r;
}

namespace {

// Keeps what the operator had before it is overwritten by the defaults: `obsah` when it was
// read, else a copy of the file itself.
void zachovaj_poskodeny(const QString& cesta, const QByteArray& obsah, VysledokNacitaniaConfigu& r) {
    // The name is fixed, so a new copy replaces the one from an earlier failure.
    const QString zaloha = cesta + QStringLiteral(".poskodeny");
    try {
        if (!obsah.isEmpty()) {
            zapis_bajty_atomicky(zaloha, obsah);
        } else {
            // The copy is finished under a temporary name before the old backup is removed, so a
            // failed copy leaves the old one in place. The removals are needed because QFile::copy
            // and QFile::rename refuse to overwrite an existing file.
            const QString docasny = zaloha + QStringLiteral(".tmp");
            QFile::remove(docasny);
            if (!QFile::copy(cesta, docasny)) throw std::runtime_error("kópia zlyhala");
            QFile::remove(zaloha);
            if (!QFile::rename(docasny, zaloha)) {
                QFile::remove(docasny);
                throw std::runtime_error("premenovanie zlyhalo");
            }
        }
        // Set only after success, so an empty path tells the caller that there is no copy. A
        // failure is logged and loading goes on.
        r.zaloha_poskodeneho = zaloha;
        log_info(QStringLiteral("nacitat_nastavenia: pôvodný obsah config.json uložený do ") + zaloha);
    } catch (...) {
        log_exception(QStringLiteral("nacitat_nastavenia: zálohu poškodeného config.json sa nepodarilo uložiť"));
    }
}

}  // namespace

VysledokNacitaniaConfigu nacitaj_config(const QString& cesta, const KontextConfigu& k) {
    try {
        if (!QFileInfo::exists(cesta)) return nacitaj_config_z_obsahu({}, false, k);
        QByteArray obsah;
        const QString chyba_citania = citaj_obsah(cesta, obsah);
        if (!chyba_citania.isEmpty()) {
            try {
                // Thrown and caught at once so that log_exception runs inside a handler, as in its
                // other calls without an exception argument.
                throw std::runtime_error(chyba_citania.toStdString());
            } catch (...) {
                log_exception(QStringLiteral("nacitat_nastavenia: chyba pri čítaní alebo dekódovaní JSON"));
            }
            // An empty object gives the defaults with the context's rules applied, and
            // treba_ulozit is set because the keys are missing.
            VysledokNacitaniaConfigu r = oprav_config(ordered_json::object(), k);
            r.chyba_suboru = chyba_citania;
            // The file is not read into memory: copied as it stands before the defaults replace it.
            if (!QFileInfo(cesta).isDir()) zachovaj_poskodeny(cesta, {}, r);
            return r;
        }
        VysledokNacitaniaConfigu r = nacitaj_config_z_obsahu(obsah, true, k);
        // A file that parses and merely needed repairs is not copied; those changes are listed in
        // r.opravy.
        if (r.chyba_suboru && !obsah.trimmed().isEmpty()) zachovaj_poskodeny(cesta, obsah, r);
        return r;
    } catch (...) {
        // Last line of defence: the start must go on with valid values.
        log_exception(QStringLiteral("nacitat_nastavenia: neočakávaná chyba"));
        // Starts from a fresh result, so nothing half-repaired survives. The year is added
        // separately because the repair step that normally sets it is skipped.
        VysledokNacitaniaConfigu r;
        r.hodnoty = predvolene_nastavenia(k);
        r.hodnoty.liturgical_year = k.liturgical_year;
        r.config = _zostav_config_dict(r.hodnoty);
        r.treba_ulozit = true;
        r.chyba_suboru = popis_vynimky(std::current_exception());
        return r;
    }
}

// The key lies outside the table, so it is read from the JSON object. A missing key means on; a
// text is on only if it is "true" in any case; other kinds, such as the number 1 or null, mean
// off.
bool default_use_fade(const ordered_json& config) {
    if (!config.is_object() || !config.contains("default_use_fade")) return true;
    const ordered_json& v = config["default_use_fade"];
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_string()) return q(v.get<std::string>()).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return false;
}

// config_ako_variant_map parses this text back, so it must remain valid JSON and not just readable
// output.
QByteArray serializuj_config(const ordered_json& config) {
    const std::string text = config.dump(4, ' ', false, ordered_json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

namespace {

// After a failed write: is it the rights (ask the operator) or something else (save-as at once)?
bool pristup_zamietnuty(const QString& cesta) {
    // A missing folder is not a matter of rights and gives false. A folder without write
    // permission gives true, as does an existing read-only file in a writable folder.
    const QFileInfo ciel(cesta);
    const QFileInfo priecinok(ciel.absolutePath());
    if (!priecinok.isDir()) return false;
    if (!priecinok.isWritable()) return true;
    return ciel.exists() && !ciel.isWritable();
}

}  // namespace

VysledokZapisu _zapis_config_na_disk(const QString& cesta, const ordered_json& config) {
    VysledokZapisu r;
    try {
        // Kept in the result before the write is tried, so the text is available for saving
        // elsewhere when the write throws.
        r.obsah = serializuj_config(config);
        _zapis_text_atomicky(cesta, QString::fromUtf8(r.obsah));
        r.stav = StavZapisu::Ulozene;
    } catch (...) {
        // The system's refusal says so itself; the rights of the folder are the fallback.
        const std::exception_ptr e = std::current_exception();
        bool zamietnuty = pristup_zamietnuty(cesta);
        try {
            // Rethrown only to learn its type. PristupZamietnutyChyba overrides the guess made
            // from the file's rights, while any other exception leaves that guess as it is.
            std::rethrow_exception(e);
        } catch (const PristupZamietnutyChyba&) {
            zamietnuty = true;
        } catch (...) {
        }
        r.chyba = popis_vynimky(e);
        log_exception(zamietnuty ? QStringLiteral("ulozit_nastavenia: Prístup zamietnutý do AppData")
                                 : QStringLiteral("ulozit_nastavenia: Kritická chyba pri zápise"),
                      e);
        r.stav = zamietnuty ? StavZapisu::PristupZamietnuty : StavZapisu::Chyba;
    }
    return r;
}

// Expects the text from VysledokZapisu::obsah and does not check that it is JSON. The detour
// through QString loses nothing as long as the bytes are valid UTF-8, which serializuj_config
// ensures.
bool uloz_alternativne(const QString& cesta, const QByteArray& obsah) {
    try {
        _zapis_text_atomicky(cesta, QString::fromUtf8(obsah));
        return true;
    } catch (...) {
        log_exception(QStringLiteral("uloz_alternativne: zlyhalo"));
        return false;
    }
}

// Goes through text because the two JSON libraries share no types. QVariantMap sorts by key, so
// the file's order is lost, and a value that is not an object gives an empty map.
QVariantMap config_ako_variant_map(const ordered_json& config) {
    return QJsonDocument::fromJson(serializuj_config(config)).object().toVariantMap();
}

}  // namespace tobrin
