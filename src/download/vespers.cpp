#include "download/vespers.h"

#include "download/encoding.h"
#include "download/text_util.h"
#include "foundation/atomic_write.h"
#include "foundation/log.h"
#include "foundation/sites.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace tobrin {

using RE = QRegularExpression;

const QStringList BREVIAR_SEKCIE = {QStringLiteral("HYMNUS"),         QStringLiteral("PROSBY"),
                                    QStringLiteral("PSALMÓDIA"),      QStringLiteral("KRÁTKE ČÍTANIE"),
                                    QStringLiteral("KRÁTKE RESPONZÓRIUM"), QStringLiteral("EVANJELIOVÝ CHVÁLOSPEV")};

const QStringList SLAVA_OTCU_RIADKY = {QStringLiteral("Sláva Otcu i Synu *"), QStringLiteral("i Duchu Svätému."), QString(),
                                       QStringLiteral("Ako bolo na počiatku, tak nech je i teraz i vždycky *"),
                                       QStringLiteral("i na veky vekov. Amen.")};

const QStringList BREVIAR_MAGNIFICAT = [] {
    const char* const verse[][2] = {
        {"Velebí *", "moja duša Pána"},
        {"a môj duch jasá *", "v Bohu, mojom Spasiteľovi,"},
        {"lebo zhliadol na poníženosť svojej služobnice. *", "Hľa, od tejto chvíle blahoslaviť ma budú všetky pokolenia,"},
        {"lebo veľké veci mi urobil ten, ktorý je mocný, *", "a sväté je jeho meno"},
        {"a jeho milosrdenstvo z pokolenia na pokolenie *", "s tými, čo sa ho boja."},
        {"Ukázal silu svojho ramena, *", "rozptýlil tých, čo v srdci pyšne zmýšľajú."},
        {"Mocnárov zosadil z trónov *", "a povýšil ponížených."},
        {"Hladných nakŕmil dobrotami *", "a bohatých prepustil naprázdno."},
        {"Ujal sa Izraela, svojho služobníka, *", "lebo pamätá na svoje milosrdenstvo,"},
        {"ako sľúbil našim otcom, *", "Abrahámovi a jeho potomstvu naveky."},
        {"Sláva Otcu i Synu *", "i Duchu Svätému."},
        {"Ako bolo na počiatku, tak nech je i teraz i vždycky *", "i na veky vekov. Amen."},
    };
    QStringList r;
    for (const auto& v : verse) {
        if (!r.isEmpty()) r.append(QString());
        r << QString::fromUtf8(v[0]) << QString::fromUtf8(v[1]);
    }
    return r;
}();

