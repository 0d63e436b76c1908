/*
 * Runs a GET up to a set number of attempts and turns each answer into one result record holding
 * either the decoded text or the kind and wording of the failure. Each attempt builds its address
 * and headers afresh, passes the answer through z_odpovede, and then either decodes the body and
 * returns or lets opakovat decide on another try. All attempts and the pauses between them draw on
 * one time budget, and exceptions end up in the same record instead of reaching the caller.
 */
#include "download/fetch.h"

#include "download/encoding.h"
#include "download/site_client.h"
#include "foundation/log.h"

#include <QElapsedTimer>

namespace tobrin {

VysledokStahovania VysledokStahovania::zlyhanie(ChybaStahovania chyba, const QString& text_chyby, const QString& url) {
    VysledokStahovania v;
    v.chyba = chyba;
    v.text_chyby = text_chyby;
    v.url = url;
    return v;
}

namespace {

VysledokStahovania z_odpovede(HttpOdpoved&& odp) {
    VysledokStahovania v;
    // A transport failure leaves 0 here, so a non-zero status means the server's answer was
    // accepted as one.
    v.status = odp.chyba == HttpChyba::Ziadna ? odp.status : 0;
    v.telo = std::move(odp.telo);
    v.content_type = std::move(odp.content_type);
    if (odp.ok()) return v;
    if (odp.http_chyba()) {
        v.chyba = ChybaStahovania::Http;
        v.text_chyby = odp.status < 400 ? QStringLiteral("server vrátil HTTP %1 namiesto celej stránky").arg(odp.status)
                                        : QStringLiteral("server vrátil HTTP %1").arg(odp.status);
    } else if (odp.chyba == HttpChyba::Limit) {
        v.chyba = ChybaStahovania::Limit;
        v.text_chyby = odp.popis_chyby;
    } else if (odp.chyba == HttpChyba::Timeout || odp.chyba == HttpChyba::Spojenie) {
        v.chyba = ChybaStahovania::Siet;
        v.text_chyby = QStringLiteral("sieťová chyba (%1)").arg(odp.popis_chyby);
    } else {
        v.chyba = ChybaStahovania::Poziadavka;
        v.text_chyby = QStringLiteral("požiadavka zlyhala (%1)").arg(odp.popis_chyby);
    }
    return v;
}

// A bound passed once is passed again: such an answer is not asked for twice.
bool opakovat(const VysledokStahovania& v) {
    if (v.chyba == ChybaStahovania::Limit) return false;
    // An HTTP error is repeated only for a temporary status; network and other request failures
    // are repeated whatever the status.
    return v.chyba != ChybaStahovania::Http || je_docasny_status(v.status);
}

}  // namespace

VysledokStahovania stiahni(const Poziadavka& p, HttpSession* session) {
    VysledokStahovania v;
    try {
        // A session of our own lives only for this call; the caller's stays open.
        std::unique_ptr<HttpSession> vlastna;
        if (!session) {
            vlastna = _vytvor_lc_kbs_session();
            session = vlastna.get();
        }
        // A policy of 0 or fewer attempts still makes one, so the default record, which reads as
        // success, is not returned unfilled.
        const int max = std::max(1, p.opakovanie.max_pokusov);
        // The time bound holds for the whole fetch: retries share what the first attempt left.
        QElapsedTimer od_zaciatku;
        od_zaciatku.start();
        for (int n = 1; n <= max; ++n) {
            const QString url = p.adresa();
            const HttpHlavicky hlavicky = p.hlavicky ? p.hlavicky() : HttpHlavicky{};
            HttpTimeouty timeouty = p.timeouty;
            timeouty.celkovo_s = p.timeouty.celkovo_s - od_zaciatku.elapsed() / 1000.0;
            // With a 30 s budget and 29.5 s gone, 0.5 s remains: the loop ends and v still carries
            // the previous attempt's failure. The first attempt is exempt because there is no
            // earlier result to return.
            if (n > 1 && timeouty.celkovo_s < 1.0) break;
            v = z_odpovede(session ? session->get(url, hlavicky, timeouty, p.zastavenie)
                                   : http_get_jednorazovo(url, hlavicky, timeouty, p.zastavenie));
            v.url = url;
            v.pokusy = n;
            if (v.ok()) {
                // z_odpovede moved the body out of the response, so the charset rule gets a
                // rebuilt one.
                HttpOdpoved hlavicka;
                hlavicka.chyba = HttpChyba::Ziadna;
                hlavicka.status = v.status;
                hlavicka.content_type = v.content_type;
                hlavicka.telo = v.telo;
                v.kodovanie = _zisti_http_kodovanie(hlavicka, p.kontext, p.zalozne_kodovanie);
                v.text = dekoduj(v.telo, v.kodovanie);
                return v;
            }
            const bool opakujem = n < max && opakovat(v) && !p.zastavenie.stop_requested();
            if (p.opakovanie.pri_zlyhani) p.opakovanie.pri_zlyhani(v, opakujem);
            if (!opakujem) return v;
            // With pauza_s 2 the waits are 2 s, then 4 s, and they count against the budget.
            pockaj(p.opakovanie.pauza_s * n, p.zastavenie);
        }
    } catch (const std::exception& e) {
        // Only the kind and text are overwritten; status, body and attempt count stay as last
        // stored.
        v.chyba = ChybaStahovania::Neocakavana;
        v.text_chyby = QStringLiteral("neočakávaná chyba (%1)").arg(QString::fromUtf8(e.what()));
    } catch (...) {
        v.chyba = ChybaStahovania::Neocakavana;
        v.text_chyby = QStringLiteral("neočakávaná chyba");
    }
    return v;
}

}  // namespace tobrin
