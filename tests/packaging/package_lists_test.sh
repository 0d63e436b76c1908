#!/usr/bin/env bash
# What the install step asks apt for, on a machine that has nothing yet: the run list alone for
# scripts/run, both lists for the test scripts, and nothing only tests need in the run list.
set -euo pipefail
SRC="$1"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
mkdir -p "$T/bin"
# Every package reads as missing; apt-get only records what it was asked to install.
cat >"$T/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$T/bin/apt-get" <<STUB
#!/bin/sh
[ "\$1" = update ] && exit 0
for a in "\$@"; do case "\$a" in -*|install) ;; *) echo "\$a" >>"$T/ziadane" ;; esac; done
STUB
printf '#!/bin/sh\nexec "$@"\n' >"$T/bin/sudo"
chmod +x "$T/bin/"*

ziadane() {
    rm -f "$T/ziadane"
    PATH="$T/bin:$PATH" bash -c "source '$SRC/scripts/common.sh'; install_missing_packages $*" >/dev/null
    sort "$T/ziadane"
}
zoznam() { grep -v -e '^#' -e '^$' "$SRC/scripts/packages-$1.txt" | sort; }

chyba=0
beh="$(ziadane)"
if [[ "$beh" != "$(zoznam run)" ]]; then
    echo "scripts/run žiada iné balíky než packages-run.txt:"; diff <(echo "$beh") <(zoznam run) || true; chyba=1
fi
if [[ "$(ziadane run test)" != "$(sort <(zoznam run) <(zoznam test))" ]]; then
    echo "test žiada iné balíky než oba zoznamy"; chyba=1
fi
# Nothing appears in both lists, and what only tests and measurements use never reaches the run list.
spolocne="$(comm -12 <(zoznam run) <(zoznam test))"
[[ -z "$spolocne" ]] || { echo "v oboch zoznamoch: $spolocne"; chyba=1; }
for p in chromium chromium-driver clang libgtest-dev libgmock-dev libcpp-httplib-dev xvfb xdotool libtsan2 libxtst-dev; do
    if grep -qx "$p" <(zoznam run); then echo "len pre testy, a predsa v packages-run.txt: $p"; chyba=1; fi
done
# Each run script installs the run list only; each test script both.
for s in run package; do
    grep -qx 'install_missing_packages' "$SRC/scripts/$s" || { echo "scripts/$s neinštaluje len zoznam na beh"; chyba=1; }
done
for s in test fuzz bench; do
    grep -qx 'install_missing_packages run test' "$SRC/scripts/$s" || { echo "scripts/$s neinštaluje oba zoznamy"; chyba=1; }
done
exit $chyba