namespace {

const QStringList SLAVA_FRAGMENTY = {QStringLiteral("i Duchu Svätému"), QStringLiteral("i Duchu Svätému."),
                                     QStringLiteral("i Synu i Duchu Svätému"), QStringLiteral("Ako bolo"),
                                     QStringLiteral("Aleluja"), QStringLiteral("Aleluja."),
                                     QStringLiteral("i na veky vekov. Amen.")};
const QStringList VLASTNY_ODSEK = {QStringLiteral("Bože, príď mi na pomoc."), QStringLiteral("Pane, ponáhľaj sa mi pomáhať.")};

const QStringList NIKDY_NEPRESKOCIT = {QStringLiteral("Bože, príď mi na pomoc."), QStringLiteral("Pane, ponáhľaj sa mi pomáhať."),
                                       QStringLiteral("Sláva Otcu i Synu *"), QStringLiteral("i Duchu Svätému."),
                                       QStringLiteral("Ako bolo na počiatku, tak nech je i teraz i vždycky *"),
                                       QStringLiteral("i na veky vekov. Amen.")};

const QSet<QString> SKIP_EXACT = {
    QStringLiteral("▼"), QStringLiteral("☰"), QStringLiteral("Téma"), QStringLiteral("Žalm"), QStringLiteral("Vešpery"),
    QStringLiteral("čeština"), QStringLiteral("latinčina"), QStringLiteral("vpravo ⚞"), QStringLiteral("⚟ vľavo"),
    QStringLiteral("Chválospev"), QStringLiteral("Informácie"), QStringLiteral("islandčina"), QStringLiteral("maďarčina"),
    QStringLiteral("↓ naspodok"), QStringLiteral("Juraj Vidéky"), QStringLiteral("Prvé vešpery"),
    QStringLiteral("Druhé vešpery"), QStringLiteral("čeština/dominikánsky"), QStringLiteral("Chválospev na meno Pánovo"),
    QStringLiteral("breviar.sk"), QStringLiteral("Dnes"), QStringLiteral("Jazyk"), QStringLiteral("Texty"),
    QStringLiteral("Aleluja"), QStringLiteral("Download"), QStringLiteral("×"), QStringLiteral("↑ navrch"),
    QStringLiteral("i Synu i Duchu Svätému"), QStringLiteral("("), QStringLiteral(")"), QStringLiteral("Ako bolo"),
    QStringLiteral("Aleluja.")};

const QStringList SKIP_PREFIX = {
    QStringLiteral("© "), QStringLiteral("pre Kongregáciu"), QStringLiteral("pre Spoločnosť"), QStringLiteral("pre františk"),
    QStringLiteral("pre sale"), QStringLiteral("pre Rehoľu"), QStringLiteral("pre bosých"), QStringLiteral("pre kanon"),
    QStringLiteral("pre uršul"), QStringLiteral("pre premonštr"), QStringLiteral("pre rehoľu Piar"), QStringLiteral("pre Misijn"),
    QStringLiteral("Kalendár Liturgie"), QStringLiteral("1999-20"), QStringLiteral("Text © KBS"), QStringLiteral("v zátvorkách"),
    QStringLiteral("na začiatku a na konci"), QStringLiteral("Ak sa iba recituje"), QStringLiteral("Ak sa spieva"),
    QStringLiteral("O Baránkovej"), QStringLiteral("Porov."), QStringLiteral("Porov "), QStringLiteral("(iný hymnus"),
    QStringLiteral("Pracovný preklad")};

QString normalizuj(const QString& riadok) {
    return QString(riadok).replace(NBSP, QLatin1Char(' ')).trimmed();
}

bool je_sekcia(const QString& t) {
    return BREVIAR_SEKCIE.contains(t);
}

bool je_uvod_alternativy(const QString& t) {
    return t.toLower().endsWith(QStringLiteral("hymnus:")) || t == QStringLiteral("Alebo:");
}

bool je_aleluja(const QString& t) {
    return t == QLatin1String("Aleluja.") || t == QLatin1String("Aleluja");
}

}  // namespace

HttpHlavicky breviar_hlavicky() {
    return {{"User-Agent",
             "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 Safari/537.36"}};
}

QString _breviar_url_vespery(const QDate& datum, const QString& base_url) {
    const QString base = base_url.isEmpty() ? breviar_base_url() : base_url;
    return QStringLiteral("%1/cgi-bin/l.cgi?qt=pdt&d=%2&m=%3&r=%4&p=mv")
        .arg(base)
        .arg(datum.day())
        .arg(datum.month())
        .arg(datum.year());
}

bool _breviar_preskoc(const QString& riadok) {
    const QString t = normalizuj(riadok);
    if (NIKDY_NEPRESKOCIT.contains(t)) return false;
    if (SKIP_EXACT.contains(t)) return true;
    for (const QString& p : SKIP_PREFIX)
        if (t.startsWith(p)) return true;
    if (t.contains(QStringLiteral("Mocnárov zosadil")) && !t.contains(QLatin1Char('*'))) return true;
    static const RE vzory(QStringLiteral("^(?:"
                                         "\\((?:zobraziť|skryť|použiť).*\\)"
                                         "|[IVX]+"
                                         "|\\d+(?:[,.\\s]+\\d+)*[,.\\s]*"
                                         "|[A-Z][a-z]+ \\d+,.*"
                                         "|Zjv.*"
                                         "|[.·•,;:×☰⚞⚟©▼»«↑↓\\-=†\\s]+"
                                         ")$"),
                          RE::DotMatchesEverythingOption);
    return vzory.match(t).hasMatch();
}

