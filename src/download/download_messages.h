#pragma once
// What the download dialogs say: the result messages of the readings and the vespers, and
// the texts of the refrain collections' dialogs, progress windows and messages.
#include "download/download_runner.h"
#include "download/refrain_collections.h"
#include "download/site_client.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace tobrin {

QString datum_pre_operatora(const QDate& datum);  // DD.MM.YYYY

inline constexpr const char* TEXT_NEPLATNY_DATUM = "Neplatný dátum – skontroluj hodnoty.";
inline constexpr const char* TEXT_NEPLATNY_ROK = "Zadaj platný rok v rozsahu 2000 – 2100.";
inline constexpr int ROK_DIALOGU_MIN = 2000;
inline constexpr int ROK_DIALOGU_MAX = 2100;

// The year typed into a year field: trimmed whole number within the calendar's years.
// Throws std::invalid_argument with the operator's message otherwise.
int rok_z_policka(const QString& text);
// The date of the date dialog's three fields, or absent when they make no date.
std::optional<QDate> datum_z_policok(const QString& den, const QString& mesiac, const QString& rok);
// The year of a year dialog when it may be downloaded (2000-2100), or absent.
std::optional<int> rok_na_stiahnutie(const QString& text);

// Readings and vespers.
QString log_text_citani(const QDate& datum, bool uspech);
QString log_text_vespier(const QDate& datum, bool uspech);
// `host`: where the texts were fetched from (the readings site's own host names its publisher).
SpravaChyby sprava_citania_stiahnute(const QDate& datum, const QString& subor, const QString& host);
SpravaChyby sprava_vespery_stiahnute(const QDate& datum, const QString& subor, const QString& host);

// A collection run that wrote some files and missed others ("ciastocne"): what was saved,
// what failed and that the files not saved stayed as they were.
SpravaChyby sprava_ciastocneho_stiahnutia(const QString& nazov, int rok, const VysledokRefrenov& v, const QString& host);

// Pieces of the collection messages.
QString _formatuj_zalohu_text(const std::optional<QString>& zaloha, const QString& slovo = QStringLiteral("súbory"));
QString _formatuj_chybne_kody_text(const QStringList& kody, const QString& label = QStringLiteral("Chybné súbory"),
                                   const QString& pripona = {});

}  // namespace tobrin
