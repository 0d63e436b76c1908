#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR as a package would (prefix /usr) and runs the
# installed binaries from an unrelated folder: they must work there and find their resources.
# Usage: install_test.sh <build dir> <source dir>
set -u
BUILD=$1
SRC=$2

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tobrin-install.XXXXXX")
WORK=$(cd "$WORK" && pwd -P)
APID=""
cleanup() {
    [ -n "$APID" ] && kill "$APID" 2>/dev/null && wait "$APID" 2>/dev/null
    declare -F xvfb_zastav >/dev/null && xvfb_zastav
    rm -rf "$WORK"
}
trap cleanup EXIT

FAIL=0
fail() { echo "FAIL: $*"; FAIL=1; }

DEST="$WORK/root"
if ! DESTDIR="$DEST" cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1; then
    cat "$WORK/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi
USR="$DEST/usr"

# The files of the package, and nothing of the build's internals.
for f in bin/tobrin bin/tobrin-cli share/tobrin/icons/Tobrin32.ico share/tobrin/icons/Tobrin_128r.png \
    share/applications/sk.tobrin.Tobrin.desktop share/metainfo/sk.tobrin.Tobrin.metainfo.xml \
    share/icons/hicolor/128x128/apps/sk.tobrin.Tobrin.png share/man/man1/tobrin.1.gz \
    share/man/man1/tobrin-cli.1.gz share/doc/tobrin/copyright share/doc/tobrin/changelog.gz; do
    [ -f "$USR/$f" ] || fail "not installed: /usr/$f"
done
for f in bin/tobrin bin/tobrin-cli; do
    [ -x "$USR/$f" ] || fail "not executable: /usr/$f"
done
STRAY=$(cd "$DEST" && find . \( -name '*.a' -o -name '*.h' -o -name '*.cmake' -o -name 'test_*' \) -print)
[ -z "$STRAY" ] || fail "build internals installed: $STRAY"

# Run from an unrelated folder with a fresh home.
export HOME="$WORK/home"
mkdir -p "$HOME" "$WORK/inde"
cd "$WORK/inde" || exit 1

OUT=$("$USR/bin/tobrin-cli" kalendar 2026-12-25 2>"$WORK/cli.err")
RC=$?
[ "$RC" -eq 0 ] || fail "tobrin-cli kalendar exited $RC: $(cat "$WORK/cli.err")"
case "$OUT" in
*'"datum":"2026-12-25"'*'"nazov":"NARODENIE PÁNA"'*) ;;
*) fail "tobrin-cli kalendar 2026-12-25 printed: $OUT" ;;
esac

# Every command that tobrin-cli offers is described in its man page.
MAN=$(gzip -dc "$USR/share/man/man1/tobrin-cli.1.gz")
PRIKAZY=$("$USR/bin/tobrin-cli" --help | sed -n 's/^  \([a-z][a-z-]*\)\( .*\)\{0,1\}$/\1/p')
[ -n "$PRIKAZY" ] || fail "tobrin-cli --help lists no commands"
for p in $PRIKAZY; do
    printf '%s\n' "$MAN" | grep -q "^\.BI\{0,1\} \"\{0,1\}$p\b" ||
        fail "tobrin-cli command '$p' is not described in packaging/tobrin-cli.1.in"
done
for v in TOBRIN_LC_KBS_URL TOBRIN_BREVIAR_URL TOBRIN_PROBE_HOSTS; do
    printf '%s\n' "$MAN" | grep -q "^\.B $v$" || fail "$v is not described in the man page"
done

# The installed entries pass the validators where they are installed.
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$USR/share/applications/sk.tobrin.Tobrin.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$USR/share/metainfo/sk.tobrin.Tobrin.metainfo.xml" >"$WORK/as.log" 2>&1 ||
        fail "appstreamcli validate: $(cat "$WORK/as.log")"
fi
if command -v man >/dev/null; then
    for m in tobrin tobrin-cli; do
        W=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$USR/share/man/man1/$m.1.gz" 2>&1 >/dev/null)
        [ -z "$W" ] || fail "man page $m.1 has warnings: $W"
    done
fi

# The installed control application runs in the packaged mode: resources from share/tobrin,
# songs in the per-user folder. Its start banner in the log tells.
LOG="$HOME/.config/Tobrin/diagnostika.txt"
QT_QPA_PLATFORM=offscreen "$USR/bin/tobrin" >"$WORK/tobrin.out" 2>&1 &
APID=$!
# The icon is set after the first records: its line (or the complaint) comes last.
for _ in $(seq 300); do
    grep -q "ICONS_DIR = " "$LOG" 2>/dev/null && grep -q "^=\{40\}$" "$LOG" &&
        grep -qE "APP_ICON = |Ikona nebola nájdená|Zlyhal aj PNG fallback" "$LOG" && break
    kill -0 "$APID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$APID" 2>/dev/null || fail "installed tobrin ended early: $(cat "$WORK/tobrin.out")"
for riadok in "Režim: EXE" "Base Dir: $USR/bin" "Songs Dir: $HOME/.config/Tobrin/piesne" \
    "ICONS_DIR = $USR/share/tobrin/icons" "APP_ICON = $USR/share/tobrin/icons/Tobrin32.ico"; do
    grep -qF "$riadok" "$LOG" 2>/dev/null || fail "log lacks '$riadok'"
done
if grep -qE "Ikona nebola nájdená|Zlyhal aj PNG fallback" "$LOG" 2>/dev/null; then
    fail "installed tobrin did not load its icon"
fi
[ -d "$HOME/.config/Tobrin/piesne" ] || fail "per-user song folder not created"
[ -e "$USR/bin/piesne" ] && fail "a song folder was created beside the installed executable"
kill "$APID" 2>/dev/null
wait "$APID" 2>/dev/null
APID=""

# Under a real X server: the window carries the icon, and its class is the desktop entry's
# StartupWMClass, so that docks group it with its launcher.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null; then
    . "$SRC/tests/support/xvfb.sh"
    WID=""
    if ! xvfb_spusti 1600x1000x24 "" "$WORK/xvfb.log"; then
        fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    else
        "$USR/bin/tobrin" >"$WORK/tobrin-x.out" 2>&1 &
        APID=$!
        for _ in $(seq 200); do
            WID=$(xdotool search --name '^Tobrin v' 2>/dev/null | head -1)
            [ -n "$WID" ] && break
            sleep 0.1
        done
        [ -n "$WID" ] || fail "installed tobrin showed no control window under X: $(cat "$WORK/tobrin-x.out")"
    fi
    if [ -n "$WID" ]; then
        TRIEDA=$(sed -n 's/^StartupWMClass=//p' "$USR/share/applications/sk.tobrin.Tobrin.desktop")
        WMCLASS=$(xprop -id "$WID" WM_CLASS)
        case "$WMCLASS" in
        *", \"$TRIEDA\"") ;;
        *) fail "window class ($WMCLASS) differs from StartupWMClass=$TRIEDA" ;;
        esac
        xprop -id "$WID" _NET_WM_ICON | grep -q "Icon (" || fail "control window has no icon"
    fi
fi

if [ "$FAIL" -ne 0 ]; then
    echo "--- diagnostika.txt"
    cat "$LOG" 2>/dev/null
    exit 1
fi
echo "installed tree OK"
