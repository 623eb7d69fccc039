# End-to-end harness, sourced by the test scripts of this folder:
#
#   source harness.sh <bin-dir>    the folder with Quillo.exe, Hookra.dll, parser.dll, e2e_probe.exe
#
# It uses the Wine prefix and display of the caller (QUILLO_WINEPREFIX, DISPLAY, as test.sh
# sets them up) or makes its own; copies the binaries into a fresh folder ($APP); and stops
# everything it started when the script exits. Screenshots go to $QUILLO_SHOTS_DIR when set.

set -euo pipefail

_e2e_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BIN=$(cd "$1" && pwd)
WORK=$(mktemp -d /tmp/quillo-e2e.XXXXXX)
APP=$WORK/app
SHOTS=${QUILLO_SHOTS_DIR:-$WORK/shots}
mkdir -p "$APP" "$SHOTS"
_e2e_pids=()
_e2e_own_session=""

source "$_e2e_root/scripts/wine-session.sh"
# E2E_DPI=<dpi> before sourcing: a session of the test's own at that display scale (Wine reads
# HKCU\Control Panel\Desktop LogPixels when its server starts), so no other test sees it.
if [ -n "${QUILLO_WINEPREFIX:-}" ] && [ -n "${DISPLAY:-}" ] && [ -z "${E2E_DPI:-}" ]; then
    export WINEPREFIX=$QUILLO_WINEPREFIX
else
    _e2e_own_session=1
    wine_prefix_ready "$WORK/prefix"
    if [ -n "${E2E_DPI:-}" ]; then
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$E2E_DPI" /f \
            >/dev/null 2>&1
        wineserver -k || true
        wineserver -w
    fi
    xvfb_start
    wine_services_start "$BIN/e2e_probe.exe"
fi

e2e_cleanup() {
    local pid
    for pid in "${_e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${_e2e_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    # In a shared session the next test starts its own Quillo: this one's window (and with it
    # the single-instance event) must be gone first.
    if [ -z "$_e2e_own_session" ] && [ -f "$APP/e2e_probe.exe" ]; then
        e2e_probe gone TForm1 10000 >/dev/null 2>&1 || echo "warning: a Quillo window outlived its test" >&2
    fi
    if [ -n "$_e2e_own_session" ]; then wine_session_end; fi
    rm -rf "$WORK"
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*" >&2
    e2e_shot "failure-$(basename "$0" .sh)" || true
    # What the desktop and the library's settings were at the failure, for the log.
    if [ -f "$APP/e2e_probe.exe" ]; then
        (cd "$APP" && timeout 10 wine ./e2e_probe.exe state 2>/dev/null | tr -d '\r' >&2) || true
        # Where Quillo's threads were.
        timeout 30 winedbg --command "bt all" 2>/dev/null | tr -d '\r' |
            awk '/^Backtracing for thread/ { on = /Quillo\.exe/ } on' >&2 || true
    fi
    exit 1
}

e2e_log() { echo "[$(date +%T)] $*"; }

# Copies the three binaries and the probe into $APP.
e2e_install() {
    local f
    for f in Quillo.exe Hookra.dll parser.dll e2e_probe.exe; do
        [ -f "$BIN/$f" ] || e2e_fail "$BIN/$f is missing"
        cp "$BIN/$f" "$APP/"
    done
}

# Writes $APP/gesture.ini from standard input, with CR LF line ends.
e2e_ini() { sed 's/$/\r/' > "$APP/gesture.ini"; }

# Starts Quillo.exe from $APP in the background; QUILLO_PID is its process. A Quillo of an
# earlier test that is still ending holds the single-instance event, and the new one would end
# at once: it must be gone before.
e2e_start_quillo() {
    e2e_probe gone TForm1 15000 || e2e_fail "a Quillo of an earlier test is still running"
    # E2E_QUILLO_LOG=<file>: Quillo's standard error (Wine's debug channels, as WINEDEBUG asks)
    # goes there, for looking into a failure by hand.
    (cd "$APP" && exec wine ./Quillo.exe >/dev/null 2>"${E2E_QUILLO_LOG:-/dev/null}") &
    QUILLO_PID=$!
    _e2e_pids+=("$QUILLO_PID")
}

