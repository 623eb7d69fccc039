#!/usr/bin/env bash
# Runs hookra_wine_check.exe against Hookra.dll (and the timing build Hookra_timed.dll, when
# present) under Wine, in a virtual desktop on an Xvfb display: low-level hooks only see input
# there.
#
#   wine-check.sh <bin-dir>     folder of a MinGW build holding Hookra.dll and the check
#
# With QUILLO_WINEPREFIX and DISPLAY both set, that prefix and display are used as they are.
# Otherwise a throw-away prefix and a private Xvfb are set up, and stopped again at the end.
set -u

bin_dir=${1:?usage: wine-check.sh <bin-dir>}
bin_dir=$(cd "$bin_dir" && pwd) || exit 2

check_exe=$bin_dir/hookra_wine_check.exe
if [ ! -f "$check_exe" ]; then
    check_exe=$(find "$bin_dir" -maxdepth 4 -name hookra_wine_check.exe -print -quit)
fi
if [ -z "$check_exe" ] || [ ! -f "$bin_dir/Hookra.dll" ]; then
    echo "wine-check: no Hookra.dll / hookra_wine_check.exe under $bin_dir" >&2
    exit 2
fi

export WINEDEBUG=-all
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="

tmp_dir=
xvfb_pid=
own_prefix=0

cleanup() {
    if [ "$own_prefix" = 1 ] && [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k >/dev/null 2>&1
        wineserver -w >/dev/null 2>&1
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    if [ -n "$tmp_dir" ]; then rm -rf "$tmp_dir"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_xvfb() {
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X$n-lock" ] && continue
        [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$tmp_dir/xvfb.log" 2>&1 &
        xvfb_pid=$!
        local i
        for i in $(seq 1 50); do
            if ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
            if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
    done
    echo "wine-check: could not start Xvfb" >&2
    return 1
}

if [ -n "${QUILLO_WINEPREFIX:-}" ] && [ -n "${DISPLAY:-}" ]; then
    export WINEPREFIX=$QUILLO_WINEPREFIX
else
    tmp_dir=$(mktemp -d /tmp/hookra-wine.XXXXXX) || exit 2
    start_xvfb || exit 2
    export WINEPREFIX=$tmp_dir/prefix
    own_prefix=1
    echo "wine-check: new prefix $WINEPREFIX on display $DISPLAY"
    wineboot -i >"$tmp_dir/wineboot.log" 2>&1
    wineserver -w
    # A virtual desktop: there low-level hooks see the input sent with SendInput.
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f \
        >/dev/null 2>&1
    wineserver -k
    wineserver -w
fi

status=0
for dll in Hookra.dll Hookra_timed.dll; do
    [ -f "$bin_dir/$dll" ] || continue
    dll_path=$(winepath -w "$bin_dir/$dll" 2>/dev/null)
    timeout 120 wine "$check_exe" "$dll_path" || status=1
done
exit $status
