#!/usr/bin/env bash
# Runs storage_wine_check.exe under Wine in a scratch folder, and writes once through a settings
# file that is a symbolic link: the link must stay a link and its target take the text.
# Usage: wine-check.sh <bin-dir>   (the folder holding storage_wine_check.exe)
# Uses $QUILLO_WINEPREFIX when set; otherwise a throw-away prefix that is removed at the end.
set -eu

bin_dir=$(cd "${1:?usage: wine-check.sh <bin-dir>}" && pwd)
exe=$bin_dir/storage_wine_check.exe
[ -f "$exe" ] || { echo "wine-check: $exe not found" >&2; exit 2; }

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d /tmp/quillo-storage.XXXXXX)
own_prefix=""
. "$(dirname "$0")/../../scripts/wine-session.sh"
cleanup() {
    if [ -n "$own_prefix" ]; then
        wine_session_end
        rm -rf "$own_prefix"
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
if [ -n "${QUILLO_WINEPREFIX:-}" ]; then
    export WINEPREFIX="$QUILLO_WINEPREFIX"
else
    own_prefix=$(mktemp -d /tmp/quillo-storage-wine.XXXXXX)
    wine_prefix_ready "$own_prefix"
fi

winpath() { echo "Z:$1" | tr / '\\'; }

status=0
wine "$exe" "$(winpath "$work")" || status=1

# A settings file that is a link into a synced folder.
mkdir -p "$work/synced"
printf 'old\r\n' > "$work/synced/gesture.ini"
ln -s "$work/synced/gesture.ini" "$work/gesture.ini"
if wine "$exe" write "$(winpath "$work/gesture.ini")" "through the link"; then
    echo "ok: a write through a link"
else
    echo "FAILED: a write through a link"; status=1
fi
if [ -L "$work/gesture.ini" ]; then
    echo "ok: the link is still a link"
else
    echo "FAILED: the link was replaced by a plain file"; status=1
fi
if [ "$(cat "$work/synced/gesture.ini")" = "through the link" ]; then
    echo "ok: the link's target holds the new text"
else
    echo "FAILED: the target holds '$(cat "$work/synced/gesture.ini")'"; status=1
fi
exit "$status"
