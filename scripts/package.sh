#!/usr/bin/env bash
# Makes the release packages of Quillo for Windows from a fresh clone:
#   build/mingw/dist/Quillo-<version>-win64.zip    portable: the folder Quillo with the three
#                                                  binaries, README.txt and LICENSE.txt
#   build/mingw/dist/Quillo-<version>-setup.exe    per-user installer (NSIS)
# The version is the one of project() in CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh package
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j2 --target dist
ls -l build/mingw/dist
