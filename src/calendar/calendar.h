#pragma once
// Liturgical calendar of the Roman rite in Slovakia, years 1584-9999 (library tobrin_calendar).
// Main entry points:
//   date_rules.h   Datum, parsuj_datum, vypocitaj_liturgicky_rok, velkonocna_nedela,
//                  prva_adventna_nedela, vypocitaj_datum_pohyblivych_slaveni, _over_gregoriansky_*
//   part_codes.h   vypocitaj_kod_liturgickej_casti, vypocitaj_aktualnu_liturgicku_cast,
//                  format_skratky_liturgickej_casti, vypocitaj_tyzden_zaltara, get_parnost_roka
//   precedence.h   pevne_slavenie_ma_prednost_pred_nedelou, najdi_presny_datum_v_direktoriu,
//                  popis_vynechaneho_slavenia
//   directory.h    direktorium_data, prepni_verziu_direktoria, riadok_direktoria_pre_kod,
//                  ziskaj_stupen_liturgickeho_dna, vyber_prvu_piesen_z_direktorioveho_textu
//   title_status.h zostavit_casove_vztahy_titulku, zostav_text_hlavicky, zostav_text_status_baru,
//                  zhrnutie_dna (all fields of one day at once)
// Only the year-range and date-format failures are thrown (KalendarChyba and subclasses).
// Every function is safe to call from several threads at once.
#include "calendar/date_rules.h"
#include "calendar/directory.h"
#include "calendar/part_codes.h"
#include "calendar/precedence.h"
#include "calendar/title_status.h"
