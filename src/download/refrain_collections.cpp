#include "download/refrain_collections.h"

#include "calendar/part_codes.h"
#include "foundation/log.h"

#include <QDate>

#include <functional>

namespace tobrin {

namespace {

// " (A, B)" after a count in the summary lines, nothing without codes.
QString kody_v_zatvorke(const QStringList& kody) {
    return kody.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(kody.join(QStringLiteral(", ")));
}

// Runs the part of a batch that the breaker or a stop may cut short. The file being built
// at that moment is simply never written; everything else propagates.
template <typename Telo>
void chranena_oblast(const QString& subjekt, Telo&& telo) {
    try {
        telo();
    } catch (const PredcasneUkoncenieStahovania& e) {
        log_info(QStringLiteral("[LC-KBS] %1: predčasne ukončené – %2").arg(subjekt, e.sprava()));
    }
}

QString nadpis_podla_kodu(const QString& kod) {
    const QString n = nazov_liturgickej_casti_podla_kodu(kod);
    return n.isEmpty() ? kod : n;
}

// Layout of a one-day file: the day's name, then the refrains numbered from 1.
QString obsah_jednodnoveho_suboru(Datum d, const QStringList& refreny) {
    QStringList bloky{vypocitaj_aktualnu_liturgicku_cast(d)};
    for (qsizetype i = 0; i < refreny.size(); ++i) bloky << QStringLiteral("%1. %2").arg(i + 1).arg(refreny.at(i));
    return QLatin1Char('\n') + bloky.join(QStringLiteral("\n\n")) + QLatin1Char('\n');
}

// One weekly file (layout 1): heading, the Sundays of cycles A-C, Monday to Saturday.
void spracuj_tyzdenny_subor(RefrenyKontext& k, const SpracujSlot& slot, const QString& kod, const QString& nadpis,
                            const std::function<std::optional<Datum>(const QString&)>& nedela,
                            const std::function<std::optional<Datum>(int)>& vsedny_den) {
    k.aktualny_subor = kod;
    QStringList bloky{nadpis};
    for (const QString& cyklus : CEZROCNE_NEDIELNE_CYKLY)
        bloky << cyklus + QStringLiteral(": ") + slot(kod + QLatin1Char(' ') + cyklus, nedela(cyklus));
    for (const auto& [cislo, index] : CEZROCNE_DNI_TYZDNA)
        bloky << QStringLiteral("%1. ").arg(cislo) + slot(QStringLiteral("%1 deň %2").arg(kod).arg(cislo), vsedny_den(index));
    k.zapis_bloky(kod, bloky);
}

// A one-day celebration of the Lent/Easter and Pentecost collections: skipped when not
// kept this year, left alone when its page has no refrain.
void spracuj_jednodnovy_subor(RefrenyKontext& k, const QString& kod, const QString& sprava_zaciatku,
                              const QString& sprava_vynechania, int celkovo) {
    k.aktualny_subor = kod;
    const int pozicia = ++k.pocitadlo.aktualny_slot;
    k.progress(sprava_zaciatku, pozicia, celkovo);
    const std::optional<Datum> d = _zistí_datum_sviatku(kod, k.rok);
    if (!d) {
        ++k.preskocenych;
        k.pridaj_preskoceny_kod(kod);
        k.progress(sprava_vynechania, pozicia, celkovo);
        log_info(QStringLiteral("[LC-KBS] %1: vynechaný v roku %2.").arg(kod).arg(k.rok));
        return;
    }
    k.progress(QStringLiteral("%1: sťahujem %2...").arg(kod, format_datumu_sk(*d)), pozicia, celkovo);
    const QStringList refreny = k.stiahni_refreny(*d);
    k.zaznamenaj_vysledok(!refreny.isEmpty());
    if (refreny.isEmpty()) {
        ++k.pocitadlo.chyby;
        k.pridaj_chybny_kod(kod);
        k.progress(QStringLiteral("%1: refrén sa nepodarilo stiahnuť.").arg(kod), pozicia, celkovo);
        return;
    }
    k.zapis_obsah(kod, obsah_jednodnoveho_suboru(*d, refreny));
    log_info(QStringLiteral("[LC-KBS] %1 (%2): uložené.").arg(kod, format_iso(*d)));
}

// Summary of the collections that count skipped celebrations.
QString suhrn_so_skipmi(const QString& subjekt, const QString& pocty, const RefrenyKontext& k) {
    return QStringLiteral("[LC-KBS] %1 – súhrn: %2, preskočených %3%4, chyby %5%6.")
        .arg(subjekt, pocty)
        .arg(k.preskocenych)
        .arg(kody_v_zatvorke(k.preskocene_kody))
        .arg(k.pocitadlo.chyby)
        .arg(kody_v_zatvorke(k.chybne_kody));
}

// The summary of a slot-counted collection that skips celebrations not kept this year.
std::function<QString(int)> suhrn_spracovanych(const QString& subjekt, int celkovo, const RefrenyKontext& k) {
    return [subjekt, celkovo, &k](int slotov) {
        return suhrn_so_skipmi(subjekt, QStringLiteral("spracovaných %1/%2").arg(slotov).arg(celkovo), k);
    };
}

// The summary of a slot-counted collection that skips nothing.
std::function<QString(int)> suhrn_s_chybami(const QString& subjekt, const QString& spracovane, int celkovo,
                                             const RefrenyKontext& k) {
    return [subjekt, spracovane, celkovo, &k](int slotov) {
        return QStringLiteral("[LC-KBS] %1 – súhrn: %2 %3/%4, chyby %5%6.")
            .arg(subjekt, spracovane)
            .arg(slotov)
            .arg(celkovo)
            .arg(k.pocitadlo.chyby)
            .arg(kody_v_zatvorke(k.chybne_kody));
    };
}

VysledokRefrenov zaklad_vysledku(const RefrenyKontext& k) {
    VysledokRefrenov v;
    v.subory = k.zapisane;
    v.zaloha = k.backup.retazec_alebo_none();
    return v;
}

// Success only when nothing failed and every planned file was written (`planovanych` < 0:
// the collection writes as many files as its slots fill); anything written short of that
// is a partial result; nothing written, or files of placeholders only, a failure.
void urci_uspech(VysledokRefrenov& v, RefrenyKontext& k, int planovanych = -1) {
    const bool vsetky = planovanych < 0 || v.subory.size() >= planovanych;
    const bool nieco = !v.subory.isEmpty() && k.nejaky_refren();
    v.uspech = nieco && v.chyby == 0 && !k.predcasne_ukoncene && vsetky;
    v.ciastocne = nieco && !v.uspech;
    if (v.uspech) k.po_uspechu();
}

// The end of a collection counted in slots: the session closes, `suhrn` (given the slots
// done) goes to the log, the last progress report follows and the result counts the slots.
VysledokRefrenov koniec_slotov(RefrenyKontext& k, int celkovo, const std::function<QString(int)>& suhrn, bool so_skipmi) {
    k.zavri_session();
    const int slotov = k.pocitadlo.aktualny_slot;
    log_info(suhrn(slotov));
    k.progress(QStringLiteral("Hotovo. Spracovaných položiek: %1, chyby: %2.").arg(slotov).arg(k.pocitadlo.chyby), slotov,
               celkovo);
    VysledokRefrenov v = zaklad_vysledku(k);
    v.celkovo = slotov;
    v.chyby = k.pocitadlo.chyby;
    urci_uspech(v, k);
    v.chybne_kody = k.chybne_kody;
    if (so_skipmi) {
        v.preskocenych = k.preskocenych;
        v.preskocene_kody = k.preskocene_kody;
    }
    return v;
}

}  // namespace

// ---------------------------------------------------------------- dates

std::optional<Datum> _zistí_datum_sviatku(const QString& kod, int rok) {
    using Vypocet = Datum (*)(int);
    static const std::map<QString, Vypocet> VYPOCTY = {
        {QStringLiteral("ZV"), &datum_zvestovania_pana},
        {QStringLiteral("NJK"), &datum_narodenia_jana_krstitela},
        {QStringLiteral("12L"), &datum_neposkvrneneho_pocatia},
        {QStringLiteral("KKP"), &krst_krista_pana},
    };
    if (const auto it = VYPOCTY.find(kod); it != VYPOCTY.end()) {
        std::optional<Datum> d;
        try {
            d = it->second(rok);
        } catch (...) {
            return std::nullopt;
        }
        // A date whose code differs means the celebration gives way this year.
        if (!d || vypocitaj_kod_liturgickej_casti(*d) != kod) return std::nullopt;
        return d;
    }
    if (kod == QLatin1String("VPON")) {
        try {
            return vypocitaj_datum_pohyblivych_slaveni(rok)->najdi(QStringLiteral("Pondelok vo Veľkonočnej oktáve"));
        } catch (...) {
            return std::nullopt;
        }
    }
    if (const auto it = _PEVNE_KODY.find(kod); it != _PEVNE_KODY.end()) {
        if (!QDate::isValid(rok, it->second.first, it->second.second)) return std::nullopt;
        const Datum d = datum(rok, it->second.first, it->second.second);
        if (vypocitaj_kod_liturgickej_casti(d) != kod) return std::nullopt;
        return d;
    }
    for (Datum d = datum(rok, 1, 1); rok_datumu(d) == rok; d = posun_dni(d, 1))
        if (vypocitaj_kod_liturgickej_casti(d) == kod) return d;
    return std::nullopt;
}

std::optional<Datum> _najdi_datum_nedele_v_obdobi(int tyzden, const QString& cyklus, int preferovany_rok,
                                                  const ZaciatokObdobia& zaciatok) {
    const QString hladany = cyklus.toUpper();
    for (int rok : _roky_podla_blizkosti(preferovany_rok)) {
        const Datum d = posun_dni(zaciatok(rok), (tyzden - 1) * 7);
        if (je_nedela(d) && vypocitaj_liturgicky_rok(d).toUpper() == hladany) return d;
    }
    return std::nullopt;
}

std::optional<Datum> _najdi_datum_vs_dna_v_obdobi(int tyzden, int den_index, int preferovany_rok,
                                                  const ZaciatokObdobia& zaciatok,
                                                  const std::function<bool(const QString&)>& test_kodu) {
    for (int rok : _roky_podla_blizkosti(preferovany_rok)) {
        const Datum d = posun_dni(zaciatok(rok), (tyzden - 1) * 7 + den_index + 1);
        if (test_kodu(vypocitaj_kod_liturgickej_casti(d))) return d;
    }
    return std::nullopt;
}

Datum _zaciatok_postneho_obdobia(int rok) {
    return posun_dni(velkonocna_nedela(rok), -42);
}

std::optional<Datum> _najdi_datum_postnej_nedele(int tyzden, const QString& cyklus, int preferovany_rok) {
    return _najdi_datum_nedele_v_obdobi(tyzden, cyklus, preferovany_rok, &_zaciatok_postneho_obdobia);
}

std::optional<Datum> _najdi_datum_veľkonocnej_nedele(int tyzden, const QString& cyklus, int preferovany_rok) {
    return _najdi_datum_nedele_v_obdobi(tyzden, cyklus, preferovany_rok, &velkonocna_nedela);
}

std::optional<Datum> _najdi_datum_adventnej_nedele(int tyzden, const QString& cyklus, int preferovany_rok) {
    return _najdi_datum_nedele_v_obdobi(tyzden, cyklus, preferovany_rok, &prva_adventna_nedela);
}

std::optional<Datum> _najdi_datum_postneho_vs_dna(int tyzden, int den_index, int preferovany_rok) {
    const QString kod = QStringLiteral("%1P").arg(tyzden);
    return _najdi_datum_vs_dna_v_obdobi(tyzden, den_index, preferovany_rok, &_zaciatok_postneho_obdobia,
                                        [&kod](const QString& k) { return k == kod; });
}

std::optional<Datum> _najdi_datum_veľkonocneho_vs_dna(int tyzden, int den_index, int preferovany_rok) {
    const QString kod = tyzden == 1 ? QStringLiteral("VOKT") : QStringLiteral("%1VN").arg(tyzden);
    // The Ascension is the Thursday of the sixth week.
    const bool nanebovstupenie = tyzden == 6 && den_index == 3;
    return _najdi_datum_vs_dna_v_obdobi(tyzden, den_index, preferovany_rok, &velkonocna_nedela,
                                        [&kod, nanebovstupenie](const QString& k) {
                                            return k == kod || (nanebovstupenie && k == QLatin1String("NP"));
                                        });
}

std::optional<Datum> _najdi_datum_adventneho_vs_dna(int tyzden, int den_index, int preferovany_rok) {
    const QString kod = QStringLiteral("%1AD").arg(tyzden);
    return _najdi_datum_vs_dna_v_obdobi(tyzden, den_index, preferovany_rok, &prva_adventna_nedela,
                                        [&kod](const QString& k) { return k == kod; });
}

std::optional<Datum> _najdi_datum_pps_dna(int posun, int preferovany_rok) {
    for (int rok : _roky_podla_blizkosti(preferovany_rok)) {
        const Datum d = posun_dni(velkonocna_nedela(rok), -46 + posun);
        if (vypocitaj_kod_liturgickej_casti(d) == QLatin1String("PPS")) return d;
    }
    return std::nullopt;
}

std::optional<Datum> _najdi_datum_turickeho_sviatku(const QString& kod, const QString& cyklus, int preferovany_rok) {
    const auto posun = _TS_POSUN_OD_TURIC.find(kod);
    if (posun == _TS_POSUN_OD_TURIC.end()) return std::nullopt;
    const QString hladany = cyklus.toUpper();
    for (int rok : _roky_podla_blizkosti(preferovany_rok)) {
        const Datum d = posun_dni(velkonocna_nedela(rok), 49 + posun->second);
        if (vypocitaj_liturgicky_rok(d).toUpper() != hladany) continue;
        if (vypocitaj_kod_liturgickej_casti(d) == kod) return d;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- compiled sections

KompilovanyUsek _zostav_text_kompilovaneho_useku(const std::vector<std::pair<Datum, QString>>& dni,
                                                 const std::function<void(bool)>& vysledok_callback,
                                                 const StiahniRefreny& stiahni) {
    KompilovanyUsek usek;
    QStringList bloky;
    std::optional<QString> nadpis;
    QStringList polozky;
    const auto zavri_blok = [&] {
        if (nadpis && !nadpis->isEmpty() && !polozky.isEmpty())
            bloky << *nadpis + QStringLiteral("\n\n") + polozky.join(QStringLiteral("\n\n"));
        polozky.clear();
    };
    for (const auto& [d, nadpis_dna] : dni) {
        const QStringList refreny = stiahni(d);
        if (vysledok_callback) vysledok_callback(!refreny.isEmpty());
        if (nadpis_dna != nadpis) {
            zavri_blok();
            nadpis = nadpis_dna;
        }
        const int den = den_datumu(d);
        if (refreny.isEmpty()) {
            ++usek.dni_bez_refrenu;
            polozky << QStringLiteral("%1. %2").arg(den).arg(REFREN_NESTIAHNUTY);
        } else if (refreny.size() == 1) {
            ++usek.dni_s_refrenom;
            polozky << QStringLiteral("%1. %2").arg(den).arg(refreny.first());
        } else {
            // Christmas Day has one psalm per Mass: 25.1, 25.2, ...
            ++usek.dni_s_refrenom;
            for (qsizetype i = 0; i < refreny.size(); ++i)
                polozky << QStringLiteral("%1.%2 %3").arg(den).arg(i + 1).arg(refreny.at(i));
        }
    }
    zavri_blok();
    usek.obsah = QLatin1Char('\n') + bloky.join(QStringLiteral("\n\n\n")) + QLatin1Char('\n');
    return usek;
}

std::vector<std::pair<Datum, QString>> dni_1vi(int rok) {
    std::vector<std::pair<Datum, QString>> dni;
    const Datum svata_rodina = datum_svatej_rodiny(rok);
    for (int den = 25; den <= 31; ++den) {
        const Datum d = datum(rok, 12, den);
        dni.emplace_back(d, d == svata_rodina ? _NAZOV_NEDELE_SVATEJ_RODINY : _OKTAVA_NAZVY_PODLA_DNA.at(den));
    }
    dni.emplace_back(datum(rok + 1, 1, 1), _NAZOV_PMB_OKTAVY);
    return dni;
}

std::vector<std::pair<Datum, QString>> dni_2vi(int rok) {
    // From 2 January in every year: the days before a Sunday of 3-5 January carry the code 2VI
    // too, and the operator looks for their refrain in this file.
    const Datum zaciatok = datum(rok + 1, 1, 2);
    const Datum koniec = krst_krista_pana(rok + 1);
    std::vector<std::pair<Datum, QString>> dni;
    for (Datum d = zaciatok; d <= koniec; d = posun_dni(d, 1)) dni.emplace_back(d, vypocitaj_aktualnu_liturgicku_cast(d));
    return dni;
}

// ---------------------------------------------------------------- monthly

VysledokRefrenov stiahni_refreny_zalmov_pre_rok(int rok, const QString& vystup, const ProgressCallback& progress_callback,
                                               const VolbyRefrenov& volby) {
    RefrenyKontext k(rok, vystup, QStringLiteral("backup_refreny"), progress_callback, volby);

    QStringList kody;
    for (const auto& [m, kod] : REFRENY_MESIACE_SUBORY) kody << kod;
    k.zalohuj_kody(kody);
    const std::vector<Datum> dni = _vsetky_dni_roka(rok);
    const int celkovo = static_cast<int>(dni.size());
    k.progress(QStringLiteral("Začínam sťahovanie refrénov pre rok %1.").arg(rok), 0, celkovo);

    std::map<int, QStringList> mesiace;
    int spracovanych = 0;
    int bez_refrenu = 0;
    chranena_oblast(QStringLiteral("Refrény %1").arg(rok), [&] {
        for (const Datum d : dni) {
            const int mesiac = mesiac_datumu(d);
            k.aktualny_subor = REFRENY_MESIACE_SUBORY.at(mesiac);
            k.progress(QStringLiteral("%1: sťahujem...").arg(format_datumu_sk(d)), spracovanych + 1, celkovo);
            const QStringList refreny = k.stiahni_refreny(d);
            k.zaznamenaj_vysledok(!refreny.isEmpty());
            QString text;
            if (refreny.isEmpty()) {
                ++bez_refrenu;
                text = REFREN_NESTIAHNUTY;
            } else {
                text = refreny.first();
            }
            mesiace[mesiac] << QStringLiteral("%1. %2").arg(den_datumu(d)).arg(text);
            ++spracovanych;
        }
    });
    // Only complete months are written: a month cut short keeps its previous file.
    for (const auto& [mesiac, kod] : REFRENY_MESIACE_SUBORY) {
        const auto it = mesiace.find(mesiac);
        if (it == mesiace.end() || it->second.size() != QDate(rok, mesiac, 1).daysInMonth()) break;
        k.zapis_bloky(kod, QStringList{QStringLiteral("%1. MESIAC – REFRÉNY ŽALMOV PRE ROK %2").arg(mesiac).arg(rok)} +
                               it->second);
    }
    k.zavri_session();
    log_info(QStringLiteral("[LC-KBS] Refrény %1 – súhrn: spracovaných %2, bez refrénu %3.")
                 .arg(rok)
                 .arg(spracovanych)
                 .arg(bez_refrenu));
    k.progress(QStringLiteral("Hotovo. Spracovaných dní: %1, bez refrénu: %2.").arg(spracovanych).arg(bez_refrenu),
               spracovanych, spracovanych);

    VysledokRefrenov v = zaklad_vysledku(k);
    v.celkovo = spracovanych;
    v.chyby = bez_refrenu;
    urci_uspech(v, k, static_cast<int>(REFRENY_MESIACE_SUBORY.size()));
    return v;
}

// ---------------------------------------------------------------- weekly: Advent, ordinary time

VysledokRefrenov stiahni_adventne_vianocne_refreny(int rok, const QString& vystup, const ProgressCallback& progress_callback,
                                                   const VolbyRefrenov& volby) {
    RefrenyKontext k(rok, vystup, QStringLiteral("backup_adventne"), progress_callback, volby);

    QStringList kody;
    for (int w = 1; w <= 4; ++w) kody << QStringLiteral("%1AD").arg(w);
    k.zalohuj_kody(kody);
    const int celkovo = 36;
    const SpracujSlot slot = k.vytvor_spracuj_slot(celkovo);
    k.progress(QStringLiteral("Začínam sťahovanie adventných týždňov pre rok %1.").arg(rok), 0, celkovo);
    chranena_oblast(QStringLiteral("Adventné/vianočné refrény %1").arg(rok), [&] {
        for (int w = 1; w <= 4; ++w)
            spracuj_tyzdenny_subor(
                k, slot, kody.at(w - 1), _ADVENTNE_NAZVY.at(w),
                [w, rok](const QString& c) { return _najdi_datum_adventnej_nedele(w, c, rok); },
                [w, rok](int index) { return _najdi_datum_adventneho_vs_dna(w, index, rok); });
    });
    return koniec_slotov(k, celkovo,
                         suhrn_s_chybami(QStringLiteral("Adventné/vianočné refrény %1").arg(rok),
                                         QStringLiteral("spracovaných"), celkovo, k),
                         false);
}

VysledokRefrenov stiahni_cezrocne_tyzdenne_refreny_pre_rok(int rok, const QString& vystup,
                                                           const ProgressCallback& progress_callback,
                                                           const VolbyRefrenov& volby) {
    RefrenyKontext k(rok, vystup, QStringLiteral("backup_cezrocne"), progress_callback, volby);

    const bool parny = rok % 2 == 0;
    const int parita_suboru = parny ? 2 : 1;
    const int parita_rokov = rok % 2;
    const QString slovo = parny ? QStringLiteral("párny") : QStringLiteral("nepárny");
    QStringList kody;
    for (int w = 1; w <= 34; ++w) kody << QStringLiteral("%1C%2").arg(w).arg(parita_suboru);
    k.zalohuj_kody(kody);
    const int celkovo = 34 * 9;
    const SpracujSlot slot = k.vytvor_spracuj_slot(celkovo, true);
    k.progress(QStringLiteral("Začínam sťahovanie cezročných týždňov pre rok %1.").arg(rok), 0, celkovo);
    chranena_oblast(QStringLiteral("Cezročné týždenné refrény %1").arg(rok), [&] {
        for (int w = 1; w <= 34; ++w)
            spracuj_tyzdenny_subor(
                k, slot, kody.at(w - 1), QStringLiteral("%1. TÝŽDEŇ CEZROČNÉHO OBDOBIA (%2 rok)").arg(w).arg(slovo),
                [w, rok](const QString& c) { return _najdi_datum_cezrocnej_nedele(w, c, rok); },
                [w, rok, parita_rokov](int index) { return _najdi_datum_cezrocneho_vs_dna(w, index, parita_rokov, rok); });
    });
    VysledokRefrenov v = koniec_slotov(k, celkovo,
                                       suhrn_s_chybami(QStringLiteral("Cezročné týždenné refrény %1").arg(rok),
                                                       QStringLiteral("spracovaných položiek"), celkovo, k),
                                       false);
    v.datumy_nezistene = k.datumy_nezistene;
    v.parita = parita_suboru;
    return v;
}

// ---------------------------------------------------------------- Lent and Easter

VysledokRefrenov stiahni_postne_velkonocne_refreny(int rok, const QString& vystup, const ProgressCallback& progress_callback,
                                                   const VolbyRefrenov& volby) {
    RefrenyKontext k(rok, vystup, QStringLiteral("backup_postne_velkonocne"), progress_callback, volby);

    QStringList kody;
    for (int w = 1; w <= 5; ++w) kody << QStringLiteral("%1P").arg(w);
    kody << QStringLiteral("VT");
    for (int w = 1; w <= 7; ++w) kody << QStringLiteral("%1VN").arg(w);
    kody << QStringLiteral("PS");
    for (const auto& [kod, popis] : _POSTNE_JEDNORAZOVE) kody << kod;
    k.zalohuj_kody(kody);
    const int celkovo = 124;
    const SpracujSlot slot = k.vytvor_spracuj_slot(celkovo);
    k.progress(QStringLiteral("Začínam sťahovanie pôstnych a veľkonočných týždňov pre rok %1.").arg(rok), 0, celkovo);

    chranena_oblast(QStringLiteral("Pôstne/veľkonočné refrény %1").arg(rok), [&] {
        for (int w = 1; w <= 5; ++w) {
            spracuj_tyzdenny_subor(
                k, slot, QStringLiteral("%1P").arg(w), _POSTNE_NAZVY.at(w),
                [w, rok](const QString& c) { return _najdi_datum_postnej_nedele(w, c, rok); },
                [w, rok](int index) { return _najdi_datum_postneho_vs_dna(w, index, rok); });
            log_info(QStringLiteral("[LC-KBS] %1P (%2): uložené.").arg(w).arg(rok));
        }

        // Holy Week: every refrain of each day, numbered.
        k.aktualny_subor = QStringLiteral("VT");
        const Datum vn = velkonocna_nedela(rok);
        QStringList bloky_vt{_VELKY_TYZDEN_TITUL};
        for (const auto& [pred_vn, nadpis] : _VELKY_TYZDEN_DNI) {
            const Datum d = posun_dni(vn, -pred_vn);
            const int pozicia = ++k.pocitadlo.aktualny_slot;
            k.progress(QStringLiteral("VT – %1: sťahujem %2...").arg(nadpis, format_datumu_sk(d)), pozicia, celkovo);
            const QStringList refreny = k.stiahni_refreny(d);
            k.zaznamenaj_vysledok(!refreny.isEmpty());
            if (refreny.isEmpty()) {
                ++k.pocitadlo.chyby;
                k.pridaj_chybny_kod(QStringLiteral("VT"));
                bloky_vt << nadpis + QStringLiteral("\n\n1. ") + REFREN_NESTIAHNUTY;
                continue;
            }
            QStringList polozky;
            for (qsizetype i = 0; i < refreny.size(); ++i) polozky << QStringLiteral("%1. %2").arg(i + 1).arg(refreny.at(i));
            bloky_vt << nadpis + QStringLiteral("\n\n") + polozky.join(QStringLiteral("\n\n"));
        }
        k.zapis_bloky(QStringLiteral("VT"), bloky_vt, QStringLiteral("\n\n\n"));
        log_info(QStringLiteral("[LC-KBS] VT (%1): uložené.").arg(rok));

        for (int w = 1; w <= 7; ++w) {
            spracuj_tyzdenny_subor(
                k, slot, QStringLiteral("%1VN").arg(w), _VEĽKONOCNE_NAZVY.at(w),
                [w, rok](const QString& c) { return _najdi_datum_veľkonocnej_nedele(w, c, rok); },
                [w, rok](int index) { return _najdi_datum_veľkonocneho_vs_dna(w, index, rok); });
            log_info(QStringLiteral("[LC-KBS] %1VN (%2): uložené.").arg(w).arg(rok));
        }

        // Ash Wednesday and the three days after it, numbered by weekday (3 = Wednesday).
        k.aktualny_subor = QStringLiteral("PS");
        const std::optional<Datum> popolcova = _zistí_datum_sviatku(QStringLiteral("PS"), rok);
        QStringList bloky_ps{_POPOLCOVA_STREDA_NADPIS};
        bloky_ps << QStringLiteral("3. ") + slot(QStringLiteral("PS – Popolcová streda"), popolcova);
        const char* const dni_po[] = {"štvrtok", "piatok", "sobota"};
        for (int posun = 1; posun <= 3; ++posun)
            bloky_ps << QStringLiteral("%1. ").arg(posun + 3) +
                            slot(QStringLiteral("PS – %1 po Popolcovej strede").arg(QString::fromUtf8(dni_po[posun - 1])),
                                 _najdi_datum_pps_dna(posun, rok));
        k.zapis_bloky(QStringLiteral("PS"), bloky_ps);
        log_info(QStringLiteral("[LC-KBS] PS (%1): uložené.").arg(popolcova ? format_iso(*popolcova) : QString::number(rok)));

        for (const auto& [kod, popis] : _POSTNE_JEDNORAZOVE)
            spracuj_jednodnovy_subor(k, kod, QStringLiteral("%1 – %2...").arg(kod, popis),
                                     QStringLiteral("%1: v roku %2 sa neslávi, súbor zostáva.").arg(kod).arg(rok), celkovo);
    });
    return koniec_slotov(k, celkovo, suhrn_spracovanych(QStringLiteral("Pôstne/veľkonočné refrény %1").arg(rok), celkovo, k),
                         true);
}

// ---------------------------------------------------------------- Pentecost

VysledokRefrenov stiahni_turicne_sviatky_pre_rok(int rok, const QString& vystup, const ProgressCallback& progress_callback,
                                                 const VolbyRefrenov& volby) {
    RefrenyKontext k(rok, vystup, QStringLiteral("backup_turice"), progress_callback, volby);

    QStringList kody;
    for (int n = 1; n <= 7; ++n) kody << QStringLiteral("%1TS").arg(n);
    k.zalohuj_kody(kody);
    const int celkovo = static_cast<int>(_TS_CYKLICKE_KODY.size() * 3 + _TS_JEDNORAZOVE_KODY.size());
    const SpracujSlot slot = k.vytvor_spracuj_slot(celkovo);
    k.progress(QStringLiteral("Začínam sťahovanie Turíc a nadväzujúcich sviatkov pre rok %1.").arg(rok), 0, celkovo);
    const QString subjekt = QStringLiteral("Turíce a nadväzujúce sviatky %1").arg(rok);
    chranena_oblast(subjekt, [&] {
        for (const QString& kod : _TS_CYKLICKE_KODY) {
            k.aktualny_subor = kod;
            QStringList bloky{nadpis_podla_kodu(kod)};
            for (const QString& cyklus : CEZROCNE_NEDIELNE_CYKLY)
                bloky << cyklus + QStringLiteral(": ") +
                             slot(kod + QLatin1Char(' ') + cyklus, _najdi_datum_turickeho_sviatku(kod, cyklus, rok));
            k.zapis_bloky(kod, bloky);
            log_info(QStringLiteral("[LC-KBS] %1 (%2): uložené.").arg(kod).arg(rok));
        }
        for (const QString& kod : _TS_JEDNORAZOVE_KODY)
            spracuj_jednodnovy_subor(k, kod, kod + QStringLiteral("..."),
                                     QStringLiteral("%1: v roku %2 sa neslávi.").arg(kod).arg(rok), celkovo);
    });
    return koniec_slotov(k, celkovo, suhrn_spracovanych(subjekt, celkovo, k), true);
}

// ---------------------------------------------------------------- feasts

namespace {

// One feast of the feast collections: backed up right before its page is fetched, so a
// celebration not kept this year is neither fetched nor backed up.
void spracuj_sviatok(RefrenyKontext& k, const QString& kod, const QString& popis, int rok_hladania, int pozicia,
                     int celkovo, int& stiahnutych, bool loguj_ulozenie) {
    k.aktualny_subor = kod;
    k.progress(QStringLiteral("%1 – %2...").arg(kod, popis), pozicia, celkovo);
    const std::optional<Datum> d = _zistí_datum_sviatku(kod, rok_hladania);
    if (!d) {
        ++k.preskocenych;
        k.pridaj_preskoceny_kod(kod);
        k.progress(QStringLiteral("%1: v roku %2 sa neslávi.").arg(kod).arg(rok_hladania), pozicia, celkovo);
        return;
    }
    k.progress(QStringLiteral("%1: sťahujem %2...").arg(kod, format_datumu_sk(*d)), pozicia, celkovo);
    k.zalohuj_kody({kod});
    const QStringList refreny = k.stiahni_refreny(*d);
    k.zaznamenaj_vysledok(!refreny.isEmpty());
    if (refreny.isEmpty()) {
        ++k.pocitadlo.chyby;
        k.pridaj_chybny_kod(kod);
        k.progress(QStringLiteral("%1: refrén sa nepodarilo stiahnuť.").arg(kod), pozicia, celkovo);
        return;
    }
    k.zapis_obsah(kod, obsah_jednodnoveho_suboru(*d, refreny));
    ++stiahnutych;
    if (loguj_ulozenie) log_info(QStringLiteral("[LC-KBS] %1 (%2): uložené.").arg(kod, format_iso(*d)));
}

// The end of a feast collection: the session closes, the summary is logged, the last
// progress report follows.
VysledokRefrenov koniec_sviatkov(RefrenyKontext& k, const QString& subjekt, int stiahnutych, int celkovo) {
    k.zavri_session();
    log_info(suhrn_so_skipmi(subjekt, QStringLiteral("stiahnutých %1/%2").arg(stiahnutych).arg(celkovo), k));
    k.progress(QStringLiteral("Hotovo. Stiahnutých: %1, preskočených: %2, chyby: %3.")
                   .arg(stiahnutych)
                   .arg(k.preskocenych)
                   .arg(k.pocitadlo.chyby),
               celkovo, celkovo);
    VysledokRefrenov v = zaklad_vysledku(k);
    v.celkovo = celkovo;
    v.stiahnutych = stiahnutych;
    v.chyby = k.pocitadlo.chyby;
    urci_uspech(v, k);
    v.chybne_kody = k.chybne_kody;
    v.preskocenych = k.preskocenych;
    v.preskocene_kody = k.preskocene_kody;
    return v;
}

}  // namespace

VysledokRefrenov stiahni_liturgicke_sviatky_pre_rok(int rok, const QString& vystup, const ProgressCallback& progress_callback,
                                                    const VolbyRefrenov& volby) {
    RefrenyKontext k(rok, vystup, QStringLiteral("backup_sviatky"), progress_callback, volby);

    const int celkovo = static_cast<int>(LITURGICKE_SVIATKY_KODY.size());
    int stiahnutych = 0;
    k.progress(QStringLiteral("Začínam sťahovanie sviatkov pre rok %1.").arg(rok), 0, celkovo);
    const QString subjekt = QStringLiteral("Liturgické sviatky %1").arg(rok);
    chranena_oblast(subjekt, [&] {
        int pozicia = 0;
        for (const auto& [kod, popis] : LITURGICKE_SVIATKY_KODY)
            spracuj_sviatok(k, kod, popis, rok, ++pozicia, celkovo, stiahnutych, false);
    });
    return koniec_sviatkov(k, subjekt, stiahnutych, celkovo);
}

VysledokRefrenov stiahni_vianocne_sviatky_pre_rok(int rok, const QString& vystup, const ProgressCallback& progress_callback,
                                                  const VolbyRefrenov& volby) {
    RefrenyKontext k(rok, vystup, QStringLiteral("backup_vianocne"), progress_callback, volby);

    const int celkovo = static_cast<int>(VIANOCNE_SVIATKY_KODY.size()) + 2;
    int stiahnutych = 0;
    k.progress(QStringLiteral("Začínam sťahovanie vianočných sviatkov pre rok %1.").arg(rok), 0, celkovo);
    const QString subjekt = QStringLiteral("Vianočné obdobie %1/%2").arg(rok).arg(rok + 1);
    chranena_oblast(subjekt, [&] {
        int pozicia = 0;
        for (const auto& [kod, popis] : VIANOCNE_SVIATKY_KODY) {
            // The chosen year is that of the December; the January feasts follow a year later.
            const bool januar = kod == QLatin1String("KKP") || kod == QLatin1String("NMJ") || kod == QLatin1String("PMB");
            spracuj_sviatok(k, kod, popis, januar ? rok + 1 : rok, ++pozicia, celkovo, stiahnutych, true);
        }
        const auto zostav = [&](const QString& kod, const QString& sprava, int poz,
                                const std::vector<std::pair<Datum, QString>>& dni) {
            k.aktualny_subor = kod;
            k.progress(sprava, poz, celkovo);
            // No day at all would only blank the file.
            if (dni.empty()) return;
            k.zalohuj_kody({kod});
            const KompilovanyUsek usek = _zostav_text_kompilovaneho_useku(
                dni, [&k](bool ok) { k.zaznamenaj_vysledok(ok); }, [&k](Datum d) { return k.stiahni_refreny(d); });
            k.zapis_obsah(kod, usek.obsah);
            if (usek.dni_s_refrenom > 0) ++stiahnutych;
            if (usek.dni_bez_refrenu > 0) {
                ++k.pocitadlo.chyby;
                k.pridaj_chybny_kod(kod);
            }
            log_info(QStringLiteral("[LC-KBS] %1 (%2/%3): uložené.").arg(kod).arg(rok).arg(rok + 1));
        };
        zostav(QStringLiteral("1VI"), QStringLiteral("1VI – Narodenie Pána a oktáva..."), ++pozicia, dni_1vi(rok));
        zostav(QStringLiteral("2VI"), QStringLiteral("2VI – 2. vianočné obdobie (%1/%2)...").arg(rok).arg(rok + 1), ++pozicia,
               dni_2vi(rok));
    });
    return koniec_sviatkov(k, subjekt, stiahnutych, celkovo);
}

// ---------------------------------------------------------------- the menu's entries

VysledokRefrenov KolekciaRefrenov::spusti(int rok, const QString& priecinok, const ProgressCallback& progress_callback,
                                          std::stop_token zastavenie, double pauza_s) const {
    VolbyRefrenov volby;
    volby.stahovanie.zastavenie = zastavenie;  // a page fetch under way ends as well
    volby.zastavenie = std::move(zastavenie);
    volby.pauza_s = pauza_s;
    return funkcia(rok, priecinok, progress_callback, volby);
}

const std::vector<KolekciaRefrenov>& KOLEKCIE_REFRENOV() {
    static const std::vector<KolekciaRefrenov> zoznam = {
        {QStringLiteral("mesacne"), QStringLiteral("Mesačné (1L–12L)"), ZamokRefrenov::Refreny,
         &stiahni_refreny_zalmov_pre_rok},
        {QStringLiteral("adventne"), QStringLiteral("Adventné (1AD–4AD)"), ZamokRefrenov::LiturgickeTyzdne,
         &stiahni_adventne_vianocne_refreny},
        {QStringLiteral("vianocne"), QStringLiteral("Vianočné (1VI, 2VI, SJE, NEV...)"), ZamokRefrenov::Refreny,
         &stiahni_vianocne_sviatky_pre_rok},
        {QStringLiteral("postne-velkonocne"), QStringLiteral("Pôstne a veľkonočné (PS, 1P–VT–7VN)"),
         ZamokRefrenov::LiturgickeTyzdne, &stiahni_postne_velkonocne_refreny},
        {QStringLiteral("turice"), QStringLiteral("Turíce a nadväzujúce sviatky (1TS–7TS)"), ZamokRefrenov::LiturgickeTyzdne,
         &stiahni_turicne_sviatky_pre_rok},
        {QStringLiteral("cezrocne-tyzdne"), QStringLiteral("Cezročné týždne (1C1–34C2)"), ZamokRefrenov::CezrocneTyzdenne,
         &stiahni_cezrocne_tyzdenne_refreny_pre_rok},
        {QStringLiteral("cezrocne-sviatky"), QStringLiteral("Cezročné sviatky (OND, NJK, BAR...)"), ZamokRefrenov::Refreny,
         &stiahni_liturgicke_sviatky_pre_rok},
    };
    return zoznam;
}

const KolekciaRefrenov* najdi_kolekciu_refrenov(const QString& kluc) {
    for (const KolekciaRefrenov& k : KOLEKCIE_REFRENOV())
        if (k.kluc == kluc) return &k;
    return nullptr;
}

}  // namespace tobrin
