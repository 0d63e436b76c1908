/*
 * Supplies one constant table that pairs part codes with feast names, each name ending in its date
 * in brackets.
 */
#include "calendar/feast_names.h"

namespace tobrin {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. It is a vector and not a hash because readers rely on the order of the year; a new
// feast belongs at its date. The dates are written with a space, as in "(3. V.)", which the
// compact "(14.IX.)" patterns of the song directory do not match.
const std::vector<std::pair<QString, QString>>& SVIATKY_CEZ_ROK() {
    static const std::vector<std::pair<QString, QString>> t = {
        {QStringLiteral("FJ"), QStringLiteral("Sv. Filipa a Jakuba, apoštolov (3. V.)")},
        {QStringLiteral("NJK"), QStringLiteral("Narodenie sv. Jána Krstiteľa (24. VI.)")},
        {QStringLiteral("NAVPM"), QStringLiteral("Návšteva preblahoslavenej Panny Márie (2. VII.)")},
        {QStringLiteral("CMV"), QStringLiteral("Sv. Cyrila a Metoda (5. VII.)")},
        {QStringLiteral("BEN"), QStringLiteral("Sv. Benedikta, opáta, patróna Európy (11. VII.)")},
        {QStringLiteral("BRI"), QStringLiteral("Sv. Brigity, rehoľníčky, patrónky Európy (23. VII.)")},
        {QStringLiteral("PREM"), QStringLiteral("Premenenie Pána (6. VIII.)")},
        {QStringLiteral("VAV"), QStringLiteral("Sv. Vavrinca, diakona a mučeníka (10. VIII.)")},
        {QStringLiteral("BAR"), QStringLiteral("Sv. Bartolomeja, apoštola (24. VIII.)")},
        {QStringLiteral("NPMAR"), QStringLiteral("Narodenie Panny Márie (8. IX.)")},
        {QStringLiteral("PSK"), QStringLiteral("Povýšenie Svätého kríža (14. IX.)")},
        {QStringLiteral("MATE"), QStringLiteral("Sv. Matúša, apoštola a evanjelistu (21. IX.)")},
        {QStringLiteral("MGR"), QStringLiteral("Sv. Michala, Gabriela a Rafaela, archanieli (29. IX.)")},
        {QStringLiteral("ZOS"), QStringLiteral("Spomienka na Všetkých zosnulých veriacich (2. XI.)")},
        {QStringLiteral("VPLB"), QStringLiteral("Výročie posviacky Lateránskej baziliky (9. XI.)")},
        {QStringLiteral("OND"), QStringLiteral("Sv. Ondreja, apoštola (30. XI.)")},
    };
    return t;
}

}  // namespace tobrin
