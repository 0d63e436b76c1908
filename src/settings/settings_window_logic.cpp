/*
 * Ties the settings window's controls to keys of the settings table and answers its questions
 * about placement and typed text. One constant table gives each control its kind, caption, bounds
 * and follow-up action, and a lookup by key returns a pointer into that table. The other two
 * functions depend only on their arguments, so nothing here reads or changes a setting.
 */
#include "settings/settings_window_logic.h"

#include <algorithm>

namespace tobrin {

// Bounds here are separate from the load rules and may be narrower: font_size loads up to 200, but
// its slider ends at 150. The ratio's 10 to 40 are hundredths, matching the 0.1 to 0.4 accepted on
// load. A new row also needs the array size raised here and in the header.
const std::array<VazbaOvladaca, 19> VAZBY_NASTAVENI = {{
    {"font_size", DruhOvladaca::JazdecCely, "", AkciaZmeny::UlozitBezPrekreslenia, 20, MAX_FONT_SIZE},
    {"liturgical_season", DruhOvladaca::Ponuka, "", AkciaZmeny::FarbaObdobia},
    {"pouzit_vlastnu_farbu", DruhOvladaca::Zaskrtavacie, "Použiť vlastnú farbu", AkciaZmeny::RezimFarby},
    {"pouzit_modru_farbu_pri_veceradle", DruhOvladaca::Zaskrtavacie,
     "Pri aktívnom filtri „Večeradlo“ sa zobrazí modrá farba", AkciaZmeny::UlozitAVzhlad},
    {"default_filter_obdobie", DruhOvladaca::Ponuka, "", AkciaZmeny::UlozitAFiltrovat},
    {"zobrazovat_live_preview", DruhOvladaca::Zaskrtavacie, "Zobraziť živý náhľad projekcie v hlavnom okne",
     AkciaZmeny::UlozitANahlad},
    {"fade_speed", DruhOvladaca::Ponuka, "", AkciaZmeny::Ulozit},
    {"zobrazit_direktorium", DruhOvladaca::Zaskrtavacie,
     "Zobraziť odporúčané piesne z JKS pod rozbaľovacím filtrom pri výbere súboru",
     AkciaZmeny::UlozitDirektoriumAFiltrovat},
    {"zobrazovat_specialne_znaky", DruhOvladaca::Zaskrtavacie, "Zobraziť špeciálne znaky JKS (·, _) v projekcii",
     AkciaZmeny::Ulozit},
    {"zobrazovat_znaky_chorov", DruhOvladaca::Zaskrtavacie,
     "Zobraziť znaky [L] / [P] pre striedanie chórov pri vešperách v projekcii", AkciaZmeny::Ulozit},
    {"statusbar_skratka_zalmu", DruhOvladaca::Zaskrtavacie,
     "Zobraziť v stavovom riadku skratku žalmu podľa liturgického obdobia", AkciaZmeny::Ulozit},
    {"statusbar_tyzden_zaltara", DruhOvladaca::Zaskrtavacie,
     "Zobraziť v stavovom riadku aktuálny týždeň žaltára v breviári", AkciaZmeny::Ulozit},
    {"reserved_vertical_ratio", DruhOvladaca::JazdecPomer, "", AkciaZmeny::Ulozit, 10, 40},
    {"bottom_margin", DruhOvladaca::CiselnePole, "", AkciaZmeny::Ulozit, 0, 400},
    {"preferred_monitor_index", DruhOvladaca::VyberMonitora, "", AkciaZmeny::UlozitAMonitor},
    {"diagnostika_povolena", DruhOvladaca::Zaskrtavacie, "Zapnúť diagnostické logovanie do súboru", AkciaZmeny::Ulozit},
    {"vzdialeny_pristup", DruhOvladaca::Zaskrtavacie,
     "Vzdialený prístup: pódium a ovládanie z mobilu alebo tabletu v sieti farnosti", AkciaZmeny::UlozitAVzdialeny},
    {"vzdialeny_port", DruhOvladaca::CiselnePole, "", AkciaZmeny::UlozitAVzdialeny, 1024, 65535},
    {"podium_bez_parovania", DruhOvladaca::Zaskrtavacie,
     "Pódium bez párovania (aktuálnu strofu uvidí ktokoľvek v sieti; ovládanie vždy len po spárovaní)",
     AkciaZmeny::UlozitAVzdialeny},
}};

// Exact match on the key. Null is a normal answer for a setting without a bound control, such as
// text_color, so test it before use.
const VazbaOvladaca* najdi_vazbu(std::string_view kluc) {
    auto it = std::find_if(VAZBY_NASTAVENI.begin(), VAZBY_NASTAVENI.end(), [&](const auto& v) { return v.kluc == kluc; });
    return it == VAZBY_NASTAVENI.end() ? nullptr : &*it;
}

// Each dimension falls back separately: a stored 800 × 200 becomes 800 × 660, and the unset value
// -1 gives the default. On a 1920 × 1080 screen, 620 × 660 lands at x 650, y 170, which is 40
// above centre.
QRect geometria_okna_nastaveni(int ulozena_sirka, int ulozena_vyska, QSize obrazovka) {
    const int w = ulozena_sirka >= 400 ? ulozena_sirka : 620;
    const int h = ulozena_vyska >= 300 ? ulozena_vyska : 660;
    const int x = (obrazovka.width() - w) / 2;
    // On a screen 700 high the sum gives 20 - 40 = -20, so the clamp keeps the top edge at 0.
    const int y = std::max(0, (obrazovka.height() - h) / 2 - 40);
    return QRect(x, y, w, h);
}

bool je_platny_text_spodnej_rezervy(const QString& text) {
    // Empty text must pass, or the user could not clear the field before typing a new number.
    if (text.isEmpty()) return true;
    // Three digits at most keep toInt() far from overflow; "007" passes, "0400" does not.
    if (text.size() > 3) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return text.toInt() <= 400;
}

}  // namespace tobrin
