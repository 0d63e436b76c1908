#!/usr/bin/env python3
"""The stage view and the remote in a real browser: the real tobrin under a private X server
with two monitors, headless Chromium driven over WebDriver (chromedriver, standard library
only), keys sent with xdotool, the projector judged by root-window screenshots.

Usage: stage_view_e2e.py <tobrin> <tobrin-cli> [--meraj N] [--pamat STRANOK]
  --meraj N: also time key press -> page updated over N presses (printed, not judged)
  --pamat N: only measure resident memory: off, on, on with N connected pages
Exit 77 when a tool is missing. Every connection stays on 127.0.0.1.
"""
import json
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

sys.dont_write_bytecode = True  # nothing of the run lands in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xvfb import Xvfb  # noqa: E402

NASTROJE = ["Xvfb", "xdpyinfo", "xrandr", "xdotool", "import", "convert", "compare", "zbarimg", "chromium", "chromedriver"]
PROJEKTOR = "1280x720+1920+0"


def volny_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def port_otvoreny(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=0.5):
            return True
    except OSError:
        return False


class Chyba(Exception):
    pass


def cakaj(podmienka, sekundy=10.0, krok=0.05):
    koniec = time.time() + sekundy
    while time.time() < koniec:
        v = podmienka()
        if v:
            return v
        time.sleep(krok)
    return podmienka()


