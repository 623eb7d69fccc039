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
if [ -n "${QUILLO_WINEPREFIX:-}" ] && [ -n "${DISPLAY:-}" ]; then
    export WINEPREFIX=$QUILLO_WINEPREFIX
else
    _e2e_own_session=1
    wine_prefix_ready "$WORK/prefix"
    xvfb_start
fi

e2e_cleanup() {
    local pid
    for pid in "${_e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${_e2e_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ -n "$_e2e_own_session" ]; then wine_session_end; fi
    rm -rf "$WORK"
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*" >&2
    e2e_shot "failure-$(basename "$0" .sh)" || true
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

# Starts Quillo.exe from $APP in the background; QUILLO_PID is its process.
e2e_start_quillo() {
    (cd "$APP" && exec wine ./Quillo.exe >/dev/null 2>&1) &
    QUILLO_PID=$!
    _e2e_pids+=("$QUILLO_PID")
}

e2e_probe() { (cd "$APP" && wine ./e2e_probe.exe "$@"); }

# Waits (seconds) for a process to end; fails after the timeout.
e2e_wait_exit() {
    local pid=$1 seconds=$2 i
    for i in $(seq $((seconds * 10))); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

e2e_shot() { import -display "$DISPLAY" -window root "$SHOTS/$1.png"; }

# The value of a key of gesture.ini (first match, CR removed).
e2e_ini_value() {
    grep -i "^$1=" "$APP/gesture.ini" | head -n 1 | cut -d= -f2- | tr -d '\r'
}
