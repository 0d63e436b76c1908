/*
 * Collects psalm refrains from the readings site and writes them into one text file per code,
 * backing up what is replaced. A date search turns a week and a cycle or weekday into a real day;
 * RefrenyKontext::stiahni_refreny fetches that day's page, and the extraction keeps distinct
 * cleaned refrains in the order found. The context also carries the batch state: the run of
 * failures, the codes that got a refrain, and the stop request. Calls have an order: zalohuj_kody
 * before the files are overwritten, zaznamenaj_vysledok before zapis_obsah for the same code,
 * po_uspechu at the end.
 */
#include "download/refrain_batch.h"

#include "calendar/part_codes.h"
#include "download/encoding.h"
#include "download/processing_budget.h"
#include "download/readings.h"
#include "download/text_util.h"
#include "foundation/atomic_write.h"
#include "foundation/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace tobrin {

namespace {

using RE = QRegularExpression;

bool zacina_znackou_refrenu(const QString& text) {
    const QString m = text.trimmed().toLower();
    return m.startsWith(QLatin1String("r.")) || m.startsWith(QLatin1String("r:"));
}

// A refrain is one verse; a day has one psalm, the Easter Vigil seven. A longer text is not a
// refrain, and a page of more is not a day's page.
constexpr qsizetype MAX_ZNAKOV_REFRENU = 1000;
constexpr qsizetype MAX_REFRENOV_STRANKY = 50;

// The list keeps the order of discovery; the two sets only answer "seen already?", videne for
// cleaned refrains and surove for raw texts, so a repeat costs one lookup and no cleaning.
struct Kandidati {
    QStringList refreny;
    QSet<QString> videne;
    QSet<QString> surove;  // texts already cleaned: a page may repeat one a hundred thousand times
};

// Refuses the page instead of cutting the list short; stiahni_refreny_dna catches this and returns
// no refrains for the day.
[[noreturn]] void prilis_vela_refrenov() {
    throw SpracovanieOdmietnute(
        QStringLiteral("stránka má viac ako %1 refrénov, nevyzerá ako stránka dňa").arg(MAX_REFRENOV_STRANKY));
}

void pridaj_kandidata(Kandidati& k, const QString& text) {
    over_cas_spracovania();
    // The raw limit, 2000 UTF-16 units, is twice the cleaned one to leave room for what the
    // cleaning strips, and it keeps long texts away from the regular expressions.
    if (text.size() > 2 * MAX_ZNAKOV_REFRENU || k.surove.contains(text)) return;
    // Texts that differ only in what the cleaning removes would each be cleaned; a day's page
    // has a handful of candidates.
    if (k.surove.size() >= 10 * MAX_REFRENOV_STRANKY) prilis_vela_refrenov();
    k.surove.insert(text);
    const QString r = _vycisti_refren_zalmu_lc_kbs(text);
    // A bare marker cleans to nothing and "R. Amen" to four characters, so both are dropped as too
    // short.
    if (dlzka_znakov(r) < 5 || r.size() > MAX_ZNAKOV_REFRENU || k.videne.contains(r)) return;
    // Checked after the duplicate test, so repeats don't count: the 50th distinct refrain is
    // accepted and the 51st refuses the page.
    if (k.refreny.size() >= MAX_REFRENOV_STRANKY) prilis_vela_refrenov();
    k.videne.insert(r);
    k.refreny.append(r);
}

// Days are numbered from Monday = 0 to Sunday = 6. For 2026, whose 1 January is a Thursday (3),
// Sunday gives (6 - 3 + 7) % 7 = 3, so 4 January. Adding 7 keeps the remainder from going
// negative: Monday gives 4, so 5 January.
Datum prvy_den_v_tyzdni(int rok, int den_index) {
    const Datum prvy = datum(rok, 1, 1);
    return posun_dni(prvy, (den_index - den_v_tyzdni(prvy) + 7) % 7);
}

}  // namespace

// Surrounding spaces are accepted, but an empty text, a fraction or a number too big for int is
// not. The error quotes the input untrimmed, as the operator typed it.
int _validuj_rok_pre_gui(const QString& hodnota) {
    bool ok = false;
    const int rok = hodnota.trimmed().toInt(&ok, 10);
    if (!ok) throw NeplatnyRokChyba(QStringLiteral("Rok musí byť celé číslo, zadané: „%1“").arg(hodnota));
    _over_gregoriansky_rok(rok);
    return rok;
}

