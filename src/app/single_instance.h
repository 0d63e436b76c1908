#pragma once
// One running copy per configuration folder: a second start hands the request to the running
// copy (which brings its window to the front) and ends.
#include <QLocalServer>
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

namespace tobrin {

// The longest line a second start may send; a longer one closes its connection.
inline constexpr qint64 MAX_RIADOK_SPUSTENIA = 4096;

class SingleInstance {
public:
    // `priecinok` holds the lock file; the local socket's name is derived from it. A second
    // start waits up to `cakanie_ms` for the running copy to answer.
    explicit SingleInstance(const QString& priecinok, int cakanie_ms = 5000);
    ~SingleInstance();

    // True when this process is the only copy (also when the lock cannot be used at all:
    // a broken lock must not keep the operator from starting). False after another running
    // copy was asked to show itself.
    bool ziskaj();
    // Called in the running copy whenever a second start asked for the window.
    void pri_dalsom_spusteni(std::function<void()> ukaz);

    static QString nazov_servera(const QString& priecinok);

private:
    bool posli_ziadost(int cakat_ms);
    bool zamok_bez_vlastnika();

    QString nazov_;
    int cakanie_ms_;
    QLockFile zamok_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> ukaz_;
};

}  // namespace tobrin
