#include "download/refrain_plan.h"

#include "download/text_util.h"
#include "foundation/log.h"

namespace tobrin {

namespace {

// " (A, B)" after a count in the summary lines, nothing without codes.
QString kody_v_zatvorke(const QStringList& kody) {
    return kody.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(kody.join(QStringLiteral(", ")));
}

void pridaj_raz(QStringList& kody, const QString& kod) {
    if (!kody.contains(kod)) kody.append(kod);
}

// The lines one page gives its file; `nahrada` stands for the missing refrain.
QStringList polozky_slotu(ZapisRefrenov zapis, const QString& predpona, const QStringList& refreny, const QString& nahrada) {
    QStringList p;
    switch (zapis) {
        case ZapisRefrenov::Prvy:
            p << predpona + (refreny.isEmpty() ? nahrada : refreny.first());
            break;
        case ZapisRefrenov::Cislovane:
            if (refreny.isEmpty()) p << QStringLiteral("1. ") + nahrada;
            for (qsizetype i = 0; i < refreny.size(); ++i) p << QStringLiteral("%1. %2").arg(i + 1).arg(refreny.at(i));
            break;
        case ZapisRefrenov::PodDnom:
            // Christmas Day has one psalm per Mass: 25.1, 25.2, ...
            if (refreny.size() > 1) {
                for (qsizetype i = 0; i < refreny.size(); ++i)
                    p << QStringLiteral("%1.%2 %3").arg(predpona).arg(i + 1).arg(refreny.at(i));
            } else {
                p << QStringLiteral("%1. %2").arg(predpona, refreny.isEmpty() ? nahrada : refreny.first());
            }
            break;
    }
    return p;
}

QString obsah_suboru(const SuborPlanu& s, const std::vector<QStringList>& polozky_blokov) {
    QStringList casti;
    if (!s.titul.isEmpty()) casti << s.titul;
    for (std::size_t i = 0; i < s.bloky.size(); ++i) {
        const QString riadky = polozky_blokov[i].join(QStringLiteral("\n\n"));
        casti << (s.bloky[i].nadpis.isEmpty() ? riadky : s.bloky[i].nadpis + QStringLiteral("\n\n") + riadky);
    }
    return QLatin1Char('\n') + casti.join(s.oddelovac) + QLatin1Char('\n');
}

std::size_t pocet_slotov(const SuborPlanu& s) {
    std::size_t n = 0;
    for (const BlokPlanu& b : s.bloky) n += b.sloty.size();
    return n;
}

bool vynechany(const SuborPlanu& s) {
    return s.jednodnovy && !s.bloky.front().sloty.front().datum;
}

// One run of a plan; the counts of the result live here.
class Beh {
public:
    Beh(const BehZbierky& beh, const PlanRoka& plan, RefrenyKontext& k)
        : beh_(beh), plan_(plan), k_(k), subjekt_(text_roka(beh.subjekt, k.rok)), celkovo_(pocet_krokov(plan, beh.pocitanie)) {
        for (const SuborPlanu& s : plan.subory) {
            so_skipmi_ = so_skipmi_ || s.jednodnovy;
            if (!vynechany(s) && pocet_slotov(s) > 0) ++planovanych_;
        }
    }

    void spusti() {
        if (beh_.zaloha == CasZalohy::Vopred) {
            QStringList kody;
            for (const SuborPlanu& s : plan_.subory) kody << s.kod;
            k_.zalohuj_kody(kody);
        }
        k_.progress(text_roka(beh_.sprava_zaciatku, k_.rok), 0, celkovo_);
        // The breaker or a stop may cut the files short: the file being built at that moment
        // is simply never written; everything else propagates.
        try {
            for (const SuborPlanu& s : plan_.subory) subor(s);
        } catch (const PredcasneUkoncenieStahovania& e) {
            log_info(QStringLiteral("[LC-KBS] %1: predčasne ukončené – %2").arg(subjekt_, e.sprava()));
            prerusenie_ = e.sprava();
        }
    }

    VysledokRefrenov koniec();

private:
    QString prerusenie_;  // the breaker's message when it cut the run short
    struct StavSuboru {
        bool refren = false;  // a page gave at least one refrain
        bool chyba = false;   // a page gave none, or its date was not found
    };

    void subor(const SuborPlanu& s);
    QStringList slot(const SlotPlanu& s, ZapisRefrenov zapis, int pozicia, StavSuboru& stav);
    // A failed page (Sloty) or file (Subory).
    void zapocitaj_chybu(const QString& kod) {
        ++chyby_;
        pridaj_raz(chybne_kody_, kod);
    }
    QString suhrn(const QString& pocty) const;

