# Sourced by the run and test scripts: a 64-bit Wine prefix with a virtual desktop, and an X
# display to show it on. Everything started here is stopped by wine_session_end.
#
#   wine_prefix_ready <dir>   make (once) and export WINEPREFIX=<dir> with a 1024x768 desktop
#   xvfb_start                start a private Xvfb on a free display and export DISPLAY
#   wine_session_end          stop the wineserver of the prefix and the Xvfb started here

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
_xvfb_pid=""

wine_prefix_ready() {
    export WINEPREFIX=$1
    [ -f "$WINEPREFIX/.quillo-ready" ] && return 0
    local try
    for try in 1 2 3; do
        echo "Creating the Wine prefix $WINEPREFIX ..."
        if _wine_prefix_create; then
            touch "$WINEPREFIX/.quillo-ready"
            return 0
        fi
        # A server of an earlier attempt (or of a run that is still ending) may hold the
        # prefix: stop it and begin again from an empty folder.
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
        rm -rf "$WINEPREFIX"
        sleep 2
    done
    echo "The Wine prefix $WINEPREFIX could not be made" >&2
    return 1
}

# One attempt; says which step failed.
_wine_prefix_create() {
    local step
    mkdir -p "$WINEPREFIX"
    for step in "wineboot -i" "wineserver -w" \
        "wine reg add HKCU\\Software\\Wine\\Explorer /v Desktop /d Default /f" \
        "wine reg add HKCU\\Software\\Wine\\Explorer\\Desktops /v Default /d 1024x768 /f" \
        "wineserver -k" "wineserver -w"; do
        # A virtual desktop (the two keys): global hooks see input anywhere on it, and hidden
        # windows work without a window manager.
        # Output to a file, not a pipe: the services wineboot starts would keep a pipe open.
        local rc=0
        $step >"$WINEPREFIX.log" 2>&1 </dev/null || rc=$?
        if [ "$rc" -ne 0 ] && [ "$step" != "wineserver -k" ]; then
            echo "  '$step' failed (exit $rc): $(tail -n 3 "$WINEPREFIX.log")" >&2
            return 1
        fi
    done
    rm -f "$WINEPREFIX.log"
}

xvfb_start() {
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
        _xvfb_pid=$!
        local i
        for i in $(seq 50); do
            if xdpyinfo -display ":$n" >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            kill -0 "$_xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$_xvfb_pid" 2>/dev/null || true
        _xvfb_pid=""
    done
    echo "No free X display for Xvfb" >&2
    return 1
}

# Starts the server of the prefix and its background services (device manager, desktop) now,
# detached from any test's output: a service started from inside a test would keep that
# test's output open after it ends, and ctest would wait for it forever.
wine_services_start() {
    wineserver -p
    wine "$1" count Desktop </dev/null >/dev/null 2>&1 || true
}

wine_session_end() {
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    if [ -n "$_xvfb_pid" ]; then
        kill "$_xvfb_pid" 2>/dev/null || true
        wait "$_xvfb_pid" 2>/dev/null || true
        _xvfb_pid=""
    fi
}
