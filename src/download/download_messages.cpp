#include "download/download_messages.h"

#include "download/refrain_batch.h"

#include "calendar/date_rules.h"
#include "download/refrain_runs.h"

#include <QFileInfo>
#include <stdexcept>

namespace tobrin {

QString datum_pre_operatora(const QDate& datum) {
    return datum.toString(QStringLiteral("dd.MM.yyyy"));
}

int rok_z_policka(const QString& text) {
    bool ok = false;
    const int rok = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("Rok musí byť celé číslo, zadané: '%1'").arg(text).toStdString());
    _over_gregoriansky_rok(rok);
    return rok;
}

std::optional<QDate> datum_z_policok(const QString& den, const QString& mesiac, const QString& rok) {
    try {
        bool ok_d = false, ok_m = false;
        const int d = den.trimmed().toInt(&ok_d, 10);
        const int m = mesiac.trimmed().toInt(&ok_m, 10);
        const int r = rok_z_policka(rok);
        if (!ok_d || !ok_m) return std::nullopt;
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
    if (!v.zaloha || v.zaloha->isEmpty()) return std::nullopt;
    return v.zaloha;
}

QStringList chybne_kody(const VysledokRefrenov& v) {
    return v.chybne_kody.value_or(QStringList());
}

// " (A, B)" after the skipped count, when codes were skipped.
QString preskocene_kody(const VysledokRefrenov& v) {
    const QStringList kody = v.preskocene_kody.value_or(QStringList());
    return kody.isEmpty() ? QString() : QStringLiteral(" (") + kody.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString zoznam_suborov(const VysledokRefrenov& v) {
    QStringList mena;
    for (const QString& cesta : v.subory) mena << QFileInfo(cesta).fileName();
    return mena.isEmpty() ? QStringLiteral("– žiadne –") : mena.join(QLatin1Char('\n'));
}

int parita_roka(int rok) {
    return rok % 2 != 0 ? 1 : 2;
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

SpravaChyby sprava_citania_stiahnute(const QDate& datum, const QString& subor) {
    return {QStringLiteral("Čítania aktualizované"),
            QStringLiteral("Čítania pre %1 boli úspešne stiahnuté!\n\nZdroj: Konferencia biskupov Slovenska\nSúbor: %2\n\n"
                           "Čítania boli pripravené pre projekciu. Môžete ich otvoriť priamo v aplikácii Tobrin alebo ich "
                           "podľa potreby ďalej doladiť pre projekciu v Pomocníkovi.")
                .arg(datum_pre_operatora(datum), subor)};
}

SpravaChyby sprava_vespery_stiahnute(const QDate& datum, const QString& subor, const QString& host) {
    return {QStringLiteral("Vešpery aktualizované"),
            QStringLiteral("Vešpery pre %1 boli úspešne stiahnuté!\n\nZdroj: %2\nSúbor: %3\n\n"
                           "Vešpery boli pripravené pre projekciu. Môžete ich otvoriť priamo v aplikácii Tobrin "
                           "(do vstupného poľa zadajte 'vespery') alebo ich podľa potreby ďalej doladiť pre projekciu "
                           "v Pomocníkovi.")
                .arg(datum_pre_operatora(datum), host, subor)};
}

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

QString _formatuj_zalohu_text(const std::optional<QString>& zaloha, const QString& slovo) {
    if (zaloha) return QStringLiteral("\nZáloha pôvodných súborov:\n") + *zaloha + QLatin1Char('\n');
    return QStringLiteral("\nPôvodné ") + slovo + QStringLiteral(" neexistovali, záloha nebola potrebná.\n");
}

QString _formatuj_chybne_kody_text(const QStringList& kody, const QString& label, const QString& pripona) {
    if (kody.isEmpty()) return {};
    QStringList s;
    for (const QString& k : kody) s << k + pripona;
    return label + QStringLiteral(": ") + s.join(QStringLiteral(", ")) + QLatin1Char('\n');
}

NastaveniePriebehu ZbierkaRefrenov::nastavenie_priebehu(int rok) const {
    NastaveniePriebehu n;
    n.titul = titul_priebehu;
    n.sirka = sirka_priebehu;
    n.vyska = vyska_priebehu;
    n.zalomenie = zalomenie_priebehu;
    n.dlzka_pruhu = dlzka_pruhu;
    n.text = pociatocny_text ? pociatocny_text(rok) : QString();
    n.maximum = pociatocne_maximum;
    return n;
}

namespace {

const QString PREPIS_ZALOHA = QStringLiteral("\nExistujúce súbory sa predtým automaticky zálohujú.");

std::vector<ZbierkaRefrenov> vytvor_zbierky() {
    std::vector<ZbierkaRefrenov> z;
    const QString liturgicke_busy = QStringLiteral("Sťahovanie liturgických týždňov už prebieha, čakajte prosím.");
    const QString predvoleny_priecinok = QString::fromUtf8(TEXT_PRIECINOK_PREDVOLENY);

    {  // 1. Monthly.
        ZbierkaRefrenov r;
        r.open_nazov = QStringLiteral("open_refreny_zalmov");
        r.operacia = QStringLiteral("aktualizovat_refreny_zalmov_gui");
        r.titul_dialogu = QStringLiteral("Stiahnuť refrény žalmov (1L–12L)");
        r.sirka_dialogu = 380, r.vyska_dialogu = 245;
        r.busy_text = QStringLiteral("Sťahovanie refrénov už prebieha, čakajte prosím.");
        r.titul_priebehu = QStringLiteral("Sťahujem refrény žalmov (1L–12L)");
        r.sirka_priebehu = 430, r.vyska_priebehu = 150, r.zalomenie_priebehu = 380, r.dlzka_pruhu = 360;
        r.pociatocne_maximum = 366;
        r.nadpis = QStringLiteral("Stiahnuť refrény žalmov po mesiacoch:");
        r.informacia = QStringLiteral("Prepíšu sa súbory 1L.txt až 12L.txt.") + PREPIS_ZALOHA;
        r.zalomenie_informacie = 330;
        r.potvrdenie = [](int rok) {
            return QStringLiteral("Naozaj stiahnuť refrény žalmov pre rok %1?\n\nSúbory 1L.txt až 12L.txt sa prepíšu, "
                                  "pôvodné verzie sa uložia do zálohy.").arg(rok);
        };
        r.chyba_priecinka = QStringLiteral("Nepodarilo sa pripraviť priečinok pre mesačné súbory.");
        r.pociatocny_text = [](int rok) { return QStringLiteral("Pripravujem sťahovanie pre rok %1...").arg(rok); };
        r.nazov_zlyhania = QStringLiteral("refrény žalmov");
        r.sprava_uspechu = [](int rok, const VysledokRefrenov& v, const QString& host) {
            return SpravaChyby{
                QStringLiteral("Refrény aktualizované"),
                QStringLiteral("Refrény žalmov pre rok ") + str(rok) + QStringLiteral(" boli úspešne stiahnuté.\n\nZdroj: ") +
                    host + QStringLiteral("\nSpracovaných dní: ") + str(v.celkovo) +
                    QStringLiteral("\nBez refrénu: ") + str(v.chyby) + QStringLiteral("\nSúhrn: ") +
                    str(v.subory.size()) + QStringLiteral(" súborov uložených, ") + str(v.chyby) +
                    QStringLiteral(" chýb.\nSúbory: 1L.txt až 12L.txt\n") +
                    _formatuj_zalohu_text(zaloha(v), QStringLiteral("mesačné súbory"))};
        };
        z.push_back(r);
    }
    {  // 2. Advent.
        ZbierkaRefrenov r;
        r.open_nazov = QStringLiteral("open_adventne_refreny");
        r.operacia = QStringLiteral("aktualizovat_adventne_refreny_gui");
        r.titul_dialogu = QStringLiteral("Stiahnuť refrény žalmov (1AD–4AD)");
        r.sirka_dialogu = 460, r.vyska_dialogu = 280;
        r.busy_text = liturgicke_busy;
        r.titul_priebehu = QStringLiteral("Sťahujem refrény žalmov");
        r.sirka_priebehu = 490, r.vyska_priebehu = 150, r.zalomenie_priebehu = 450, r.dlzka_pruhu = 420;
        r.pociatocne_maximum = 36;
        r.nadpis = QStringLiteral("Stiahnuť refrény žalmov – adventné týždne:");
        r.informacia = QStringLiteral("Prepíšu sa súbory 1AD.txt až 4AD.txt.") + PREPIS_ZALOHA;
        r.potvrdenie = [](int rok) {
            return QStringLiteral("Naozaj stiahnuť refrény adventných týždňov pre rok %1?\n\nSúbory 1AD–4AD sa prepíšu.\n"
                                  "Pôvodné verzie sa uložia do zálohy.").arg(rok);
        };
        r.chyba_priecinka = predvoleny_priecinok;
        r.pociatocny_text = [](int rok) {
            return QStringLiteral("Pripravujem sťahovanie adventných týždňov pre rok %1...").arg(rok);
        };
        r.nazov_zlyhania = QStringLiteral("refrény adventných týždňov");
        r.sprava_uspechu = [](int rok, const VysledokRefrenov& v, const QString& host) {
            return SpravaChyby{
                QStringLiteral("Adventné týždne aktualizované"),
                QStringLiteral("Refrény žalmov adventných týždňov pre rok ") + str(rok) +
                    QStringLiteral(" boli úspešne stiahnuté.\n\nZdroj: ") + host +
                    QStringLiteral("\nSpracovaných položiek: ") + str(v.celkovo) + QStringLiteral("\nChyby: ") +
                    str(v.chyby) + QStringLiteral("\nSúhrn: ") + str(v.subory.size()) +
                    QStringLiteral(" súborov uložených, ") + str(v.chyby) + QStringLiteral(" chýb.\n") +
                    _formatuj_chybne_kody_text(chybne_kody(v), QStringLiteral("Týždne s chybou")) +
                    QStringLiteral("Súbory: 1AD–4AD\n") + _formatuj_zalohu_text(zaloha(v), QStringLiteral("súbory"))};
        };
        z.push_back(r);
    }
    {  // 3. Christmas.
        ZbierkaRefrenov r;
        r.open_nazov = QStringLiteral("open_vianocne_sviatky");
        r.operacia = QStringLiteral("aktualizovat_vianocne_sviatky_gui");
        r.titul_dialogu = QStringLiteral("Stiahnuť refrény žalmov");
        r.sirka_dialogu = 440, r.vyska_dialogu = 460;
        r.busy_text = QStringLiteral("Sťahovanie už prebieha, čakajte prosím.");
        r.titul_priebehu = QStringLiteral("Sťahujem refrény žalmov");
        r.sirka_priebehu = 490, r.vyska_priebehu = 150, r.zalomenie_priebehu = 450, r.dlzka_pruhu = 420;
        r.pociatocne_maximum = 10;
        r.nadpis = QStringLiteral("Stiahnuť refrény žalmov vianočných sviatkov:");
        r.zalomenie_nadpisu = 380;
        r.riadok_nad_rokom = [](std::optional<int> rok) {
            if (!rok) return QString();
            return QStringLiteral("Vianočné obdobie %1 / %2  (25.12.%1 – Krst Krista Pána %2)").arg(*rok).arg(*rok + 1);
        };
        r.informacia = QStringLiteral(
            "(1VI.txt, 2VI.txt, SR.txt, STEF.txt, SJE.txt, NEV.txt, PDR.txt, PMB.txt, NMJ.txt, KKP.txt).\n"
            "Existujúce súbory sa pred prepísaním automaticky zálohujú.\n\n"
            "Zadaný rok = december (25.–31.12.). Januárová časť toho istého\n"
            "vianočného obdobia (PMB, NMJ, KKP, 2VI) sa stiahne automaticky\n"
            "z januára nasledujúceho roka.\n\n"
            "Ak sviatok v danom roku padne na nedeľu (nahradí ho\n"
            "nedeľný formulár), pôvodný súbor zostane bez zmeny.\n");
        r.potvrdenie = [](int rok) {
            return QStringLiteral("Naozaj stiahnuť refrény žalmov vianočného obdobia %1/%2?\n\n"
                                  "December sa stiahne z roku %1, január (PMB, NMJ, KKP, 2VI) z roku %2.\n"
                                  "Súbory sviatkov, ktoré sa v tomto období slávia, sa prepíšu.\n"
                                  "Sviatky, ktoré padnú na nedeľu, sa nemenia.\n"
                                  "Pôvodné verzie sa uložia do zálohy.").arg(rok).arg(rok + 1);
        };
        r.chyba_priecinka = QStringLiteral("Nepodarilo sa pripraviť priečinok pre súbory sviatkov.");
        r.pociatocny_text = [](int rok) {
            return QStringLiteral("Pripravujem sťahovanie vianočného obdobia %1/%2...").arg(rok).arg(rok + 1);
        };
        r.nazov_zlyhania = QStringLiteral("Refrény žalmov vianočných sviatkov");
        r.sprava_uspechu = [](int rok, const VysledokRefrenov& v, const QString& host) {
            const QString obdobie = str(rok) + QLatin1Char('/') + str(rok + 1);
            return SpravaChyby{
                QStringLiteral("Refrény žalmov aktualizované"),
                QStringLiteral("Refrény žalmov vianočného obdobia ") + obdobie +
                    QStringLiteral(" boli úspešne stiahnuté.\n\nZdroj: ") + host + QStringLiteral("\nStiahnutých: ") +
                    str(v.stiahnutych.value_or(0)) + QStringLiteral("\nPreskočených (neslávi sa v ") + obdobie +
                    QStringLiteral("): ") + str(v.preskocenych.value_or(0)) + preskocene_kody(v) +
                    QStringLiteral("\nChyby pri sťahovaní: ") + str(v.chyby) + QStringLiteral("\nSúhrn: ") +
                    str(v.stiahnutych.value_or(0)) + QStringLiteral(" súborov uložených, ") + str(v.preskocenych.value_or(0)) +
                    QStringLiteral(" preskočených, ") + str(v.chyby) + QStringLiteral(" chýb.\n") +
                    _formatuj_chybne_kody_text(chybne_kody(v), QStringLiteral("Chybné súbory"),
                                               QStringLiteral(".txt")) +
                    _formatuj_zalohu_text(zaloha(v), QStringLiteral("súbory sviatkov")) +
                    QStringLiteral("\nStiahnuté súbory:\n") + zoznam_suborov(v) + QLatin1Char('\n')};
        };
        z.push_back(r);
    }
    {  // 4. Lent and Easter.
        ZbierkaRefrenov r;
        r.open_nazov = QStringLiteral("open_postne_velkonocne_refreny");
        r.operacia = QStringLiteral("aktualizovat_postne_velkonocne_refreny_gui");
        r.titul_dialogu = QStringLiteral("Stiahnuť refrény žalmov");
        r.sirka_dialogu = 520, r.vyska_dialogu = 380;
        r.busy_text = liturgicke_busy;
        r.titul_priebehu = QStringLiteral("Sťahujem refrény žalmov");
        r.sirka_priebehu = 490, r.vyska_priebehu = 150, r.zalomenie_priebehu = 450, r.dlzka_pruhu = 420;
        r.pociatocne_maximum = 115;
        r.nadpis = QStringLiteral("Stiahnuť refrény žalmov – pôstne a veľkonočné:");
        r.zalomenie_nadpisu = 400;
        r.informacia = QStringLiteral(
            "Stiahne refrény žalmov pre:\n\n"
            "  • Pôstne týždne: 1P.txt – 5P.txt\n"
            "  • Veľký týždeň: VT.txt\n"
            "  • Veľkonočné týždne: 1VN.txt – 7VN.txt\n"
            "  • Slávenia v tomto období: PS.txt, ZV.txt,\n"
            "    ZST.txt, VP.txt, VG.txt, VPON.txt, NP.txt\n\n"
            "Existujúce súbory sa pred prepísaním automaticky zálohujú.");
        r.zalomenie_informacie = 410;
        r.informacia_vlavo = true;
        r.potvrdenie = [](int rok) {
            return QStringLiteral("Naozaj stiahnuť refrény žalmov pre pôstne a veľkonočné obdobie na rok %1?\n\n"
                                  "Súbory 1P–5P, VT, 1VN–7VN, PS, ZV, ZST, VP, VG, VPON, NP sa prepíšu, pôvodné verzie "
                                  "sa uložia do zálohy.\n").arg(rok);
        };
        r.chyba_priecinka = predvoleny_priecinok;
        r.pociatocny_text = [](int rok) {
            return QStringLiteral("Pripravuje sa sťahovanie refrénov žalmov pre pôstne a veľkonočné obdobie na rok %1...")
                .arg(rok);
        };
        r.nazov_zlyhania = QStringLiteral("refrény pôstnych a veľkonočných týždňov");
        r.sprava_uspechu = [](int rok, const VysledokRefrenov& v, const QString& host) {
            return SpravaChyby{
                QStringLiteral("Pôstne a veľkonočné obdobie aktualizované"),
                QStringLiteral("Refrény žalmov pre pôstne a veľkonočné obdobie na rok ") + str(rok) +
                    QStringLiteral(" boli úspešne stiahnuté.\n\nZdroj: ") + host +
                    QStringLiteral("\nSpracovaných položiek: ") + str(v.celkovo) +
                    QStringLiteral("\nPreskočených (neslávi sa v ") + str(rok) + QStringLiteral("): ") +
                    str(v.preskocenych.value_or(0)) + preskocene_kody(v) + QStringLiteral("\nChyby: ") +
                    str(v.chyby) + QLatin1Char('\n') +
                    _formatuj_chybne_kody_text(chybne_kody(v), QStringLiteral("Chybné súbory"),
                                               QStringLiteral(".txt")) +
                    QStringLiteral("Súbory: 1P–5P, VT, 1VN–7VN, PS, ZV, ZST, VP, VG, VPON, NP\n") +
                    _formatuj_zalohu_text(zaloha(v), QStringLiteral("súbory"))};
        };
        z.push_back(r);
    }
    {  // 5. Pentecost and the feasts after it.
        ZbierkaRefrenov r;
        r.open_nazov = QStringLiteral("open_turicne_sviatky");
        r.operacia = QStringLiteral("aktualizovat_turicne_sviatky_gui");
        r.titul_dialogu = QStringLiteral("Stiahnuť refrény žalmov (1TS–7TS)");
        r.sirka_dialogu = 460, r.vyska_dialogu = 280;
        r.busy_text = liturgicke_busy;
        r.titul_priebehu = QStringLiteral("Sťahujem refrény žalmov");
        r.sirka_priebehu = 490, r.vyska_priebehu = 150, r.zalomenie_priebehu = 450, r.dlzka_pruhu = 420;
        r.pociatocne_maximum = 19;
        r.nadpis = QStringLiteral("Stiahnuť refrény žalmov – Turíce a nadväzujúce sviatky:");
        r.informacia = QStringLiteral("Prepíšu sa súbory 1TS.txt až 7TS.txt.") + PREPIS_ZALOHA;
        r.potvrdenie = [](int rok) {
            return QStringLiteral("Naozaj stiahnuť refrény Turíc a nadväzujúcich sviatkov pre rok %1?\n\n"
                                  "Súbory 1TS–7TS sa prepíšu.\nPôvodné verzie sa uložia do zálohy.").arg(rok);
        };
        r.chyba_priecinka = predvoleny_priecinok;
        r.pociatocny_text = [](int rok) {
            return QStringLiteral("Pripravujem sťahovanie Turíc a nadväzujúcich sviatkov pre rok %1...").arg(rok);
        };
        r.nazov_zlyhania = QStringLiteral("refrény Turíc a nadväzujúcich sviatkov");
        r.sprava_uspechu = [](int rok, const VysledokRefrenov& v, const QString& host) {
            return SpravaChyby{
                QStringLiteral("Turíce a nadväzujúce sviatky aktualizované"),
                QStringLiteral("Refrény žalmov pre Turíce a nadväzujúce sviatky na rok ") + str(rok) +
                    QStringLiteral(" boli úspešne stiahnuté.\n\nZdroj: ") + host +
                    QStringLiteral("\nSpracovaných položiek: ") + str(v.celkovo) +
                    QStringLiteral("\nPreskočených (neslávi sa v ") + str(rok) + QStringLiteral("): ") +
                    str(v.preskocenych.value_or(0)) + preskocene_kody(v) + QStringLiteral("\nChyby: ") +
                    str(v.chyby) + QLatin1Char('\n') +
                    _formatuj_chybne_kody_text(chybne_kody(v), QStringLiteral("Súbory s chybou")) +
                    QStringLiteral("Súbory: 1TS–7TS\n") + _formatuj_zalohu_text(zaloha(v), QStringLiteral("súbory"))};
        };
        z.push_back(r);
    }
    {  // 6. Ordinary-time weeks.
        ZbierkaRefrenov r;
        r.open_nazov = QStringLiteral("open_cezrocne_tyzdenne_refreny");
        r.operacia = QStringLiteral("aktualizovat_cezrocne_tyzdenne_refreny_gui");
        r.titul_dialogu = QStringLiteral("Stiahnuť refrény žalmov");
        r.sirka_dialogu = 420, r.vyska_dialogu = 265;
        r.busy_text = QStringLiteral("Sťahovanie cezročných týždňov už prebieha, čakajte prosím.");
        r.titul_priebehu = QStringLiteral("Sťahujem refrény žalmov");
        r.sirka_priebehu = 470, r.vyska_priebehu = 150, r.zalomenie_priebehu = 420, r.dlzka_pruhu = 390;
        r.pociatocne_maximum = 306;
        r.nadpis = QStringLiteral("Stiahnuť týždne cezročného obdobia:");
        r.zalomenie_nadpisu = 360;
        r.riadok_pod_rokom = [](std::optional<int> rok) {
            if (!rok) return QStringLiteral("Zadaj rok v rozsahu 2000 - 2100.");
            const int p = parita_roka(*rok);
            return QStringLiteral("Prepíšu sa súbory 1C%1.txt až 34C%1.txt (%2 rok).")
                       .arg(p)
                       .arg(p == 1 ? QStringLiteral("nepárny") : QStringLiteral("párny")) +
                   PREPIS_ZALOHA;
        };
        r.potvrdenie = [](int rok) {
            return QStringLiteral("Naozaj stiahnuť týždne cezročného obdobia pre rok %1?\n\nSúbory 1C%2.txt až 34C%2.txt "
                                  "sa prepíšu, pôvodné verzie sa uložia do zálohy.").arg(rok).arg(parita_roka(rok));
        };
        r.chyba_priecinka = QStringLiteral("Nepodarilo sa pripraviť priečinok pre týždenné súbory.");
        r.pociatocny_text = [](int rok) {
            return QStringLiteral("Pripravujem sťahovanie cezročných týždňov pre rok %1...").arg(rok);
        };
        r.nazov_zlyhania = QStringLiteral("týždne cezročného obdobia");
        r.sprava_uspechu = [](int rok, const VysledokRefrenov& v, const QString& host) {
            const int p = v.parita.value_or(parita_roka(rok));
            return SpravaChyby{
                QStringLiteral("Cezročné týždne aktualizované"),
                QStringLiteral("Refrény žalmov pre týždne cezročného obdobia na rok ") + str(rok) +
                    QStringLiteral(" boli úspešne stiahnuté.\n\nZdroj: ") + host +
                    QStringLiteral("\nSpracovaných položiek: ") + str(v.celkovo) + QStringLiteral("\nChyby: ") +
                    str(v.chyby) + QStringLiteral("\nSúhrn: ") + str(v.subory.size()) +
                    QStringLiteral(" súborov uložených, ") + str(v.chyby) + QStringLiteral(" chýb.\n") +
                    _formatuj_chybne_kody_text(chybne_kody(v), QStringLiteral("Týždne s chybou")) +
                    QStringLiteral("Súbory: 1C%1.txt až 34C%1.txt\n").arg(p) +
                    _formatuj_zalohu_text(zaloha(v), QStringLiteral("týždenné súbory"))};
        };
        z.push_back(r);
    }
    {  // 7. Ordinary-time feasts.
        ZbierkaRefrenov r;
        r.open_nazov = QStringLiteral("open_liturgicke_sviatky");
        r.operacia = QStringLiteral("aktualizovat_liturgicke_sviatky_gui");
        r.titul_dialogu = QStringLiteral("Stiahnuť refrény žalmov");
        r.sirka_dialogu = 500, r.vyska_dialogu = 330;
        r.busy_text = QStringLiteral("Sťahovanie už prebieha, čakajte prosím.");
        r.titul_priebehu = QStringLiteral("Sťahujem refrény žalmov");
        r.sirka_priebehu = 490, r.vyska_priebehu = 150, r.zalomenie_priebehu = 450, r.dlzka_pruhu = 420;
        r.pociatocne_maximum = 16;
        r.nadpis = QStringLiteral("Stiahnuť refrény žalmov cezročných sviatkov:");
        r.zalomenie_nadpisu = 380;
        r.informacia = QStringLiteral(
            "(napr. OND.txt, NJK.txt, BAR.txt…).\n"
            "Existujúce súbory sa pred prepísaním automaticky zálohujú.\n\n"
            "Ak sa sviatok v danom roku neslávi (je vynechaný alebo\n"
            "prekrytý iným slávením), pôvodný súbor zostane bez zmeny.\n");
        r.potvrdenie = [](int rok) {
            return QStringLiteral("Naozaj stiahnuť refrény žalmov cezročných sviatkov pre rok %1?\n\n"
                                  "Súbory sviatkov, ktoré sa v tomto roku slávia, sa prepíšu.\n"
                                  "Sviatky prekryté vyššou slávnosťou alebo prenesené na iný deň sa nemenia. "
                                  "Pôvodné verzie sa uložia do zálohy.").arg(rok);
        };
        r.chyba_priecinka = QStringLiteral("Nepodarilo sa pripraviť priečinok pre súbory sviatkov.");
        r.pociatocny_text = [](int rok) { return QStringLiteral("Pripravujem sťahovanie sviatkov pre rok %1...").arg(rok); };
        r.nazov_zlyhania = QStringLiteral("Refrény žalmov cezročných sviatkov");
        r.sprava_uspechu = [](int rok, const VysledokRefrenov& v, const QString& host) {
            return SpravaChyby{
                QStringLiteral("Refrény žalmov aktualizované"),
                QStringLiteral("Refrény žalmov cezročných sviatkov pre ") + str(rok) +
                    QStringLiteral(" boli úspešne stiahnuté.\n\nZdroj: ") + host + QStringLiteral("\nStiahnutých: ") +
                    str(v.stiahnutych.value_or(0)) + QStringLiteral("\nPreskočených (neslávi sa v ") + str(rok) +
                    QStringLiteral("): ") + str(v.preskocenych.value_or(0)) + preskocene_kody(v) +
                    QStringLiteral("\nChyby pri sťahovaní: ") + str(v.chyby) + QStringLiteral("\nSúhrn: ") +
                    str(v.stiahnutych.value_or(0)) + QStringLiteral(" súborov uložených, ") + str(v.preskocenych.value_or(0)) +
                    QStringLiteral(" preskočených, ") + str(v.chyby) + QStringLiteral(" chýb.\n") +
                    _formatuj_chybne_kody_text(chybne_kody(v), QStringLiteral("Chybné súbory"),
                                               QStringLiteral(".txt")) +
                    _formatuj_zalohu_text(zaloha(v), QStringLiteral("súbory sviatkov")) +
                    QStringLiteral("\nStiahnuté súbory:\n") + zoznam_suborov(v) + QLatin1Char('\n')};
        };
        z.push_back(r);
    }
    // Menu entry and lock are those of the batches, in the same order.
    const std::vector<KolekciaRefrenov>& kolekcie = KOLEKCIE_REFRENOV();
    for (size_t i = 0; i < z.size() && i < kolekcie.size(); ++i) {
        z[i].menu = kolekcie[i].nazov;
        z[i].zamok = skupina_zamku(kolekcie[i].zamok);
    }
    return z;
}

}  // namespace

const std::vector<ZbierkaRefrenov>& ZBIERKY_REFRENOV() {
    static const std::vector<ZbierkaRefrenov> zbierky = vytvor_zbierky();
    return zbierky;
}

}  // namespace tobrin
