/*
 * Translates between JSON text and the typed messages of the remote. Incoming text passes size,
 * syntax and type checks, then becomes the message that matches its "typ", or a ChybnaSprava with
 * a Slovak explanation at the first check that fails. Outgoing messages are built as objects with
 * their own "typ" and serialised compactly. Nothing is kept between calls, so the order of
 * messages is for the caller to enforce.
 */
#include "remote/remote_protocol.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>

namespace tobrin {

namespace {

ChybnaSprava chyba(const char* dovod) {
    return {QString::fromUtf8(dovod)};
}

QByteArray json(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

struct NazovAkcie {
    const char* nazov;
    DruhAkcie druh;
};
// Names are matched exactly, including case. A new action needs a row here to be recognised, and a
// branch in rozober_spravu if it carries data.
constexpr NazovAkcie AKCIE[] = {
    {"predosla", DruhAkcie::Predosla},
    {"dalsia", DruhAkcie::Dalsia},
    {"zobrazit", DruhAkcie::ZobrazitSkryt},
    {"zhasnut", DruhAkcie::Zhasnut},
    {"nacitat", DruhAkcie::Nacitat},
};

}  // namespace

SpravaKlienta rozober_spravu(const QByteArray& text) {
    // Checked before parsing, so an oversized message costs no parsing work. The limit is in
    // bytes.
    if (text.size() > MAX_VELKOST_SPRAVY) return chyba("Správa je príliš dlhá.");
    QJsonParseError e{};
    const QJsonDocument d = QJsonDocument::fromJson(text, &e);
    if (e.error != QJsonParseError::NoError || !d.isObject()) return chyba("Správa nie je platný objekt JSON.");
    const QJsonObject o = d.object();
    const QJsonValue typ = o.value(QStringLiteral("typ"));
    if (!typ.isString()) return chyba("Správa nemá typ.");
    // A missing key also gives nullopt, because its value is not a string. The limit counts UTF-16
    // units, and an empty string passes.
    const auto kratky_text = [&](const char* kluc, qsizetype max) -> std::optional<QString> {
        const QJsonValue v = o.value(QLatin1String(kluc));
        if (!v.isString() || v.toString().size() > max) return std::nullopt;
        return v.toString();
    };

    if (typ == QStringLiteral("parovat")) {
        // The presence of "kod" decides: if it is there but invalid, the message is refused even
        // when a one-time token is also present.
        if (o.contains(QStringLiteral("kod"))) {
            const auto kod = kratky_text("kod", 16);
            if (!kod) return chyba("Kód párovania je neplatný.");
            return SpravaParovania{*kod, {}};
        }
        const auto t = kratky_text("jednorazovy", 128);
        if (!t) return chyba("Párovanie potrebuje kód.");
        return SpravaParovania{{}, *t};
    }
    if (typ == QStringLiteral("prihlasit")) {
        const auto t = kratky_text("token", 128);
        if (!t) return chyba("Prihlásenie potrebuje token.");
        // Session tokens are issued as hex digits, so the conversion to Latin-1 keeps them intact.
        return SpravaPrihlasenia{t->toLatin1()};
    }
    if (typ == QStringLiteral("ozvi_sa")) return SpravaOzvaSa{};
    if (typ == QStringLiteral("akcia")) {
        // A missing or non-string value becomes an empty string, matches no row and ends as an
        // unknown action.
        const QString nazov = o.value(QStringLiteral("akcia")).toString();
        for (const NazovAkcie& a : AKCIE) {
            if (nazov != QLatin1String(a.nazov)) continue;
            SpravaAkcie s{a.druh, {}};
            // Only this action reads "text"; the others ignore it. The length limit applies before
            // trimming, so surrounding spaces count towards it.
            if (a.druh == DruhAkcie::Nacitat) {
                const auto t = kratky_text("text", MAX_DLZKA_TEXTU_NACITANIA);
                if (!t || t->trimmed().isEmpty()) return chyba("Zadajte číslo piesne alebo kód (najviac 64 znakov).");
                s.text = t->trimmed();
            }
            return s;
        }
        return chyba("Neznáma akcia.");
    }
    return chyba("Neznámy typ správy.");
}

// An empty stage blanks the label and both stanzas, so leftover text in s is not sent. The
// counters and colours go out unchanged, so aktualna 3 is still sent as 3.
QByteArray sprava_stavu(const StavPodia& s) {
    return json({
        {QStringLiteral("typ"), QStringLiteral("stav")},
        {QStringLiteral("prazdne"), s.prazdne},
        {QStringLiteral("oznacenie"), s.prazdne ? QString() : s.oznacenie},
        {QStringLiteral("aktualna"), s.aktualna},
        {QStringLiteral("celkova"), s.celkova},
        {QStringLiteral("strofa"), s.prazdne ? QString() : s.strofa},
        {QStringLiteral("dalsia"), s.prazdne ? QString() : s.dalsia},
        {QStringLiteral("farba_textu"), s.farba_textu},
        {QStringLiteral("farba_pozadia"), s.farba_pozadia},
    });
}

QByteArray sprava_sparovane(const QByteArray& token_relacie) {
    return json({{QStringLiteral("typ"), QStringLiteral("sparovane")},
                 {QStringLiteral("token"), QString::fromLatin1(token_relacie)}});
}

QByteArray sprava_prihlasene() {
    return json({{QStringLiteral("typ"), QStringLiteral("prihlasene")}});
}

QByteArray sprava_parovanie_potrebne() {
    return json({{QStringLiteral("typ"), QStringLiteral("parovanie_potrebne")}});
}

QByteArray sprava_chyba(const QString& dovod) {
    return json({{QStringLiteral("typ"), QStringLiteral("chyba")}, {QStringLiteral("sprava"), dovod}});
}

QByteArray sprava_hotovo(const QString& hlasenie) {
    return json({{QStringLiteral("typ"), QStringLiteral("hotovo")}, {QStringLiteral("sprava"), hlasenie}});
}

QByteArray sprava_som_tu() {
    return json({{QStringLiteral("typ"), QStringLiteral("som_tu")}});
}

QString hlasenie_nacitania(const QString& oznacenie, const QString& titul) {
    QString t = titul.simplified();
    // An 81-character title is cut to 79 plus the ellipsis, 80 in all, or fewer if the cut leaves
    // a trailing space to trim.
    if (t.size() > 80) t = t.left(79).trimmed() + QChar(0x2026);  // a first line may be a whole sentence
    // A ruled line (the readings open with one) names nothing.
    const bool ma_slovo = std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    // A title that only repeats the label, ignoring case and spacing, is left out. For the label
    // "12" and the title "---" the result is "Načítané: 12".
    if (!ma_slovo || t.compare(oznacenie.simplified(), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Načítané: ") + oznacenie;
    // The two-argument arg() fills both places in one pass, so a "%2" inside the label is not
    // taken for a placeholder.
    return QStringLiteral("Načítané: %1 – %2").arg(oznacenie, t);
}

}  // namespace tobrin
