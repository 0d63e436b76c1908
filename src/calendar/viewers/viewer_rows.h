#pragma once
// What the directory and feast viewers show and pick, decided without a display: rows and
// their colours, the search, the feast filter, this year's dates and the double-click choice.
#include "calendar/date_rules.h"
#include "calendar/directory.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tobrin {

inline const QString DIREKTORIUM_TITUL =
    QStringLiteral("Direktórium (Odporúčané piesne z JKS na jednotlivé nedele a sviatky liturgického roka)");
inline const QString SLAVNOSTI_TITUL = QStringLiteral("Liturgické slávenia pre celý rok");

// ---- both windows ----------------------------------------------------------------------
// A remembered size below 400 x 300 (or -1, nothing remembered) gives the default.
QSize pociatocna_velkost_okna(int sirka, int vyska, QSize predvolena);
// Top right corner of the screen area, 20 pixels from the right and top edges.
QPoint pozicia_vpravo_hore(const QRect& obrazovka, int sirka_okna);

inline const QString FARBA_HLAVICKY_SEKCIE = QStringLiteral("#000033");
// Row background: the season's two shades (first for even rows), neutral for anything else.
QString get_tag(const QString& obdobie, int index);

// ---- directory viewer ------------------------------------------------------------------
inline constexpr int DIREKTORIUM_STLPCE = 6;
const std::array<QString, DIREKTORIUM_STLPCE>& DIREKTORIUM_NADPISY_STLPCOV();
const std::array<int, DIREKTORIUM_STLPCE>& DIREKTORIUM_SIRKY_STLPCOV();

// "B" when the text, trimmed and upper-cased, is "B"; "A" otherwise.
QString normalizuj_verziu(const QString& verzia);
QString text_tlacidla_verzie(const QString& verzia);   // "Verzia: A"
struct FarbyTlacidlaVerzie {
    QString pozadie, stlacene;
};
FarbyTlacidlaVerzie farby_tlacidla_verzie(const QString& verzia);

struct RiadokTabulkyDirektoria {
    bool hlavicka = false;
    int obdobie = 0;                                   // index of the period in the table
    QString nazov_obdobia;
    std::array<QString, DIREKTORIUM_STLPCE> bunky;     // as shown: "  " + day name, five songs
    QStringList hladane_polia;                          // day name, rank, note, songs, folded
};

// The whole table: per period a header row, then one row per day.
std::vector<RiadokTabulkyDirektoria> zostav_tabulku_direktoria(const Direktorium& data);

// Per row the shade index it is shown with, or -1 when the search hides it. Headers stay
// (with 0) exactly when their period keeps a row; an empty query keeps everything.
std::vector<int> vyhladaj_v_direktoriu(const std::vector<RiadokTabulkyDirektoria>& tabulka, const QString& dotaz);

// Texts tried for a double click on `stlpec`: the clicked song cell, then the other song
// columns left to right (a click on the day name tries all five).
QStringList kandidati_dvojkliku(const std::array<QString, DIREKTORIUM_STLPCE>& bunky, int stlpec);
// The song number that a double click passes on, or absent (header, row without numbers).
std::optional<QString> piesen_z_dvojkliku(const RiadokTabulkyDirektoria& riadok, int stlpec);

// ---- feast viewer ----------------------------------------------------------------------
inline const QString FILTER_VSETKO = QStringLiteral("Všetko");
// "Všetko" and the five seasons, in the order of the filter bar.
const QStringList& FILTRE_SLAVENI();
// Stripe colour of the active filter button.
QString farba_pasika_filtra(const QString& filter);

enum class TypRiadkuSlavenia { hlavicka, nazov, detail };

struct RiadokSlavenia {
    TypRiadkuSlavenia typ = TypRiadkuSlavenia::hlavicka;
    QString text;
    QString pozadie;
    QString nazov;   // the entry's name (name and detail rows)
};

// Description of a movable celebration with its date in `rok`:
// "{popis}  |  tento rok pripadá na {d}.{m}.{rok}", or the description alone without a date.
QString popis_s_datumom_tohto_roka(const QString& popis, const std::optional<Datum>& datum);

// The three sections for a season filter (absent: "Všetko"), dates of the year `rok`.
std::vector<RiadokSlavenia> zostav_riadky_slaveni(const std::optional<QString>& filter, int rok);

// Part code that a double click on row `index` loads; a detail row stands for its name row.
std::optional<QString> kod_z_dvojkliku(const std::vector<RiadokSlavenia>& riadky, int index);

}  // namespace tobrin
