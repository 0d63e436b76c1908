/*
 * Turns environment text into the addresses that requests use, with built-in hosts as the
 * fallback. The two base URL getters pass their variable through z_prostredia and
 * normalizuj_base_url, while the probe list goes through parsuj_koncove_body. Each of these
 * getters keeps its result in a function-local static, so a variable changed after that getter's
 * first call has no effect.
 */
#include "foundation/sites.h"

#include <QUrl>
#include <QtGlobal>

namespace tobrin {

QString kalendar_zdroje() {
    return QString::fromLatin1(LC_KBS_HOST) + QStringLiteral(", ") + QString::fromLatin1(BREVIAR_HOST);
}

QString normalizuj_base_url(const QString& text) {
    QString t = text.trimmed();
    while (t.endsWith(QLatin1Char('/'))) t.chop(1);
    if (t.isEmpty()) return {};
    // Must come before parsing: QUrl would read "localhost:8080" as the scheme "localhost" with no
    // host.
    if (!t.contains(QLatin1String("://"))) t = QStringLiteral("https://") + t;
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) return {};
    return t;
}

QString host_z_base_url(const QString& base_url) {
    const QString host = QUrl(base_url).host();
    // Text without a scheme, such as "breviar.sk", parses as a path with no host and comes back
    // unchanged.
    return host.isEmpty() ? base_url : host;
}

QList<KoncovyBod> parsuj_koncove_body(const QString& text) {
    QList<KoncovyBod> body;
    for (const QString& kus : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString k = kus.trimmed();
        // The last colon splits host from port, so "[::1]:53" gives "[::1]" and 53; no colon (-1)
        // or an empty host (0) drops the entry.
        const int dvojbodka = k.lastIndexOf(QLatin1Char(':'));
        if (dvojbodka <= 0) continue;
        bool ok = false;
        const int port = k.mid(dvojbodka + 1).toInt(&ok);
        if (!ok || port < 1 || port > 65535) continue;
        QString host = k.left(dvojbodka);
        if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) host = host.mid(1, host.size() - 2);
        body.append({host, port});
    }
    return body;
}

namespace {

QString z_prostredia(const char* meno, const QString& predvolena) {
    const QString v = normalizuj_base_url(qEnvironmentVariable(meno));
    // An unusable value counts as unset here, unlike in the probe list.
    return v.isEmpty() ? predvolena : v;
}

}  // namespace

QString lc_kbs_base_url() {
    static const QString url = z_prostredia(ENV_LC_KBS_URL, QStringLiteral("https://") + QLatin1String(LC_KBS_HOST));
    return url;
}

QString breviar_base_url() {
    static const QString url = z_prostredia(ENV_BREVIAR_URL, QStringLiteral("https://") + QLatin1String(BREVIAR_HOST));
    return url;
}

QList<KoncovyBod> internet_kontrola_hosty() {
    static const QList<KoncovyBod> hosty = [] {
        if (qEnvironmentVariableIsSet(ENV_PROBE_HOSTS)) {
            // Set but unusable still replaces the defaults: a test must never fall back to the internet.
            return parsuj_koncove_body(qEnvironmentVariable(ENV_PROBE_HOSTS));
        }
        return QList<KoncovyBod>{{QLatin1String(DNS_RESOLVER_1), 53},
                                 {QLatin1String(DNS_RESOLVER_2), 53},
                                 {QLatin1String(LC_KBS_HOST), 443},
                                 {QLatin1String(BREVIAR_HOST), 443}};
    }();
    return hosty;
}

}  // namespace tobrin
