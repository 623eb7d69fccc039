#!/usr/bin/env bash
# The per-user installer, in a fresh Wine prefix of its own:
# - a silent install puts the files, the Start-menu shortcut and the Uninstall entry in place,
#   and Quillo runs from the install folder and writes gesture.ini there;
# - installing again while Quillo runs closes Quillo the polite way (it saves "Language" and
#   "Scale" as on Exit), replaces the older binaries and keeps the symbols of gesture.ini;
# - a silent uninstall while Quillo runs with Autoload on closes it and leaves nothing but
#   gesture.ini: no binaries, shortcut, Uninstall entry or Run value.
#   installer.sh <bin-dir> <dist-dir> <version>
unset QUILLO_WINEPREFIX  # the harness makes a fresh prefix and display for this script
source "$(dirname "$0")/harness.sh" "$1"
VERSION=$3
SETUP=$(cd "$2" && pwd)/Quillo-$VERSION-setup.exe
[ -f "$SETUP" ] || e2e_fail "$SETUP is missing"
# No menu entries of the Wine prefix on the Linux desktop.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
cp "$BIN/e2e_probe.exe" "$APP/"

uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillo'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
winvar() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
INSTDIR_WIN="$(winvar LOCALAPPDATA)\\Programs\\Quillo"
INSTDIR=$(winepath -u "$INSTDIR_WIN" 2>/dev/null)
SHORTCUT=$(winepath -u "$(winvar APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Quillo.lnk" \
    2>/dev/null)
ini_value() { grep -i "^$1=" "$INSTDIR/gesture.ini" | head -n 1 | cut -d= -f2- | tr -d '\r'; }
reg_value() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | grep -i "^ *$2 " | sed 's/.*REG_[A-Z_]* *//'; }

start_installed_quillo() {
    (cd "$WORK" && exec wine "$INSTDIR/Quillo.exe" >/dev/null 2>&1) &
    QUILLO_PID=$!
    _e2e_pids+=("$QUILLO_PID")
    e2e_probe wait TForm1 20000 hidden || e2e_fail "Quillo did not start from $INSTDIR"
    sleep 1
}

e2e_log "silent install"
wine "$SETUP" /S || e2e_fail "the installer failed"
for f in Quillo.exe Hookra.dll parser.dll; do
    cmp -s "$BIN/$f" "$INSTDIR/$f" || e2e_fail "$f is not installed in $INSTDIR"
done
for f in README.txt LICENSE.txt Uninstall.exe; do
    [ -f "$INSTDIR/$f" ] || e2e_fail "$f is not installed"
done
[ -f "$SHORTCUT" ] || e2e_fail "no Start-menu shortcut"
grep -qa "Quillo.exe" "$SHORTCUT" || e2e_fail "the shortcut does not name Quillo.exe"
[ "$(reg_value "$uninstall_key" DisplayName)" = Quillo ] || e2e_fail "no Uninstall entry"
[ "$(reg_value "$uninstall_key" DisplayVersion)" = "$VERSION" ] || e2e_fail "DisplayVersion"
[ "$(reg_value "$uninstall_key" Publisher)" = "The Quillo developers" ] || e2e_fail "Publisher"
[ "$(reg_value "$uninstall_key" DisplayIcon)" = "$INSTDIR_WIN\\Quillo.exe,0" ] ||
    e2e_fail "DisplayIcon: $(reg_value "$uninstall_key" DisplayIcon)"
[ "$(reg_value "$uninstall_key" UninstallString)" = "\"$INSTDIR_WIN\\Uninstall.exe\"" ] ||
    e2e_fail "UninstallString: $(reg_value "$uninstall_key" UninstallString)"
size=$(reg_value "$uninstall_key" EstimatedSize)
[ $((size)) -ge 700 ] || e2e_fail "EstimatedSize: $size"

e2e_log "Quillo runs from the install folder"
start_installed_quillo
e2e_probe close TForm1
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not end after the close request"
grep -q "^Language=English" "$INSTDIR/gesture.ini" || e2e_fail "no gesture.ini in $INSTDIR"

e2e_log "install over an older version while Quillo runs"
# Symbols of the user, and no saved "Language" or "Scale": the close path adds those.
printf '[Main]\r\nNum=2\r\n1=0 90\r\nA0=notepad.exe\r\n2=180 270 0\r\nA1=calc.exe\r\n' \
    > "$INSTDIR/gesture.ini"
cp "$INSTDIR/gesture.ini" "$WORK/symbols.ini"
# An "older" build: the same code with other bytes at the end of each file.
for f in Quillo.exe Hookra.dll parser.dll; do printf 'older' >> "$INSTDIR/$f"; done
start_installed_quillo
wine "$SETUP" /S || e2e_fail "the installer failed over a running Quillo"
kill -0 "$QUILLO_PID" 2>/dev/null && e2e_fail "Quillo still runs after the installer ended"
for f in Quillo.exe Hookra.dll parser.dll; do
    cmp -s "$BIN/$f" "$INSTDIR/$f" || e2e_fail "$f was not replaced"
done
grep -v -e '^Language=' -e '^Scale=' "$INSTDIR/gesture.ini" | cmp -s - "$WORK/symbols.ini" ||
    e2e_fail "the symbols of gesture.ini changed: $(cat -A "$INSTDIR/gesture.ini")"
[ "$(ini_value Language)" = English ] || e2e_fail "Quillo did not save Language"
[ "$(ini_value Scale)" = 15 ] || e2e_fail "Quillo did not save Scale"
cp "$INSTDIR/gesture.ini" "$WORK/kept.ini"

e2e_log "silent uninstall while Quillo runs with Autoload on"
start_installed_quillo
e2e_probe click TForm1 Autoload || e2e_fail "no Autoload check box"
[ "$(reg_value "$run_key" Quillo)" = "\"$INSTDIR_WIN\\Quillo.exe\"" ] ||
    e2e_fail "Autoload did not write the Run value: $(reg_value "$run_key" Quillo)"
# The uninstaller runs from a copy in the temporary folder and ends when it has removed itself.
wine "$INSTDIR/Uninstall.exe" /S || e2e_fail "the uninstaller failed"
for i in $(seq 300); do
    [ -e "$INSTDIR/Uninstall.exe" ] || break
    sleep 0.1
done
[ -e "$INSTDIR/Uninstall.exe" ] && e2e_fail "the uninstaller did not finish"
e2e_wait_exit "$QUILLO_PID" 5 || e2e_fail "the uninstaller did not close Quillo"
left=$(cd "$INSTDIR" && ls -A)
[ "$left" = gesture.ini ] || e2e_fail "left in $INSTDIR: $left"
cmp -s "$INSTDIR/gesture.ini" "$WORK/kept.ini" || e2e_fail "gesture.ini changed"
[ -e "$SHORTCUT" ] && e2e_fail "the shortcut is left"
wine reg query "$uninstall_key" >/dev/null 2>&1 && e2e_fail "the Uninstall entry is left"
wine reg query "$run_key" /v Quillo >/dev/null 2>&1 && e2e_fail "the Run value is left"
e2e_log "ok"
