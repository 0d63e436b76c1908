#pragma once
// The song folder: listings for the song list and the file menu, folder checks, and the one
// prefix search that turns typed text into a file. No cache: every call reads the folders.
#include <QString>
#include <QStringList>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tobrin {

inline constexpr int AUTO_NACITANIE_MS = 400;     // auto-load delay after the last key release

inline const QString HLAVICKA_ZOZNAMU = QStringLiteral("Zoznam piesní");
inline const QString SUBOR_MENU_PRAZDNE = QStringLiteral("—");
inline const QString TITUL_NENAJDENE = QStringLiteral("Tobrin: Nenájdené");

// (number, title) pairs of the song list; same type as AppState::zoznam_piesni_data.
using ZoznamPiesni = std::vector<std::pair<QString, QString>>;

// Subfolders of the main folder (they may not exist; the library never creates them).
QString _priecinok_vecheradlo(const QString& hlavny);
QString _priecinok_mladez(const QString& hlavny);

// The three folders in search order for `filter` (the filter menu's value).
QStringList _priecinky_pre_hladanie(const QString& hlavny, const QString& filter);

// Numbered-song prefix of a stem: 3 or 4 ASCII digits and an optional ASCII letter.
std::optional<QString> ciselny_prefix(const QString& stem);

// Title of a song file: first non-blank line (trimmed), else the file name with ".txt";
// nullopt when the file cannot be read or decoded.
std::optional<QString> titul_suboru(const QString& cesta);
// The same for text already read; `meno_suboru` is the fallback.
QString titul_z_textu(const QString& text, const QString& meno_suboru);

// Numbered songs of a folder (the caller passes the main folder for "none"), sorted
// 001 < 001a < 002 < 099 < 100 < 1000. Empty when the folder does not exist.
ZoznamPiesni nacitaj_piesne_do_zoznamu_z_priecinka(const QString& priecinok);

// Song list header for the filter: the filter's name under "Večeradlo"/"Mládež", else
// "Zoznam piesní".
QString hlavicka_zoznamu(const QString& filter);
// Full song-list entries: header, then "number - title" per pair (cele_hodnoty_comboboxu).
QStringList cele_hodnoty_comboboxu(const QString& hlavicka, const ZoznamPiesni& piesne);

// Information dialog text for the operator.
struct Hlasenie {
    QString titul;
    QString text;
};

struct ZoznamSuborov {
    QStringList stemy;               // sorted without regard to letter case
    std::optional<Hlasenie> hlasenie;  // shown by the caller when present
};
// Folder check of the main folder (empty setting: the current folder).
ZoznamSuborov ziskaj_zoznam_suborov(const QString& hlavny);

// File-menu sources.
QStringList _ziskaj_nezaradene_subory(const QString& hlavny);
QStringList _ziskaj_subory_vecheradlo(const QString& hlavny);

// What applying a filter shows: the widget side only fills the views.
struct ZdrojFiltra {
    enum class Vzhlad { Normalny, Veceradlo, Mladez };
    QStringList subor_menu;  // file menu entries, in order
    QString priecinok_zoznamu;  // folder of the song list
    QString hlavicka;           // first entry of the song list
    Vzhlad vzhlad = Vzhlad::Normalny;
    ZoznamPiesni piesne;        // pairs of the song list
    QStringList cele_hodnoty;   // header + "number - title" entries
};
// Folder whose songs the song list of `filter` shows.
QString priecinok_zoznamu(const QString& hlavny, const QString& filter);

// The song list of a folder read beforehand on another thread: at start the titles of every
// file are read while the windows are being built, and the first filter takes them.
class PredcitanyZoznam {
public:
    PredcitanyZoznam() = default;
    PredcitanyZoznam(const PredcitanyZoznam&) = delete;
    PredcitanyZoznam& operator=(const PredcitanyZoznam&) = delete;
    ~PredcitanyZoznam();
    void zacni(const QString& priecinok);
    // The list read for `priecinok`; nothing when none was started for it. Taken once.
    std::optional<ZoznamPiesni> vezmi(const QString& priecinok);

private:
    QString priecinok_;
    std::future<ZoznamPiesni> vysledok_;
};

ZdrojFiltra zdroj_filtra(const QString& hlavny, const QString& filter, PredcitanyZoznam* predcitany = nullptr);

// A song file found for typed text, a menu entry or a number from the song list.
struct OdkazNaPiesen {
    QString relativna;  // to the main folder, "/" separators: "Večeradlo/016.txt"
    QString cesta;      // absolute path
    QString stem;       // "016"
    bool operator==(const OdkazNaPiesen&) const = default;
};

