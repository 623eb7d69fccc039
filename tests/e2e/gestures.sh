#!/usr/bin/env bash
# Real gestures drawn with the middle button in the Wine desktop launch the bound commands.
source "$(dirname "$0")/harness.sh" "$1"

e2e_install
one=$(e2e_marker_bat one)
two=$(e2e_marker_bat two)
e2e_ini <<INI
[Main]
Num=2
1=0
2=0 90
A0=$one
A1=$two
MB=2
UM=1
INI

e2e_start_quillo_ready

e2e_log "a stroke to the right launches the one-stroke symbol"
e2e_drag 200 400 150 0
e2e_wait_marks one 1 10 || e2e_fail "the one-stroke symbol did not launch"
[ "$(e2e_marks two)" = 0 ] || e2e_fail "the two-stroke symbol launched on a single stroke"

e2e_log "right then up launches the two-stroke symbol instead"
e2e_drag 200 500 150 0 0 -150
e2e_wait_marks two 1 10 || e2e_fail "the two-stroke symbol did not launch"
sleep 0.5
[ "$(e2e_marks one)" = 1 ] || e2e_fail "the one-stroke symbol launched too"

e2e_log "releasing before the turn launches the first"
e2e_drag 200 400 150 0
e2e_wait_marks one 2 10 || e2e_fail "the one-stroke symbol did not launch again"

e2e_log "holding Shift launches nothing"
xdotool keydown shift sleep 0.2
e2e_drag 200 400 150 0
xdotool sleep 0.2 keyup shift
sleep 1.5
[ "$(e2e_marks one)" = 2 ] || e2e_fail "a gesture launched while Shift was held"
# After Shift, gestures work again.
e2e_drag 200 400 150 0
e2e_wait_marks one 3 10 || e2e_fail "gestures did not come back after Shift"

e2e_log "a plain middle click reaches the window under the cursor once"
e2e_start_target
xdotool mousemove 700 200 sleep 0.2 click 2
sleep 1.5
[ "$(e2e_target)" = "1 1" ] || e2e_fail "the target saw '$(cat "$WORK/target.txt")' middle presses/releases"
touch "$WORK/target.txt.stop"
e2e_shot gestures-after-click

e2e_log "100 gestures in a row launch 100 times"
before=$(e2e_marks one)
for i in $(seq 100); do
    e2e_drag 300 300 125 0
    # The launch runs on the program's one thread, as every handler does: the next gesture
    # starts once this one's command has started, as a person's would.
    e2e_wait_marks one $((before + i)) 10 || e2e_fail "gesture $i of 100 did not launch"
done
e2e_log "ok"
