#!/usr/bin/env bash
# A symbol without directions never fires: neither one whose directions entry is missing from
# gesture.ini, nor one made by a recording ended with Esc before its first direction. Plain
# clicks of the gesture button reach the window under the cursor and launch nothing, a stroke
# that matches nothing launches nothing, and the real symbol still launches.
source "$(dirname "$0")/harness.sh" "$1"

readonly BUTTON2=102 LIST2=109  # Record, and the list of commands

e2e_install
real=$(e2e_marker_bat real)
ghost=$(e2e_marker_bat ghost)
recorded=$(e2e_marker_bat recorded)
# Symbol 2 has a command but no directions entry.
e2e_ini <<INI
[Main]
Num=2
1=0
A0=$real
A1=$ghost
MB=2
UM=1
INI
e2e_start_quillo_ready

e2e_start_target

# Three plain middle clicks on the target: each reaches it, and none launches anything.
clicks_reach_target() {
    local before i
    before=$(e2e_target | cut -d' ' -f1)
    for i in 1 2 3; do xdotool mousemove 700 200 sleep 0.2 click 2 sleep 0.4; done
    sleep 1
    [ "$(e2e_target)" = "$((before + 3)) $((before + 3))" ] ||
        e2e_fail "$1: the target saw '$(cat "$WORK/target.txt")' middle presses/releases"
}

e2e_log "a symbol without a directions entry: plain clicks launch nothing"
clicks_reach_target "missing entry"
[ "$(e2e_marks ghost)" = 0 ] || e2e_fail "plain clicks launched the symbol without directions"

e2e_log "a stroke that matches nothing launches nothing"
e2e_drag 200 500 0 -150
sleep 1.5
[ "$(e2e_marks ghost)" = 0 ] || e2e_fail "an unmatched stroke launched the symbol without directions"
[ "$(e2e_marks real)" = 0 ] || e2e_fail "an upward stroke launched the rightward symbol"

e2e_log "the real symbol still launches"
e2e_drag 200 400 150 0
e2e_wait_marks real 1 10 || e2e_fail "the real symbol did not launch"
[ "$(e2e_marks ghost)" = 0 ] || e2e_fail "the symbol without directions launched too"

e2e_log "a recording ended with Esc before any direction, given a command"
e2e_show_window
# No move is seen, and Esc keeps no direction.
e2e_start_recording_in_place $BUTTON2
xdotool sleep 0.3 key Escape sleep 0.5
[ "$(e2e_ini_value Num)" = 2 ] || e2e_fail "the recording kept a direction: $(cat "$APP/gesture.ini")"
[ "$(e2e_probe lines TForm1 $LIST2 | tr -d '\r')" = 3 ] || e2e_fail "Esc kept no third line"
# Bind the marker to the new line: a click selects it, a second opens its editor.
read -r line_x line_y < <(e2e_center $LIST2 2)
xdotool mousemove "$line_x" "$line_y" click 1 sleep 0.6 click 1 sleep 0.6
xdotool type --delay 20 "$recorded"
xdotool key Return sleep 0.5
[ "$(e2e_probe line TForm1 $LIST2 2 | tr -d '\r')" = "$recorded" ] ||
    e2e_fail "the new line holds '$(e2e_probe line TForm1 $LIST2 2)', not the command"
grep -q '^A2=' "$APP/gesture.ini" &&
    e2e_fail "the command of a symbol missing from the file was written: $(grep '^A2=' "$APP/gesture.ini")"

clicks_reach_target "recorded without directions"
[ "$(e2e_marks recorded)" = 0 ] ||
    e2e_fail "plain clicks launched the symbol recorded without directions"
e2e_drag 200 500 0 -150
sleep 1.5
[ "$(e2e_marks recorded)" = 0 ] ||
    e2e_fail "an unmatched stroke launched the symbol recorded without directions"
e2e_drag 200 400 150 0
e2e_wait_marks real 2 10 || e2e_fail "the real symbol did not launch after the recording"
touch "$WORK/target.txt.stop"
e2e_log "ok"
