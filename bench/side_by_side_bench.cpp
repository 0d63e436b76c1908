// Tobrin measured as the operator meets it, against a bare Qt window in the same run so that the
// machine's noise cancels: both are started as separate processes, alternating, on the X display
// of DISPLAY (a private Xvfb with two monitors, see scripts/bench).
//   start      process start to the control window mapped and to its first frame (the first damage
//              inside it), and the resident memory 3 s after start;
//   keys       a service: 40 songs, each typed as a number + Enter then stepped with 8 arrow keys;
//              each key is timed from the XTest key to the first changed pixel on monitor 2 (X
//              damage, confirmed by reading the pixels back); the resident memory after the
//              warm-up songs and at the end. The first song is typed as soon as the first frame is
//              there, so a window that cannot take keys at once fails visibly.
// Usage: tobrin_bench_side_by_side [--tobrin PATH] [--bare PATH] [--kola N] [--piesne N] [--kroky N]
//        [--len start|klavesy] [--monitor2 WxH+X+Y]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Starts two programs on an X display, a bare reference window and the program under test, and
// times both from outside through the server's events. The display class hands X events to
// callbacks until a deadline; a process object starts a program in a home folder of its own and
// ends it on leaving scope, so the two never run at once. Two measurements build on these: a start
// up to the first frame, and a service of typed songs and arrow keys. Their medians are compared
// as ratios. Starts and keys without a visible effect set the exit code; missed targets are only
// printed.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Hodiny = std::chrono::steady_clock;
using Cas = Hodiny::time_point;