    const BehZbierky& beh_;
    const PlanRoka& plan_;
    RefrenyKontext& k_;
    const QString subjekt_;
    const int celkovo_;
    bool so_skipmi_ = false;  // a plan with one-day files reports the ones it skipped
    int planovanych_ = 0;     // files the plan writes this year
    int krok_ = 0;            // position of the progress bar
    int chyby_ = 0;
    QStringList chybne_kody_;
    int preskocenych_ = 0;
    QStringList preskocene_kody_;
    int datumy_nezistene_ = 0;
    int dni_ = 0, dni_bez_refrenu_ = 0;  // Pocitanie::Dni: the days whose page is in
    int stiahnutych_ = 0;                // Pocitanie::Subory
};

void Beh::subor(const SuborPlanu& s) {
    k_.aktualny_subor = s.kod;
    const bool po_suboroch = beh_.pocitanie == Pocitanie::Subory;
    const int pozicia = po_suboroch ? ++krok_ : krok_ + 1;
    if (!s.sprava_zaciatku.isEmpty()) k_.progress(s.sprava_zaciatku, pozicia, celkovo_);
    if (vynechany(s)) {
        if (!po_suboroch) ++krok_;
        ++preskocenych_;
        pridaj_raz(preskocene_kody_, s.kod);
        k_.progress(s.sprava_vynechania, pozicia, celkovo_);
        if (!s.log_vynechania.isEmpty()) log_info(s.log_vynechania);
        return;
    }
    // No page at all would only blank the file.
    if (pocet_slotov(s) == 0) return;
    if (beh_.zaloha == CasZalohy::PredStiahnutim) k_.zalohuj_kody({s.kod});
    StavSuboru stav;
    std::vector<QStringList> polozky;
    for (const BlokPlanu& b : s.bloky) {
        QStringList riadky;
        for (const SlotPlanu& sl : b.sloty) riadky += slot(sl, s.zapis, pozicia, stav);
        polozky.push_back(riadky);
    }
    if (s.jednodnovy && !stav.refren) {
        // A one-day file is never a placeholder: the parish's file stays.
        if (po_suboroch) zapocitaj_chybu(s.kod);
        k_.progress(QStringLiteral("%1: refrén sa nepodarilo stiahnuť.").arg(s.kod), pozicia, celkovo_);
        return;
    }
    k_.zapis_obsah(s.kod, obsah_suboru(s, polozky));
    if (po_suboroch) {
        if (stav.refren) ++stiahnutych_;
        if (stav.chyba) zapocitaj_chybu(s.kod);
    }
    if (!s.log_ulozenia.isEmpty()) log_info(s.log_ulozenia);
}

QStringList Beh::slot(const SlotPlanu& s, ZapisRefrenov zapis, int pozicia, StavSuboru& stav) {
    if (beh_.pocitanie != Pocitanie::Subory) pozicia = ++krok_;
    stav.chyba = stav.chyba || !s.datum;
    if (!s.datum) {
        // No request was made, so the breaker hears nothing.
        ++datumy_nezistene_;
        if (beh_.pocitanie == Pocitanie::Sloty) zapocitaj_chybu(k_.aktualny_subor);
        if (beh_.pocitanie == Pocitanie::Dni) ++dni_, ++dni_bez_refrenu_;
        if (!s.stitok.isEmpty())
            k_.progress(QStringLiteral("%1: dátum sa nepodarilo nájsť.").arg(s.stitok), pozicia, celkovo_);
        return polozky_slotu(zapis, s.predpona, {}, DATUM_NENAJDENY);
    }
    if (beh_.pocitanie == Pocitanie::Dni)
        k_.progress(QStringLiteral("%1: sťahujem...").arg(format_datumu_sk(*s.datum)), pozicia, celkovo_);
    else if (!s.stitok.isEmpty())
        k_.progress(QStringLiteral("%1: sťahujem %2...").arg(s.stitok, format_datumu_sk(*s.datum)), pozicia, celkovo_);
    const QStringList refreny = k_.stiahni_refreny(*s.datum);
    const bool ok = !refreny.isEmpty();
    // A page counts as failed before the breaker may end the run on it; a day counts once it is in.
    if (!ok && beh_.pocitanie == Pocitanie::Sloty) zapocitaj_chybu(k_.aktualny_subor);
    k_.zaznamenaj_vysledok(ok);
    if (beh_.pocitanie == Pocitanie::Dni) {
        ++dni_;
        if (!ok) ++dni_bez_refrenu_;
    }
    stav.refren = stav.refren || ok;
    stav.chyba = stav.chyba || !ok;
    return polozky_slotu(zapis, s.predpona, refreny, REFREN_NESTIAHNUTY);
}

QString Beh::suhrn(const QString& pocty) const {
    QString t = QStringLiteral("[LC-KBS] %1 – súhrn: %2").arg(subjekt_, pocty);
    if (so_skipmi_) t += QStringLiteral(", preskočených %1%2").arg(preskocenych_).arg(kody_v_zatvorke(preskocene_kody_));
    return t + QStringLiteral(", chyby %1%2.").arg(chyby_).arg(kody_v_zatvorke(chybne_kody_));
}

VysledokRefrenov Beh::koniec() {
    k_.zavri_session();
    VysledokRefrenov v;
    v.subory = k_.zapisane;
    v.zaloha = k_.backup.retazec_alebo_none();
    v.dovod_prerusenia = prerusenie_;
    switch (beh_.pocitanie) {
        case Pocitanie::Dni:
            log_info(QStringLiteral("[LC-KBS] %1 – súhrn: spracovaných %2, bez refrénu %3.")
                         .arg(subjekt_)
                         .arg(dni_)
                         .arg(dni_bez_refrenu_));
            k_.progress(QStringLiteral("Hotovo. Spracovaných dní: %1, bez refrénu: %2.").arg(dni_).arg(dni_bez_refrenu_), dni_,
                        dni_);
            v.celkovo = dni_;
            v.chyby = dni_bez_refrenu_;
            break;
        case Pocitanie::Sloty:
            log_info(suhrn(QStringLiteral("%1 %2/%3").arg(beh_.slovo_suhrnu).arg(krok_).arg(celkovo_)));
            k_.progress(QStringLiteral("Hotovo. Spracovaných položiek: %1, chyby: %2.").arg(krok_).arg(chyby_), krok_,
                        celkovo_);
            v.celkovo = krok_;
            v.chyby = chyby_;
            v.chybne_kody = chybne_kody_;
            break;
        case Pocitanie::Subory:
            log_info(suhrn(QStringLiteral("stiahnutých %1/%2").arg(stiahnutych_).arg(celkovo_)));
            k_.progress(QStringLiteral("Hotovo. Stiahnutých: %1, preskočených: %2, chyby: %3.")
                            .arg(stiahnutych_)
                            .arg(preskocenych_)
                            .arg(chyby_),
                        celkovo_, celkovo_);
            v.celkovo = celkovo_;
            v.stiahnutych = stiahnutych_;
            v.chyby = chyby_;
            v.chybne_kody = chybne_kody_;
            break;
    }
    if (so_skipmi_) {
        v.preskocenych = preskocenych_;
        v.preskocene_kody = preskocene_kody_;
    }
    if (plan_.parita) {
        v.datumy_nezistene = datumy_nezistene_;
        v.parita = *plan_.parita;
    }
    // Success only when nothing failed and every planned file was written; anything written
    // short of that is a partial result; nothing written, or files of placeholders only, a failure.
    const bool nieco = !v.subory.isEmpty() && k_.nejaky_refren();
    v.uspech = nieco && v.chyby == 0 && !k_.predcasne_ukoncene && v.subory.size() >= planovanych_;
    v.ciastocne = nieco && !v.uspech;
    if (v.uspech) k_.po_uspechu();
    return v;
}

}  // namespace

int pocet_krokov(const PlanRoka& plan, Pocitanie pocitanie) {
    if (pocitanie == Pocitanie::Subory) return static_cast<int>(plan.subory.size());
    std::size_t n = 0;
    for (const SuborPlanu& s : plan.subory) n += pocet_slotov(s);
    return static_cast<int>(n);
}

std::optional<QString> miesto_roka(QStringView meno, int rok) {
    const int parita = rok % 2 != 0 ? 1 : 2;
    if (meno == u"rok") return QString::number(rok);
    if (meno == u"rok2") return QString::number(rok + 1);
    if (meno == u"parita") return QString::number(parita);
    if (meno == u"parita_slovo") return parita == 1 ? QStringLiteral("nepárny") : QStringLiteral("párny");
    return std::nullopt;
}

QString text_roka(const QString& vzor, int rok) {
    return vypln_sablonu(vzor, [rok](QStringView meno, QStringView) { return miesto_roka(meno, rok); });
}

VysledokRefrenov vykonaj_plan(const BehZbierky& beh, int rok, const QString& vystup, const ProgressCallback& progress_callback,
                              const VolbyRefrenov& volby) {
    RefrenyKontext k(rok, vystup, beh.prefix_zalohy, progress_callback, volby);
    const PlanRoka plan = beh.plan(rok);
    Beh b(beh, plan, k);
    b.spusti();
    return b.koniec();
}

}  // namespace tobrin
