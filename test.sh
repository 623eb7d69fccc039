#!/usr/bin/env bash
# Runs every test of Quillo: the native unit tests, the Windows cross build, and the
# end-to-end tests of the real binaries under Wine. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD

scripts/deps.sh

echo "== Windows build (MinGW-w64)"
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j2
cmake --build --preset mingw -j2 --target dist  # the zip and the installer

echo "== Windows build with clang (MinGW-w64 target, warnings as errors; built, not run)"
cmake --preset clang-mingw >/dev/null
cmake --build --preset clang-mingw -j2

echo "== Native build"
cmake --preset native -DQUILLO_WINDOWS_BIN_DIR="$root/build/mingw/bin" \
    -DQUILLO_WINDOWS_DIST_DIR="$root/build/mingw/dist" >/dev/null
cmake --build --preset native -j2

source scripts/wine-session.sh
trap wine_session_end EXIT
wine_prefix_ready "$root/build/wine-prefix"
xvfb_start
export QUILLO_WINEPREFIX=$WINEPREFIX
# One wineserver with its services for the whole run: each Windows program then starts in a
# fraction of a second.
wine_services_start "$root/build/mingw/bin/e2e_probe.exe"

echo "== Tests"
ctest --preset native -j2
