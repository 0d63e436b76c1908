#pragma once
// Date arithmetic of the liturgical year (Roman rite as celebrated in Slovakia).
// Pure functions over proleptic Gregorian dates; the only state is the per-year memo.
#include <QDate>
#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tobrin {

using Datum = std::chrono::year_month_day;

inline constexpr int GREGORIANSKY_MIN_ROK = 1584;
inline constexpr int GREGORIANSKY_MAX_ROK = 9999;

// A failure of the calendar with its Slovak message (what() holds the same text in UTF-8).
class KalendarChyba : public std::invalid_argument {
public:
    explicit KalendarChyba(const QString& sprava);
    QString sprava() const { return sprava_; }

private:
    QString sprava_;
};

// A year outside 1584-9999 ("value error").
class RozsahKalendaraChyba : public KalendarChyba {
public:
    explicit RozsahKalendaraChyba(int rok);
    int rok() const { return rok_; }

private:
    int rok_;
};

// Something that is not a valid date where a date is expected ("type error").
class TypDatumuChyba : public KalendarChyba {
public:
    using KalendarChyba::KalendarChyba;
};

// ---- small date helpers --------------------------------------------------------------
Datum datum(int rok, int mesiac, int den);                    // no check
inline int rok_datumu(Datum d) { return static_cast<int>(d.year()); }
inline int mesiac_datumu(Datum d) { return static_cast<int>(static_cast<unsigned>(d.month())); }
inline int den_datumu(Datum d) { return static_cast<int>(static_cast<unsigned>(d.day())); }
int den_v_tyzdni(Datum d);                                    // 0 = Monday … 6 = Sunday
inline bool je_nedela(Datum d) { return den_v_tyzdni(d) == 6; }
Datum posun_dni(Datum d, int dni);
int dni_medzi(Datum od, Datum po);                            // po - od in days
Datum dnesny_datum();                                         // today's local date
QString format_iso(Datum d);                                  // YYYY-MM-DD
QDate na_qdate(Datum d);
Datum z_qdate(const QDate& d);                                // invalid QDate -> TypDatumuChyba
// Strict "YYYY-MM-DD" (the year may have more digits, so that 10000-01-01 reports the range).
// Malformed or impossible dates throw TypDatumuChyba, years outside the range RozsahKalendaraChyba.
Datum parsuj_datum(const QString& text);

// ---- year checks ---------------------------------------------------------------------
void _over_gregoriansky_rok(int rok);
void _over_gregoriansky_datum(Datum d);                       // also rejects an impossible date

// ---- cycle, Easter, Advent, Sunday rules ---------------------------------------------
QString vypocitaj_liturgicky_rok(std::optional<Datum> dnes = std::nullopt);  // "A" / "B" / "C"
Datum prva_adventna_nedela(int rok);
Datum velkonocna_nedela(int rok);
Datum najblizsia_nedela_po_dni(Datum d);                       // strictly after
Datum nedela_zaciatku_tyzdna(Datum d);                         // on or before

// ---- celebrations with a computed or transferred date --------------------------------
Datum krst_krista_pana(int rok);
Datum datum_svatej_rodiny(int rok);
Datum datum_zvestovania_pana(int rok);
Datum datum_sv_jozefa_zenicha(int rok);
Datum datum_narodenia_jana_krstitela(int rok);
// 29 June; 28 June in a year where a movable solemnity of the Lord falls on 29 June.
Datum datum_sv_petra_a_pavla(int rok);
Datum datum_neposkvrneneho_pocatia(int rok);                   // no year check

// The movable celebrations of the year table, in its order.
enum class Pohyblive : std::uint8_t {
    PrvaAdventnaNedela, SvataRodina, KrstKristaPana, ZvestovaniePana, PopolcovaStreda, PalmovaNedela,
    VelkonocnaNedela, VelkonocnyPondelok, NedelaMilosrdenstva, NanebovstupeniePana, Turice, MatkaCirkvi,
    KristusKnaz, NajsvatejsiaTrojica, TeloAKrv, SrdceJezisovo, SrdcePannyMarie, KristusKral,
};
inline constexpr std::size_t POCET_POHYBLIVYCH = static_cast<std::size_t>(Pohyblive::KristusKral) + 1;

// The movable solemnities of the Lord that displace the Nativity of St John the Baptist.
const std::array<Pohyblive, 6>& POHYBLIVE_SLAVNOSTI_PANA();

// Movable-celebration table of one year: one row per Pohyblive, in its order, with the name
// shown and the date. Shared by every caller and immutable (only const access exists).
class PohybliveSlavenia {
public:
    using Polozka = std::pair<QString, Datum>;
    explicit PohybliveSlavenia(std::vector<Polozka> polozky) : polozky_(std::move(polozky)) {}
    const std::vector<Polozka>& polozky() const { return polozky_; }
    Datum datum(Pohyblive slavenie) const { return polozky_.at(static_cast<std::size_t>(slavenie)).second; }
    std::size_t size() const { return polozky_.size(); }

private:
    const std::vector<Polozka> polozky_;
};

std::shared_ptr<const PohybliveSlavenia> vypocitaj_datum_pohyblivych_slaveni(int rok);

}  // namespace tobrin