QStringList _breviar_extrahuj(HtmlDokument& dok) {
    static const QStringList IDS = {QStringLiteral("mySidebar"), QStringLiteral("mySidebarR"), QStringLiteral("myOpenbtnL"),
                                    QStringLiteral("myOpenbtnR")};
    static const QStringList TRIEDY = {QStringLiteral("sidebar"),      QStringLiteral("sidebarR"),
                                       QStringLiteral("openbtn"),      QStringLiteral("openbtnR"),
                                       QStringLiteral("calendar"),     QStringLiteral("dropdown-btn"),
                                       QStringLiteral("dropdown-container"), QStringLiteral("tts_mute")};
    for (HtmlUzol e : vyber(dok, dok.koren(), [](HtmlUzol u) {
             if (IDS.contains(atribut(u, "id"))) return true;
             for (const QString& c : triedy(u))
                 if (TRIEDY.contains(c)) return true;
             return false;
         }))
        dok.odstran(e);

    QStringList riadky;
    for (const QString& r : text_kusky(dok, dok.koren()).join(QLatin1Char('\n')).split(QLatin1Char('\n')))
        riadky.append(r.trimmed());

    const QString host = QLatin1String(BREVIAR_HOST);
    qsizetype zac = -1;
    for (qsizetype i = 0; i < riadky.size(); ++i) {
        const QString m = riadky.at(i).toLower();
        if (m == QStringLiteral("vešpery") || m == QStringLiteral("prvé vešpery") || m == QStringLiteral("druhé vešpery")) {
            zac = i;
            log_debug(QStringLiteral("[BREVIAR] Začiatok nájdený cez nadpis vešpier: riadok %1 → '%2'").arg(i).arg(riadky.at(i)));
            break;
        }
    }
    if (zac < 0) {
        for (qsizetype i = 0; i < riadky.size(); ++i) {
            const QString m = riadky.at(i).toLower();
            if (m.contains(QStringLiteral("(skryť")) && m.contains(QStringLiteral("navigáci"))) {
                zac = i + 1;
                log_debug(QStringLiteral("[BREVIAR] Začiatok nájdený cez navigačný fallback: riadok %1").arg(i));
                break;
            }
        }
    }
    if (zac < 0) {
        zac = 0;
        log_debug(QStringLiteral("[BREVIAR] VAROVANIE: Začiatok obsahu sa nenašiel – použitý fallback zac=0. Štruktúra %1 sa mohla zmeniť.")
                      .arg(host));
    }
    qsizetype kon = -1;
    for (qsizetype i = zac; i < riadky.size(); ++i) {
        if (riadky.at(i) == QStringLiteral("↑ navrch")) {
            kon = i;
            break;
        }
    }
    if (kon < 0) {
        kon = riadky.size();
        log_debug(QStringLiteral("[BREVIAR] VAROVANIE: Koniec obsahu ('↑ navrch') sa nenašiel – použitý koniec textu. Štruktúra %1 sa mohla zmeniť.")
                      .arg(host));
    }
    QStringList obsah = riadky.mid(zac, kon - zac);
    for (qsizetype i = 0; i < obsah.size(); ++i) {
        if (obsah.at(i) == QStringLiteral("Otče náš") || obsah.at(i) == QStringLiteral("MODLITBA")) {
            log_debug(QStringLiteral("[BREVIAR] Obsah skrátený na marker '%1': riadok %2").arg(obsah.at(i)).arg(i));
            return obsah.mid(0, i);
        }
    }
    log_debug(QStringLiteral("[BREVIAR] VAROVANIE: Nenašiel sa 'Otče náš' ani 'MODLITBA' – výstup môže obsahovať nadbytočný text."));
    return obsah;
}

std::pair<QString, int> _zbieraj_ant(const QStringList& riadky, int start) {
    QStringList casti;
    int i = start;
    for (; i < riadky.size(); ++i) {
        const QString t = normalizuj(riadky.at(i));
        if (t.isEmpty() || je_sekcia(t)) break;
        if (je_aleluja(t) || !_breviar_preskoc(t)) casti.append(t);
    }
    return {casti.join(QLatin1Char(' ')), i};
}

std::pair<QStringList, int> _formatuj_kratke_responzorium(const QStringList& riadky, int start) {
    QList<QStringList> skupiny;
    QStringList skupina;
    int i = start;
    for (; i < riadky.size(); ++i) {
        const QString t = normalizuj(riadky.at(i));
        if (je_sekcia(t) || t == QStringLiteral("Ant. na Magnifikat:") || t == QStringLiteral("Otče náš") ||
            t == QStringLiteral("MODLITBA"))
            break;
        if (t.isEmpty()) {
            if (!skupina.isEmpty()) skupiny.append(skupina);
            skupina.clear();
            continue;
        }
        if (je_aleluja(t) || t == QStringLiteral("i Synu i Duchu Svätému") || !_breviar_preskoc(t)) skupina.append(t);
    }
    if (!skupina.isEmpty()) skupiny.append(skupina);

    auto s_bodkou = [](QString t) {
        t = t.trimmed();
        if (!t.isEmpty() && !t.endsWith(QLatin1Char('.'))) t += QLatin1Char('.');
        return t;
    };
    QStringList vystup;
    for (const QStringList& g : skupiny) {
        if (g.first().startsWith(QStringLiteral("Sláva Otcu"))) {
            if (g.size() > 1 && g.at(1) == QStringLiteral("i Synu i Duchu Svätému"))
                vystup.append(QStringLiteral("Sláva Otcu i Synu i Duchu Svätému."));
            else
                vystup.append(s_bodkou(g.join(QLatin1Char(' '))));
        } else if (const qsizetype h = g.indexOf(QStringLiteral("*")); h >= 0) {
            vystup.append(g.mid(0, h).join(QLatin1Char(' ')) + QStringLiteral(" * ") + s_bodkou(g.mid(h + 1).join(QLatin1Char(' '))));
        } else {
            vystup.append(g.join(QLatin1Char(' ')));
        }
    }
    return {vystup, i};
}

