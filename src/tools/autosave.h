#pragma once
// Automatic saving of the editable pages of the helper editor: a debounced write per file,
// an immediate write on demand and on closing, and a guard against a file that something
// else (a download) rewrote while the page was open.
#include "foundation/delayed_call.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QFileSystemWatcher;

namespace tobrin {

inline constexpr int AUTOSAVE_ONESKORENIE_MS = 500;

// What a save does, given the file as it is now and as the page last knew it.
enum class ZapisStrany {
    Zapisat,        // write the page
    Nic,            // the file already holds the page's text
    NacitatZDisku,  // the file changed and the page has no edit of its own: take the file
    Konflikt,       // both changed: ask before overwriting
};
// `na_disku`: the file's text now (nullopt: missing); `zname`: what the page last read or
// wrote (nullopt: it was missing); `stranka`: the page's text.
ZapisStrany rozhodni_zapis(const std::optional<QString>& na_disku, const std::optional<QString>& zname,
                           const QString& stranka);

class AutosaveSuborov : public QObject {
    Q_OBJECT
public:
    struct Strana {
        std::function<QString()> text;                    // the page's whole text
        std::function<void(const QString&)> nastav_text;  // shows a text read from disk
    };
    // Conflict: true = overwrite the file with the page, false = take the file into the page.
    using Otazka = std::function<bool(const QString& cesta)>;

    explicit AutosaveSuborov(VyrobaOdkladov vyroba = {}, int oneskorenie_ms = AUTOSAVE_ONESKORENIE_MS,
                             QObject* parent = nullptr);
    ~AutosaveSuborov() override;

    // Reads the file for a new page (missing: empty text). Throws std::runtime_error when the
    // file exists but cannot be read or decoded.
    static QString precitaj(const QString& cesta);
    // Registers a page that shows `text_na_disku` (nullopt: the file was missing).
    void pridaj(const QString& cesta, Strana strana, std::optional<QString> text_na_disku);

    // The page's text changed: the save runs `oneskorenie_ms` after the last change.
    void zmena(const QString& cesta);
    // A key was released: an already pending save starts its wait again.
    void odloz(const QString& cesta);
    // Cancels the pending save and saves now.
    void uloz_hned(const QString& cesta);
    // Closing: every pending save is cancelled and every page written now. Without
    // `pytat_sa`, a conflict keeps the newer file (nobody can be asked any more).
    void uloz_vsetko(bool pytat_sa = true);
    // Pages without an edit of their own take a file that changed on disk.
    void skontroluj_disk();
    // Watches the files' folder and re-checks whenever it changes.
    void sleduj_priecinok(const QString& priecinok);

    bool caka(const QString& cesta) const;
    bool ma_zmenu(const QString& cesta) const;  // the page differs from what the file held

    Otazka otazka;

private:
    struct Subor {
        Strana strana;
        std::optional<QString> zname;
        std::unique_ptr<Odklad> odklad;
    };
    void _uloz(const QString& cesta, bool pytat_sa);
    void _prevezmi(Subor& s, const std::optional<QString>& na_disku);

    VyrobaOdkladov vyroba_;
    int oneskorenie_ms_;
    std::map<QString, Subor> subory_;
    QFileSystemWatcher* sledovac_ = nullptr;
    bool v_otazke_ = false;
};

}  // namespace tobrin
