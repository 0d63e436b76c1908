#pragma once
// One-shot conversion of the song folder's text files to UTF-8, with the original bytes kept
// in `_zaloha_original` before anything is rewritten. QtCore only.
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace tobrin {

inline constexpr const char* ZALOHA_ORIGINAL = "_zaloha_original";

// Every ".txt" file in the folder and its subfolders except the backup folder, as paths
// relative to it with "/", sorted case-insensitively.
QStringList najdi_txt_subory_na_konverziu(const QString& priecinok);

struct VysledokKonverzie {
    enum class Stav { Hotovo, ZalohaZlyhala };
    Stav stav = Stav::Hotovo;
    QString zalohovaci_priecinok;
    QString chyba_zalohy;
    int pocet = 0;           // files checked
    int prepisanych = 0;     // files rewritten as UTF-8
    // Detected encodings in the order first met, with their counts.
    std::vector<std::pair<QString, int>> kodovania;
    // (relative path, error) of every file that failed; such a file was left as it was.
    std::vector<std::pair<QString, QString>> chyby;
};

// Converts `subory` (relative to `priecinok`). Plain UTF-8 files are only counted; any other
// file is first copied byte for byte (time stamps kept) under `_zaloha_original`, then
// rewritten atomically as UTF-8 without a byte-order mark, line ends unchanged. An earlier
// backup of the same path is never replaced by different bytes. Never throws.
VysledokKonverzie skonvertuj_subory_do_utf8(const QString& priecinok, const QStringList& subory);

// The texts of the dialogs around the conversion.
QString text_otazky_konverzie(int pocet, const QString& priecinok);
QString text_nenajdene_subory(const QString& priecinok);
QString text_priecinok_neexistuje(const QString& priecinok);
struct SpravaKonverzie {
    QString titulok;
    QString text;
    bool varovanie = false;
};
SpravaKonverzie sprava_po_konverzii(const VysledokKonverzie& v);

}  // namespace tobrin
