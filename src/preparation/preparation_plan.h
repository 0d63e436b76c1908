#pragma once
// The plan of one Mass: what the song directory, the calendar and the song folder say about a
// day, row by row in the order of the Mass, each row ready, missing or for another date.
// A pure decision over the folder as it is now; the window and tobrin-cli priprava only show
// it and carry out what it names.
#include "songs/song_library.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tobrin {

enum class DruhPolozky { Piesen, Zalm, Citania, Vespery };
enum class StavPolozky { Pripravene, Chyba, InyDatum };

// The words of tobrin-cli's JSON: "piesen", "zalm", "citania", "vespery"; "pripravene",
// "chyba", "iny_datum".
QString kluc_druhu(DruhPolozky druh);
QString kluc_stavu(StavPolozky stav);
// The state in the operator's words ("pripravené", "chýba", "iný dátum").
QString text_stavu(StavPolozky stav);

struct PolozkaPripravy {
    DruhPolozky druh = DruhPolozky::Piesen;
    QString popis;         // "Úvodný spev", "Žalm", "Čítania", "Vešpery"
    QString odporucanie;   // the directory's text of this song ("21, 5-6"); empty for the others
    QString kod;           // what the song-number field takes: "4", "25C1", "citania"
    // The file in the folder ("004.txt", "Večeradlo/016.txt"); for a missing psalm, readings
    // or vespers the name it would have; nullopt when none can be named (a missing song).
    std::optional<QString> subor;
    bool najdeny = false;  // the file is in the folder (it loads, whatever its state)
    // Song: the title of its file (first non-blank line), so that a list names the song and
    // not only its number; empty when there is no file or it cannot be read.
    QString titul;
    StavPolozky stav = StavPolozky::Chyba;
    QString vysvetlenie;   // one Slovak phrase: why the state is what it is
    // Psalm: the opening of the day's entry in its file ("15. ", "25.2 ", "A: "); empty: the
    // file has none for this day and loads from its beginning.
    QString vstup;
    // Psalm: the refrain collection that writes its file, and the year to run it for.
    QString zbierka;
    int rok_zbierky = 0;
    // Readings and vespers: the date their file holds, when it holds one.
    std::optional<QDate> datum_suboru;
    // Song: the stanza the directory's range starts at, where the row loads; 0: at the title.
    int strofa = 0;
    // Song: a field with alternatives ("3/18/19") gives a row to each; `moznost` counts from 0
    // and one ready alternative makes the part ready. A song list ("131, 129, 146") is sung
    // whole: its rows have one alternative each and `dalsia` set after the first.
    int moznost = 0;
    int moznosti = 1;
    bool dalsia = false;

    bool pripravena() const { return stav == StavPolozky::Pripravene; }
    // Readings and vespers can be fetched for the date; the psalm needs its collection.
    bool stiahnutelna() const {
        return !pripravena() && (druh == DruhPolozky::Citania || druh == DruhPolozky::Vespery);
    }
};

struct PlanPripravy {
    QDate datum;
    QString kod;       // part code of the day ("25C", "1AD", "1VI")
    QString nazov;     // the day's title as the calendar gives it
    QString cyklus;    // "A", "B" or "C"
    QString verzia;    // song directory version the songs came from
    QStringList omse;  // the Masses of a day that has several (Christmas); empty otherwise
    int omsa = 0;      // the Mass of `omse` the rows are for
    std::vector<PolozkaPripravy> polozky;

    bool pripravene() const;
    // The rows that are not ready, joined for a line of text ("čítania, žalm").
    QString co_chyba() const;
    // Row `i` or, for an alternative, any row of its part is ready.
    bool cast_pripravena(std::size_t i) const;
};

// What the plan is built from: the date, the song folder with the filter's search order, and
// which Mass of a day with several (-1: the usual one).
struct VstupPripravy {
    QDate datum;
    QString priecinok;
    QString filter;
    QString verzia;  // song directory version "A" or "B"; empty: the active one
    int omsa = -1;
};

// One song a song field of the directory names: "21, 5-6" is song 21, stanzas 5 to 6.
struct PiesenDirektoria {
    QString cislo;       // "21", "4a"
    int strofa_od = 0;   // 0: no range, the song from its title
    int strofa_do = 0;
    QString text;        // its own piece of the field ("21, 5-6")
};
// A song field: "/" separates alternatives, one of which is sung; a comma before a further
// song number lists songs sung one after another ("131, 129, 146"), before a stanza number
// or range it limits the song ("4, 1", "21, 5-6").
struct PolePiesni {
    std::vector<PiesenDirektoria> piesne;
    bool alternativy = false;  // the songs are alternatives, not a list
};
PolePiesni rozober_pole_direktoria(const QString& text);

// Throws KalendarChyba for a date outside 1584-9999; everything else ends in a row's state.
PlanPripravy zostav_plan_pripravy(const VstupPripravy& vstup);
// The same over a folder listed already (the window lists once per refresh).
PlanPripravy zostav_plan_pripravy(const VstupPripravy& vstup, const HladanieVPriecinku& subory);

// A Sunday or a solemnity: the days a parish prepares a Mass for.
bool je_prikazany_den(const QDate& datum);
// The day to prepare when the window opens at `teraz`: from 14:00 on, tomorrow when it is a
// Sunday or solemnity (the evening Mass before it); else today when it is one; else the next one.
QDate predvoleny_datum_pripravy(const QDateTime& teraz);
// The Mass of Christmas to start with at `teraz` (index into the plan's omse for `datum`).
int predvolena_omsa(const QDate& datum, const QDateTime& teraz);

// The date that a downloaded readings or vespers text names on one of its first lines
// (DD.MM.YYYY), or nullopt.
std::optional<QDate> datum_v_subore(const QString& text);

// Index of the first stanza (in a stanza list with stanza 0) that opens with `vstup`, or 0.
int index_strofy_so_vstupom(const QStringList& strofy, const QString& vstup);

// A hymn's stanza `strofa` as a screen of its file (a stanza list with stanza 0): a long
// stanza takes several screens, and the one ending in "_" or "·" closes it; a file without
// these marks has a stanza a screen. 0 when the file has fewer stanzas.
int index_strofy_piesne(const QStringList& strofy, int strofa);
// How many stanzas such a file has, counted the same way.
int pocet_strof_piesne(const QStringList& strofy);

}  // namespace tobrin
