/*
 * Serves download tests from the loopback interface, with no outside network. One server records
 * each GET request and passes it with a running number to the test's handler; the other accepts
 * connections and never answers, for tests of waiting clients. Both take a port chosen by the
 * system and run on a thread of their own, which the destructor ends before the shared state goes.
 * A further function picks a stored page to match a request.
 */
#include "download/local_server.h"

#include "support/test_env.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tobrin::test {

struct LokalnyServer::Impl {
    httplib::Server server;
    std::thread vlakno;
    // Guards `zaznamy`, which request handlers extend while a test may be reading it.
    mutable std::mutex mutex;
    std::vector<ZaznamPoziadavky> zaznamy;
    std::atomic<int> pocet{0};
};

LokalnyServer::LokalnyServer(Obsluha obsluha) : d(std::make_unique<Impl>()) {
    d->server.set_keep_alive_max_count(100);
    // Headers and body leave in separate writes; without this each answer waits for a delayed ACK.
    d->server.set_tcp_nodelay(true);
    d->server.Get(".*", [this, obsluha](const httplib::Request& req, httplib::Response& res) {
        ZaznamPoziadavky z;
        z.cesta = req.path;
        for (const auto& [k, v] : req.params) z.query.emplace(k, v);
        const auto otaznik = req.target.find('?');
        // Keeps the query as it was sent: "/x?p=mv&d=3" gives "p=mv&d=3".
        if (otaznik != std::string::npos) z.query_text = req.target.substr(otaznik + 1);
        for (const auto& [k, v] : req.headers) {
            std::string meno = k;
            // The cast to unsigned char is needed because std::tolower is undefined for negative
            // values.
            for (auto& c : meno) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            z.hlavicky[meno] = v;
        }
        z.remote_port = req.remote_port;
        {
            std::lock_guard lock(d->mutex);
            d->zaznamy.push_back(z);
        }
        // Numbers start at 1. The request is recorded first, so a client that has its answer will
        // find it in `poziadavky()`.
        obsluha(req, res, ++d->pocet);
    });
    m_port = d->server.bind_to_any_port("127.0.0.1");
    d->vlakno = std::thread([this] { d->server.listen_after_bind(); });
    while (!d->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LokalnyServer::~LokalnyServer() {
    d->server.stop();
    if (d->vlakno.joinable()) d->vlakno.join();
}

QString LokalnyServer::base_url() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

std::vector<ZaznamPoziadavky> LokalnyServer::poziadavky() const {
    std::lock_guard lock(d->mutex);
    return d->zaznamy;
}

// Port 0 lets the system choose. The socket is closed before returning, so nothing holds the port
// afterwards; 0 means failure.
int volny_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

struct TichyServer::Impl {
    int fd = -1;
    std::atomic<bool> koniec{false};
    std::vector<int> spojenia;  // kept open until the end: the client must not see them close
    std::thread vlakno;
};

TichyServer::TichyServer() : d(std::make_unique<Impl>()) {
    d->fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(d->fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(d->fd, 16) == 0 &&
        ::getsockname(d->fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        m_port = ntohs(a.sin_port);
    // Only this thread touches `spojenia` until the destructor has joined it, so no lock is
    // needed.
    d->vlakno = std::thread([impl = d.get()] {
        while (!impl->koniec.load()) {
            pollfd p{impl->fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;  // wakes up now and then to see whether to end
            const int s = ::accept(impl->fd, nullptr, nullptr);
            if (s >= 0) impl->spojenia.push_back(s);
        }
    });
}

TichyServer::~TichyServer() {
    // Flag, join, then close: the thread may still be polling the socket, and notices the flag
    // within about 50 ms.
    d->koniec.store(true);
    if (d->vlakno.joinable()) d->vlakno.join();
    for (const int s : d->spojenia) ::close(s);
    if (d->fd >= 0) ::close(d->fd);
}

// `den` selects the page directly. Otherwise r=2026, m=3, d=5 gives "vespery-2026-03-05.html";
// std::stoi throws if `m` or `d` is not a number. Other requests yield an empty array.
QByteArray stranka_z_fixtures(const httplib::Request& req) {
    QString subor;
    if (req.has_param("den")) {
        subor = QStringLiteral("sites/lc-kbs/%1.html").arg(QString::fromStdString(req.get_param_value("den")));
    } else if (req.path == "/cgi-bin/l.cgi" && req.get_param_value("p") == "mv") {
        subor = QStringLiteral("sites/breviar/vespery-%1-%2-%3.html")
                    .arg(QString::fromStdString(req.get_param_value("r")))
                    .arg(std::stoi(req.get_param_value("m")), 2, 10, QLatin1Char('0'))
                    .arg(std::stoi(req.get_param_value("d")), 2, 10, QLatin1Char('0'));
    }
    return subor.isEmpty() ? QByteArray() : precitaj(fixture(subor));
}

}  // namespace tobrin::test
