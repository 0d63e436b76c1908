#pragma once
// Readings of the day: download from the readings site into citania.txt, and the re-cut
// of that file into projection blocks. Nothing here needs a window.
#include "download/html.h"
#include "download/site_client.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace tobrin {

// Downloads the readings of `datum` into `vystup_cesta` (atomically). True when written;
// `vysledok`, when given, receives what happened (why it failed, for a dialog).
// Throws DatumMimoRozsahu for a date outside 1584-9999; every other failure is false.
bool stiahni_citania_z_lc_kbs(const QDate& datum, const QString& vystup_cesta, const VolbyStahovania& volby = {},
                              VysledokStahovania* vysledok = nullptr);

// Builds the whole file text from a parsed page; empty when the page holds no reading
// or the text is too short. Throws SpracovanieOdmietnute when the page yields far more text
// than any day's readings, or when the thread's processing budget runs out.
QString citania_text_zo_stranky(const HtmlDokument& dok, const QDate& datum);

// The day's readings fetched and cut out into `text`, re-cut for projection when asked; a
// failure names its reason (network, bound, page refused, no readings, a decoding fault, the
// processing's time budget) and leaves `text` empty.
VysledokStahovania stiahni_text_citani(const QDate& datum, const VolbyStahovania& volby, QString& text,
                                       bool pre_projekciu = false);

// The day the page prints in its heading ("Nedeľa 20. september 2026"); absent when none.
std::optional<QDate> datum_stranky_lc_kbs(const HtmlDokument& dok);

QStringList _extrahovaj_info_dna_lc_kbs(const HtmlDokument& dok, const QDate& datum);
QStringList _extrahovaj_vsetky_citania_lc_kbs(const HtmlDokument& dok);
QString _vycisti_text_lc_kbs(const QString& text);
bool je_nadpis_citania(const QString& text);
// "Nedeľa" etc. for the date (Monday = "Pondelok").
QString nazov_dna_v_tyzdni(const QDate& datum);

// Re-cut of a readings text into projection blocks joined by one blank line.
QString uprav_citania_text(const QString& text, int max_chars = 180);

// Re-cuts the file in place. Returns an error text for the operator when the file is
// missing ("Súbor citania.txt neexistuje."); throws on read or write failures.
std::optional<QString> upravit_citania_pre_projekciu(const QString& cesta, int max_chars = 180);

QStringList rozdel_text_na_bloky(const QString& cast, int max_chars);

}  // namespace tobrin
