"""A private Xvfb for the end-to-end tests in Python, as tests/support/xvfb.sh does it for the
shell scripts: Xvfb picks a free display itself (-displayfd), so parallel tests never share one."""
import os
import select
import subprocess
import time

# The operator's monitor at the left, the projector at the right (screen 3200x1080).
DVA_MONITORY = [["M1", "1920/508x1080/286+0+0", "screen"], ["M2", "1280/338x720/190+1920+0", "none"]]


class Xvfb:
    """Started by the constructor; env is os.environ with its DISPLAY (and Qt on xcb). Ends with zastav()."""

    def __init__(self, obrazovka, dva_monitory=False, cakaj_s=15.0):
        citaj, pis = os.pipe()
        try:
            self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(pis), "-screen", "0", obrazovka,
                                          "-nolisten", "tcp", "-noreset"],
                                         pass_fds=(pis,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.close(pis)
        try:
            cislo = self._cislo(citaj, cakaj_s)
        finally:
            os.close(citaj)
        if cislo is None:
            self.zastav()
            raise RuntimeError("Xvfb did not start")
        self.display = f":{cislo}"
        self.env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb")
        koniec = time.monotonic() + cakaj_s
        while subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode != 0:
            if time.monotonic() > koniec:
                self.zastav()
                raise RuntimeError(f"Xvfb on {self.display} does not answer")
            time.sleep(0.05)
        if dva_monitory:
            for m in DVA_MONITORY:
                subprocess.run(["xrandr", "--setmonitor", *m], env=self.env, check=True, capture_output=True)

    def _cislo(self, citaj, cakaj_s):
        """The display number Xvfb writes once it takes connections; None when it ends first."""
        data = b""
        koniec = time.monotonic() + cakaj_s
        while b"\n" not in data:
            zostava = koniec - time.monotonic()
            if zostava <= 0 or not select.select([citaj], [], [], zostava)[0]:
                return None
            kus = os.read(citaj, 64)
            if not kus:
                return None
            data += kus
        return int(data.split(b"\n", 1)[0])

    def zastav(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