QString format_datumu_sk(Datum d) {
    return QStringLiteral("%1.%2.%3")
        .arg(den_datumu(d), 2, 10, QLatin1Char('0'))
        .arg(mesiac_datumu(d), 2, 10, QLatin1Char('0'))
        .arg(rok_datumu(d), 4, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------- refrains of a page

QString _vycisti_refren_zalmu_lc_kbs(const QString& text) {
    // The steps depend on their order. "R.: Pán je môj pastier:nič mi nechýba. alebo Aleluja."
    // loses "R.", then the leftover ": " that the first pattern doesn't cover, gets a space after
    // the inner colon, and finally loses the alternative at its end, giving "Pán je môj pastier:
    // nič mi nechýba."
    static const RE znacka(QStringLiteral("^[Rr]\\s*[.:]\\s*"));
    static const RE uvod(QStringLiteral("^[:.\\s]+"));
    static const RE dvojbodka(QStringLiteral(":(?=\\S)"));
    static const RE alebo_aleluja(QStringLiteral("\\s*alebo\\s+Aleluja\\.?\\s*$"), RE::CaseInsensitiveOption);
    // Entities go first because the patterns look for literal characters; a colon written as &#58;
    // would otherwise not be recognised.
    QString t = dekoduj_html_entity(text).trimmed();
    t.remove(znacka);
    t = t.trimmed();
    t.remove(uvod);
    t = t.trimmed();
    t.replace(dvojbodka, QStringLiteral(": "));
    t.remove(alebo_aleluja);
    return _vycisti_text_lc_kbs(t.trimmed());
}

// Looks through single elements first and falls back to the lines of the whole page only if they
// gave nothing. A null document gives an empty list.
QStringList _extrahuj_refreny_zalmov_lc_kbs(const HtmlDokument* dok) {
    Kandidati refreny;
    if (!dok) return {};
    const auto prvky = vyber_tagy(*dok, {QStringLiteral("p"), QStringLiteral("h3"), QStringLiteral("h4"),
                                         QStringLiteral("h5"), QStringLiteral("strong"), QStringLiteral("b"),
                                         QStringLiteral("li"), QStringLiteral("em"), QStringLiteral("i")});
    // Nested tags are each visited. In a paragraph with a bold "R." and plain text after it, the
    // bold element alone is dropped as too short, while the paragraph joins its pieces into the
    // full refrain. If both hold the same text, the second is a duplicate.
    for (HtmlUzol e : prvky) {
        QStringList casti;
        for (const QString& k : text_kusky(*dok, e)) {
            const QString t = k.trimmed();
            if (!t.isEmpty()) casti.append(t);
        }
        const QString text = casti.join(QLatin1Char(' '));
        if (dlzka_znakov(text) >= 2 && zacina_znackou_refrenu(text)) pridaj_kandidata(refreny, text);
    }
    if (!refreny.refreny.isEmpty()) return refreny.refreny;
    // Reaches refrains in tags outside the list above, such as a div. A refusal is passed on so
    // that the caller can log its reason; another exception is logged and whatever was collected
    // so far is returned.
    try {
        const QString cela = text_kusky(*dok, dok->koren()).join(QLatin1Char('\n'));
        for (const QString& riadok : cela.split(QLatin1Char('\n'))) {
            const QString t = riadok.trimmed();
            if (zacina_znackou_refrenu(t) && dlzka_znakov(t) > 5) pridaj_kandidata(refreny, t);
        }
    } catch (const SpracovanieOdmietnute&) {
        throw;
    } catch (...) {
        log_exception(QStringLiteral("[LC-KBS] Fallback extrakcia refrénu zlyhala"));
    }
    return refreny.refreny;
}

// A failed transfer, a refused page, damaged letters and a page without refrains all look the same
// to the caller: an empty list.
QStringList stiahni_refreny_dna(Datum d, HttpSession* session, const VolbyStahovania& volby) {
    const QDate datum = na_qdate(d);
    const VysledokStahovania v = stiahni_stranku_lc_kbs(datum, session, volby);
    if (!v.ok()) return {};
    const QString den = datum.toString(QStringLiteral("yyyy-MM-dd"));
    try {
        // The page's transfer had its bounds; its parsing and extraction have a budget of their own.
        const RozpocetSpracovania rozpocet;
        const auto dok = rozober_stranku_lc_kbs(datum, v);
        const QStringList refreny = _extrahuj_refreny_zalmov_lc_kbs(dok.get());
        // A charset that lied shows in the refrain itself: the letters it broke became
        // replacement characters in the parser.
        for (const QString& r : refreny) {
            // One damaged refrain discards the whole day, including those that look intact, since
            // they came through the same decoding.
            if (const QString chyba = chyba_dekodovania(r); !chyba.isEmpty()) {
                log_info(QStringLiteral("[LC-KBS] Dátum %1: %2, refrén preskakujem.").arg(den, chyba));
                return {};
            }
        }
        return refreny;
    } catch (const SpracovanieOdmietnute& e) {
        log_info(QStringLiteral("[LC-KBS] Dátum %1: %2, refrén preskakujem.").arg(den, e.dovod()));
        return {};
    }
}

std::optional<QString> _stiahni_prvy_refren_lc_kbs(Datum d, HttpSession* session, const VolbyStahovania& volby) {
    const QStringList r = stiahni_refreny_dna(d, session, volby);
    if (r.isEmpty()) return std::nullopt;
    return r.first();
}

// ---------------------------------------------------------------- representative dates

std::vector<int> _roky_podla_blizkosti(int preferovany, std::optional<int> parita) {
    // The sort is stable over an ascending list, so of two equally distant years the earlier comes
    // first: for 2026 with parity 0 the order starts 2026, 2024, 2028, as far as the range holds
    // them. A given parity must be 0 or 1.
    std::vector<int> roky;
    for (int r = CEZROCNE_TYZDNE_ROK_MIN; r <= CEZROCNE_TYZDNE_ROK_MAX; ++r)
        if (!parita || r % 2 == *parita) roky.push_back(r);
    std::stable_sort(roky.begin(), roky.end(),
                     [preferovany](int a, int b) { return std::abs(a - preferovany) < std::abs(b - preferovany); });
    return roky;
}

// The cycle is asked of each date, not of the calendar year, because the liturgical year changes
// in Advent. The result may lie outside the preferred year: 2026 has cycle A in ordinary time, so
// a search for B near it moves on to 2025 (C) and then 2027 (B).
std::optional<Datum> _najdi_datum_cezrocnej_nedele(int tyzden, const QString& cyklus, int preferovany_rok) {
    const QString hladany = cyklus.toUpper();
    const QString kod = QString::number(tyzden) + QLatin1Char('C');
    for (int rok : _roky_podla_blizkosti(preferovany_rok)) {
        if (tyzden == 1) {
            // The first Sunday in ordinary time is the Baptism of the Lord.
            const Datum krst = krst_krista_pana(rok);
            if (vypocitaj_liturgicky_rok(krst).toUpper() == hladany) return krst;
            continue;
        }
        // Only Sundays can match, so only Sundays are classified.
        for (Datum d = prvy_den_v_tyzdni(rok, 6); rok_datumu(d) == rok; d = posun_dni(d, 7))
            if (vypocitaj_liturgicky_rok(d).toUpper() == hladany && vypocitaj_kod_liturgickej_casti(d) == kod) return d;
    }
    return std::nullopt;
}

// Calendar-year parity is enough here, since ordinary time ends before Advent begins a new
// liturgical year. A week can be missing from a year, because Lent and Easter interrupt ordinary
// time, and then the next nearest year of that parity is tried.
std::optional<Datum> _najdi_datum_cezrocneho_vs_dna(int tyzden, int den_index, int parita, int preferovany_rok) {
    const QString kod = QString::number(tyzden) + QLatin1Char('C');
    for (int rok : _roky_podla_blizkosti(preferovany_rok, parita)) {
        for (Datum d = prvy_den_v_tyzdni(rok, den_index); rok_datumu(d) == rok; d = posun_dni(d, 7))
            if (vypocitaj_kod_liturgickej_casti(d) == kod) return d;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- result record

VysledokRefrenov zlyhanie_refrenov() {
    return VysledokRefrenov{};
}

// ---------------------------------------------------------------- backups

namespace {

bool odstran_zalohu(const QString& cesta, const QString& dovod) {
    // removeRecursively carries on past entries it can't delete, so after a failure the folder may
    // remain with part of its content. That is only logged.
    if (!QDir(cesta).removeRecursively()) {
        log_info(QStringLiteral("[LC-KBS] Zálohu %1 sa nepodarilo odstrániť.").arg(cesta));
        return false;
    }
    log_info(QStringLiteral("[LC-KBS] Odstránená %1 záloha: %2").arg(dovod, cesta));
    return true;
}

}  // namespace

// Creates the output folder, or throws, but only works out the path of this run's backup; that
// folder appears when there is something to copy.
BackupManager::BackupManager(const QString& vystup_, const QString& prefix, int rok) : vystup(vystup_), m_prefix(prefix) {
    if (!QDir().mkpath(vystup)) throw ZapisChyba(("nepodarilo sa vytvoriť priečinok " + vystup).toStdString());
    const QDir zalohy(QDir(vystup).filePath(PRIECINOK_ZALOH));
    // The stamp must stay last and 15 characters long, because uprac_stare reads the age of a
    // backup from the end of its name.
    cesta = zalohy.filePath(QStringLiteral("%1_%2_%3").arg(prefix).arg(rok).arg(
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"))));
    // A run killed while copying left a backup that holds only part of the files; nothing
    // was overwritten yet at that point, so it is only in the way.
    for (const QString& meno : zalohy.entryList({QStringLiteral("backup_*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFileInfo::exists(QDir(zalohy.filePath(meno)).filePath(ZNACKA_NEUPLNEJ_ZALOHY)))
            odstran_zalohu(zalohy.filePath(meno), QStringLiteral("neúplná"));
}

// A code without a file needs no backup. A failed copy is logged and not passed on, so the
// remaining codes are still tried.
void BackupManager::zalohuj(const QString& kod) {
    const QString zdroj = QDir(vystup).filePath(kod + QStringLiteral(".txt"));
    if (!QFileInfo::exists(zdroj)) return;
    try {
        if (!QDir().mkpath(cesta)) throw ZapisChyba(("nepodarilo sa vytvoriť priečinok " + cesta).toStdString());
        const QString ciel = QDir(cesta).filePath(kod + QStringLiteral(".txt"));
        QFile subor(zdroj);
        // QFile::copy doesn't overwrite, so if a code comes twice the first copy, holding the
        // older text, stays.
        if (!subor.copy(ciel)) throw ZapisChyba(subor.errorString().toStdString());
        // The copy keeps the original's time stamps, so the backup shows when it was last changed.
        const QFileInfo info(zdroj);
        QFile kopia(ciel);
        // Setting file times needs an open file, and Append opens it without truncating the copy.
        // If it can't be opened, the backup still counts, just with new times.
        if (kopia.open(QIODevice::Append)) {
            kopia.setFileTime(info.lastModified(), QFileDevice::FileModificationTime);
            kopia.setFileTime(info.lastRead(), QFileDevice::FileAccessTime);
            kopia.close();
        }
        m_zalohovane = true;
    } catch (...) {
        log_exception(QStringLiteral("BackupManager::zalohuj %1").arg(kod));
    }
}

// The marker file exists from before the first copy until after the last, which is how the
// constructor of a later run recognises an interrupted backup.
void BackupManager::zalohuj_zoznam(const QStringList& kody) {
    bool nieco = false;
    for (const QString& k : kody) nieco = nieco || QFileInfo::exists(QDir(vystup).filePath(k + QStringLiteral(".txt")));
    if (!nieco) return;
    const QString znacka = QDir(cesta).filePath(ZNACKA_NEUPLNEJ_ZALOHY);
    if (QDir().mkpath(cesta)) QFile(znacka).open(QIODevice::WriteOnly);
    for (const QString& k : kody) zalohuj(k);
    QFile::remove(znacka);
    // rmdir removes only an empty folder, so the marker has to be gone first.
    if (!m_zalohovane) QDir().rmdir(cesta);
}

void BackupManager::uprac_stare() {
    // Names end in the time stamp yyyyMMdd_HHmmss: newest first by that, whatever the year.
    struct Zaloha {
        QString cesta;
        QString cas;
    };
    std::vector<Zaloha> vsetky;
    const QString vzor = m_prefix + QStringLiteral("_*");
    // Backups are gathered from both the backup folder and the output folder itself, and the limit
    // applies to them together, for this prefix only.
    for (const QString& priecinok : {QDir(vystup).filePath(PRIECINOK_ZALOH), vystup}) {
        const QDir d(priecinok);
        for (const QString& meno : d.entryList({vzor}, QDir::Dirs | QDir::NoDotAndDotDot))
            vsetky.push_back({d.filePath(meno), meno.right(15)});
    }
    std::sort(vsetky.begin(), vsetky.end(), [](const Zaloha& a, const Zaloha& b) { return a.cas > b.cas; });
    // Starts past the newest MAX_ZALOH_KOLEKCIE entries, so nothing happens when there are fewer.
    // This run's own backup is spared wherever it sorts.
    for (std::size_t i = MAX_ZALOH_KOLEKCIE; i < vsetky.size(); ++i)
        if (vsetky[i].cesta != cesta) odstran_zalohu(vsetky[i].cesta, QStringLiteral("stará"));
}

// The path is set even when nothing was copied, so the flag decides whether there is a backup to
// report.
std::optional<QString> BackupManager::retazec_alebo_none() const {
    if (!m_zalohovane) return std::nullopt;
    return cesta;
}

// ---------------------------------------------------------------- batch context

RefrenyKontext::RefrenyKontext(int rok_, const QString& vystup_, const QString& backup_prefix,
                                 ProgressCallback progress_callback_, VolbyRefrenov volby)
    : rok(rok_),
      vystup(vystup_),
      backup(vystup_, backup_prefix, rok_),
      progress_callback(std::move(progress_callback_)),
      m_volby(std::move(volby)) {
    // With a supplied download function the session stays null and stiahni_refreny never uses it.
    if (!m_volby.stahovac) session = _vytvor_lc_kbs_session();
}

// Kept apart from the destructor, so a run that ends in an exception doesn't prune the older
// backups.
void RefrenyKontext::po_uspechu() {
    backup.uprac_stare();
}

RefrenyKontext::~RefrenyKontext() {
    zavri_session();
}

// Only an unbroken run of failures ends the batch, since one success resets the count. The caller
// must have set aktualny_subor to the code that zapis_obsah will later be given, because that is
// where the success is looked up.
void RefrenyKontext::zaznamenaj_vysledok(bool uspech) {
    if (uspech) {
        subory_s_refrenom_.insert(aktualny_subor);
        po_sebe_zlyhani = 0;
        return;
    }
    ++po_sebe_zlyhani;
    if (po_sebe_zlyhani >= MAX_PO_SEBE_ZLYHANI_STAHOVANIA) {
        predcasne_ukoncene = true;
        throw PredcasneUkoncenieStahovania(
            QStringLiteral("%1 sťahovaní za sebou zlyhalo – server pravdepodobne neodpovedá.").arg(po_sebe_zlyhani));
    }
}

// Must run before zapis_obsah for these codes; afterwards the backup would hold the new text.
void RefrenyKontext::zalohuj_kody(const QStringList& kody) {
    backup.zalohuj_zoznam(kody);
    // A write cut off by a killed process leaves its hidden temporary file beside the target.
    for (const QString& kod : kody) vycisti_stare_docasne_subory_ciela(QDir(vystup).filePath(kod + QStringLiteral(".txt")));
}

void RefrenyKontext::zapis_obsah(const QString& kod, const QString& obsah) {
    const QString cesta = QDir(vystup).filePath(kod + QStringLiteral(".txt"));
    // Only an existing file is protected: without a refrain it stays as it was, while a missing
    // one is still created from obsah.
    if (!subory_s_refrenom_.contains(kod) && QFileInfo::exists(cesta)) {
        log_info(QStringLiteral("[LC-KBS] %1: nestiahol sa ani jeden refrén, pôvodný súbor zostáva.").arg(kod));
        return;
    }
    _zapis_text_atomicky(cesta, obsah, QStringLiteral("utf-8"));
    zapisane.append(cesta);
}

void RefrenyKontext::progress(const QString& sprava, std::optional<int> aktualny, std::optional<int> spolu) {
    update_progress(progress_callback, sprava, aktualny, spolu);
}

// The destructor calls this, and an exception leaving a destructor would terminate the program.
void RefrenyKontext::zavri_session() {
    try {
        session.reset();
    } catch (...) {
        // closing never matters to the batch
    }
}

void RefrenyKontext::over_zastavenie() {
    if (m_volby.zastavenie.stop_requested()) {
        predcasne_ukoncene = true;
        throw PredcasneUkoncenieStahovania(QStringLiteral("sťahovanie bolo zastavené."));
    }
}

// The stop request is checked again after the pause, so a stop during the download or the pause
// discards the refrains just fetched and ends the batch by exception.
QStringList RefrenyKontext::stiahni_refreny(Datum d) {
    over_zastavenie();
    const QStringList refreny =
        m_volby.stahovac ? m_volby.stahovac(d) : stiahni_refreny_dna(d, session.get(), m_volby.stahovanie);
    if (const double pauza = skrat_pauzu(m_volby.pauza_s); pauza > 0) {
        // The pause ends early when a stop is requested.
        std::mutex m;
        std::condition_variable_any cv;
        std::unique_lock zamok(m);
        // Nothing notifies this variable and the predicate is always false, so only the timeout or
        // the stop token ends the wait; the mutex is there because the call needs a lock.
        cv.wait_for(zamok, m_volby.zastavenie, std::chrono::duration<double>(pauza), [] { return false; });
    }
    over_zastavenie();
    return refreny;
}

}  // namespace tobrin