double ms_medzi(Cas a, Cas b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Obdlznik {
    int x = 0, y = 0, w = 0, h = 0;
    // Edges are half open: a window that ends at x = 1920 does not overlap a monitor that begins
    // there.
    bool prekryva(const Obdlznik& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    // Rectangles apart give a width or height of 0, not a negative one. Damage at x = 1900, 100
    // wide, against a monitor from 1920 leaves x = 1920, width 80.
    Obdlznik prienik(const Obdlznik& o) const {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
};

struct Vzorka {
    std::vector<double> v;
    void pridaj(double x) { v.push_back(x); }
    // Rounds to the nearest sample and does not interpolate: of 10 samples the median is s[5] (0.5
    // * 9 + 0.5 = 5) and p95 is s[9]. It sorts a copy, so v keeps the order of measuring; with no
    // samples it gives 0.
    double kvantil(double q) const {
        if (v.empty()) return 0;
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        const auto i = static_cast<std::size_t>(q * static_cast<double>(s.size() - 1) + 0.5);
        return s[std::min(i, s.size() - 1)];
    }
    double median() const { return kvantil(0.5); }
    std::string popis(const char* jednotka) const {
        char b[160];
        std::snprintf(b, sizeof b, "median %7.1f %s (p10 %.1f, p90 %.1f, p95 %.1f, n=%zu)", median(), jednotka,
                      kvantil(0.1), kvantil(0.9), kvantil(0.95), v.size());
        return b;
    }
};

// Xlib's default handler ends the program on such an error. With this one the request just fails,
// so callers have to look at its result, as geometria and pixely do.
int ignoruj_chyby(Display*, XErrorEvent*) {
    return 0;  // a window may vanish between its event and the request about it
}

// The display with damage reports of the whole screen (the root's damage includes its windows).
class Displej {
public:
    bool otvor() {
        d_ = XOpenDisplay(nullptr);
        if (!d_) return false;
        XSetErrorHandler(ignoruj_chyby);
        root_ = DefaultRootWindow(d_);
        int chyba = 0, e1 = 0, e2 = 0, e3 = 0;
        // The server assigns extension event numbers at run time; damage_udalost_ is the base that
        // poskodenie adds XDamageNotify to.
        if (!XDamageQueryExtension(d_, &damage_udalost_, &chyba)) return false;
        if (!XTestQueryExtension(d_, &e1, &e2, &e3, &chyba)) return false;
        XSelectInput(d_, root_, SubstructureNotifyMask);
        // Raw rectangles report every damaged area as it happens, with no need to subtract the
        // damage before the next report comes.
        damage_ = XDamageCreate(d_, root_, XDamageReportRawRectangles);
        XSync(d_, False);
        return true;
    }
    ~Displej() {
        if (d_) XCloseDisplay(d_);
    }
    Display* d() const { return d_; }

    // Events until `hotovo` says so or the deadline passes; false on the deadline.
    bool cakaj(Cas termin, const std::function<bool(const XEvent&, Cas)>& hotovo) {
        // Empties Xlib's own queue before sleeping: events already read from the socket would not
        // wake poll. The time handed to hotovo is when the event was taken out here, not a server
        // timestamp. Events after the accepted one stay queued for the next call.
        for (;;) {
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                if (hotovo(e, Hodiny::now())) return true;
            }
            const double zostava = ms_medzi(Hodiny::now(), termin);
            if (zostava <= 0) return false;
            pollfd p{ConnectionNumber(d_), POLLIN, 0};
            // With 0.4 ms left the cast gives 0 and the loop would spin, hence at least 1 ms.
            poll(&p, 1, std::max(1, static_cast<int>(zostava)));
        }
    }
    void zahod_udalosti() {
        // The round trip brings in events still under way, so a window of the previous program is
        // not taken for one of the next.
        XSync(d_, False);
        while (XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
        }
    }
    std::optional<Obdlznik> poskodenie(const XEvent& e) const {
        if (e.type != damage_udalost_ + XDamageNotify) return std::nullopt;
        const auto& n = reinterpret_cast<const XDamageNotifyEvent&>(e);
        return Obdlznik{n.area.x, n.area.y, n.area.width, n.area.height};
    }
    // Coordinates are relative to the parent, so for children of the root they are screen
    // coordinates. A window that is gone gives an empty rectangle, which cakaj_na_okno turns down
    // by its size.
    Obdlznik geometria(Window w) const {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d_, w, &a)) return {};
        return {a.x, a.y, a.width, a.height};
    }
    bool override_redirect(Window w) const {
        XWindowAttributes a{};
        return XGetWindowAttributes(d_, w, &a) && a.override_redirect;
    }
    // The server delivers the key to the focused window, as from a keyboard. No modifier is sent,
    // so ks must lie on the unshifted level of its key. Without the flush the request could wait
    // in Xlib's buffer while the clock runs.
    void klaves(KeySym ks) {
        const KeyCode k = XKeysymToKeycode(d_, ks);
        XTestFakeKeyEvent(d_, k, True, 0);
        XTestFakeKeyEvent(d_, k, False, 0);
        XFlush(d_);
    }
    void fokus(Window w) {
        XSetInputFocus(d_, w, RevertToParent, CurrentTime);
        XFlush(d_);
    }
    // Pixels of a rectangle of the screen (32-bit words, row by row).
    std::vector<std::uint32_t> pixely(const Obdlznik& r) const {
        std::vector<std::uint32_t> out;
        if (r.w <= 0 || r.h <= 0) return out;
        XImage* img = XGetImage(d_, root_, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), AllPlanes,
                                ZPixmap);
        if (!img) return out;
        out.resize(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h));
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                out[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.w) + static_cast<std::size_t>(x)] =
                    static_cast<std::uint32_t>(XGetPixel(img, x, y));
        XDestroyImage(img);
        return out;
    }

private:
    Display* d_ = nullptr;
    Window root_ = 0;
    Damage damage_ = 0;
    int damage_udalost_ = 0;
};

// A program under test: its path, its arguments and the temporary home of each start.
struct Program {
    std::string meno;
    std::string cesta;
    std::vector<std::string> args;
    std::string config_json;  // written to $HOME/.config/Tobrin/config.json when not empty
};

