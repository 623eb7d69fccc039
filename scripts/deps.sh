#!/usr/bin/env bash
# Installs what building and testing Quillo needs on Debian, when it is missing.
#   scripts/deps.sh          everything (build, unit tests, cross build, Wine tests)
#   scripts/deps.sh run      only what building and running under Wine needs
#   scripts/deps.sh package  only what the Windows build and its zip and installer need
set -euo pipefail

mode=${1:-}
packages=(cmake make g++ mingw-w64 wine wine64 xvfb xdotool x11-utils imagemagick)
case "$mode" in
    run) ;;
    package) packages=(cmake make mingw-w64 nsis) ;;
    *) packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang lld libclang-rt-14-dev nsis python3) ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}" >/dev/null
