/*
 * Turns typed dates and years into checked values, and download results into the Slovak texts that
 * are logged or shown to the operator. The year passes through rok_z_policka, which throws, and
 * the two functions built on it turn a throw into an absent value. Small helpers flatten the
 * optional parts of VysledokRefrenov, so that the message builders treat absent and empty alike. A
 * collection's success message is filled into its own template, while a partial run has a fixed
 * text; both use the same formatters for failed codes and the backup.
 */
#include "download/download_messages.h"

#include "download/refrain_batch.h"

#include "calendar/date_rules.h"
#include "download/text_util.h"
#include "foundation/sites.h"
#include "foundation/plural.h"

#include <QFileInfo>
#include <stdexcept>

namespace tobrin {

QString datum_pre_operatora(const QDate& datum) {
    return datum.toString(QStringLiteral("dd.MM.yyyy"));
}

int rok_z_policka(const QString& text) {
    bool ok = false;
    // The whole trimmed text must be a number: " 2025 " gives 2025, while "2025a" and an empty
    // field throw with the text as typed.
    const int rok = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("Rok musí byť celé číslo, zadané: „%1“").arg(text).toStdString());
    _over_gregoriansky_rok(rok);
    return rok;
}

std::optional<QDate> datum_z_policok(const QString& den, const QString& mesiac, const QString& rok) {
    try {
        bool ok_d = false, ok_m = false;
        const int d = den.trimmed().toInt(&ok_d, 10);
        const int m = mesiac.trimmed().toInt(&ok_m, 10);
        // A bad year throws and ends in the catch below. A bad day or month only clears its flag,
        // since toInt then returns 0.
        const int r = rok_z_policka(rok);
        if (!ok_d || !ok_m) return std::nullopt;
        // QDate takes year, month, day, and is invalid for a day the month lacks: 31 and 2 give an
        // absent result.
        const QDate datum(r, m, d);
        if (!datum.isValid()) return std::nullopt;
        return datum;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<int> rok_na_stiahnutie(const QString& text) {
    try {
        const int rok = rok_z_policka(text);
        // The dialog's range is narrower than the calendar's, so a year such as 1999 can pass
        // rok_z_policka and still be refused here. Both limits are included.
        if (rok < ROK_DIALOGU_MIN || rok > ROK_DIALOGU_MAX) return std::nullopt;
        return rok;
    } catch (...) {
        return std::nullopt;
    }
}

namespace {

QString pravda(bool b) {
    return b ? QStringLiteral("áno") : QStringLiteral("nie");
}

// The backup folder, when the batch made one.
std::optional<QString> zaloha(const VysledokRefrenov& v) {
    // An empty path counts as no backup, so _formatuj_zalohu_text never prints its heading with
    // nothing below it.
    if (!v.zaloha || v.zaloha->isEmpty()) return std::nullopt;
    return v.zaloha;
}

QStringList chybne_kody(const VysledokRefrenov& v) {
    // A missing list reads as an empty one, for which _formatuj_chybne_kody_text gives no line at
    // all.
    return v.chybne_kody.value_or(QStringList());
}

// " (A, B)" after the skipped count, when codes were skipped.
QString preskocene_kody(const VysledokRefrenov& v) {
    const QStringList kody = v.preskocene_kody.value_or(QStringList());
    return kody.isEmpty() ? QString() : QStringLiteral(" (") + kody.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString zoznam_suborov(const VysledokRefrenov& v) {
    QStringList mena;
    // Only file names are listed, one on a line; the folders are dropped.
    for (const QString& cesta : v.subory) mena << QFileInfo(cesta).fileName();
    return mena.isEmpty() ? QStringLiteral("– žiadne –") : mena.join(QLatin1Char('\n'));
}

QString str(int n) {
    return QString::number(n);
}

}  // namespace

QString log_text_citani(const QDate& datum, bool uspech) {
    return QStringLiteral("Čítania pre %1 stiahnuté: %2").arg(datum.toString(Qt::ISODate), pravda(uspech));
}

QString log_text_vespier(const QDate& datum, bool uspech) {
    return QStringLiteral("[BREVIAR] Vešpery pre %1 stiahnuté: %2").arg(datum.toString(Qt::ISODate), pravda(uspech));
}

// An empty `host` is taken for the readings site itself, and the comparison ignores case.
SpravaChyby sprava_citania_stiahnute(const QDate& datum, const QString& subor, const QString& host) {
    // The publisher of the readings site by name; any other address (a mirror, a test server)
    // as it is, since the texts came from there.
    const QString zdroj = host.isEmpty() || host.compare(QLatin1String(LC_KBS_HOST), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("Konferencia biskupov Slovenska")
                              : host;
    return {QStringLiteral("Čítania aktualizované"),
            QStringLiteral("Čítania pre %1 boli úspešne stiahnuté!\n\nZdroj: %2\nSúbor: %3\n\n"
                           "Čítania boli pripravené pre projekciu. Môžete ich otvoriť priamo v aplikácii Tobrin alebo ich "
                           "podľa potreby ďalej doladiť pre projekciu v Pomocníkovi.")
                .arg(datum_pre_operatora(datum), zdroj, subor)};
}

// The three values go into one arg() call, which replaces the markers in a single pass. With
// chained calls, a path containing "%3" would itself be filled in.
SpravaChyby sprava_vespery_stiahnute(const QDate& datum, const QString& subor, const QString& host) {
    return {QStringLiteral("Vešpery aktualizované"),
            QStringLiteral("Vešpery pre %1 boli úspešne stiahnuté!\n\nZdroj: %2\nSúbor: %3\n\n"
                           "Vešpery boli pripravené pre projekciu. Môžete ich otvoriť priamo v aplikácii Tobrin "
                           "(do vstupného poľa zadajte „vespery“) alebo ich podľa potreby ďalej doladiť pre projekciu "
                           "v Pomocníkovi.")
                .arg(datum_pre_operatora(datum), host, subor)};
}

// arg() applies to the first literal alone. The failed codes, the note on the placeholder and the
// backup text are appended after it, so a percent sign in them is left as it is.
SpravaChyby sprava_ciastocneho_stiahnutia(const QString& nazov, int rok, const VysledokRefrenov& v, const QString& host) {
    return {QStringLiteral("Stiahnuté len čiastočne"),
            QStringLiteral("Nepodarilo sa stiahnuť všetky %1 pre rok %2.\n\nZdroj: %3\nUložené súbory (%4):\n%5\n"
                           "Chyby: %6\n")
                    .arg(nazov, str(rok), host, str(v.subory.size()), zoznam_suborov(v), str(v.chyby)) +
                _formatuj_chybne_kody_text(chybne_kody(v)) +
                QStringLiteral("\nRefrén, ktorý sa nepodarilo stiahnuť, je v súbore označený ako ") + REFREN_NESTIAHNUTY +
                QStringLiteral(". Súbory, ktoré sa neuložili, zostali bez zmeny. Skúste sťahovanie neskôr zopakovať.\n") +
                _formatuj_zalohu_text(zaloha(v))};
}

// `slovo` is used only when there is no backup: "súbory" gives "Pôvodné súbory neexistovali". It
// must be a plural noun to agree with the sentence.
QString _formatuj_zalohu_text(const std::optional<QString>& zaloha, const QString& slovo) {
    if (zaloha) return QStringLiteral("\nZáloha pôvodných súborov:\n") + *zaloha + QLatin1Char('\n');
    return QStringLiteral("\nPôvodné ") + slovo + QStringLiteral(" neexistovali, záloha nebola potrebná.\n");
}

// The codes A and B with the suffix ".txt" and the default label give "Chybné súbory: A.txt,
// B.txt" and a newline. No codes give an empty text, so callers can append the result without a
// check.
QString _formatuj_chybne_kody_text(const QStringList& kody, const QString& label, const QString& pripona) {
    if (kody.isEmpty()) return {};
    QStringList s;
    for (const QString& k : kody) s << k + pripona;
    return label + QStringLiteral(": ") + s.join(QStringLiteral(", ")) + QLatin1Char('\n');
}

// ---------------------------------------------------------------- refrain collections

QString ZbierkaRefrenov::riadok_nad_rokom(std::optional<int> rok) const {
    // While no valid year is typed the line above the field is empty; the prompt appears below the
    // field instead.
    return rok ? text_roka(nad_rokom, *rok) : QString();
}

QString ZbierkaRefrenov::riadok_pod_rokom(std::optional<int> rok) const {
    return rok ? text_roka(pod_rokom, *rok) : QStringLiteral("Zadaj rok v rozsahu 2000 - 2100.");
}

QString ZbierkaRefrenov::text_potvrdenia(int rok) const {
    return text_roka(potvrdenie, rok);
}

NastaveniePriebehu ZbierkaRefrenov::nastavenie_priebehu(int rok) const {
    NastaveniePriebehu n;
    n.titul = titul_priebehu;
    n.sirka = sirka_priebehu;
    n.vyska = 150;
    n.zalomenie = zalomenie_priebehu;
    n.dlzka_pruhu = dlzka_pruhu;
    n.text = text_roka(pociatocny_text, rok);
    // The length of the bar comes from the plan for this very year, so the year has to be settled
    // before the window is set up.
    n.maximum = pocet_krokov(beh.plan(rok), beh.pocitanie);
    return n;
}

// vypln_sablonu asks `hodnota` for the value of a placeholder by its name and the argument after
// the colon. Names not matched here fall through to miesto_roka, which deals with the year.
SpravaChyby ZbierkaRefrenov::sprava_uspechu(int rok, const VysledokRefrenov& v, const QString& host) const {
    const auto hodnota = [&](QStringView meno, QStringView arg) -> std::optional<QString> {
        // "{chyby:chyba|chyby|chýb}": the count with the noun in the form it takes.
        const auto pocet = [arg](qint64 n) {
            // Without an argument only the number is printed; with one, its forms are split and
            // the noun is chosen to suit the number.
            return arg.isEmpty() ? QString::number(n) : pocet_s_tvarom(n, tvary_z_textu(arg.toString()));
        };
        if (meno == u"host") return host;
        if (meno == u"celkovo") return pocet(v.celkovo);
        if (meno == u"chyby") return pocet(v.chyby);
        // A count the batch did not report is shown as 0.
        if (meno == u"stiahnutych") return pocet(v.stiahnutych.value_or(0));
        if (meno == u"preskocenych") return pocet(v.preskocenych.value_or(0));
        if (meno == u"preskocene_kody") return preskocene_kody(v);
        if (meno == u"ulozenych") return pocet(static_cast<qint64>(v.subory.size()));
        if (meno == u"subory") return zoznam_suborov(v);
        // The placeholder's argument is passed explicitly as the label, so the default label does
        // not apply: a template without an argument gets an empty one.
        if (meno == u"chybne") return _formatuj_chybne_kody_text(chybne_kody(v), arg.toString());
        if (meno == u"chybne_txt")
            return _formatuj_chybne_kody_text(chybne_kody(v), arg.toString(), QStringLiteral(".txt"));
        if (meno == u"zaloha") return _formatuj_zalohu_text(zaloha(v), arg.toString());
        // Without a parity the condition fails and the name goes on to miesto_roka like an
        // unmatched one.
        if (meno == u"parita" && v.parita) return str(*v.parita);
        return miesto_roka(meno, rok);
    };
    return {titul_uspechu, vypln_sablonu(text_uspechu, hodnota)};
}

}  // namespace tobrin