class Proces {
public:
    Proces(const Program& p, const fs::path& koren, int poradie) {
        home_ = koren / (p.meno + "-" + std::to_string(poradie));
        fs::create_directories(home_ / ".config/Tobrin");
        fs::create_directories(home_ / "run");
        fs::create_directories(home_ / "tmp");
        fs::permissions(home_ / "run", fs::perms::owner_all);
        if (!p.config_json.empty()) std::ofstream(home_ / ".config/Tobrin/config.json") << p.config_json;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string s = *e;
            // rfind(prefix, 0) is 0 just when s begins with the prefix, so an entry is kept if
            // none of the five match: PATH=… stays, HOME=… goes. QT_QPA_PLATFORM is not set again
            // below, so an offscreen setting of the caller cannot keep the windows off the
            // display.
            if (s.rfind("HOME=", 0) && s.rfind("XDG_CONFIG_HOME=", 0) && s.rfind("XDG_RUNTIME_DIR=", 0) &&
                s.rfind("TMPDIR=", 0) && s.rfind("QT_QPA_PLATFORM=", 0))
                env.push_back(s);
        }
        env.push_back("HOME=" + home_.string());
        env.push_back("XDG_CONFIG_HOME=" + (home_ / ".config").string());
        env.push_back("XDG_RUNTIME_DIR=" + (home_ / "run").string());
        env.push_back("TMPDIR=" + (home_ / "tmp").string());
        // Nothing may leave the machine: the sites point at a closed local port.
        env.push_back("TOBRIN_LC_KBS_URL=http://127.0.0.1:9/");
        env.push_back("TOBRIN_BREVIAR_URL=http://127.0.0.1:9/");
        env.push_back("TOBRIN_PROBE_HOSTS=127.0.0.1");
        std::vector<char*> envp, argv;
        // envp holds pointers into the strings of env, so env must be complete by now and outlive
        // the spawn; the list ends with a null pointer.
        for (auto& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::vector<std::string> a = {p.cesta};
        a.insert(a.end(), p.args.begin(), p.args.end());
        for (auto& s : a) argv.push_back(s.data());
        argv.push_back(nullptr);
        // Taken before the spawn, so that loading the program counts as part of its start.
        start_ = Hodiny::now();
        // posix_spawn does not search PATH. After a failure pid_ is 0, and the wait for a window
        // runs out as for a program that shows none.
        if (posix_spawn(&pid_, p.cesta.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
    }
    ~Proces() {
        // A pid of 0 must not reach kill: it would signal this benchmark's own process group.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Gives the program up to 300 * 10 ms = 3 s to end by itself before SIGKILL; waitpid
            // also reaps it, so no zombie is left.
            for (int i = 0; i < 300; ++i) {
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = 0;
                    break;
                }
                usleep(10000);
            }
            if (pid_ > 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        std::error_code ec;
        fs::remove_all(home_, ec);
    }
    bool bezi() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    Cas start() const { return start_; }
    // Resident memory in MB (VmRSS).
    double rss_mb() const {
        // The kernel gives the value in kB: "VmRSS:   51200 kB" becomes 50 MB, as atof skips the
        // spaces and stops at the unit. Without such a line, for instance when the process is
        // gone, the result is 0.
        std::ifstream f("/proc/" + std::to_string(pid_) + "/status");
        std::string riadok;
        while (std::getline(f, riadok))
            if (riadok.rfind("VmRSS:", 0) == 0) return std::atof(riadok.c_str() + 6) / 1024.0;
        return 0;
    }

private:
    fs::path home_;
    pid_t pid_ = 0;
    Cas start_;
};

struct Monitory {
    Obdlznik m2{1920, 0, 1280, 720};
};

// Waits for the first ordinary window mapped on monitor 1 and its first frame; focuses it.
struct Start {
    Window okno = 0;
    double mapovane_ms = -1;
    double snimka_ms = -1;
};

// Two stages in one wait: the first suitable MapNotify fixes the window and its rectangle, then
// the first damage inside that rectangle ends the wait. Damage before the mapping is ignored. At
// the deadline snimka_ms stays -1, which callers take as a failed start.
Start cakaj_na_okno(Displej& x, const Proces& p, const Monitory& mon, Cas termin) {
    Start s;
    Obdlznik geo;
    x.cakaj(termin, [&](const XEvent& e, Cas t) {
        if (e.type == MapNotify && !s.okno) {
            const Window w = e.xmap.window;
            const Obdlznik g = x.geometria(w);
            // Leaves out override-redirect windows such as menus and tooltips, 1x1 helper windows
            // and windows that begin on monitor 2.
            if (g.x < mon.m2.x && !x.override_redirect(w) && g.w > 1 && g.h > 1) {
                s.okno = w;
                geo = g;
                s.mapovane_ms = ms_medzi(p.start(), t);
                // Set here rather than left to a window manager, as the synthetic keys go to the
                // focused window.
                x.fokus(w);
            }
            return false;
        }
        if (auto r = x.poskodenie(e); r && s.okno && r->prekryva(geo)) {
            s.snimka_ms = ms_medzi(p.start(), t);
            return true;
        }
        return false;
    });
    return s;
}

// Monitor 2 until it stops changing (the fade included): no damage there for `ticho_ms`.
void cakaj_na_pokoj(Displej& x, const Monitory& mon, double ticho_ms, Cas termin) {
    // Each damage on monitor 2 moves the end of the wait on. With ticho_ms = 80 and damage at 0,
    // 16 and 32 ms it returns at 112 ms; termin bounds the wait for a picture that does not come
    // to rest.
    Cas posledne = Hodiny::now();
    for (;;) {
        const Cas koniec = std::min(termin, posledne + std::chrono::microseconds(static_cast<long>(ticho_ms * 1000)));
        bool bolo = false;
        const bool udalost = x.cakaj(koniec, [&](const XEvent& e, Cas t) {
            if (auto r = x.poskodenie(e); r && r->prekryva(mon.m2)) {
                posledne = t;
                bolo = true;
                return true;
            }
            return false;
        });
        if (!udalost || !bolo || Hodiny::now() >= termin) return;
    }
}

// The first damage on monitor 2 whose pixels differ from `pred`: when it came.
std::optional<Cas> cakaj_na_zmenu(Displej& x, const Monitory& mon, const std::vector<std::uint32_t>& pred, Cas termin) {
    std::optional<Cas> vysledok;
    // A redraw with the same picture also raises damage, so only a differing pixel ends the wait.
    x.cakaj(termin, [&](const XEvent& e, Cas t) {
        const auto r = x.poskodenie(e);
        if (!r || !r->prekryva(mon.m2)) return false;
        const Obdlznik o = r->prienik(mon.m2);
        const auto teraz = x.pixely(o);
        for (int y = 0; y < o.h; ++y)
            for (int i = 0; i < o.w; ++i) {
                // Turns a place in the damaged area into an index into pred, the picture of the
                // whole monitor: with m2 at 1920,0 and 1280 wide, screen pixel (1930, 5) is 5 *
                // 1280 + 10 = 6410.
                const std::size_t kde = static_cast<std::size_t>(o.y - mon.m2.y + y) * static_cast<std::size_t>(mon.m2.w) +
                                        static_cast<std::size_t>(o.x - mon.m2.x + i);
                if (kde < pred.size() && teraz[static_cast<std::size_t>(y) * static_cast<std::size_t>(o.w) +
                                                static_cast<std::size_t>(i)] != pred[kde]) {
                    // t was taken when the event arrived, so the time for reading the pixels back
                    // is not counted.
                    vysledok = t;
                    return true;
                }
            }
        return false;
    });
    return vysledok;
}

struct VysledokStartu {
    Vzorka mapovane, snimka, rss;
    int zlyhania = 0;
};

void jeden_start(Displej& x, const Program& p, const fs::path& koren, int kolo, const Monitory& mon, VysledokStartu& v) {
    x.zahod_udalosti();
    Proces proc(p, koren, kolo);
    const Start s = cakaj_na_okno(x, proc, mon, proc.start() + std::chrono::seconds(10));
    if (s.snimka_ms < 0) {
        ++v.zlyhania;
        return;
    }
    v.mapovane.pridaj(s.mapovane_ms);
    v.snimka.pridaj(s.snimka_ms);
    // Counted from the process start, not from the first frame, so both programs are compared at
    // the same age.
    const Cas tri_s = proc.start() + std::chrono::seconds(3);
    x.cakaj(tri_s, [](const XEvent&, Cas) { return false; });
    if (proc.bezi()) v.rss.pridaj(proc.rss_mb());
}

struct VysledokKlaves {
    Vzorka klaves, enter, skryt;
    double start_po_strofu_ms = -1;  // process start to the first stanza on monitor 2
    double rss_po_zahriati = 0, rss_na_konci = 0;
    int zlyhania = 0;
};

// Sends the keys; from the last one to the first changed pixel on monitor 2, then waits until
// monitor 2 is still again (the fade done).
struct Zmena {
    double ms;
    Cas kedy;
};
// The picture to compare with is taken ahead of all keys, but the clock starts at the last one.
// Earlier keys must therefore leave monitor 2 alone; a change they made would be credited to the
// last key.
std::optional<Zmena> stlac_a_zmeraj(Displej& x, const Monitory& mon, const std::vector<KeySym>& klavesy) {
    const auto pred = x.pixely(mon.m2);
    for (std::size_t i = 0; i + 1 < klavesy.size(); ++i) x.klaves(klavesy[i]);
    const Cas t = Hodiny::now();
    x.klaves(klavesy.back());
    const auto kedy = cakaj_na_zmenu(x, mon, pred, t + std::chrono::seconds(3));
    // Done even when no change was seen: the next comparison has to begin from a still picture, or
    // the rest of a fade would pass for the effect of the next key.
    cakaj_na_pokoj(x, mon, 80, Hodiny::now() + std::chrono::seconds(3));
    if (!kedy) return std::nullopt;
    return Zmena{ms_medzi(t, *kedy), *kedy};
}

std::vector<KeySym> cislo_a_enter(int cislo) {
    std::vector<KeySym> k;
    // Digit keysyms are consecutive, so '7' gives XK_0 + 7 = XK_7; 138 becomes 1, 3, 8, Return.
    for (const char c : std::to_string(cislo)) k.push_back(XK_0 + (c - '0'));
    k.push_back(XK_Return);
    return k;
}

void sluzba(Displej& x, const Program& p, bool s_piesnami, const fs::path& koren, const Monitory& mon, int piesne,
            int kroky, int zahriatie, VysledokKlaves& v) {
    x.zahod_udalosti();
    Proces proc(p, koren, 1000);
    const Start s = cakaj_na_okno(x, proc, mon, proc.start() + std::chrono::seconds(10));
    if (s.snimka_ms < 0) {
        ++v.zlyhania;
        return;
    }
    // Arrow pattern over a 4-stanza song: 2 3 4 3 2 3 2 1; every key changes the stanza.
    const KeySym vzor[8] = {XK_Right, XK_Right, XK_Right, XK_Left, XK_Left, XK_Right, XK_Left, XK_Left};
    for (int n = 0; n < piesne; ++n) {
        // Taken before song n is typed, so exactly zahriatie songs are done. A zahriatie of piesne
        // or more is not reached and leaves the field as it was.
        if (n == zahriatie) v.rss_po_zahriati = proc.rss_mb();
        if (s_piesnami) {
            if (n > 0) {
                // The operator blanks the screen (first Backspace) and clears the old number.
                if (const auto z = stlac_a_zmeraj(x, mon, {XK_BackSpace})) v.skryt.pridaj(z->ms);
                else ++v.zlyhania;
                // Song numbers run from 101 to 1000, so four presses clear the longest.
                for (int i = 0; i < 4; ++i) x.klaves(XK_BackSpace);
            }
            // 37 and 900 have no common factor, so 900 songs in a row get different numbers: 101,
            // 138, 175 and so on. main makes files for 1 to 1000.
            const auto z = stlac_a_zmeraj(x, mon, cislo_a_enter(101 + (n * 37) % 900));
            if (!z) ++v.zlyhania;
            else if (n == 0) v.start_po_strofu_ms = ms_medzi(proc.start(), z->kedy);
            else v.enter.pridaj(z->ms);
        } else if (n == 0) {
            if (const auto z = stlac_a_zmeraj(x, mon, {XK_Right})) v.start_po_strofu_ms = ms_medzi(proc.start(), z->kedy);
        }
        for (int k = 0; k < kroky; ++k) {
            // The pattern ends on the stanza where it began, so it may repeat for kroky above 8.
            const auto z = stlac_a_zmeraj(x, mon, {vzor[k % 8]});
            if (z) v.klaves.pridaj(z->ms);
            else ++v.zlyhania;
        }
    }
    v.rss_na_konci = proc.rss_mb();
}

double pomer(double a, double b) {
    return b > 0 ? a / b : 0;
}

void riadok_pomeru(const char* nazov, double t, double b, const char* jednotka, double ciel) {
    const double r = pomer(t, b);
    std::printf("POMER %-44s tobrin %8.1f %s  bare %8.1f %s  ratio %5.2fx  (target <= %.1fx)  %s\n", nazov, t, jednotka,
                b, jednotka, r, ciel, r <= ciel ? "OK" : "NAD CIEĽOM");
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path tu = fs::canonical("/proc/self/exe").parent_path();
    Program tobrin{"tobrin", (tu / "../tobrin").lexically_normal().string(), {}, {}};
    Program bare{"bare", (tu / "tobrin_bench_bare").string(), {}, {}};
    int kola = 10, piesne = 40, kroky = 8;
    std::string len;
    Monitory mon;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], h = argv[i + 1];
        if (a == "--tobrin") tobrin.cesta = h;
        else if (a == "--bare") bare.cesta = h;
        else if (a == "--kola") kola = std::max(1, std::atoi(h.c_str()));
        else if (a == "--piesne") piesne = std::max(1, std::atoi(h.c_str()));
        else if (a == "--kroky") kroky = std::max(1, std::atoi(h.c_str()));
        else if (a == "--len") len = h;
        else if (a == "--monitor2") std::sscanf(h.c_str(), "%dx%d+%d+%d", &mon.m2.w, &mon.m2.h, &mon.m2.x, &mon.m2.y);
        else {
            std::fprintf(stderr, "neznámy prepínač %s\n", a.c_str());
            return 2;
        }
    }
    if (!fs::exists(tobrin.cesta)) tobrin.cesta = (tu / "tobrin").string();
    Displej x;
    if (!x.otvor()) {
        std::fprintf(stderr, "Displej DISPLAY sa nedá otvoriť alebo nemá rozšírenia DAMAGE a XTEST.\n");
        return 2;
    }

