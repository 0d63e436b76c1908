#include "cli/commands.h"

#include <cstdio>

namespace tobrin::cli {

void vypis(const QString& text) {
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
}

void chyba(const QString& text) {
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stderr);
}

const std::vector<Prikaz>& prikazy() {
    static const std::vector<Prikaz> zoznam = {
        {QStringLiteral("kalendar"), QStringLiteral("kalendar OD [DO]"),
         QStringLiteral("liturgický kalendár pre dni OD až DO (RRRR-MM-DD), jeden JSON objekt na riadok"),
         prikaz_kalendar},
        {QStringLiteral("hladaj"), QStringLiteral("hladaj TEXT --priecinok DIR [--filter NAZOV]"),
         QStringLiteral("nájde súbor piesne tak ako pole čísla piesne"), prikaz_hladaj},
        {QStringLiteral("strofy"), QStringLiteral("strofy MENO --priecinok DIR [--filter NAZOV]"),
         QStringLiteral("načíta pieseň a vypíše jej strofy ako JSON"), prikaz_strofy},
        {QStringLiteral("citania"), QStringLiteral("citania RRRR-MM-DD --vystup SUBOR [--zdroj URL] [--pre-projekciu]"),
         QStringLiteral("stiahne čítania dňa do súboru"), prikaz_citania},
        {QStringLiteral("vespery"), QStringLiteral("vespery RRRR-MM-DD --vystup SUBOR [--zdroj URL]"),
         QStringLiteral("stiahne vešpery dňa do súboru"), prikaz_vespery},
    };
    return zoznam;
}

}  // namespace tobrin::cli
