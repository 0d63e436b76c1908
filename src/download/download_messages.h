#pragma once
// What the download dialogs say: the result messages of the readings and the vespers, and
// one row per refrain collection with its dialog, progress window and message texts.
#include "download/download_runner.h"
#include "download/refrain_batch.h"
#include "download/site_client.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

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
SpravaChyby sprava_citania_stiahnute(const QDate& datum, const QString& subor);
SpravaChyby sprava_vespery_stiahnute(const QDate& datum, const QString& subor, const QString& host);

// A collection run that wrote some files and missed others ("ciastocne"): what was saved,
// what failed and that the files not saved stayed as they were.
SpravaChyby sprava_ciastocneho_stiahnutia(const QString& nazov, int rok, const VysledokRefrenov& v, const QString& host);

// Pieces of the collection messages.
QString _formatuj_zalohu_text(const std::optional<QString>& zaloha, const QString& slovo = QStringLiteral("súbory"));
QString _formatuj_chybne_kody_text(const QStringList& kody, const QString& label = QStringLiteral("Chybné súbory"),
                                   const QString& pripona = {});

// One refrain collection: the year dialog, the progress window and the messages.
struct ZbierkaRefrenov {
    QString menu;       // entry of the cascade "Stiahnuť refrény žalmov"
    QString open_nazov; // the menu operation, e.g. "open_refreny_zalmov"
    QString operacia;   // context of the log lines, e.g. "aktualizovat_refreny_zalmov_gui"
    QString titul_dialogu;
    int sirka_dialogu = 0, vyska_dialogu = 0;
    SkupinaZamku zamok = SkupinaZamku::Refreny;
    QString busy_text;
    QString titul_priebehu;
    int sirka_priebehu = 0, vyska_priebehu = 0, zalomenie_priebehu = 0, dlzka_pruhu = 0, pociatocne_maximum = 0;

    // Content of the year dialog, top to bottom: heading, line above the year box,
    // year box, line below it, information text.
    QString nadpis;
    int zalomenie_nadpisu = 0;  // 0: no wrap width of its own
    std::function<QString(std::optional<int> rok)> riadok_nad_rokom;  // follows the year box
    std::function<QString(std::optional<int> rok)> riadok_pod_rokom;  // follows the year box
    QString informacia;
    int zalomenie_informacie = 0;
    bool informacia_vlavo = false;  // left-aligned in its own frame instead of centred

    std::function<QString(int rok)> potvrdenie;
    QString chyba_priecinka;
    std::function<QString(int rok)> pociatocny_text;
    QString nazov_zlyhania;
    std::function<SpravaChyby(int rok, const VysledokRefrenov& vysledok, const QString& host)> sprava_uspechu;

    NastaveniePriebehu nastavenie_priebehu(int rok) const;
};

// The seven collections in menu order.
const std::vector<ZbierkaRefrenov>& ZBIERKY_REFRENOV();

}  // namespace tobrin
