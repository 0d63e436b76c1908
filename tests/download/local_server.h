#pragma once
// An HTTP server on 127.0.0.1 (random port) inside the test process, with scripted answers.
#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace tobrin::test {

struct ZaznamPoziadavky {
    std::string cesta;                           // path only
    std::multimap<std::string, std::string> query;
    std::string query_text;                      // raw query in order, "den=...&_=..."
    std::map<std::string, std::string> hlavicky; // lower-case names
    int remote_port = 0;
};

class LokalnyServer {
public:
    using Obsluha = std::function<void(const httplib::Request&, httplib::Response&, int poradie)>;
    explicit LokalnyServer(Obsluha obsluha);
    ~LokalnyServer();

    int port() const { return m_port; }
    QString base_url() const;
    std::vector<ZaznamPoziadavky> poziadavky() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    int m_port = 0;
};

// A 127.0.0.1 port on which nothing listens (bound once, then closed).
int volny_port();

// A listener on 127.0.0.1 (random port) that accepts every connection and never says a word:
// a TLS client waits there for a handshake that does not come.
class TichyServer {
public:
    TichyServer();
    ~TichyServer();
    TichyServer(const TichyServer&) = delete;
    TichyServer& operator=(const TichyServer&) = delete;

    int port() const { return m_port; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    int m_port = 0;
};

// The page of tests/fixtures/sites that a site would send for `req`: the readings site's day
// by "den", the breviary's vespers by "r", "m" and "d"; empty when there is none.
QByteArray stranka_z_fixtures(const httplib::Request& req);

}  // namespace tobrin::test
