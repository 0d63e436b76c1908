/*
 * Turns the application state into one Zobrazenie: colours first, then the current stanza with its
 * typography and marks, its position, and the stanza that follows.
 */
#include "app/display_value.h"

#include "app/app_state.h"
#include "projection/projection_rules.h"
#include "settings/settings_table.h"
#include "songs/stanza_engine.h"
#include "songs/typography.h"

namespace tobrin {

Zobrazenie vypocitaj_zobrazenie(const AppState& s) {
    Zobrazenie z;
    const Nastavenia& n = s.nastavenia;
    z.farba_textu = _farba_textu_pre_projekciu(n.text_color, n.pouzit_modru_farbu_pri_veceradle, s.filter_var);
    z.farba_pozadia = BACKGROUND_COLOR;
    const int index = s.aktualny_index_strofa;
    // No song, or an index outside the list, gives the defaults with the colours already set, so
    // viditelne stays false whatever is_text_visible says.
    if (s.aktualne_strofy.isEmpty() || index < 0 || index >= s.aktualne_strofy.size()) return z;

    z.viditelne = s.is_text_visible;
    z.index = index;
    z.cislo = index == 0;
    z.oznacenie = zobrazovane_cislo(s.aktualne_cislo_piesne, s.nazov_piesne);
    std::tie(z.aktualna, z.celkova) = ziskaj_aktualnu_a_celkovu(s.aktualne_strofy, index);
    std::tie(z.vers, z.versov) = poradie_versa(s.aktualne_strofy, index);
    const auto ako_vidia = [&](int i) {
        return text_projekcie(format_typography(s.aktualne_strofy.value(i)), n.zobrazovat_znaky_chorov,
                              n.zobrazovat_specialne_znaky);
    };
    // Stanza 0 is the song's number alone, with no title line above it.
    z.text = z.cislo ? z.oznacenie : ako_vidia(index);
    z.titul = z.cislo ? QString() : z.oznacenie;
    // With 4 entries, index 2 gives entry 3 here and index 3 leaves dalsia empty; at index 0 it is
    // the first stanza.
    if (index + 1 < s.aktualne_strofy.size()) z.dalsia = ako_vidia(index + 1);
    return z;
}

}  // namespace tobrin
