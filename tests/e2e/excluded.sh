#!/usr/bin/env bash
# Excluded programs under Wine (the one symbol is a stroke to the left). Two copies of the click target under other names, cadtool.exe
# (listed in [Exclude]) and painter.exe, overlapping, painter on top. A stroke in cadtool reaches
# it as a press and a release and launches nothing; the same stroke where painter covers it
# launches; a stroke there 50 ms after a left click brought cadtool to the front is cadtool's,
# also when both are topmost windows.
# The tray's "Exclude <program>" item adds the program that was in front. The dialog, opened
# from the main window's button, removes and adds entries in English and in Russian; section
# [Exclude] of gesture.ini is as the user left it after each change and after Exit. Once cadtool
# is minimised, the stroke where it lay launches.
# Screenshots: excluded-tray-menu, excluded-minimised, excluded-window,
# excluded-dialog-english/russian and the English dialog alone, excluded-dialog (the dialog at
# 150 %: display_scale.sh).
source "$(dirname "$0")/harness.sh" "$1"

readonly BUTTON8=126 LANG=121
readonly ENTRIES=10 REMOVE=11 NAME=14 CLOSE=2

e2e_install
cp "$APP/e2e_probe.exe" "$APP/cadtool.exe"
cp "$APP/e2e_probe.exe" "$APP/painter.exe"
one=$(e2e_marker_bat one)
e2e_ini <<INI
[Main]
Language=English
Num=1
1=180
A0=$one
MB=2
UM=1
[Exclude]
Num=1
1=cadtool.exe
INI

# The entries of section [Exclude], on one line: "Num=2 1=a.exe 2=b.exe".
exclude_section() {
    tr -d '\r' < "$APP/gesture.ini" |
        awk '/^\[/ { inside = ($0 == "[Exclude]"); next } inside && NF { print }' | xargs
}

# Waits (up to 5 s) until the section reads <expected>; fails otherwise.
expect_section() {
    local i
    for i in $(seq 50); do
        [ "$(exclude_section)" = "$1" ] && return 0
        sleep 0.1
    done
    e2e_fail "[Exclude] reads '$(exclude_section)', not '$1' ($2)"
}

# Starts a copy of the click target: <exe> <name> <z> x y width height; it counts into
# $WORK/<name>.txt, in the Z-order like any other window (z "normal") or topmost (z "topmost").
# Waits until there are <n> targets.
start_target_as() {
    local exe=$1 name=$2 z=$3 n=$4 start=$SECONDS
    shift 4
    (cd "$APP" && exec wine "./$exe" target "$@" "$(e2e_winpath "$WORK/$name.txt")" "$z" \
        >/dev/null 2>&1) &
    _e2e_pids+=("$!")
    wait_targets "$n"
}
wait_targets() {
    local start=$SECONDS
    until [ "$(e2e_probe count QuilloClickTarget | tr -d '\r')" = "$1" ]; do
        [ $((SECONDS - start)) -lt 20 ] || e2e_fail "not $1 click targets on the screen"
        sleep 0.2
    done
}
counts() { tr -d '\r' < "$WORK/$1.txt"; }

# The symbol's stroke, to the left, from (400, 250) where painter covers cadtool: xdotool's
# commands, to follow others in one run.
readonly STROKE=(mousemove 400 250 sleep 0.05 mousedown 2 sleep 0.03 mousemove 375 250 sleep 0.03
    mousemove 350 250 sleep 0.03 mousemove 325 250 sleep 0.03 mousemove 300 250 sleep 0.03
    mousemove 275 250 sleep 0.03 mousemove 250 250 sleep 0.05 mouseup 2)

# Clicks item <n> of the tray menu (Restore, Exclude <program>, Excluded programs..., Exit),
# after a screenshot [name] of the open menu. The keys do not reach the menu while Quillo's
# window is hidden under Wine: the item is clicked where the menu's window shows it.
tray_item() {
    local i menu visible left top right bottom
    xdotool mousemove 1013 757 sleep 0.2 click 3
    for i in $(seq 50); do
        menu=$(e2e_probe find '#32768' | tr -d '\r') && [ "${menu%% *}" = 1 ] && break
        sleep 0.1
    done
    read -r visible left top right bottom _ <<<"$menu"
    [ "$visible" = 1 ] || e2e_fail "the tray menu did not open"
    sleep 0.3
    [ -z "${2:-}" ] || e2e_shot "$2"
    # Four items of one height between the menu's borders.
    xdotool mousemove $(((left + right) / 2)) $((top + (bottom - top) * (2 * $1 + 1) / 8)) \
        sleep 0.2 click 1
}

