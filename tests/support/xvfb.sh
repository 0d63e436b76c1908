# Sourced by the end-to-end scripts: a private Xvfb on a display that Xvfb picks itself
# (-displayfd), so that tests run side by side never share one.
#
#   xvfb_spusti WxHxD [dva_monitory] [log]   exports DISPLAY (and QT_QPA_PLATFORM=xcb), sets
#                                             XVFB_PID; returns 1 when it failed
#   xvfb_zastav                               ends it (call it from the script's EXIT trap)
#
# dva_monitory: the operator's monitor 1920x1080 at the left, the projector 1280x720 beside it;
# the screen must be 3200x1080 for that.

XVFB_PID=""

xvfb_spusti() {
    local obrazovka=$1 monitory=${2:-} log=${3:-/dev/null} subor cislo=""
    subor=$(mktemp "${TMPDIR:-/tmp}/tobrin-xvfb.XXXXXX") || return 1
    # Xvfb writes the number once it takes connections; until then the file stays empty.
    Xvfb -displayfd 3 -screen 0 "$obrazovka" -nolisten tcp -noreset 3>"$subor" >"$log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 150); do
        cislo=$(sed -n '1{/^[0-9][0-9]*$/p}' "$subor")
        [ -n "$cislo" ] && [ "$(wc -l <"$subor")" -ge 1 ] && break
        cislo=""
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$subor"
    if [ -z "$cislo" ]; then
        echo "Xvfb did not start" >&2
        xvfb_zastav
        return 1
    fi
    export DISPLAY=":$cislo"
    # Qt programs started from here on draw there, whatever platform the caller's tests use.
    export QT_QPA_PLATFORM=xcb
    # Only a client that got an answer proves the server serves.
    if command -v xdpyinfo >/dev/null; then
        for _ in $(seq 100); do
            xdpyinfo >/dev/null 2>&1 && break
            sleep 0.05
        done
    fi
    if [ "$monitory" = dva_monitory ]; then
        xrandr --setmonitor M1 1920/508x1080/286+0+0 screen >/dev/null || return 1
        xrandr --setmonitor M2 1280/338x720/190+1920+0 none >/dev/null || return 1
    fi
    return 0
}

xvfb_zastav() {
    [ -n "$XVFB_PID" ] || return 0
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
}
