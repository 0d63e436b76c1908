/*
 * Keeps open text pages and their files in step. Each registered page holds its text callbacks,
 * the text last known to be in the file and its own delayed call. An edit restarts the delay; when
 * it runs out, or a save is forced, the file is read again and compared with the page and the
 * known text, which decides between writing, reloading, asking and doing nothing. A folder watcher
 * runs the same comparison but only refreshes pages. Changes and saves for an unregistered path
 * are ignored, and v_otazke_ holds back both directions while a question is open.
 */
#include "tools/autosave.h"

#include "foundation/atomic_write.h"
#include "foundation/delayed_call.h"
#include "foundation/guarded.h"
#include "foundation/log.h"
#include "songs/text_decode.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <stdexcept>

namespace tobrin {

namespace {

// The file's text now; nullopt when it is missing. Throws when it cannot be read.
std::optional<QString> text_na_disku(const QString& cesta) {
    // precitaj gives an empty text for a missing file, so existence is tested first to keep
    // "missing" and "empty" apart.
    if (!QFileInfo::exists(cesta)) return std::nullopt;
    return AutosaveSuborov::precitaj(cesta);
}

}  // namespace

ZapisStrany rozhodni_zapis(const std::optional<QString>& na_disku, const std::optional<QString>& zname,
                           const QString& stranka) {
    // Two nullopts are equal too: a page whose file is still missing gets Zapisat even when its
    // text is empty.
    if (na_disku == zname) return na_disku && *na_disku == stranka ? ZapisStrany::Nic : ZapisStrany::Zapisat;
    // Someone else wrote the file since the page last saw it.
    if (na_disku && *na_disku == stranka) return ZapisStrany::Nic;
    // The page has no edit if it still shows the known text. Known "a", file "b": page "a" takes
    // the file, page "c" is a conflict.
    if (stranka == zname.value_or(QString())) return ZapisStrany::NacitatZDisku;
    return ZapisStrany::Konflikt;
}

AutosaveSuborov::AutosaveSuborov(VyrobaOdkladov vyroba, int oneskorenie_ms, QObject* parent)
    : QObject(parent), vyroba_(vyroba ? std::move(vyroba) : odklady_slucky()), oneskorenie_ms_(oneskorenie_ms) {}

AutosaveSuborov::~AutosaveSuborov() = default;

QString AutosaveSuborov::precitaj(const QString& cesta) {
    if (!QFileInfo::exists(cesta)) return {};
    const CitanieSuboru c = precitaj_textovy_subor(cesta);
    // The two named failures go first; whatever else is not ok is reported as too large.
    if (c.stav == CitanieSuboru::Stav::ChybaCitania)
        throw std::runtime_error(("súbor sa nedá prečítať: " + cesta).toStdString());
    if (c.stav == CitanieSuboru::Stav::NepodporovaneKodovanie)
        throw std::runtime_error(("nepodporované kódovanie súboru: " + cesta).toStdString());
    // An editor opened on an empty text would save it over the file.
    if (!c.ok()) throw std::runtime_error(("súbor je príliš veľký: " + cesta).toStdString());
    return c.text;
}

// The text must be what the page shows, with nullopt for a missing file. Registering a path again
// replaces its record and delayed call.
void AutosaveSuborov::pridaj(const QString& cesta, Strana strana, std::optional<QString> text) {
    Subor s;
    s.strana = std::move(strana);
    s.zname = std::move(text);
    s.odklad = vyroba_();
    subory_[cesta] = std::move(s);
}

void AutosaveSuborov::zmena(const QString& cesta) {
    auto it = subory_.find(cesta);
    if (it == subory_.end()) return;
    if (!guarded(QStringLiteral("Pomocnik: zrušenie odloženého zápisu zlyhalo (") + QFileInfo(cesta).fileName() +
                     QLatin1Char(')'),
                 [&] { it->second.odklad->cancel(); }))
        return;
    // Edits at 0 and 300 ms with a 500 ms delay give one save at 800 ms. The path is captured, not
    // the record, so _uloz looks it up afresh.
    it->second.odklad->schedule(oneskorenie_ms_, [this, cesta] { _uloz(cesta, true); });
}

void AutosaveSuborov::odloz(const QString& cesta) {
    if (caka(cesta)) zmena(cesta);
}

void AutosaveSuborov::uloz_hned(const QString& cesta) {
    auto it = subory_.find(cesta);
    if (it == subory_.end()) return;
    it->second.odklad->cancel();
    _uloz(cesta, true);
}

void AutosaveSuborov::uloz_vsetko(bool pytat_sa) {
    // Every delay is cancelled before the first save, so none is left waiting while a save asks
    // its question.
    for (auto& zaznam : subory_) {
        auto& s = zaznam.second;  // older clang cannot capture a structured binding
        guarded(QStringLiteral("Pomocnik: zrušenie zápisu pri zatváraní zlyhalo"), [&] { s.odklad->cancel(); });
    }
    for (auto& [cesta, s] : subory_) _uloz(cesta, pytat_sa);
}

bool AutosaveSuborov::caka(const QString& cesta) const {
    auto it = subory_.find(cesta);
    return it != subory_.end() && it->second.odklad->pending();
}

bool AutosaveSuborov::ma_zmenu(const QString& cesta) const {
    auto it = subory_.find(cesta);
    return it != subory_.end() && it->second.strana.text() != it->second.zname.value_or(QString());
}

void AutosaveSuborov::_prevezmi(Subor& s, const std::optional<QString>& na_disku) {
    s.odklad->cancel();
    // Set before the page is filled, so a change reported by nastav_text is already compared with
    // the new state.
    s.zname = na_disku;
    s.strana.nastav_text(na_disku.value_or(QString()));
}

void AutosaveSuborov::_uloz(const QString& cesta, bool pytat_sa) {
    auto it = subory_.find(cesta);
    if (it == subory_.end() || v_otazke_) return;
    Subor& s = it->second;
    const QString meno = QFileInfo(cesta).fileName();
    guarded(QStringLiteral("Chyba pri zapise ") + meno, [&] {
        // Read once: the decision, the write and zname use the same text, and typing during the
        // question still counts as an edit afterwards.
        const QString stranka = s.strana.text();
        std::optional<QString> na_disku;
        bool citatelny = true;
        try {
            na_disku = text_na_disku(cesta);
        } catch (const std::exception&) {
            citatelny = false;  // unreadable now: something else holds it; never overwrite blindly
        }
        // An unreadable file leaves na_disku empty, which rozhodni_zapis would take for a missing
        // file.
        ZapisStrany r = citatelny ? rozhodni_zapis(na_disku, s.zname, stranka) : ZapisStrany::Konflikt;
        if (r == ZapisStrany::Konflikt) {
            bool prepisat = false;
            if (pytat_sa && otazka) {
                v_otazke_ = true;
                // Clears the flag even when otazka throws; otherwise no later save or disk check
                // would run.
                struct Koniec {
                    bool& f;
                    ~Koniec() { f = false; }
                } koniec{v_otazke_};
                prepisat = otazka(cesta);
            }
            log_info(QStringLiteral("Pomocnik: ") + meno + QStringLiteral(" sa zmenil na disku; ") +
                     (prepisat ? QStringLiteral("prepisujem ho textom pomocníka") : QStringLiteral("ponechávam novší súbor")));
            r = prepisat ? ZapisStrany::Zapisat : ZapisStrany::NacitatZDisku;
            // Taking the file here would empty the page; page and zname stay as they were.
            if (r == ZapisStrany::NacitatZDisku && !citatelny) return;  // nothing readable to take
        }
        switch (r) {
        case ZapisStrany::Nic:
            s.zname = na_disku;
            break;
        case ZapisStrany::NacitatZDisku:
            _prevezmi(s, na_disku);
            break;
        case ZapisStrany::Zapisat:
            _zapis_text_atomicky(cesta, stranka);
            // Only after the write: if that throws, the page still counts as changed.
            s.zname = stranka;
            break;
        case ZapisStrany::Konflikt:
            break;
        }
    });
}

void AutosaveSuborov::skontroluj_disk() {
    if (v_otazke_) return;
    for (auto& zaznam : subory_) {
        const QString& cesta = zaznam.first;
        auto& s = zaznam.second;
        guarded(QStringLiteral("Pomocnik: kontrola súboru ") + QFileInfo(cesta).fileName(), [&] {
            const std::optional<QString> na_disku = text_na_disku(cesta);
            // Also ends the check that the watcher starts after a save of our own.
            if (na_disku == s.zname) return;
            // An edit of the page waits for its own save, which asks about the conflict.
            if (rozhodni_zapis(na_disku, s.zname, s.strana.text()) == ZapisStrany::NacitatZDisku)
                _prevezmi(s, na_disku);
            else if (na_disku && *na_disku == s.strana.text())
                s.zname = na_disku;
        });
    }
}

void AutosaveSuborov::sleduj_priecinok(const QString& priecinok) {
    if (!sledovac_) {
        sledovac_ = new QFileSystemWatcher(this);
        auto znova = [this] {
            // Atomic replaces swap the file; watch the current ones again.
            for (const auto& [cesta, s] : subory_)
                if (QFileInfo::exists(cesta) && !sledovac_->files().contains(cesta)) sledovac_->addPath(cesta);
            skontroluj_disk();
        };
        connect(sledovac_, &QFileSystemWatcher::directoryChanged, this, znova);
        connect(sledovac_, &QFileSystemWatcher::fileChanged, this, znova);
    }
    if (QFileInfo(priecinok).isDir()) sledovac_->addPath(priecinok);
    // Files missing now are added by znova once a change in the folder is reported.
    for (const auto& [cesta, s] : subory_)
        if (QFileInfo::exists(cesta)) sledovac_->addPath(cesta);
}

}  // namespace tobrin
