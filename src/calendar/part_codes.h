#pragma once
// The day classifier: every date maps to a part code ("1AD", "23C", "PS", "3L", "NJK" …),
// and from the code come the part's name, abbreviation, parity and psalter week.
#include "calendar/date_rules.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tobrin {

QString vypocitaj_kod_liturgickej_casti(std::optional<Datum> dnes = std::nullopt);
QString vypocitaj_aktualnu_liturgicku_cast(std::optional<Datum> dnes = std::nullopt);
// Name from the code table; "{n}. TÝŽDEŇ CEZROČNÉHO OBDOBIA" for "nC"; empty for an unknown code.
QString nazov_liturgickej_casti_podla_kodu(const QString& kod);
std::optional<QString> nazov_pohybliveho_slavenia_pre_datum(Datum d);
int get_parnost_roka(std::optional<Datum> dnes = std::nullopt);               // 1 or 2
QString format_skratku_liturgickej_casti(const QString& kod, Datum d);
QString format_skratky_liturgickej_casti(std::optional<Datum> dnes = std::nullopt);
QString format_aktualna_liturgicka_cast(std::optional<Datum> dnes = std::nullopt);
QString vypocitaj_tyzden_zaltara(std::optional<Datum> dnes = std::nullopt);   // "I." … "IV."

// The code -> name table in its order (61 entries).
const std::vector<std::pair<QString, QString>>& LITURGICKE_CASTI_PODLA_KODU();
// Title form of a key of the movable-celebration table (the key itself when it has none).
QString pohyblivy_nazov_pre_hlavicku(const QString& kluc);
// Rank forced by code ("Sviatok" for the codes that have one), else empty.
QString stupen_override(const QString& kod);
// Week number of an Ordinary Time code ("23C" -> 23), else 0.
int cislo_cezrocneho_tyzdna(const QString& kod);

}  // namespace tobrin
