// tobrin-cli hladaj: the prefix search exactly as the song-number field uses it.
#include "cli/commands.h"
#include "songs/song_library.h"

#include <QFileInfo>

namespace tobrin::cli {

int prikaz_hladaj(const QStringList& args) {
    ParserPrikazu p(QStringLiteral("hladaj"));
    p.pridaj_argument(QStringLiteral("TEXT"),
                      QStringLiteral("číslo piesne, kód liturgickej časti alebo začiatok mena súboru"));
    ArgumentyPiesne a;
    if (const auto koniec = nacitaj_argumenty_piesne(p, args, a)) return *koniec;
    // Checked before the search so that a missing folder gets its own message instead of "not
    // found"; both cases end with 1.
    if (!QFileInfo(a.priecinok).isDir()) {
        chyba(QStringLiteral("Priečinok piesní neexistuje: %1\n").arg(a.priecinok));
        return 1;
    }
    const auto najdeny = najdi_piesen(a.priecinok, a.filter, a.text);
    if (!najdeny) {
        chyba(QStringLiteral("Súbor „%1“ sa v priečinku piesní nenašiel.\n").arg(a.text));
        return 1;
    }
    // Only the path relative to the song folder goes out, one line, so a script can read it
    // directly; messages go through chyba instead.
    vypis(najdeny->relativna + QLatin1Char('\n'));
    return 0;
}

}  // namespace tobrin::cli
