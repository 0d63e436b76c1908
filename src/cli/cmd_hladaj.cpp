// tobrin-cli hladaj: the prefix search exactly as the song-number field uses it.
#include "cli/commands.h"
#include "songs/song_library.h"

#include <QFileInfo>
#include <optional>

namespace tobrin::cli {

int prikaz_hladaj(const QStringList& args) {
    const auto a = nacitaj_argumenty_piesne(args, QStringLiteral("hladaj TEXT --priecinok DIR [--filter NAZOV]"));
    if (!a) return 2;
    if (!QFileInfo(a->priecinok).isDir()) {
        chyba(QStringLiteral("Priečinok piesní neexistuje: %1\n").arg(a->priecinok));
        return 1;
    }
    const auto najdeny = najdi_piesen(a->priecinok, a->filter, a->text);
    if (!najdeny) {
        chyba(QStringLiteral("Súbor „%1“ sa v priečinku piesní nenašiel.\n").arg(a->text));
        return 1;
    }
    vypis(najdeny->relativna + QLatin1Char('\n'));
    return 0;
}

}  // namespace tobrin::cli
