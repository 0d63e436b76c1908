#pragma once
// A song file as stanzas: loading, splitting, position, display number, highlighting and the
// stanza panel's font size. Widget-free: the control window shows what these return.
#include "songs/song_library.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace tobrin {

inline constexpr int STROFA_FONT_INIT = 40;
inline constexpr int STROFA_FONT_MIN = 14;
inline constexpr int STROFA_LOOP_LIMIT = 30;
inline constexpr int STROFA_NULA_FONT = 30;  // stanza 0 (the number) in the panel

// Blank-line separated stanzas, trimmed, empty pieces dropped (no stanza 0).
QStringList rozdel_na_strofy(const QString& text);
// aktualne_strofy: empty stanza 0 followed by the stanzas of `text`.
QStringList strofy_s_nultou(const QString& text);

// aktualne_cislo_piesne if not empty, else nazov_piesne; digits only lose leading zeros.
QString zobrazovane_cislo(const QString& aktualne_cislo_piesne, const QString& nazov_piesne);

// (current, total) for the stanza list `strofy` (stanza 0 included) at `index`.
std::pair<int, int> ziskaj_aktualnu_a_celkovu(const QStringList& strofy, int index);

// Whether stanza 1 is the song's title on a screen of its own (its first line with a blank line
// after it) and verses follow it.
bool ma_titulnu_strofu(const QStringList& strofy);

// (current, total) as the musicians count verses: neither the number screen nor a title screen
// is a verse (0 on both), so the first verse is 1 whether or not the file has a title screen.
std::pair<int, int> poradie_versa(const QStringList& strofy, int index);

// State label: "15 — 2/5"; empty without a song, at stanza 0 and without stanzas.
QString text_nazov_labelu(const QString& nazov_piesne, const QString& aktualne_cislo_piesne,
                          const QStringList& strofy, int index);

// Index after +1/-1; no wrap-around, stays within 0..N.
int posunuty_index(const QStringList& strofy, int index, int direction);

// Index after loading: the remembered one for the same song while within 0..N, else 0.
int index_po_nacitani(bool ta_ista_piesen, int zapamatany_index, const QStringList& strofy);

// How many stanzas from 0 through `index` have the same mark-free form as stanza `index`.
int poradie_vyskytu(const QStringList& strofy, int index);

// Highlight range in the file text for stanza `index` (1..N): the occurrence found by repeated
// exact search of its mark-free form. nullopt: nothing to highlight.
struct Zvyraznenie {
    int zaciatok = 0;
    int dlzka = 0;
};
std::optional<Zvyraznenie> najdi_zvyraznenie(const QString& obsah, const QStringList& strofy, int index);

// A loaded song file.
struct NacitanaPiesen {
    QString relativna_cesta;  // "Večeradlo/016.txt"
    QString cesta;            // absolute path (aktualny_subor_cesta)
    QString text;             // whole text as read, LF line ends
    QStringList strofy;       // stanza 0 included
};

struct VysledokNacitaniaPiesne {
    enum class Stav { Ok, Nenajdene, NepodporovaneKodovanie, ChybaCitania, PrilisVelky };
    Stav stav = Stav::Nenajdene;
    std::optional<NacitanaPiesen> piesen;
    QString meno_suboru;  // the file found, also when it could not be read
    bool ok() const { return stav == Stav::Ok; }
};

// Reads and splits the file the resolver found. Failures are logged with the load's messages;
// never throws.
VysledokNacitaniaPiesne nacitaj_piesen(const OdkazNaPiesen& odkaz);
// Resolves `nazov` (stem, number, code or word) as loading by name does, then reads it.
VysledokNacitaniaPiesne nacitaj_piesen(const QString& hlavny, const QString& filter, const QString& nazov);

// Choir marks for vespers read before the marks existed. `oznac` marks the lines of the
// joined stanzas (choir marking and the alleluia fix of the vespers download). Returns the new
// stanza list (stanza 0 first) and its text, or nullopt when nothing is to change.
struct DoplneneChory {
    QStringList strofy;
    QString text;
};
std::optional<DoplneneChory> dopln_znaky_chorov_piesne(bool zobrazovat_znaky_chorov, const QString& nazov_piesne,
                                                 const QString& aktualne_cislo_piesne,
                                                 const std::optional<QString>& cesta_suboru,
                                                 const QStringList& strofy,
                                                 const std::function<QStringList(const QStringList&)>& oznac);

// Stanza panel font size. `vyska(size, wrap)` measures the text's height in the bold interface
// font; `sirka`/`vyska_panela` are the panel's size (0 when unknown).
using MeracVysky = std::function<int(int velkost, int wrap)>;
int vypocitaj_velkost_pisma_pre_strofu(const QString& text, int index, int sirka, int vyska_panela,
                                       const MeracVysky& vyska);

}  // namespace tobrin