    // The parish folder: the hymnal's 1000 numbers and 200 part codes, four stanzas each.
    char sablona[] = "/tmp/tobrin-side-by-side.XXXXXX";
    const char* k = mkdtemp(sablona);
    if (!k) return 2;
    const fs::path koren = k;
    const fs::path priecinok = koren / "piesne";
    fs::create_directories(priecinok);
    const std::string strofa =
        "Pane, zmiluj sa nad nami\nKriste, zmiluj sa nad nami\nPane, zmiluj sa\nnad nami hriešnymi\n";
    for (int i = 1; i <= 1000; ++i) {
        char meno[32];
        std::snprintf(meno, sizeof meno, "%03d.txt", i);
        std::ofstream f(priecinok / meno);
        for (int s = 1; s <= 4; ++s) f << s << ". " << strofa << (s < 4 ? "\n" : "");
    }
    for (int i = 1; i <= 200; ++i) std::ofstream(priecinok / (std::to_string(i) + "AD.txt")) << strofa;
    // The path goes into the JSON unescaped, so it must hold no quotes or backslashes; built from
    // sablona, it has none.
    tobrin.config_json = "{\"song_folder\": \"" + priecinok.string() + "\", \"preferred_monitor_index\": 1}";

    int rc = 0;
    if (len.empty() || len == "start") {
        VysledokStartu vt, vb;
        for (int kolo = 0; kolo < kola; ++kolo) {
            jeden_start(x, bare, koren, kolo, mon, vb);
            jeden_start(x, tobrin, koren, kolo, mon, vt);
        }
        std::printf("start → mapped window   tobrin %s\n", vt.mapovane.popis("ms").c_str());
        std::printf("                        bare   %s\n", vb.mapovane.popis("ms").c_str());
        std::printf("start → first frame     tobrin %s\n", vt.snimka.popis("ms").c_str());
        std::printf("                        bare   %s\n", vb.snimka.popis("ms").c_str());
        std::printf("resident 3 s after start tobrin %s\n", vt.rss.popis("MB").c_str());
        std::printf("                        bare   %s\n", vb.rss.popis("MB").c_str());
        if (vt.zlyhania || vb.zlyhania) {
            std::printf("starts without a frame: tobrin %d, bare %d\n", vt.zlyhania, vb.zlyhania);
            rc = 1;
        }
        riadok_pomeru("start → mapped window (median)", vt.mapovane.median(), vb.mapovane.median(), "ms", 1.2);
        riadok_pomeru("start → first frame (median)", vt.snimka.median(), vb.snimka.median(), "ms", 1.2);
        riadok_pomeru("resident memory 3 s after start (median)", vt.rss.median(), vb.rss.median(), "MB", 1.3);
    }
    if (len.empty() || len == "klavesy") {
        // Set only now, so the starts above were measured without the second label.
        bare.args = {"--klavesy"};
        // The bare window's keys in two halves around Tobrin's service, so that drift cancels.
        VysledokKlaves vb, vt;
        const int polovica = std::max(1, piesne / 2);
        sluzba(x, bare, false, koren, mon, polovica, kroky, polovica, vb);
        // min(5, piesne - 1) keeps the warm-up reading within the loop even for a short service: 3
        // songs give 2.
        sluzba(x, tobrin, true, koren, mon, piesne, kroky, std::min(5, piesne - 1), vt);
        // The second half would overwrite the time of the first start, while its key samples add
        // to the same vb.
        const double prvy_bare = vb.start_po_strofu_ms;
        sluzba(x, bare, false, koren, mon, piesne - polovica, kroky, piesne, vb);
        vb.start_po_strofu_ms = prvy_bare;
        std::printf("key → monitor 2 pixel   tobrin %s\n", vt.klaves.popis("ms").c_str());
        std::printf("                        bare   %s\n", vb.klaves.popis("ms").c_str());
        std::printf("number + Enter → pixel  tobrin %s\n", vt.enter.popis("ms").c_str());
        std::printf("Backspace (blank) → pixel tobrin %s\n", vt.skryt.popis("ms").c_str());
        std::printf("start → first stanza typed at the first frame: tobrin %.1f ms, bare (arrow) %.1f ms\n",
                    vt.start_po_strofu_ms, vb.start_po_strofu_ms);
        std::printf("service of %d songs × %d keys: resident %.1f MB after %d songs, %.1f MB at the end, growth %.2f MB "
                    "(target < 1 MB)  %s\n",
                    piesne, kroky, vt.rss_po_zahriati, std::min(5, piesne - 1), vt.rss_na_konci,
                    vt.rss_na_konci - vt.rss_po_zahriati, vt.rss_na_konci - vt.rss_po_zahriati < 1.0 ? "OK" : "NAD CIEĽOM");
        if (vt.zlyhania || vb.zlyhania) {
            std::printf("keys without a change on monitor 2: tobrin %d, bare %d\n", vt.zlyhania, vb.zlyhania);
            rc = 1;
        }
        riadok_pomeru("key → monitor 2 pixel (median)", vt.klaves.median(), vb.klaves.median(), "ms", 1.3);
        const double p95 = vt.klaves.kvantil(0.95), med = vt.klaves.median();
        std::printf("POMER %-44s tobrin p95 %.1f ms / median %.1f ms = %5.2fx  (target <= 2.0x)  %s\n",
                    "key → monitor 2 pixel (p95 / median)", p95, med, pomer(p95, med),
                    pomer(p95, med) <= 2.0 ? "OK" : "NAD CIEĽOM");
    }
    std::error_code ec;
    // Every Proces is out of scope by now, so its program has been ended before the folder goes.
    fs::remove_all(koren, ec);
    return rc;
}