class WebDriver:
    """The few W3C WebDriver calls the test needs."""

    def __init__(self, chromedriver, praca):
        self.port = volny_port()
        self.proc = subprocess.Popen([chromedriver, f"--port={self.port}", "--allowed-ips=127.0.0.1"],
                                     stdout=open(os.path.join(praca, "chromedriver.log"), "w"),
                                     stderr=subprocess.STDOUT)
        cakaj(lambda: self._stav(), 15)
        profil = os.path.join(praca, "chromium-profil")
        argumenty = [
            "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-default-apps", "--disable-extensions", "--dns-prefetch-disable",
            "--disable-features=OptimizationHints,MediaRouter,Translate,AutofillServerCommunication",
            # Nothing but this machine's loopback resolves: no request can leave it.
            "--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1",
            "--proxy-server=http://127.0.0.1:9", "--proxy-bypass-list=127.0.0.1",
            "--window-size=412,915", f"--user-data-dir={profil}",
        ]
        odpoved = self._volaj("POST", "/session", {"capabilities": {"alwaysMatch": {
            "browserName": "chrome", "goog:chromeOptions": {
                "binary": shutil.which("chromium"), "args": argumenty,
                # A phone's viewport exactly; the window alone has a desktop minimum width.
                "mobileEmulation": {"deviceMetrics": {"width": 412, "height": 915, "pixelRatio": 1.0}}}}}})
        self.session = odpoved["sessionId"]

    def _stav(self):
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/status", timeout=1) as r:
                return json.load(r)["value"].get("ready")
        except OSError:
            return False

    def _volaj(self, metoda, cesta, telo=None):
        data = json.dumps(telo).encode() if telo is not None else None
        req = urllib.request.Request(f"http://127.0.0.1:{self.port}{cesta}", data=data, method=metoda,
                                     headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=60) as r:
                odpoved = json.load(r)
        except urllib.error.HTTPError as e:
            raise Chyba(f"WebDriver {cesta}: {e.read()[:500]!r}")
        if isinstance(odpoved.get("value"), dict) and odpoved["value"].get("error"):
            raise Chyba(f"WebDriver {cesta}: {odpoved['value']}")
        return odpoved.get("value", odpoved)

    def nove_okno(self):
        h = self._volaj("POST", f"/session/{self.session}/window/new", {"type": "tab"})["handle"]
        self._volaj("POST", f"/session/{self.session}/window", {"handle": h})

    def screenshot(self, cesta):
        import base64
        with open(cesta, "wb") as f:
            f.write(base64.b64decode(self._volaj("GET", f"/session/{self.session}/screenshot")))

    def otvor(self, url, port):
        # The server starts a moment after the window, with the other start-up steps.
        if not cakaj(lambda: port_otvoreny(port), 20, 0.1):
            raise Chyba(f"nothing listens on port {port}")
        self._volaj("POST", f"/session/{self.session}/url", {"url": url})

    def js(self, skript, *args):
        return self._volaj("POST", f"/session/{self.session}/execute/sync", {"script": skript, "args": list(args)})

    def text(self, element_id):
        return self.js("const e = document.getElementById(arguments[0]); return e ? e.textContent : null;", element_id)

    def klikni(self, selektor):
        return self.js("const b = document.querySelector(arguments[0]); if (!b || b.offsetParent === null) return false;"
                       " b.click(); return true;", selektor)

    def koniec(self):
        try:
            self._volaj("DELETE", f"/session/{self.session}")
        except Exception:
            pass
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class Pracovisko:
    """A private X server with the operator's monitor and the projector, and tobrin on it."""

    def __init__(self, tobrin, praca):
        self.tobrin = tobrin
        self.praca = praca
        self.x = Xvfb("3200x1080x24", dva_monitory=True)
        self.env = self.x.env
        self.app = None

    def prikaz(self, argv, **kw):
        return subprocess.run(argv, env=self.env, check=True, capture_output=True, text=True, **kw).stdout

    def spusti(self, config):
        domov = os.path.join(self.praca, "home")
        cesta = os.path.join(domov, ".config", "Tobrin", "config.json")
        os.makedirs(os.path.dirname(cesta), exist_ok=True)
        with open(cesta, "w", encoding="utf-8") as f:
            json.dump(config, f, ensure_ascii=False)
        pred = os.stat(cesta).st_mtime_ns
        env = dict(self.env, HOME=domov, XDG_CONFIG_HOME=os.path.join(domov, ".config"))
        self.log = open(os.path.join(self.praca, "tobrin.log"), "a")
        self.app = subprocess.Popen([self.tobrin], env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.wid = cakaj(lambda: subprocess.run(["xdotool", "search", "--name", "^Tobrin v"], env=self.env,
                                                capture_output=True, text=True).stdout.split(), 20, 0.1)
        if not self.wid:
            raise Chyba("control window did not appear")
        self.wid = self.wid[0]
        # The start-up save comes after the focus step: typed keys are not lost after it.
        cakaj(lambda: os.stat(cesta).st_mtime_ns != pred, 20, 0.1)

    def klaves(self, *klavesy):
        self.prikaz(["xdotool", "key", *klavesy])

    def pis(self, text):
        self.prikaz(["xdotool", "type", "--delay", "60", text])

    def snimka(self, meno, oblast=None, okno="root"):
        cesta = os.path.join(self.praca, meno + ".png")
        self.prikaz(["import", "-window", okno, cesta])
        if oblast:
            self.prikaz(["convert", cesta, "-crop", oblast, "+repage", cesta])
        return cesta

    def ustalena_snimka(self, meno, oblast, sekundy=10.0):
        """A screenshot of the area once two in a row agree: a fade has settled."""
        pred = self.snimka(meno + "_pred", oblast)
        koniec = time.monotonic() + sekundy
        while True:
            cesta = self.snimka(meno, oblast)
            if self.rozdiel(pred, cesta) == 0 or time.monotonic() > koniec:
                return cesta
            os.replace(cesta, pred)

    def podiel_textu(self, cesta):
        """Share of pixels that differ from the projection background."""
        return float(self.prikaz(["convert", cesta, "-fuzz", "6%", "-fill", "black", "-opaque", "#1e1e1e",
                                  "-fill", "white", "+opaque", "black", "-colorspace", "gray",
                                  "-format", "%[fx:mean]", "info:"]))

    def rozdiel(self, a, b):
        """Pixels that differ between two screenshots of the same area."""
        r = subprocess.run(["compare", "-metric", "AE", "-fuzz", "8%", a, b, "null:"], env=self.env,
                           capture_output=True, text=True)
        return float(r.stderr.split()[0])

    def koniec(self):
        if self.app:
            self.app.terminate()
            try:
                self.app.wait(10)
            except subprocess.TimeoutExpired:
                self.app.kill()
        self.x.zastav()


def strofy(cli, piesne):
    """The song's stanzas as the projection steps through them after its number."""
    out = subprocess.run([cli, "strofy", "254", "--priecinok", piesne], capture_output=True, text=True, check=True).stdout
    return json.loads(out)["strofy"]


def normal(t):
    return " ".join((t or "").split())


def je_strofa(dom, strofa):
    """The page shows this stanza (its first line; the projection's typography may change marks)."""
    return normal(strofa.split("\n")[0]) in normal(dom)


def test_podium_bez_parovania(p, wd, cli, piesne, port, meraj):
    """Stage view without pairing: the operator's keys reach the page's DOM by push."""
    zoznam = strofy(cli, piesne)
    config = {"preferred_monitor_index": 1, "vzdialeny_pristup": True, "vzdialeny_port": port,
              "podium_bez_parovania": True, "song_folder": piesne, "fade_speed": "rýchle"}
    p.spusti(config)
    wd.otvor(f"http://127.0.0.1:{port}/", port)
    if not cakaj(lambda: wd.js("return document.getElementById('spojenie').className") == "pripojene", 15):
        raise Chyba("the page did not connect")
    if not wd.js("return document.body.classList.contains('prazdne')"):
        raise Chyba("the page is not blank while the projection is")
    p.pis("254")
    p.klaves("Return")
    if not cakaj(lambda: normal(wd.text("strofa")) == "254"):
        raise Chyba(f"page shows {wd.text('strofa')!r} instead of the number after Enter")
    p.klaves("plus")
    if not cakaj(lambda: je_strofa(wd.text("strofa"), zoznam[0])):
        raise Chyba(f"after + the page shows {wd.text('strofa')!r}, expected {zoznam[0]!r}")
    p.klaves("plus")
    if not cakaj(lambda: je_strofa(wd.text("strofa"), zoznam[1])):
        raise Chyba(f"after the second + the page shows {wd.text('strofa')!r}")
    if len(zoznam) > 2 and not je_strofa(wd.text("dalsia"), zoznam[2]):
        raise Chyba(f"next stanza on the page is {wd.text('dalsia')!r}")
    if wd.klikni("button[data-akcia=dalsia]"):
        raise Chyba("the remote's buttons show without pairing")
    p.klaves("BackSpace")
    if not cakaj(lambda: wd.js("return document.body.classList.contains('prazdne')")):
        raise Chyba("the page did not go blank with the projection")
    print("stage view without pairing: OK")

    # The program restarts (or the network drops): the page shows it and comes back by itself.
    p.app.terminate()
    p.app.wait(10)
    if not cakaj(lambda: wd.js("return document.getElementById('spojenie').className") == "odpojene", 10):
        raise Chyba("the page did not notice the program going away")
    p.spusti(config)
    if not cakaj(lambda: wd.js("return document.getElementById('spojenie').className") == "pripojene", 20):
        raise Chyba("the page did not reconnect after the program came back")
    p.pis("254")
    p.klaves("Return")
    if not cakaj(lambda: normal(wd.text("strofa")) == "254"):
        raise Chyba(f"after reconnecting the page shows {wd.text('strofa')!r}")
    p.klaves("BackSpace")
    cakaj(lambda: wd.js("return document.body.classList.contains('prazdne')"))
    print("stage view reconnects: OK")

    if meraj:
        # Key press -> page updated: the page notes when its stanza changes.
        p.klaves("Return")
        cakaj(lambda: not wd.js("return document.body.classList.contains('prazdne')"))
        wd.js("window.__zmeny = []; new MutationObserver(() => window.__zmeny.push(Date.now()))"
              ".observe(document.getElementById('strofa'), {childList: true, characterData: true, subtree: true});")
        casy = []
        smer = "plus"
        for i in range(meraj):
            pred = len(wd.js("return window.__zmeny"))
            t0 = time.time() * 1000
            p.klaves(smer)
            zmeny = cakaj(lambda: (lambda z: z if len(z) > pred else None)(wd.js("return window.__zmeny")), 5, 0.002)
            if zmeny:
                casy.append(zmeny[pred] - t0)
            # Back and forth over the first stanzas.
            if i % 2 == 1:
                smer = "minus" if smer == "plus" else "plus"
        xdo = []
        for _ in range(20):
            t0 = time.time()
            p.prikaz(["xdotool", "getmouselocation"])
            xdo.append((time.time() - t0) * 1000)
        casy.sort()
        print(f"key -> page updated over {len(casy)} presses: median {statistics.median(casy):.1f} ms, "
              f"p95 {casy[int(len(casy) * 0.95) - 1]:.1f} ms (includes starting xdotool, itself "
              f"{statistics.median(xdo):.1f} ms median)")
    p.app.terminate()
    p.app.wait(10)


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for riadok in f:
            if riadok.startswith("VmRSS:"):
                return int(riadok.split()[1])
    return 0


def meraj_pamat(p, wd, piesne, port, stranok):
    """Resident memory 3 s after start with the server off, then on with pages connected."""
    vysledky = {}
    for zapnuty in (False, True):
        p.spusti({"preferred_monitor_index": 1, "vzdialeny_pristup": zapnuty, "vzdialeny_port": port,
                  "podium_bez_parovania": True, "song_folder": piesne})
        time.sleep(3)
        vysledky["vypnuty" if not zapnuty else "zapnuty"] = rss_kb(p.app.pid)
        if zapnuty:
            for i in range(stranok):
                if i:
                    wd.nove_okno()
                wd.otvor(f"http://127.0.0.1:{port}/", port)
                cakaj(lambda: wd.js("return document.getElementById('spojenie').className") == "pripojene", 15)
            p.pis("254")
            p.klaves("Return")
            for _ in range(20):
                p.klaves("plus")
                p.klaves("minus")
            time.sleep(3)
            vysledky["stranky"] = rss_kb(p.app.pid)
        p.app.terminate()
        p.app.wait(10)
    print(f"resident memory 3 s after start: off {vysledky['vypnuty'] / 1024:.1f} MB, on {vysledky['zapnuty'] / 1024:.1f} MB, "
          f"on with {stranok} pages {vysledky['stranky'] / 1024:.1f} MB "
          f"(+{(vysledky['stranky'] - vysledky['vypnuty']) / 1024:.1f} MB over off)")


def test_parovanie_a_ovladanie(p, wd, cli, piesne, port):
    """Pairing with the QR code from the settings window, then the remote steps the projection.
    Returns the config: the next test goes on with the same program and the paired page."""
    zoznam = strofy(cli, piesne)
    config = {"preferred_monitor_index": 1, "vzdialeny_pristup": True, "vzdialeny_port": port,
              "podium_bez_parovania": False, "song_folder": piesne, "fade_speed": "rýchle"}
    p.spusti(config)
    # Unpaired, the page shows nothing of the projection and asks for the code.
    wd.otvor(f"http://127.0.0.1:{port}/", port)
    if not cakaj(lambda: wd.js("return !document.getElementById('parovanie').hidden"), 15):
        raise Chyba("the unpaired page does not ask for the code")
    if wd.js("return !document.getElementById('ovladanie').hidden"):
        raise Chyba("the remote shows without pairing")

    # Settings -> Pokročilé, scrolled to the bottom where the code and the QR code are.
    p.klaves("alt+n")
    okno = cakaj(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Nastavenia$"], env=p.env,
                                        capture_output=True, text=True).stdout.split(), 10, 0.1)
    if not okno:
        raise Chyba("the settings window did not open")
    okno = okno[0]
    p.prikaz(["xdotool", "windowmove", okno, "100", "20", "windowsize", okno, "900", "1040"])
    p.klaves("alt+p")
    # The wheel over the page (controls take it only with the focus) down to its end, screenshots
    # of the settings window alone, until the QR code is in one.
    p.prikaz(["xdotool", "mousemove", "--window", okno, "450", "600"])

    def qr_kod():
        p.prikaz(["xdotool", "click", "--repeat", "15", "--delay", "5", "5"])
        snimka = p.snimka("nastavenia", okno=okno)
        return subprocess.run(["zbarimg", "--raw", "-q", snimka], capture_output=True, text=True).stdout.strip()
    qr = cakaj(qr_kod, 15, 0.1) or ""
    if "#t=" not in qr or f":{port}/" not in qr:
        raise Chyba(f"no pairing QR code in the settings window: {qr!r}")
    # The phone would open the address as it is; here the same server through loopback.
    token = qr.split("#t=", 1)[1]
    p.klaves("Escape")  # the settings window waits for the operator: close it first
    if not cakaj(lambda: not subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Nastavenia$"], env=p.env,
                                            capture_output=True, text=True).stdout.split(), 10, 0.1):
        raise Chyba("the settings window did not close")
    wd.otvor(f"http://127.0.0.1:{port}/#t={token}", port)
    if not cakaj(lambda: wd.js("return !document.getElementById('ovladanie').hidden"), 15):
        raise Chyba(f"pairing with the QR token failed: {wd.text('sprava')!r}")
    if wd.js("return location.hash") != "":
        raise Chyba("the one-time token stays in the address bar")

    # The remote loads 254, shows it and steps to the first stanza.
    wd.js("document.getElementById('cislo').value = '254';"
          "document.getElementById('nacitat').click();")
    if not cakaj(lambda: normal(wd.text("sprava")).startswith("Načítané: 254")):
        raise Chyba(f"load from the phone: the page says {wd.text('sprava')!r}")
    wd.klikni("button[data-akcia=zobrazit]")
    if not cakaj(lambda: normal(wd.text("strofa")) == "254"):
        raise Chyba(f"show from the phone: page shows {wd.text('strofa')!r}")
    wd.klikni("button[data-akcia=dalsia]")
    if not cakaj(lambda: je_strofa(wd.text("strofa"), zoznam[0])):
        raise Chyba(f"next from the phone: page shows {wd.text('strofa')!r}")
    proj_a = p.ustalena_snimka("projektor_a", PROJEKTOR)
    ovl_a = p.ustalena_snimka("ovladanie_a", "1900x1000+0+40")
    if p.podiel_textu(proj_a) < 0.002:
        raise Chyba("the projector is blank after the phone's next")

    # The operator's key moves on; the phone steps back: all three agree again.
    p.klaves("plus")
    if not cakaj(lambda: je_strofa(wd.text("strofa"), zoznam[1])):
        raise Chyba(f"after the operator's + the page shows {wd.text('strofa')!r}")
    wd.klikni("button[data-akcia=predosla]")
    if not cakaj(lambda: je_strofa(wd.text("strofa"), zoznam[0])):
        raise Chyba(f"previous from the phone: page shows {wd.text('strofa')!r}")
    proj_b = p.ustalena_snimka("projektor_b", PROJEKTOR)
    ovl_b = p.ustalena_snimka("ovladanie_b", "1900x1000+0+40")
    if p.rozdiel(proj_a, proj_b) > 50:
        raise Chyba(f"the projector differs for the same stanza: {p.rozdiel(proj_a, proj_b)} px")
    if p.rozdiel(ovl_a, ovl_b) > 400:  # the field's blinking cursor at most
        raise Chyba(f"the control window differs for the same stanza: {p.rozdiel(ovl_a, ovl_b)} px")

    wd.screenshot(os.path.join(p.praca, "stranka.png"))
    wd.klikni("button[data-akcia=zhasnut]")
    if not cakaj(lambda: wd.js("return document.body.classList.contains('prazdne')")):
        raise Chyba("blank from the phone: the page still shows text")
    if not cakaj(lambda: p.podiel_textu(p.snimka("projektor_c", PROJEKTOR)) <= 0.0005, 10, 0.1):
        raise Chyba("blank from the phone: the projector still shows text")
    print("pairing and remote: OK")
    return config

