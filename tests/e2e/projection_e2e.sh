#!/usr/bin/env bash
# The operator's loop on the real binary: a private X server with two monitors, keys sent
# with xdotool, and pixels of root-window screenshots checked in each monitor's area.
# Usage: projection_e2e.sh <tobrin> [<tobrin-cli>]. Exit 77 when the X tools are missing.
set -u
TOBRIN=$1
CLI=${2:-}
for t in Xvfb xdpyinfo xrandr xdotool import convert python3; do
    command -v "$t" >/dev/null || { echo "SKIP: $t not installed"; exit 77; }
done
. "$(dirname "$0")/../support/xvfb.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tobrin-e2e.XXXXXX")
APID=""
cleanup() {
    [ -n "$APID" ] && kill "$APID" 2>/dev/null && wait "$APID" 2>/dev/null
    xvfb_zastav
    if [ -z "${TOBRIN_E2E_KEEP:-}" ]; then rm -rf "$WORK"; else echo "screenshots kept in $WORK"; fi
}
trap cleanup EXIT

# The operator's monitor at the left, the projector at the right.
xvfb_spusti 3200x1080x24 dva_monitory "$WORK/xvfb.log" || exit 1

FAIL=0
fail() { echo "FAIL: $*"; FAIL=1; }

# The operator chose the projector (monitor 1) and the Advent colour in the settings.
CONFIG="$WORK/home/.config/Tobrin/config.json"
mkdir -p "$(dirname "$CONFIG")"
printf '{"preferred_monitor_index": 1, "liturgical_season": "Adventné", "fade_speed": "rýchle"}' >"$CONFIG"

spusti() {
    local cfg_pred
    cfg_pred=$(stat -c '%i %Y' "$CONFIG" 2>/dev/null)
    HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" "$TOBRIN" >>"$WORK/tobrin.log" 2>&1 &
    APID=$!
    WID=""
    for _ in $(seq 100); do
        WID=$(xdotool search --name '^Tobrin v' 2>/dev/null | head -1)
        [ -n "$WID" ] && break
        sleep 0.1
    done
    [ -n "$WID" ] || { echo "FAIL: control window did not appear"; cat "$WORK/tobrin.log"; exit 1; }
    # The start-up save (after the focus step) replaces config.json; a loaded machine may take
    # far longer than the nominal 800 ms, and keys typed before the focus step are lost.
    for _ in $(seq 200); do
        [ "$(stat -c '%i %Y' "$CONFIG" 2>/dev/null)" != "$cfg_pred" ] && break
        sleep 0.1
    done
}
spusti

shot() { import -window root "$WORK/$1.png"; }
# Share of pixels in WxH+X+Y that differ from the background #1e1e1e.
podiel() {
    convert "$WORK/$1.png" -crop "$2" +repage -fuzz 6% -fill black -opaque '#1e1e1e' \
        -fill white +opaque black -colorspace gray -format '%[fx:mean]' info:
}
# Width of the area holding non-background pixels.
sirka_textu() {
    convert "$WORK/$1.png" -crop "$2" +repage -fuzz 6% -trim -format '%w' info: 2>/dev/null
}
# Share of pixels in the area close to one colour.
farba() {
    convert "$WORK/$1.png" -crop "$2" +repage -fuzz 12% -fill white -opaque "$3" \
        -fill black +opaque white -colorspace gray -format '%[fx:mean]' info:
}
vacsie() { python3 -c "import sys; sys.exit(0 if float('$1') > float('$2') else 1)"; }
# Screenshot NAME until the check holds, for about 8 s: a loaded machine paints late.
kym() {
    local meno=$1 podmienka=$2
    for _ in $(seq 32); do
        shot "$meno"
        eval "$podmienka" && return 0
        sleep 0.25
    done
    return 1
}

PROJEKTOR=1280x720+1920+0
# Projector area without its title line (the song number sits at the top).
PROJEKTOR_TEXT=1280x600+1920+100

TITLE=$(xdotool getwindowname "$WID")
echo "title: $TITLE"
case "$TITLE" in
    "Tobrin v"*" | Liturgický rok "[ABC]" – "?*) ;;
    *) fail "window title without the liturgical day: $TITLE" ;;
esac
if [ -n "$CLI" ] && [ -x "$CLI" ]; then
    CAKANY=$("$CLI" kalendar "$(date +%F)" | python3 -c 'import json,sys; print(json.loads(sys.stdin.readline())["titulok"])')
    [ "$TITLE" = "$CAKANY" ] || fail "title '$TITLE' differs from the calendar's '$CAKANY'"
