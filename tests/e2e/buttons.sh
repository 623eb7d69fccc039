#!/usr/bin/env bash
# While "Use mouse button" is off (a stored "MB" without "UM"), the gesture button is the
# user's: every click of it reaches the window under the cursor.
source "$(dirname "$0")/harness.sh" "$1"

e2e_install
one=$(e2e_marker_bat one)

# Middle chosen, gestures off: every middle click reaches the window under the cursor.
e2e_ini <<INI
[Main]
Num=1
1=0
A0=$one
MB=2
INI
e2e_start_quillo_ready

e2e_start_target

e2e_log "with gestures off, three middle clicks reach the window, each once"
for i in 1 2 3; do
    xdotool mousemove 700 200 sleep 0.2 click 2
    sleep 0.5
done
sleep 1
[ "$(e2e_target)" = "3 3" ] ||
    e2e_fail "the target saw '$(cat "$WORK/target.txt")' middle presses/releases, not 3 3"
touch "$WORK/target.txt.stop"
