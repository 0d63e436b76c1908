// tobrin-cli hladaj: the prefix search exactly as the song-number field uses it.
#include "cli/commands.h"
#include "songs/song_library.h"

#include <QFileInfo>
#include <optional>

namespace tobrin::cli {

namespace {

struct Argumenty {
    QString text;
    QString priecinok;
    QString filter;
};

std::optional<Argumenty> nacitaj_argumenty(const QStringList& args) {
    Argumenty a;
    bool ma_text = false;
    bool ma_priecinok = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--priecinok") || arg == QLatin1String("--filter")) {
            if (i + 1 >= args.size()) {
                chyba(QStringLiteral("Voľba %1 potrebuje hodnotu.\n").arg(arg));
                return std::nullopt;
            }
            if (arg == QLatin1String("--priecinok")) {
                a.priecinok = args[++i];
                ma_priecinok = true;
            } else {
                a.filter = args[++i];
            }
        } else if (arg.startsWith(QLatin1String("--"))) {
            chyba(QStringLiteral("Neznáma voľba: %1\n").arg(arg));
            return std::nullopt;
        } else if (!ma_text) {
            a.text = arg;
            ma_text = true;
        } else {
            chyba(QStringLiteral("Nadbytočný argument: %1\n").arg(arg));
            return std::nullopt;
        }
    }
    if (!ma_text || !ma_priecinok) {
        chyba(QStringLiteral("Použitie: tobrin-cli hladaj TEXT --priecinok DIR [--filter NAZOV]\n"));
        return std::nullopt;
    }
    return a;
}

}  // namespace

int prikaz_hladaj(const QStringList& args) {
    const auto a = nacitaj_argumenty(args);
    if (!a) return 2;
    if (!QFileInfo(a->priecinok).isDir()) {
        chyba(QStringLiteral("Priečinok piesní neexistuje: %1\n").arg(a->priecinok));
        return 1;
    }
    const auto najdeny = najdi_subor_podla_prefixu(a->priecinok, a->filter, a->text);
    if (!najdeny) {
        chyba(QStringLiteral("Súbor „%1“ sa v priečinku piesní nenašiel.\n").arg(a->text));
        return 1;
    }
    vypis(*najdeny + QLatin1Char('\n'));
    return 0;
}

}  // namespace tobrin::cli