fi

eval "$(xdotool getwindowgeometry --shell "$WID")"  # X Y WIDTH HEIGHT of the control window
PANEL="$((WIDTH - 40))x200+$((X + 20))+$((Y + 80))"   # the stanza panel
NAHLAD="340x150+$((X + WIDTH - 355))+$((Y + HEIGHT - 165))"  # the live preview box

# Typing loads after 400 ms; nothing is projected yet.
xdotool type --delay 60 254
kym typed 'vacsie "$(podiel typed "$PANEL")" 0.001' || fail "stanza panel empty after typing 254"
vacsie 0.0005 "$(podiel typed $PROJEKTOR)" || fail "projector shows something before Enter"

# Enter: stanza 0, the number, on the projector.
xdotool key Return
kym enter 'vacsie "$(podiel enter $PROJEKTOR)" 0.002' || fail "no text on the projector after Enter"
CISLO=$(sirka_textu enter $PROJEKTOR_TEXT)

# Plus: stanza 1 fitted to the projector, much wider than the number.
xdotool key plus
kym plus 'vacsie "$(podiel plus $PROJEKTOR)" 0.01 && vacsie "$(sirka_textu plus $PROJEKTOR_TEXT)" 700 &&
    vacsie "$(farba plus $PROJEKTOR "#FF80FF")" 0.005 && vacsie "$(farba plus "$NAHLAD" "#FF80FF")" 0.005' || fail "no stanza on the projector after plus"
STROFA=$(sirka_textu plus $PROJEKTOR_TEXT)
echo "text width on the projector: number ${CISLO:-?} px, stanza ${STROFA:-?} px"
vacsie "${STROFA:-0}" 700 || fail "stanza not fitted to the projector (width ${STROFA:-?})"
vacsie "${STROFA:-0}" "${CISLO:-0}" || fail "stanza not wider than the number"
# In the season colour of Advent (#FF80FF), and copied into the preview box of the control window.
vacsie "$(farba plus $PROJEKTOR '#FF80FF')" 0.005 || fail "projected text not in the Advent colour"
vacsie "$(farba plus "$NAHLAD" '#FF80FF')" 0.005 || fail "live preview does not show the stanza"

# Backspace: the projector goes blank at once.
xdotool key BackSpace
kym backspace 'vacsie 0.0005 "$(podiel backspace $PROJEKTOR)"' || fail "projector not blank after Backspace"

# Project again, then "c" outside the song-number field clears everything.
xdotool key Return
kym enter2 'vacsie "$(podiel enter2 $PROJEKTOR)" 0.002' || fail "no text on the projector after the second Enter"
xdotool mousemove $((X + WIDTH / 2)) $((Y + 180)) click 1
xdotool key c
kym clear 'vacsie 0.0005 "$(podiel clear $PROJEKTOR)" && vacsie 0.0005 "$(podiel clear "$PANEL")"' || fail "projector not blank after c"
vacsie 0.0005 "$(podiel clear "$PANEL")" || fail "stanza panel not empty after c"

kill -0 "$APID" 2>/dev/null || fail "tobrin exited during the run"

# Move and resize the control window, quit, start again: the same geometry.
ulozene() {
    python3 -c 'import json,sys; c=json.load(open(sys.argv[1])); print(c["main_window_x"], c["main_window_y"], c["main_window_width"], c["main_window_height"], c["preferred_monitor_index"], c["text_color"])' "$CONFIG" 2>/dev/null
}
PRVA="$X $Y $WIDTH $HEIGHT"
xdotool windowmove "$WID" 60 40 windowsize "$WID" 1400 900
# The geometry save is debounced by 500 ms: wait until config.json holds the new place.
for _ in $(seq 100); do
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    PRED="$X $Y $WIDTH $HEIGHT"
    [ "$PRED" != "$PRVA" ] && case "$(ulozene)" in "$PRED "*) break ;; esac
    sleep 0.1
done
kill "$APID"; wait "$APID" 2>/dev/null; APID=""
ULOZENE=$(ulozene)
[ "$ULOZENE" = "$PRED 1 #FF80FF" ] || fail "config.json holds '$ULOZENE', window was '$PRED'"
spusti
eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "$X $Y $WIDTH $HEIGHT" = "$PRED" ] || fail "geometry after restart '$X $Y $WIDTH $HEIGHT', before '$PRED'"
kill -0 "$APID" 2>/dev/null || fail "tobrin exited after the restart"
[ $FAIL -eq 0 ] && echo "PASS"
exit $FAIL
