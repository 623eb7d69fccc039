#!/usr/bin/env bash
# Builds Quillo for Windows and starts it under Wine: on your X display when there is one,
# otherwise on a private virtual display (Xvfb) that you can look at with screenshots.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD

scripts/deps.sh run
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j2 --target Quillo

source scripts/wine-session.sh
wine_prefix_ready "${QUILLO_WINEPREFIX:-$root/build/wine-prefix}"
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    xvfb_start
    echo "Quillo runs on the private display $DISPLAY (1024x768). Look at it with:"
    echo "  import -display $DISPLAY -window root quillo.png"
    echo "Its icon is in the notification area at the bottom right of the Wine desktop."
fi
trap wine_session_end EXIT

# gesture.ini lives beside the executable.
cd "$root/build/mingw/bin"
echo "Starting Quillo (settings: $PWD/gesture.ini). Ctrl+C ends it."
wine ./Quillo.exe
