#pragma once
// Threads that are joined with a time limit. std::thread::join has none, so each thread says
// when its function has returned and the join waits for that until a deadline.
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace tobrin {

using Termin = std::chrono::steady_clock::time_point;

// How long the end of the program waits for its threads. The stop request ends a transfer, a
// retry wait or a batch step within about a second; only a call that ignores it (the system's
// name lookup, a connect of the probe) may take longer. Past the limit the thread is named in
// the log and left to the end of the process: a hung network call never keeps the program open.
inline constexpr std::chrono::milliseconds LIMIT_UKONCENIA_VLAKIEN{3000};

class PripojitelneVlakno {
public:
    // Starts `fn` on a thread named `meno` (as the system shows it: 15 characters at most).
    PripojitelneVlakno(const QString& meno, std::function<void()> fn);
    // Joins a thread that has ended; one still running is left to the end of the process.
    ~PripojitelneVlakno();
    PripojitelneVlakno(const PripojitelneVlakno&) = delete;
    PripojitelneVlakno& operator=(const PripojitelneVlakno&) = delete;

    const QString& meno() const { return meno_; }
    bool skoncilo() const;
    // Waits until the function has returned or `termin` passes; true once the thread is joined.
    bool pripoj(Termin termin);
    // Gives up a thread that has not ended: it runs on, unjoined, to the end of the process.
    void opusti();

    struct Stav;

private:
    QString meno_;
    std::shared_ptr<Stav> stav_;
    std::thread vlakno_;
};

// Joins the threads with one deadline; those still running then are named in the log under
// `kontext` and given up. True when every one was joined. The list is left empty.
bool pripoj_vsetky(std::vector<std::unique_ptr<PripojitelneVlakno>>& vlakna, Termin termin, const QString& kontext);

// Short helper threads a caller may stop waiting for (a name lookup past its time limit). Each
// is joined once it has ended: when the next one starts, or by pripoj_pomocne_vlakna at the end.
void spusti_pomocne_vlakno(const QString& meno, std::function<void()> fn);
bool pripoj_pomocne_vlakna(Termin termin);
int pocet_pomocnych_vlakien();  // not joined yet, ended or not

}  // namespace tobrin