// How far the resolver looks: the song-number field takes the prefix search alone; loading by
// name also takes the first file whose name, lower-cased, starts with the lower-cased text.
enum class Hladanie { Predponou, AjPodlaMena };

// The filter's folders listed once, for many searches in a row (the plan of a Mass): the
// same answers as najdi_piesen while the folders do not change. Cheap to copy.
class HladanieVPriecinku {
public:
    HladanieVPriecinku(const QString& hlavny, const QString& filter);
    std::optional<OdkazNaPiesen> najdi(const QString& text, Hladanie hladanie = Hladanie::Predponou) const;
    // Only a file whose whole matching key is that of `text` (a code names exactly its file).
    std::optional<OdkazNaPiesen> najdi_presne(const QString& text) const;
    // False when the main folder is missing or could not be read (logged).
    bool citatelne() const;
    std::size_t pocet_suborov() const;

private:
    struct Index;
    std::shared_ptr<const Index> index_;
};

// The one way from text to a song file: the prefix search over the filter's folders, each
// folder listed once. nullopt when nothing matches or a folder cannot be read (logged).
std::optional<OdkazNaPiesen> najdi_piesen(const QString& hlavny, const QString& filter, const QString& text,
                                          Hladanie hladanie = Hladanie::Predponou);

// The prefix search's relative path alone (e.g. "Večeradlo/016.txt"), or nullopt.
std::optional<QString> najdi_subor_podla_prefixu(const QString& hlavny, const QString& filter,
                                                 const QString& prefix);

// Helpers on a search result.
QString absolutna_cesta(const QString& hlavny, const QString& relativna);
QString stem_suboru(const QString& relativna);  // "Večeradlo/016.txt" -> "016"

// Keys that do not schedule the auto-load (Qt::Key values).
bool ignoruje_auto_nacitanie(int qt_key);

// Decision of the auto-load after typing.
struct AutoNacitanie {
    enum class Akcia { Nic, Vylozit, Nacitat };
    Akcia akcia = Akcia::Nic;
    OdkazNaPiesen piesen;  // what to load (Nacitat)
};
// `text_pola`: the song-number field's text; `subor_menu_hodnota`: the file menu's shown value.
AutoNacitanie rozhodni_auto_nacitanie(const QString& hlavny, const QString& filter, const QString& text_pola,
                                      const QString& subor_menu_hodnota, const QString& nazov_piesne);

// Decision of Enter in the song-number field.
struct EnterVPoli {
    enum class Akcia { AktivujProjekciu, Nic, Nenajdene, VypniProjekciu, NacitajAProjektuj };
    Akcia akcia = Akcia::Nic;
    OdkazNaPiesen piesen;              // NacitajAProjektuj, VypniProjekciu
    std::optional<Hlasenie> hlasenie;  // Nenajdene
};
EnterVPoli rozhodni_enter(const QString& hlavny, const QString& filter, const QString& text_pola,
                          bool is_text_visible);

// Messages of the two "not found" dialogs.
QString sprava_nenajdene_enter(const QString& napisane);
QString sprava_nenajdene_manualne(const QString& napisane);
// When nothing was found: the message for a name the typed text stands for ("256" ->
// "256.txt", "7" -> "007.txt") that is in a search folder but is no ordinary file (a folder,
// a named pipe, a device); the listing leaves such entries out, so they are not "missing".
std::optional<QString> sprava_neobycajneho_suboru(const QString& hlavny, const QString& filter, const QString& napisane);
// Status-bar line when a file-menu code has no file: which one, and for the season filters'
// refrain codes, where such files usually come from.
QString sprava_chybajuci_subor_menu(const QString& kod, const QString& filter);

// Description label: "Žalmy pre " + description, or empty.
QString text_popisu(const QString& stem);

// Song directory recommendation of a file's code.
struct OdporucaniaDirektoria {
    std::optional<QString> poznamka;                         // nullopt: no note
    std::vector<std::pair<QString, QString>> sekcie;          // "Stupeň", "Úvod", ... in order
    bool prazdne() const { return !poznamka && sekcie.empty(); }
};
OdporucaniaDirektoria nacitaj_piesne_z_direktoria_pre_subor(const QString& kod);
// Text of the directory label for a recommendation (empty: nothing to show).
QString text_direktorium_labelu(const OdporucaniaDirektoria& odporucania);
// Shorthand: the label text for a stem, failures logged and giving empty.
QString text_direktoria_pre_subor(const QString& nazov_bez_ext);
// Label text while nothing is loaded: "Odporúčané piesne pre:" and the season on the next line.
QString text_direktorium_labelu_pre_obdobie(const QString& obdobie);

inline const QString DIREKTORIUM_LABEL_FG = QStringLiteral("#aaddff");

}  // namespace tobrin