e2e_start_quillo_ready
start_target_as cadtool.exe cadtool normal 1 80 80 400 300
start_target_as painter.exe painter normal 2 380 180 400 300
sleep 0.5  # more than one look at the windows (every 250 ms) since painter came up

e2e_log "a stroke in cadtool, where nothing covers it, reaches it and launches nothing"
e2e_drag 300 150 -150 0
sleep 1
[ "$(counts cadtool)" = "1 1" ] || e2e_fail "cadtool saw '$(counts cadtool)' middle presses/releases"
[ "$(e2e_marks one)" = 0 ] || e2e_fail "a stroke in an excluded program launched"

e2e_log "the stroke where painter covers cadtool launches"
# The middle press activated cadtool: a left click puts painter back on top.
xdotool mousemove 700 420 sleep 0.1 click 1 sleep 0.5 "${STROKE[@]}"
e2e_wait_marks one 1 10 || e2e_fail "a stroke in painter, which is not excluded, did not launch (painter saw '$(counts painter)', cadtool '$(counts cadtool)')"
[ "$(counts painter)" = "0 0" ] || e2e_fail "painter saw '$(counts painter)' of a stroke"
[ "$(counts cadtool)" = "1 1" ] || e2e_fail "cadtool saw '$(counts cadtool)' of painter's stroke"

e2e_log "the same stroke 50 ms after a left click brought cadtool to the front is cadtool's"
sleep 0.5
xdotool mousemove 120 300 sleep 0.1 click 1 sleep 0.05 "${STROKE[@]}"
sleep 1
[ "$(counts cadtool)" = "2 2" ] || e2e_fail "cadtool saw '$(counts cadtool)' after the click"
[ "$(e2e_marks one)" = 1 ] || e2e_fail "the stroke in cadtool after the click launched"

e2e_log "the same with both topmost: the click raises cadtool over painter's topmost window"
start_target_as cadtool.exe cadtool-top topmost 3 80 500 400 200
start_target_as painter.exe painter-top topmost 4 380 530 400 200
sleep 0.5
# The click just above painter's window, the press 50 ms later just inside it.
xdotool mousemove 440 510 sleep 0.1 click 1 sleep 0.05 mousemove 440 560 mousedown 2 \
    sleep 0.03 mousemove 415 560 sleep 0.03 mousemove 390 560 sleep 0.03 mousemove 365 560 \
    sleep 0.03 mousemove 340 560 sleep 0.03 mousemove 315 560 sleep 0.03 mousemove 290 560 \
    sleep 0.05 mouseup 2
sleep 1
[ "$(counts cadtool-top)" = "1 1" ] || e2e_fail "topmost cadtool saw '$(counts cadtool-top)' after the click"
[ "$(counts painter-top)" = "0 0" ] || e2e_fail "topmost painter saw '$(counts painter-top)'"
[ "$(e2e_marks one)" = 1 ] || e2e_fail "the stroke in topmost cadtool after the click launched"
touch "$WORK/cadtool-top.txt.stop" "$WORK/painter-top.txt.stop"
wait_targets 2

e2e_log "painter in front: the tray's one-click item excludes it"
xdotool mousemove 700 420 sleep 0.1 click 1 sleep 0.5
tray_item 1 excluded-tray-menu
expect_section "Num=2 1=cadtool.exe 2=painter.exe" "the tray's item"
e2e_drag 750 420 -150 0
sleep 1
[ "$(counts painter)" = "1 1" ] || e2e_fail "painter saw '$(counts painter)' once excluded"
[ "$(e2e_marks one)" = 1 ] || e2e_fail "a stroke in painter launched once it was excluded"