DLHA_PIESEN = "Dlhá pieseň na skúšku\n\n" + "\n".join(
    f"{i}. riadok dlhej strofy, ktorý sa na telefóne zalomí" for i in range(1, 25)) + "\n\nKrátka strofa _\n"

# Every "_" of the stanza at many widths: those where it starts a line apart from its word.
ZNACKY_NA_NOVOM_RIADKU = r"""
const st = document.getElementById('strofa');
const uzel = st.firstChild;
if (!uzel) return null;
const t = uzel.textContent, zle = [], povodna = st.style.width;
const pismeno = (i) => { const r = document.createRange(); r.setStart(uzel, i); r.setEnd(uzel, i + 1);
                         return r.getClientRects()[0]; };
for (let w = 200; w <= 400; w += 2) {
  st.style.width = w + 'px';
  for (let i = t.indexOf('_'); i >= 0; i = t.indexOf('_', i + 1)) {
    let j = i - 1;
    while (j >= 0 && ' \t\u00a0'.includes(t[j])) j--;
    if (j < 0 || t[j] === '\n') continue;
    const a = pismeno(i), b = pismeno(j);
    if (a && b && Math.abs(a.top - b.top) > 2) zle.push(w);
  }
}
st.style.width = povodna;
return zle;
"""

ROZMERY = r"""
const r = (id) => { const b = document.getElementById(id).getBoundingClientRect(); return [b.top, b.bottom]; };
return {nav: r('ovladanie'), podium: r('podium'), vyska: innerHeight, sirka: innerWidth,
        posun: document.scrollingElement.scrollHeight - innerHeight,
        dalsia: parseFloat(getComputedStyle(document.getElementById('dalsia')).fontSize),
        dalsia_opacity: parseFloat(getComputedStyle(document.getElementById('dalsia')).opacity)};
"""


