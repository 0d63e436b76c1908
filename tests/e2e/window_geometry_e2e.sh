#!/usr/bin/env bash
# The control window under a window manager: start, quit and start again three times, and the
# window stands where it stood, with its size, every time (the frame must not push it further).
# Usage: window_geometry_e2e.sh <tobrin>. Exit 77 when the X tools or openbox are missing.
set -u
TOBRIN=$1
for t in Xvfb xdotool xwininfo xdpyinfo xprop openbox python3; do
    command -v "$t" >/dev/null || { echo "SKIP: $t not installed"; exit 77; }
done
. "$(dirname "$0")/../support/xvfb.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tobrin-geom.XXXXXX")
WMPID=""
APID=""
cleanup() {
    [ -n "$APID" ] && kill "$APID" 2>/dev/null
    [ -n "$WMPID" ] && kill "$WMPID" 2>/dev/null
    wait $APID $WMPID 2>/dev/null
    xvfb_zastav
    rm -rf "$WORK"
}
trap cleanup EXIT

xvfb_spusti 1920x1080x24 "" "$WORK/xvfb.log" || exit 1
HOME="$WORK/home" openbox >"$WORK/openbox.log" 2>&1 &
WMPID=$!
# The window manager is up once it names itself on the root window.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

FAIL=0
fail() { echo "FAIL: $*"; FAIL=1; }

CONFIG="$WORK/home/.config/Tobrin/config.json"
mkdir -p "$(dirname "$CONFIG")" "$WORK/piesne"
printf 'Prvá\n' >"$WORK/piesne/001.txt"
printf '{"song_folder": "%s", "main_window_x": 300, "main_window_y": 200, "main_window_width": 1300, "main_window_height": 850}' \
    "$WORK/piesne" >"$CONFIG"

# Client area as x y width height.
klient() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'; }
ulozene() { python3 -c 'import json,sys; c=json.load(open(sys.argv[1])); print(c["main_window_x"], c["main_window_y"], c["main_window_width"], c["main_window_height"])' "$CONFIG"; }

# The start-up save replaces config.json; a frame that moves the window makes a geometry save
# 500 ms later. Waits for the first, then until neither the window nor the file has changed for
# longer than that delay (20 s at most).
pockaj_na_ulozenie() {
    local wid=$1 pred=$2 stav="" predosly="" tichy=0
    for _ in $(seq 200); do
        [ "$(stat -c '%i %Y' "$CONFIG" 2>/dev/null)" != "$pred" ] && break
        sleep 0.1
    done
    for _ in $(seq 200); do
        stav="$(klient "$wid") $(stat -c '%i %.9Y' "$CONFIG" 2>/dev/null)"
        if [ "$stav" = "$predosly" ]; then tichy=$((tichy + 1)); else tichy=0; predosly=$stav; fi
        [ $tichy -ge 8 ] && return 0
        sleep 0.1
    done
}

for kolo in 1 2 3; do
    PRED=$(stat -c '%i %Y' "$CONFIG")
    HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" "$TOBRIN" >>"$WORK/tobrin.log" 2>&1 &
    APID=$!
    WID=""
    for _ in $(seq 100); do
        WID=$(xdotool search --onlyvisible --name '^Tobrin v' 2>/dev/null | tail -1)
        [ -n "$WID" ] && break
        sleep 0.1
    done
    [ -n "$WID" ] || { echo "FAIL: control window did not appear"; cat "$WORK/tobrin.log"; exit 1; }
    pockaj_na_ulozenie "$WID" "$PRED"
    [ "$(klient "$WID")" = "300 200 1300 850" ] || fail "start $kolo: window at '$(klient "$WID")'"
    [ "$(ulozene)" = "300 200 1300 850" ] || fail "start $kolo: config.json holds '$(ulozene)'"
    kill "$APID"; wait "$APID" 2>/dev/null; APID=""
done
[ $FAIL -eq 0 ] && echo "PASS"
exit $FAIL
