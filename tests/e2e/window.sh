#!/usr/bin/env bash
# The real window: defaults without a settings file, the tray icon, autostart, the about box's
# place, Exit from the tray menu, and the Russian interface.
source "$(dirname "$0")/harness.sh" "$1"

tray_x=1013
tray_y=757
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

e2e_install
rm -f "$APP/gesture.ini"
wine reg delete "$run_key" /v Quillo /f >/dev/null 2>&1 || true

e2e_log "starts hidden, with defaults and no settings file"
e2e_start_quillo
e2e_probe wait TForm1 20000 hidden || e2e_fail "the main window did not start hidden"
[ ! -f "$APP/gesture.ini" ] || e2e_fail "start-up created gesture.ini"

e2e_log "a click on the tray icon restores the window"
sleep 0.5
xdotool mousemove $tray_x $tray_y sleep 0.2 click 1
e2e_probe wait TForm1 5000 visible || e2e_fail "the tray icon did not restore the window"
sleep 0.5
e2e_shot window-english
for control in "Use mouse button" "Advanced Record" "Autoload" "Fading" "Middle"; do
    state=$(e2e_probe child TForm1 "$control" | tr -d '\r')
    [ "${state%% *}" = 0 ] || e2e_fail "$control is checked by default"
done
[ "$(e2e_probe child TForm1 Left | tr -d '\r')" = "0 0 1" ] || e2e_fail "Left is not a disabled choice"
[ "$(e2e_probe child TForm1 Start | tr -d '\r')" = "0 1 1" ] || e2e_fail "no Start button"

e2e_log "Autoload writes the quoted path under the Run key, and removes it again"
e2e_probe click TForm1 Autoload
value=$(wine reg query "$run_key" /v Quillo 2>/dev/null | tr -d '\r' | grep Quillo || true)
case "$value" in
    *'"'*'Quillo.exe"') ;;
    *) e2e_fail "Run value is '$value'" ;;
esac
e2e_probe click TForm1 Autoload
if wine reg query "$run_key" /v Quillo >/dev/null 2>&1; then e2e_fail "the Run value stayed"; fi

e2e_log "Trail is on by default; its check box writes Trail at once"
[ "$(e2e_probe child TForm1 Trail | tr -d '\r')" = "1 1 1" ] || e2e_fail "Trail is not a checked box"
e2e_probe click TForm1 Trail
[ "$(e2e_ini_value Trail)" = 0 ] || e2e_fail "unchecking Trail did not write Trail=0"
e2e_probe click TForm1 Trail
[ "$(e2e_ini_value Trail)" = 1 ] || e2e_fail "checking Trail did not write Trail=1"

e2e_log "About opens centred on the work area of the main window's monitor"
e2e_probe postclick TForm1 107 || e2e_fail "no About button (id 107)"
e2e_probe wait TForm2 5000 visible || e2e_fail "the about box did not open"
read -r _ left top right bottom _ < <(e2e_probe find TForm2 | tr -d '\r')
read -r work_left work_top work_right work_bottom < <(e2e_probe workarea | tr -d '\r')
dx=$(((left + right) - (work_left + work_right)))
dy=$(((top + bottom) - (work_top + work_bottom)))
[ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] ||
    e2e_fail "the about box $left $top $right $bottom is not centred on $work_left $work_top $work_right $work_bottom"
e2e_shot about-box
e2e_probe click TForm2 Ok || e2e_fail "no Ok in the about box"
e2e_probe wait TForm2 5000 hidden || e2e_fail "the about box did not close"

e2e_log "Exit from the tray menu saves the language and the scale"
xdotool mousemove $tray_x $tray_y sleep 0.2 click 3 sleep 0.5 key Up sleep 0.1 key Return
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Exit did not end Quillo"
[ "$(e2e_ini_value Language)" = English ] || e2e_fail "Language was not saved"
[ "$(e2e_ini_value Scale)" = 15 ] || e2e_fail "Scale was not saved"

e2e_log "Russian"
e2e_ini <<'INI'
[Main]
Language=Russian
Num=1
1=0 90 180
x2=60
y2=120
INI
e2e_start_quillo
e2e_probe wait TForm1 20000 hidden || e2e_fail "Quillo did not start in Russian"
sleep 0.5
xdotool mousemove $tray_x $tray_y sleep 0.2 click 1
e2e_probe wait TForm1 5000 visible || e2e_fail "the tray icon did not restore the window"
e2e_probe child TForm1 "Использовать кнопки мыши" >/dev/null || e2e_fail "no Russian caption"
e2e_probe child TForm1 "Старт" >/dev/null || e2e_fail "no Russian Start button"
sleep 0.3
e2e_shot window-russian
e2e_probe close TForm1
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not close"
[ "$(e2e_ini_value Language)" = Russian ] || e2e_fail "the Russian choice was not kept"
e2e_log "ok"