e2e_log "cadtool minimised: the stroke where it lay launches"
touch "$WORK/cadtool.txt.min"
sleep 1  # the target minimises itself within 50 ms; Quillo looks at the windows every 250 ms
e2e_shot excluded-minimised
e2e_drag 300 150 -150 0
e2e_wait_marks one 2 10 || e2e_fail "a stroke where the minimised cadtool lay did not launch (cadtool saw '$(counts cadtool)')"
[ "$(counts cadtool)" = "2 2" ] || e2e_fail "the minimised cadtool saw '$(counts cadtool)'"

# Opens the dialog with the main window's button and waits for it.
open_dialog() {
    e2e_probe postclick TForm1 $BUTTON8 || e2e_fail "no button for the excluded programs"
    e2e_probe wait TForm3 5000 visible || e2e_fail "the button did not open the dialog"
    sleep 0.5
}
close_dialog() {
    e2e_probe postclick TForm3 $CLOSE || e2e_fail "no Close button"
    e2e_probe wait TForm3 5000 hidden || e2e_fail "Close did not close the dialog"
}
# Types <name> into the dialog's name box and presses Enter (its default button, Add).
type_name() {
    read -r x y <<<"$(e2e_probe rect TForm3 $NAME | tr -d '\r' |
        awk '{ printf "%d %d\n", ($1 + $3) / 2, ($2 + $4) / 2 }')"
    xdotool mousemove "$x" "$y" sleep 0.1 click 1 sleep 0.2 type --delay 20 "$1"
    xdotool sleep 0.1 key Return
}

e2e_log "English: the main window's button opens the dialog; Remove, then a name typed and Add"
e2e_show_window
e2e_shot excluded-window
[ "$(e2e_probe text TForm1 $BUTTON8 | tr -d '\r')" = "Excluded programs..." ] ||
    e2e_fail "the button reads '$(e2e_probe text TForm1 $BUTTON8)'"
open_dialog
[ "$(e2e_probe lines TForm3 $ENTRIES | tr -d '\r')" = 2 ] || e2e_fail "the dialog does not list both entries"
e2e_shot excluded-dialog-english
# The dialog alone, as README shows it.
read -r _ left top right bottom _ <<<"$(e2e_probe find TForm3 | tr -d '\r')"
convert "$SHOTS/excluded-dialog-english.png" -crop "$((right - left))x$((bottom - top))+$left+$top" \
    +repage "$SHOTS/excluded-dialog.png"
touch "$WORK/cadtool.txt.stop" "$WORK/painter.txt.stop"
e2e_probe postclick TForm3 $REMOVE || e2e_fail "no Remove button"
expect_section "Num=1 1=painter.exe" "Remove with the first entry selected"
type_name notepad.exe
expect_section "Num=2 1=painter.exe 2=notepad.exe" "a typed name added"
[ "$(e2e_probe lines TForm3 $ENTRIES | tr -d '\r')" = 2 ] || e2e_fail "the dialog's list is out of step"
close_dialog

e2e_log "Russian: the same in the other language"
e2e_probe select TForm1 $LANG 1 || e2e_fail "could not choose Russian"
for i in $(seq 50); do
    [ "$(e2e_probe text TForm1 $BUTTON8 | tr -d '\r')" = "Программы-исключения..." ] && break
    sleep 0.1
done
[ "$(e2e_probe text TForm1 $BUTTON8 | tr -d '\r')" = "Программы-исключения..." ] ||
    e2e_fail "the button reads '$(e2e_probe text TForm1 $BUTTON8)' in Russian"
open_dialog
[ "$(e2e_probe text TForm3 $REMOVE | tr -d '\r')" = "&Удалить" ] || e2e_fail "the dialog is not in Russian"
e2e_shot excluded-dialog-russian
e2e_probe postclick TForm3 $REMOVE || e2e_fail "no Remove button"
expect_section "Num=1 1=notepad.exe" "Remove in Russian"
type_name cadtool.exe
expect_section "Num=2 1=notepad.exe 2=cadtool.exe" "a typed name added in Russian"
close_dialog

e2e_log "Exit from the tray menu keeps the list as the user left it"
tray_item 3
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Exit did not end Quillo"
expect_section "Num=2 1=notepad.exe 2=cadtool.exe" "after Exit"
[ "$(e2e_ini_value Language)" = Russian ] || e2e_fail "the language was not kept"
e2e_log "ok"
