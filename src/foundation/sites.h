#pragma once
// Host names of the two church sites the downloads read, and where requests really go.
// Mirrors and tests override the addresses through environment variables read once:
//   TOBRIN_LC_KBS_URL    base URL of the readings site, e.g. http://127.0.0.1:8080
//   TOBRIN_BREVIAR_URL   base URL of the breviary site
//   TOBRIN_PROBE_HOSTS   comma-separated host:port list replacing the internet-probe endpoints
#include <QList>
#include <QString>
#include <utility>

namespace tobrin {

inline constexpr const char* LC_KBS_HOST = "lc.kbs.sk";     // readings of the day
inline constexpr const char* BREVIAR_HOST = "breviar.sk";   // Liturgy of the Hours

// Public DNS resolvers the internet probe tries first (port 53).
inline constexpr const char* DNS_RESOLVER_1 = "1.1.1.1";
inline constexpr const char* DNS_RESOLVER_2 = "8.8.8.8";

inline constexpr const char* ENV_LC_KBS_URL = "TOBRIN_LC_KBS_URL";
inline constexpr const char* ENV_BREVIAR_URL = "TOBRIN_BREVIAR_URL";
inline constexpr const char* ENV_PROBE_HOSTS = "TOBRIN_PROBE_HOSTS";

// "lc.kbs.sk, breviar.sk": the data sources named in the banner and the about window.
QString kalendar_zdroje();

using KoncovyBod = std::pair<QString, int>;  // host, port

// Base URLs (scheme, host, optional port; no trailing slash). The environment is read
// on first call; without it the real sites over HTTPS.
QString lc_kbs_base_url();
QString breviar_base_url();
// Probe endpoints: the environment's list, or resolver 1, resolver 2, readings site, breviary site.
QList<KoncovyBod> internet_kontrola_hosty();

// Pure parts of the above, for tests.
// Trims, drops a trailing "/", adds "https://" when no scheme is given; empty when unusable.
QString normalizuj_base_url(const QString& text);
// "h1:p1,h2:p2" -> pairs; entries without a valid port 1-65535 are dropped.
QList<KoncovyBod> parsuj_koncove_body(const QString& text);
// Host name of a base URL ("http://127.0.0.1:8080" -> "127.0.0.1").
QString host_z_base_url(const QString& base_url);

}  // namespace tobrin
