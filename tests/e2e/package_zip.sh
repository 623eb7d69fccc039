#!/usr/bin/env bash
# The portable zip: it holds exactly the folder Quillo\ with the three binaries, the read-me and
# the licence; every binary carries the version resource of this version; and Quillo starts
# from a folder unpacked from it, shows the version in its title and writes gesture.ini there.
#   package_zip.sh <bin-dir> <dist-dir> <version>
source "$(dirname "$0")/harness.sh" "$1"
VERSION=$3
ZIP=$(cd "$2" && pwd)/Quillo-$VERSION-win64.zip
[ -f "$ZIP" ] || e2e_fail "$ZIP is missing"

e2e_log "contents"
expected=$(printf '%s\n' Quillo/ Quillo/Hookra.dll Quillo/LICENSE.txt Quillo/Quillo.exe \
    Quillo/README.txt Quillo/parser.dll | sort)
actual=$(cmake -E tar tf "$ZIP" | sort)
[ "$actual" = "$expected" ] || e2e_fail "the zip holds: $(echo $actual)"
(cd "$WORK" && cmake -E tar xf "$ZIP")
UNPACKED=$WORK/Quillo
for f in Quillo.exe Hookra.dll parser.dll; do
    cmp -s "$BIN/$f" "$UNPACKED/$f" || e2e_fail "$f in the zip is not the built one"
done
grep -q "Copyright (c) 2026 The Quillo developers" "$UNPACKED/LICENSE.txt" || e2e_fail "no licence"

e2e_log "version resources"
cp "$BIN/e2e_probe.exe" "$APP/"
quad=$(echo "$VERSION.0.0.0" | cut -d. -f1-4)  # 1.48 is 1.48.0.0
for f in Quillo.exe Hookra.dll parser.dll; do
    info=$(e2e_probe version "$(e2e_winpath "$UNPACKED/$f")" | tr -d '\r') ||
        e2e_fail "$f has no version resource"
    case "$info" in
        "$VERSION|$VERSION|"*"|Quillo|$quad") ;;
        *) e2e_fail "version resource of $f: $info" ;;
    esac
done

e2e_log "start from the unpacked folder"
(cd "$WORK" && exec wine "$UNPACKED/Quillo.exe" >/dev/null 2>&1) &
QUILLO_PID=$!
_e2e_pids+=("$QUILLO_PID")
e2e_probe wait TForm1 20000 hidden || e2e_fail "Quillo did not start from the unpacked folder"
# The window exists, hidden, before start-up has given it its caption: wait for the caption.
for i in $(seq 40); do
    title=$(e2e_probe find TForm1 | tr -d '\r' | cut -d' ' -f6-)
    case "$title" in "-=::[Quillo v$VERSION]::=-"*) break ;; esac
    sleep 0.25
done
case "$title" in
    "-=::[Quillo v$VERSION]::=-"*) ;;
    *) e2e_fail "title: $title" ;;
esac
e2e_probe close TForm1
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not end after the close request"
grep -q "^Language=English" "$UNPACKED/gesture.ini" ||
    e2e_fail "gesture.ini was not written beside the unpacked Quillo.exe"
e2e_log "ok"
