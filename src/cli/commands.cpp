#include "cli/commands.h"

#include "calendar/date_rules.h"

#include <QDate>

#include <cstdio>

namespace tobrin::cli {

QString nacitaj_datum(const QString& text, QDate& datum) {
    datum = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!datum.isValid()) return QStringLiteral("Neplatný dátum „%1“ (očakáva sa RRRR-MM-DD).").arg(text);
    if (datum.year() < GREGORIANSKY_MIN_ROK || datum.year() > GREGORIANSKY_MAX_ROK)
        return QStringLiteral("Dátum musí byť v rokoch %1 až %2.").arg(GREGORIANSKY_MIN_ROK).arg(GREGORIANSKY_MAX_ROK);
    return {};
}

void vypis(const QString& text) {
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
}

void chyba(const QString& text) {
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stderr);
}

std::optional<ArgumentyPiesne> nacitaj_argumenty_piesne(const QStringList& args, const QString& pouzitie) {
    ArgumentyPiesne a;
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
        chyba(QStringLiteral("Použitie: tobrin-cli %1\n").arg(pouzitie));
        return std::nullopt;
    }
    return a;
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
        {QStringLiteral("refreny"), QStringLiteral("refreny KOLEKCIA ROK --priecinok DIR [--zdroj BASE_URL] [--pauza SEKUNDY]"),
         QStringLiteral("stiahne ročnú zbierku refrénov žalmov; KOLEKCIA: mesacne, adventne, vianocne, "
                        "postne-velkonocne, turice, cezrocne-tyzdne, cezrocne-sviatky"),
         prikaz_refreny},
        {QStringLiteral("priprava"),
         QStringLiteral("priprava RRRR-MM-DD --priecinok DIR [--stiahnut] [--zdroj URL] [--verzia A|B]"),
         QStringLiteral("plán omše na deň ako JSON (piesne direktória, žalm, čítania, vešpery); návratový kód "
                        "0 = všetko pripravené, 1 = niečo chýba, 2 = chybný vstup; --stiahnut stiahne chýbajúce "
                        "čítania a vešpery"),
         prikaz_priprava},
    };
    return zoznam;
}

}  // namespace tobrin::cli
