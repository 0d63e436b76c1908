#pragma once
// The helper editor ("Pomocník"): notes and the Večeradlo text to read, the downloaded
// readings and vespers to correct with automatic saving, and the psalm-abbreviation reference.
#include "tools/autosave.h"
#include "gui/kit/tabs.h"

#include <QString>
#include <QWidget>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace tobrin {

class HelperTools;

struct KartaPomocnika {
    QString popis;  // tab caption
    QString subor;  // file in the song folder; empty: fixed text
    bool editovatelna = false;
};
// The six tabs in order.
const std::vector<KartaPomocnika>& KARTY_POMOCNIKA();

inline const QString POMOCNIK_POZNAMKA = QStringLiteral(
    "1 a 2 Poznámky, Večeradlo a Skratky žalmov sú len na čítanie; Čítania a Vešpery sú editovateľné.\n"
    "Karty: Ctrl+Tab. Esc zavrie pomocníka (text sa uloží) a vráti kurzor do poľa s piesňami.");

class HelperEditor : public QWidget {
    Q_OBJECT
public:
    // Reads the files of the song folder; throws std::runtime_error when one cannot be read.
    HelperEditor(HelperTools& nastroje, const QString& priecinok, QWidget* owner);
    ~HelperEditor() override;

    QPlainTextEdit* stranka(int n) const { return stranky_.at(static_cast<std::size_t>(n - 1)); }
    QString cesta(int n) const { return cesty_.at(static_cast<std::size_t>(n - 1)); }
    // The page's text as it is written to its file.
    static QString text_stranky(const QPlainTextEdit* stranka);

    const KartyHlavicky& karty() const { return karty_; }
    int aktualna_karta() const { return aktualna_karta_; }
    int velkost_pisma() const { return velkost_; }
    AutosaveSuborov& autosave() { return *autosave_; }
    QPushButton* tlacidlo_plus() const { return plus_; }
    QPushButton* tlacidlo_minus() const { return minus_; }
    QPushButton* tlacidlo_reset() const { return reset_; }

    // Shows tab n without remembering it.
    void ukaz_kartu(int n);
    // Tab button: remembers, saves, shows, focus back to the song-number field (not when the
    // keyboard chose the tab: it stays in this window).
    void prepni_kartu(int n, bool fokus_spat = true);
    void zmen_velkost(int krok, bool fokus_spat = true);
    void aplikuj_velkost(int velkost, bool fokus_spat = true);
    void reset_velkosti(bool fokus_spat = true);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void _na_zmenu_geometrie();
    int _cislo_editovatelnej(QObject* obj) const;

    HelperTools& nastroje_;
    std::vector<QPlainTextEdit*> stranky_;
    std::vector<QString> cesty_;
    KartyHlavicky karty_;
    AutosaveSuborov* autosave_ = nullptr;
    QPushButton* plus_ = nullptr;
    QPushButton* minus_ = nullptr;
    QPushButton* reset_ = nullptr;
    int velkost_ = 14;
    int aktualna_karta_ = 1;
    bool nacitavam_ = false;
};

}  // namespace tobrin
