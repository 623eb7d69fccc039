#!/bin/sh
# Runs parser_wine_check.exe (which loads parser.dll) under Wine.
# Usage: wine-check.sh <bin-dir>   (the folder holding parser.dll and parser_wine_check.exe)
# Uses $QUILLO_WINEPREFIX when set; otherwise creates a throw-away 64-bit prefix under /tmp and
# stops its wineserver and removes it at the end. No display is needed.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 <bin-dir>" >&2
    exit 2
fi
bin_dir=$(cd "$1" && pwd)
for f in parser.dll parser_wine_check.exe; do
    if [ ! -f "$bin_dir/$f" ]; then
        echo "wine-check: $bin_dir/$f not found (build the mingw targets parser and parser_wine_check)" >&2
        exit 1
    fi
done

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
own_prefix=""
if [ -n "${QUILLO_WINEPREFIX:-}" ]; then
    export WINEPREFIX="$QUILLO_WINEPREFIX"
else
    WINEPREFIX=$(mktemp -d /tmp/quillo-parser-wine.XXXXXX)
    export WINEPREFIX
    own_prefix=$WINEPREFIX
    cleanup() {
        wineserver -k 2>/dev/null || true
        rm -rf "$own_prefix"
    }
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    echo "wine-check: creating prefix $WINEPREFIX"
    WINEARCH=win64 wineboot -i >/dev/null 2>&1
    wineserver -w
fi

cd "$bin_dir"
status=0
wine ./parser_wine_check.exe || status=$?
exit "$status"