QStringList _breviar_formatuj(const QStringList& riadky) {
    QStringList out;
    bool text = false;
    QString sekcia;
    const int n = static_cast<int>(riadky.size());
    auto zlom = [&] {
        if (!out.isEmpty() && !out.last().isEmpty()) out.append(QString());
    };
    auto dalsi_neprazdny = [&](int od) {
        for (int j = od; j < n; ++j)
            if (!riadky.at(j).trimmed().isEmpty()) return j;
        return -1;
    };
    auto slava = [&] { out += SLAVA_OTCU_RIADKY; };
    static const RE ant_cislo(QStringLiteral("^Ant\\.\\s*(\\d+)?$"));
    // The rest of a refrain line "R. Aleluja (aleluja)." as the page splits it into pieces.
    static const RE zvysok_refrenu(QStringLiteral("^(?:\\(?\\s*aleluja\\.?\\s*\\)?\\.?|\\(Aleluja\\.\\)|[().]+)$"),
                                   RE::CaseInsensitiveOption);

    int i = 0;
    while (i < n) {
        const QString t = riadky.at(i).trimmed();
        // 1. blank line: stanza break after text
        if (t.isEmpty()) {
            if (text) {
                out.append(QString());
                text = false;
            }
            ++i;
            continue;
        }
        // 2. continuation of the previous line
        if (t.startsWith(QStringLiteral(", ")) && !out.isEmpty() && !out.last().isEmpty()) {
            out.last() = orez_vpravo(out.last()) + t;
            ++i;
            continue;
        }
        // 3. alleluia inside the psalmody
        if (je_aleluja(t) && sekcia == QStringLiteral("PSALMÓDIA")) {
            const int j = dalsi_neprazdny(i + 1);
            if (j >= 0 && riadky.at(j).contains(QLatin1Char('*'))) {
                const QString nasl = riadky.at(j).trimmed();
                if (nasl.startsWith(QStringLiteral("Aleluja."))) {
                    out.append(QStringLiteral("Aleluja."));
                    text = true;
                    ++i;
                } else {
                    zlom();
                    out.append(QStringLiteral("Aleluja. ") + nasl);
                    text = true;
                    i = j + 1;
                }
            } else {
                ++i;
            }
            continue;
        }
        // 4. rubrics, navigation, numbers
        if (_breviar_preskoc(t)) {
            ++i;
            continue;
        }
        // 5. section heading
        if (je_sekcia(t)) {
            sekcia = t;
            zlom();
            out.append(t);
            out.append(QString());
            text = false;
            ++i;
            if (t == QStringLiteral("PROSBY")) {
                QHash<QString, int> pocty;
                for (int j = i; j < n; ++j) ++pocty[riadky.at(j).trimmed()];
                QString odpoved;
                int j = i;
                for (; j < n; ++j) {
                    const QString r = riadky.at(j).trimmed();
                    if (je_sekcia(r) || r == QStringLiteral("Otče náš") || r == QStringLiteral("MODLITBA")) break;
                    if (odpoved.isEmpty() && !r.isEmpty() && !_breviar_preskoc(r) && pocty.value(r) > 1) odpoved = r;
                }
                if (!odpoved.isEmpty()) out.append(odpoved);
                text = true;
                i = j;
            } else if (t == QStringLiteral("HYMNUS")) {
                QStringList hymnus;
                bool alternativa = false;
                int j = i;
                for (; j < n; ++j) {
                    const QString r = riadky.at(j).trimmed();
                    if (je_sekcia(r) || r.startsWith(QStringLiteral("Sláva Otcu"))) break;
                    // "…nasledujúci hymnus:" / "Alebo:" open alternative hymns: one hymn is projected.
                    if (je_uvod_alternativy(r)) alternativa = true;
                    if (!alternativa && !r.isEmpty() && !_breviar_preskoc(r)) hymnus.append(r);
                }
                for (int k = 0; k < hymnus.size(); ++k) {
                    const bool koniec_skupiny = (k + 1) % 4 == 0;
                    const bool posledny = k + 1 == hymnus.size();
                    out.append(koniec_skupiny || posledny ? hymnus.at(k) + QStringLiteral(" _") : hymnus.at(k));
                    if (koniec_skupiny && !posledny) out.append(QString());
                }
                text = true;
                i = j;
            } else if (t == QStringLiteral("KRÁTKE RESPONZÓRIUM")) {
                const auto [resp, koniec] = _formatuj_kratke_responzorium(riadky, i);
                for (int k = 0; k < resp.size(); ++k) {
                    if (k > 0) out.append(QString());
                    out.append(resp.at(k));
                }
                text = !resp.isEmpty();
                i = koniec;
            }
            continue;
        }
        // 6. doxology cue
        if (t.startsWith(QStringLiteral("Sláva Otcu"))) {
            if (sekcia == QStringLiteral("KRÁTKE RESPONZÓRIUM")) {
                zlom();
                ++i;
                if (i < n && normalizuj(riadky.at(i)) == QStringLiteral("i Synu i Duchu Svätému")) {
                    out.append(QStringLiteral("Sláva Otcu i Synu i Duchu Svätému."));
                    ++i;
                } else {
                    out.append(t);
                }
                text = true;
            } else {
                zlom();
                slava();
                text = true;
                ++i;
                while (i < n) {
                    const QString r = riadky.at(i).trimmed();
                    if (!r.isEmpty() && !SLAVA_FRAGMENTY.contains(r)) break;
                    ++i;
                }
            }
            continue;
        }
        // 7. Magnificat antiphon: the canticle is written out
        if (t == QStringLiteral("Ant. na Magnifikat:")) {
            const int j = dalsi_neprazdny(i + 1);
            QString ant;
            if (j >= 0 && !_breviar_preskoc(riadky.at(j))) ant = riadky.at(j).trimmed();
            zlom();
            if (!ant.isEmpty()) {
                out.append(QStringLiteral("Ant. na Magnifikat: ") + ant);
                i = j + 1;
            } else {
                out.append(t);
                ++i;
            }
            out.append(QString());
            out += BREVIAR_MAGNIFICAT;
            out.append(QString());
            if (!ant.isEmpty()) out.append(QStringLiteral("Ant.: ") + ant);
            text = true;
            continue;
        }
        // 8. psalm antiphon cue
        if (const auto m = ant_cislo.match(t); m.hasMatch()) {
            const int j = dalsi_neprazdny(i + 1);
            const QString cislo = m.captured(1);
            if (cislo.isEmpty()) {
                bool ma_slavu = false;
                for (int k = std::max(0, i - 15); k < i; ++k) {
                    const QString r = riadky.at(k).trimmed();
                    ma_slavu = ma_slavu || r == QStringLiteral("Sláva Otcu i Synu") || r == QStringLiteral("Sláva Otcu i Synu *");
                }
                if (!ma_slavu) {
                    zlom();
                    slava();
                }
                out.append(QString());
                const auto [ant, koniec] = j >= 0 ? _zbieraj_ant(riadky, j) : std::pair<QString, int>{QString(), n};
                if (!ant.isEmpty()) {
                    out.append(QStringLiteral("Ant. ") + ant);
                    i = koniec;
                } else {
                    i += 2;
                }
                text = true;
            } else {
                const auto [ant, koniec] = j >= 0 ? _zbieraj_ant(riadky, j) : std::pair<QString, int>{QString(), n};
                zlom();
                out.append(ant.isEmpty() ? t : QStringLiteral("Ant. %1 %2").arg(cislo, ant).trimmed());
                i = ant.isEmpty() ? i + 1 : koniec;
                while (i < n && !riadky.at(i).contains(QLatin1Char('*')) && !je_aleluja(riadky.at(i).trimmed())) ++i;
                out.append(QString());
                text = false;
            }
            continue;
        }
        // 9. "(R. Aleluja.)" after a half verse
        if (t.startsWith(QStringLiteral("(R."))) {
            ++i;
            while (i < n) {
                const QString r = riadky.at(i).trimmed();
                if (!(r.isEmpty() || je_aleluja(r) || r == QStringLiteral(")"))) break;
                ++i;
            }
            continue;
        }
        // 10. refrain after a stanza of the canticle
        if (t == QStringLiteral("R.") && sekcia == QStringLiteral("PSALMÓDIA")) {
            ++i;
            while (i < n && zvysok_refrenu.match(riadky.at(i).trimmed()).hasMatch()) ++i;
            if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
            out.append(QStringLiteral("Aleluja."));
            text = true;
            continue;
        }
        // 11. introductory verse and response
        if (VLASTNY_ODSEK.contains(t)) {
            zlom();
            out.append(t);
            out.append(QString());
            text = false;
            ++i;
            continue;
        }
        // 12. text
        out.append(t);
        text = true;
        ++i;
    }

    while (!out.isEmpty() && out.first().isEmpty()) out.removeFirst();
    while (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    QStringList vysledok;
    for (const QString& r : out) {
        if (r.isEmpty() && !vysledok.isEmpty() &&
            (vysledok.last().endsWith(QLatin1Char('*')) || vysledok.last().endsWith(QStringLiteral("†"))))
            continue;
        vysledok.append(r);
    }
    return vysledok;
}

QStringList oznac_chory(const QStringList& riadky, bool oznacit_chory) {
    static const QStringList OZNACOVANE_SEKCIE = {QStringLiteral("HYMNUS"), QStringLiteral("PSALMÓDIA"),
                                                  QStringLiteral("KRÁTKE ČÍTANIE"), QStringLiteral("KRÁTKE RESPONZÓRIUM"),
                                                  QStringLiteral("EVANJELIOVÝ CHVÁLOSPEV")};
    QString sekcia;
    bool lavy = true, v_strofe = false, versik = true, magnifikat = false, treti = false;
    QStringList out;
    auto oznac = [&](const QString& r) {
        const QString z = oznacit_chory ? (lavy ? QStringLiteral("[L] ") : QStringLiteral("[P] ")) : QString();
        lavy = !lavy;
        v_strofe = true;
        return z + r;
    };
    for (const QString& r : riadky) {
        if (OZNACOVANE_SEKCIE.contains(r)) {
            sekcia = r;
            lavy = versik = true;
            v_strofe = magnifikat = false;
            out.append(r);
        } else if (r.startsWith(QStringLiteral("Ant. na Magnifikat"))) {
            magnifikat = lavy = true;
            v_strofe = false;
            out.append(r);
        } else if (r.startsWith(QStringLiteral("Ant.:"))) {
            magnifikat = false;
            out.append(r);
        } else if (magnifikat) {
            if (r.isEmpty()) v_strofe = false;
            out.append(!r.isEmpty() && !v_strofe ? oznac(r) : r);
        } else if (sekcia == QStringLiteral("KRÁTKE RESPONZÓRIUM")) {
            if (r.isEmpty()) {
                out.append(r);
                continue;
            }
            if (r.startsWith(QStringLiteral("V. ")) || r.startsWith(QStringLiteral("R. ")))
                out.append(r);
            else
                out.append((versik ? QStringLiteral("V. ") : QStringLiteral("R. ")) + r);
            versik = !versik;
        } else if (r.startsWith(QStringLiteral("Ant."))) {
            treti = r.startsWith(QStringLiteral("Ant. 3"));
            out.append(r);
        } else if (r.isEmpty()) {
            v_strofe = false;
            out.append(r);
        } else if (sekcia == QStringLiteral("HYMNUS")) {
            out.append(!v_strofe ? oznac(r) : r);
        } else if (sekcia == QStringLiteral("PSALMÓDIA")) {
            if (v_strofe) {
                out.append(r);
            } else if (treti && !r.startsWith(QStringLiteral("Sláva Otcu")) && !r.startsWith(QStringLiteral("Ako bolo"))) {
                out.append(oznac(QStringLiteral("Aleluja.")));
                out.append(r);
            } else {
                out.append(oznac(r));
            }
        } else {
            out.append(r);
        }
    }
    return out;
}

QStringList _normalizuj_aleluja_v_tretej_antifone_psalmodie(const QStringList& riadky) {
    static const RE znacka(QStringLiteral("^(\\[[LP]\\]\\s*)(.*)$"), RE::DotMatchesEverythingOption);
    bool ma_znacky = false;
    for (const QString& r : riadky) ma_znacky = ma_znacky || znacka.match(r).hasMatch();

    QStringList sekcie = BREVIAR_SEKCIE;
    sekcie << QStringLiteral("MODLITBA");
    QStringList out;
    QStringList strofa;
    bool otvorena = false;
    QString sekcia;
    bool treti = false;

    auto zavri = [&] {
        if (!otvorena) return;
        otvorena = false;
        QStringList zvysok = strofa.mid(1);
        const auto m = znacka.match(strofa.first());
        QString zn = m.hasMatch() ? m.captured(1) : QString();
        QString prvy = m.hasMatch() ? m.captured(2) : strofa.first();
        auto vezmi_dalsi = [&]() -> std::optional<QString> {
            for (qsizetype k = 0; k < zvysok.size(); ++k) {
                if (!zvysok.at(k).trimmed().isEmpty()) return zvysok.takeAt(k);
            }
            return std::nullopt;
        };
        if (prvy == QStringLiteral("Aleluja.")) {
            if (auto d = vezmi_dalsi()) prvy = d->startsWith(QStringLiteral("Aleluja.")) ? *d : QStringLiteral("Aleluja. ") + *d;
        }
        QString posledny = prvy;
        for (qsizetype k = zvysok.size(); k > 0; --k) {
            if (!zvysok.at(k - 1).trimmed().isEmpty()) {
                posledny = zvysok.at(k - 1);
                break;
            }
        }
        const bool konci = orez_vpravo(posledny).endsWith(QStringLiteral("Aleluja."));
        if (konci && !prvy.startsWith(QStringLiteral("Aleluja."))) {
            prvy = prvy.isEmpty() ? QStringLiteral("Aleluja.") : QStringLiteral("Aleluja. ") + prvy;
        } else if (prvy.startsWith(QStringLiteral("Aleluja.")) && !konci) {
            prvy = prvy.mid(8);
            while (!prvy.isEmpty() && prvy.at(0).isSpace()) prvy.remove(0, 1);
            if (prvy.isEmpty()) {
                if (auto d = vezmi_dalsi()) prvy = *d;
            }
        }
        out.append(zn + prvy);
        out += zvysok;
        strofa.clear();
    };
    auto otvor = [&](const QString& r) {
        strofa = {r};
        otvorena = true;
    };

    for (const QString& r : riadky) {
        if (sekcie.contains(r)) {
            zavri();
            sekcia = r;
            treti = false;
            out.append(r);
            continue;
        }
        if (sekcia == QStringLiteral("PSALMÓDIA") && r.startsWith(QStringLiteral("Ant."))) {
            zavri();
            out.append(r);
            treti = r.startsWith(QStringLiteral("Ant. 3"));
            continue;
        }
        if (!treti) {
            out.append(r);
            continue;
        }
        if (ma_znacky) {
            if (znacka.match(r).hasMatch()) {
                zavri();
                otvor(r);
            } else if (otvorena) {
                strofa.append(r);
            } else {
                out.append(r);
            }
        } else if (!r.isEmpty()) {
            if (otvorena)
                strofa.append(r);
            else
                otvor(r);
        } else if (otvorena) {
            strofa.append(r);
            zavri();
        } else {
            out.append(r);
        }
    }
    zavri();
    return out;
}

QString vespery_text_zo_stranky(HtmlDokument& dok, const QDate& datum, bool oznacit_chory) {
    const QStringList riadky =
        _normalizuj_aleluja_v_tretej_antifone_psalmodie(oznac_chory(_breviar_formatuj(_breviar_extrahuj(dok)), oznacit_chory));
    if (riadky.size() < 10) {
        log_info(QStringLiteral("[BREVIAR] Príliš málo textu – parsovanie zlyhalo."));
        return {};
    }
    QStringList vsetko{QStringLiteral("VEŠPERY  –  VEČERNÁ CHVÁLA"), datum.toString(QStringLiteral("dd.MM.yyyy")), QString()};
    vsetko += riadky;
    return vsetko.join(QLatin1Char('\n'));
}

bool stiahni_vespery_z_breviar(const QDate& datum, const QString& vystup_cesta, const VolbyStahovania& volby,
                               bool oznacit_chory, VysledokStahovania* vysledok) {
    VysledokStahovania v;
    auto koniec = [&](VysledokStahovania&& r) {
        if (vysledok) *vysledok = r;
        return r.ok();
    };
    const QStringList chybajuce = chybaju_kniznice_pre_stahovanie();
    if (!chybajuce.isEmpty()) {
        log_info(QStringLiteral("[BREVIAR] Stahovanie preskocene: chybaju ") + chybajuce.join(QStringLiteral(", ")));
        return koniec(VysledokStahovania::zlyhanie(ChybaStahovania::ChybajuKniznice,
                                                   QStringLiteral("chýbajú knižnice: ") + chybajuce.join(QStringLiteral(", "))));
    }
    try {
        over_datum_stahovania(datum);
        log_info(QStringLiteral("[BREVIAR] Sťahujem vešpery pre %1 ...").arg(datum.toString(QStringLiteral("yyyy-MM-dd"))));
        // One request, no retries: this site is asked once.
        Poziadavka p;
        const QString url = _breviar_url_vespery(datum, volby.base_url);
        p.adresa = [url] { return url; };
        p.hlavicky = breviar_hlavicky;
        p.timeouty = volby.timeouty.value_or(HttpTimeouty{20.0, 20.0});
        p.kontext = QStringLiteral("BREVIAR");
        p.zalozne_kodovanie = QStringLiteral("windows-1250");
        v = stiahni(p);
        if (!v.ok()) {
            const QString dovod = v.chyba == ChybaStahovania::Http ? QStringLiteral("HTTP %1").arg(v.status) : v.text_chyby;
            log_exception(QStringLiteral("[BREVIAR] Chyba pri sťahovaní z URL: %1").arg(url),
                          std::make_exception_ptr(std::runtime_error(dovod.toStdString())));
            return koniec(std::move(v));
        }
        log_info(QStringLiteral("[BREVIAR] Stiahnuté: %1 znakov, kódovanie: %2").arg(v.text.size()).arg(v.kodovanie));
        HtmlDokument dok(v.text);
        const QString text = vespery_text_zo_stranky(dok, datum, oznacit_chory);
        if (text.isEmpty())
            return koniec(VysledokStahovania::zlyhanie(ChybaStahovania::Obsah, QStringLiteral("príliš málo textu"), url));
        try {
            _zapis_text_atomicky(vystup_cesta, text, QStringLiteral("utf-8"));
        } catch (const ZapisChyba& e) {
            if (QString::fromUtf8(e.what()).contains(QStringLiteral("kódov")))
                log_info(QStringLiteral("[BREVIAR] Chyba kódovania pri zápise súboru – text obsahuje znaky mimo UTF-8. Súbor nebol uložený."));
            else
                log_exception(QStringLiteral("[BREVIAR] Neočakávaná chyba"));
            return koniec(VysledokStahovania::zlyhanie(ChybaStahovania::Zapis, QString::fromUtf8(e.what()), url));
        }
        log_info(QStringLiteral("[BREVIAR] Hotovo – vešpery uložené: %1").arg(vystup_cesta));
        return koniec(std::move(v));
    } catch (...) {
        log_exception(QStringLiteral("[BREVIAR] Neočakávaná chyba"));
        return koniec(VysledokStahovania::zlyhanie(ChybaStahovania::Neocakavana, popis_vynimky(std::current_exception()), v.url));
    }
}

bool vespery_potrebuju_znaky_chorov(const QStringList& mena, const QString& text_strof) {
    const QString spolu = mena.join(QLatin1Char(' ')).toLower();
    if (!spolu.contains(QStringLiteral("vesper")) && !spolu.contains(QStringLiteral("vešper"))) return false;
    if (text_strof.trimmed().isEmpty()) return false;
    static const QStringList NADPISY = {QStringLiteral("HYMNUS"), QStringLiteral("PSALMÓDIA"), QStringLiteral("KRÁTKE ČÍTANIE"),
                                        QStringLiteral("KRÁTKE RESPONZÓRIUM"), QStringLiteral("EVANJELIOVÝ CHVÁLOSPEV"),
                                        QStringLiteral("PROSBY")};
    bool ma_nadpis = false;
    for (const QString& r : text_strof.split(QLatin1Char('\n'))) {
        if (r.startsWith(QStringLiteral("[L]")) || r.startsWith(QStringLiteral("[P]"))) return false;
        ma_nadpis = ma_nadpis || NADPISY.contains(r);
    }
    return ma_nadpis;
}

QString dopln_znaky_chorov(const QString& text) {
    return _normalizuj_aleluja_v_tretej_antifone_psalmodie(oznac_chory(text.split(QLatin1Char('\n')), true))
        .join(QLatin1Char('\n'));
}

}  // namespace tobrin