e2e_probe() { (cd "$APP" && wine ./e2e_probe.exe "$@"); }

# Starts Quillo and waits until it is up: its main window has hidden itself after start-up.
# Then gives it [seconds] (1 unless told) to settle.
# The wait is taken in steps of a second, so a probe that could not run (Wine busy starting
# another program) is simply asked again, and a Quillo that ended during start-up is reported as
# such.
e2e_start_quillo_ready() {
    e2e_start_quillo
    local start=$SECONDS
    until e2e_probe wait TForm1 1000 hidden; do
        kill -0 "$QUILLO_PID" 2>/dev/null || e2e_fail "Quillo ended during start-up"
        [ $((SECONDS - start)) -lt 20 ] || e2e_fail "Quillo did not start"
    done
    kill -0 "$QUILLO_PID" 2>/dev/null || e2e_fail "Quillo ended during start-up"
    sleep "${1:-1}"
}

# Waits (seconds) for a process to end; fails after the timeout.
e2e_wait_exit() {
    local pid=$1 seconds=$2 i
    for i in $(seq $((seconds * 10))); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# Shows a white window at (600, 100), 200x200 (or at [x y width height]), on top of everything,
# that counts the middle presses and releases it receives into $WORK/target.txt ("presses
# releases"); stopped at the end.
# The wait is taken in steps of a second, as for Quillo: a probe that could not run (Wine busy
# starting the target on a loaded machine) is simply asked again.
e2e_start_target() {
    (cd "$APP" && exec wine ./e2e_probe.exe target "${1:-600}" "${2:-100}" "${3:-200}" "${4:-200}" "$(e2e_winpath "$WORK/target.txt")" >/dev/null 2>&1) &
    local pid=$! start=$SECONDS
    _e2e_pids+=("$pid")
    until e2e_probe wait QuilloClickTarget 1000 visible; do
        kill -0 "$pid" 2>/dev/null || e2e_fail "the click target ended before it appeared"
        [ $((SECONDS - start)) -lt 20 ] || e2e_fail "the click target did not appear"
    done
    sleep 0.5
}

# What the click target has counted: "presses releases".
e2e_target() { tr -d '\r' < "$WORK/target.txt"; }

# Opens Quillo's window with a click on its notification-area icon and lets it settle.
e2e_show_window() {
    xdotool mousemove 1013 757 click 1
    e2e_probe wait TForm1 5000 visible || e2e_fail "the icon's click did not show the window"
    sleep 1.5
}

# Waits (up to 5 s) until the X pointer is at (x, y).
e2e_wait_pointer() {
    local i
    for i in $(seq 50); do
        [ "$(xdotool getmouselocation | cut -d' ' -f1-2)" = "x:$1 y:$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# Starts a recording with the pointer already in the middle of the screen, where the recording
# puts the cursor and measures from: a click on the button would leave Wine's pointer at the
# button for a moment on a loaded machine, and the recording would take that jump as a move.
# <id> is the record button's; waits (up to 5 s) for its recording caption.
e2e_start_recording_in_place() {
    local i
    xdotool mousemove 512 384
    e2e_probe postclick TForm1 "$1" || e2e_fail "no record button"
    for i in $(seq 50); do
        [ "$(e2e_probe text TForm1 "$1" | tr -d '\r')" = "Recording..." ] && return 0
        sleep 0.1
    done
    e2e_fail "the recording did not start"
}

# The middle of the window's child <id> on the screen: "x y".
e2e_center() {
    e2e_probe rect TForm1 "$1" ${2:+"$2"} | tr -d '\r' |
        awk '{ printf "%d %d\n", ($1 + $3) / 2, ($2 + $4) / 2 }'
}

e2e_shot() { import -display "$DISPLAY" -window root "$SHOTS/$1.png"; }

# How many pixels of the screenshot <name> in the rectangle <x> <y> <width> <height> have the
# colour <r,g,b> (within a few levels, for the odd rounding of a display). Pixels that are black
# already (a console window that a launched batch file opens) are not counted.
e2e_colour_count() {
    convert "$SHOTS/$1.png" -crop "$4x$5+$2+$3" +repage -alpha off \
        -fuzz 0% -fill white -opaque black \
        -fuzz 3% -fill black -opaque "rgb($6)" -fill white +opaque black \
        -format '%[fx:round(w*h*(1-mean))]' info:
}

# The value of a key of gesture.ini (first match, CR removed).
e2e_ini_value() {
    grep -i "^$1=" "$APP/gesture.ini" | head -n 1 | cut -d= -f2- | tr -d '\r'
}

# The Windows name of a Linux path (Wine maps / to drive Z:).
e2e_winpath() { echo "Z:$1" | tr / '\\'; }

# A batch file that appends a line to <log> each time it runs; prints its Windows path.
e2e_marker_bat() {
    local name=$1
    printf '@echo off\r\necho x>> "%s"\r\n' "$(e2e_winpath "$WORK/$name.log")" > "$WORK/$name.bat"
    e2e_winpath "$WORK/$name.bat"
}

# How many times the marker of that name was written.
e2e_marks() { if [ -f "$WORK/$1.log" ]; then grep -c x "$WORK/$1.log"; else echo 0; fi; }

# Waits until the marker count reaches <n> (up to <seconds>); fails otherwise. Then waits for
# the batch file's console window to go: under Wine a press that X hands to the window of a
# process that is ending is lost before any hook sees it, and the next stroke may start there.
e2e_wait_marks() {
    local name=$1 n=$2 seconds=$3 i
    for i in $(seq $((seconds * 10))); do
        if [ "$(e2e_marks "$name")" -ge "$n" ]; then
            e2e_probe gone WineConsoleClass 10000 || true
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Draws with the middle button: e2e_drag x y dx1 dy1 [dx2 dy2 ...]; each leg is drawn in
# steps of at most 25 pixels, slowly enough for the 10 ms recognition passes. One xdotool run.
#
# With E2E_DRAG_AFTER_START=1 the strokes wait until the press has started the recognition
# (Button1 reads "Waiting..."): on a machine so loaded that Quillo's thread takes the press
# late, the recognition would otherwise begin part-way through the first stroke and find
# another symbol, or none. E2E_DRAG_HOLD sets the pause before the release (seconds, 0.05);
# E2E_DRAG_AFTER adds xdotool commands after it, in the same run.
e2e_drag() {
    local x=$1 y=$2
    shift 2
    local args=(mousemove "$x" "$y" sleep 0.05 mousedown 2 sleep 0.05)
    if [ "${E2E_DRAG_AFTER_START:-}" = 1 ]; then
        xdotool "${args[@]}"
        args=()
        local i
        for i in $(seq 50); do
            e2e_probe child TForm1 "Waiting..." >/dev/null 2>&1 && break
            sleep 0.1
        done
    fi
    while [ $# -ge 2 ]; do
        local dx=$1 dy=$2 steps i
        shift 2
        steps=$(( (${dx#-} > ${dy#-} ? ${dx#-} : ${dy#-}) / 25 + 1 ))
        for i in $(seq "$steps"); do
            args+=(mousemove "$((x + dx * i / steps))" "$((y + dy * i / steps))" sleep 0.03)
        done
        x=$((x + dx))
        y=$((y + dy))
    done
    args+=(sleep "${E2E_DRAG_HOLD:-0.05}" mouseup 2)
    # shellcheck disable=SC2206  # words for xdotool, split on purpose
    [ -z "${E2E_DRAG_AFTER:-}" ] || args+=($E2E_DRAG_AFTER)
    xdotool "${args[@]}"
}