def nacitaj_z_telefonu(wd, text):
    wd.js("document.getElementById('cislo').value = arguments[0]; document.getElementById('nacitat').click();", text)


def test_telefon_v_ruke(p, wd, cli, piesne, port, config):
    """The paired phone as the organist holds it: what it loaded, the verse count, the end mark,
    the buttons in one place, messages that go away, and a program that is gone."""
    zoznam = strofy(cli, piesne)
    titul = json.loads(subprocess.run([cli, "strofy", "254", "--priecinok", piesne], capture_output=True,
                                      text=True, check=True).stdout)["titul"]
    sprava = lambda: normal(wd.text("sprava"))

    # A refusal shows, and the next successful action clears it; left alone it goes by itself.
    nacitaj_z_telefonu(wd, "9999")
    if not cakaj(lambda: "9999" in sprava()):
        raise Chyba(f"no message for an unknown number: {sprava()!r}")
    wd.klikni("button[data-akcia=zhasnut]")
    if not cakaj(lambda: sprava() == ""):
        raise Chyba(f"the message stays after a successful action: {sprava()!r}")
    nacitaj_z_telefonu(wd, "9999")
    if not cakaj(lambda: "9999" in sprava()):
        raise Chyba(f"no message for an unknown number: {sprava()!r}")
    if not cakaj(lambda: sprava() == "", 12):
        raise Chyba(f"the message never goes away: {sprava()!r}")

    # What was loaded, by number and title.
    nacitaj_z_telefonu(wd, "254")
    if not cakaj(lambda: sprava() == normal(f"Načítané: 254 – {titul}")):
        raise Chyba(f"after Načítať the page says {sprava()!r}")
    wd.klikni("button[data-akcia=zobrazit]")
    cakaj(lambda: not wd.js("return document.body.classList.contains('prazdne')"))
    # The same song again keeps its place: back to its number.
    for _ in range(len(zoznam) + 1):
        pred = wd.text("strofa")
        if normal(pred) == "254":
            break
        wd.klikni("button[data-akcia=predosla]")
        cakaj(lambda: wd.text("strofa") != pred)
    if normal(wd.text("strofa")) != "254":
        raise Chyba(f"back from the phone: page shows {wd.text('strofa')!r}")
    # The title screen, then the first verse: counted as verse 1, without the title.
    wd.klikni("button[data-akcia=dalsia]")
    cakaj(lambda: je_strofa(wd.text("strofa"), zoznam[0]))
    wd.klikni("button[data-akcia=dalsia]")
    if not cakaj(lambda: je_strofa(wd.text("strofa"), zoznam[1])):
        raise Chyba(f"the first verse did not come: {wd.text('strofa')!r}")
    ocakavane = f"1/{len(zoznam) - 1}" if "\n" not in zoznam[0] else f"2/{len(zoznam)}"
    if not cakaj(lambda: wd.text("poradie") == ocakavane):
        raise Chyba(f"the first verse is counted as {wd.text('poradie')!r}, expected {ocakavane!r}")
    if "_" not in wd.text("strofa"):
        raise Chyba(f"the verse has no end mark to check: {wd.text('strofa')!r}")
    zle = wd.js(ZNACKY_NA_NOVOM_RIADKU)
    if zle:
        raise Chyba(f"the end mark starts a line of its own at widths {zle[:10]}")
    kratka = wd.js(ROZMERY)
    if (kratka["sirka"], kratka["vyska"]) != (412, 915):
        raise Chyba(f"the page is not at phone size: {kratka['sirka']}x{kratka['vyska']}")
    wd.screenshot(os.path.join(p.praca, "telefon_strofa.png"))
    if kratka["dalsia"] < 20 or kratka["dalsia_opacity"] < 0.75:
        raise Chyba(f"the next stanza is hard to read: {kratka['dalsia']} px at {kratka['dalsia_opacity']}")

    # A long stanza: the buttons stay where they were, at the bottom, and nothing scrolls.
    nacitaj_z_telefonu(wd, "900")
    cakaj(lambda: sprava().startswith("Načítané: 900"))
    wd.klikni("button[data-akcia=zobrazit]")
    cakaj(lambda: normal(wd.text("strofa")) == "900")
    wd.klikni("button[data-akcia=dalsia]")
    wd.klikni("button[data-akcia=dalsia]")
    if not cakaj(lambda: "24. riadok" in (wd.text("strofa") or "")):
        raise Chyba(f"the long stanza did not come: {wd.text('strofa')!r}")
    dlha = wd.js(ROZMERY)
    wd.screenshot(os.path.join(p.praca, "telefon_dlha_strofa.png"))
    for r in (kratka, dlha):
        if abs(r["nav"][1] - r["vyska"]) > 2 or r["posun"] > 0 or r["podium"][1] > r["nav"][0] + 1:
            raise Chyba(f"the buttons are not at the bottom of the screen: {r}")
    if abs(kratka["nav"][0] - dlha["nav"][0]) > 1:
        raise Chyba(f"the buttons move with the stanza: {kratka['nav']} -> {dlha['nav']}")
    print("phone layout, count, end mark, messages: OK")

    # The program is gone: at once a dimmed stanza and a plain word at the top, then nothing.
    p.app.kill()
    p.app.wait(10)
    if not cakaj(lambda: wd.js("return !document.getElementById('nedostupny').hidden"), 5):
        raise Chyba("no word that Tobrin is not reachable")
    jas = lambda: wd.js("return parseFloat(getComputedStyle(document.getElementById('podium')).opacity)")
    if not cakaj(lambda: jas() <= 0.35, 3):
        raise Chyba("the stanza of a gone program stays at full brightness")
    if not (wd.text("strofa") or "").strip():
        raise Chyba("the stanza went before it was shown dimmed")
    hore = wd.js("const b = document.getElementById('nedostupny').getBoundingClientRect(); return [b.top, b.height];")
    if hore[0] > 1 or hore[1] < 20 or "nie je dostupný" not in wd.text("nedostupny"):
        raise Chyba(f"the word about the gone program is not at the top: {hore} {wd.text('nedostupny')!r}")
    wd.screenshot(os.path.join(p.praca, "telefon_bez_programu.png"))
    if not cakaj(lambda: wd.js("return document.body.classList.contains('prazdne')") and not wd.text("strofa"), 10):
        raise Chyba("the old stanza stays on a page without the program")
    if wd.text("oznacenie") or wd.text("poradie"):
        raise Chyba(f"the header keeps {wd.text('oznacenie')!r} {wd.text('poradie')!r} without the program")

    # A new run of the program does not know the phone: the code form under an empty header.
    p.spusti(config)
    if not cakaj(lambda: wd.js("return !document.getElementById('parovanie').hidden"
                               " && document.getElementById('nedostupny').hidden"), 30):
        raise Chyba("the page does not ask for a new code after the program restarted")
    if wd.text("oznacenie") or wd.text("poradie") or wd.text("strofa"):
        raise Chyba(f"the old song stays above the pairing form: {wd.text('oznacenie')!r} {wd.text('poradie')!r}")
    wd.screenshot(os.path.join(p.praca, "telefon_nove_parovanie.png"))
    print("phone without the program, new pairing: OK")


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    tobrin, cli = sys.argv[1], sys.argv[2]
    meraj = int(sys.argv[sys.argv.index("--meraj") + 1]) if "--meraj" in sys.argv else 0
    pamat = int(sys.argv[sys.argv.index("--pamat") + 1]) if "--pamat" in sys.argv else 0
    for t in NASTROJE:
        if not shutil.which(t):
            print(f"SKIP: {t} not installed")
            return 77
    praca = tempfile.mkdtemp(prefix="tobrin-podium.", dir=os.environ.get("TMPDIR"))
    # The sample songs and one long song, in the test's own folder.
    piesne = os.path.join(praca, "piesne")
    shutil.copytree(os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "piesne")),
                    piesne)
    with open(os.path.join(piesne, "900.txt"), "w", encoding="utf-8") as f:
        f.write(DLHA_PIESEN)
    p = Pracovisko(tobrin, praca)
    wd = None
    vysledok = 0
    try:
        wd = WebDriver(shutil.which("chromedriver"), praca)
        if pamat:
            meraj_pamat(p, wd, piesne, volny_port(), pamat)
            return 0
        test_podium_bez_parovania(p, wd, cli, piesne, volny_port(), meraj)
        port = volny_port()
        config = test_parovanie_a_ovladanie(p, wd, cli, piesne, port)
        test_telefon_v_ruke(p, wd, cli, piesne, port, config)
    except Chyba as e:
        print(f"FAIL: {e}")
        vysledok = 1
        with open(os.path.join(praca, "tobrin.log"), errors="replace") as f:
            print(f.read()[-4000:])
    finally:
        if wd:
            wd.koniec()
        p.koniec()
        if os.environ.get("TOBRIN_E2E_KEEP"):
            print(f"screenshots kept in {praca}")
        else:
            shutil.rmtree(praca, ignore_errors=True)
    return vysledok


if __name__ == "__main__":
    sys.exit(main())
