#!/usr/bin/env bash
# A script command that waits does not hold the mouse or Quillo's window: while its "wait 10000"
# runs, middle clicks reach the window under the cursor at once, and the notification-area
# icon brings the window up. The script then goes on with its next statement.
source "$(dirname "$0")/harness.sh" "$1"

e2e_install
after=$(e2e_marker_bat after)
e2e_ini <<INI
[Main]
Num=1
1=0
A0=*Wait,,wait 10000,,open $after
MB=2
UM=1
INI
e2e_start_quillo_ready

e2e_start_target

# Waits (up to 1 s) until the target has counted <n> presses and releases.
target_counts() {
    local i
    for i in $(seq 10); do
        [ "$(e2e_target)" = "$1 $1" ] && return 0
        sleep 0.1
    done
    return 1
}

e2e_log "the gesture starts the waiting script"
e2e_drag 200 400 150 0
started=$SECONDS
sleep 0.5

e2e_log "middle clicks during the wait reach the window at once"
for i in 1 2 3; do
    xdotool mousemove 700 200 sleep 0.1 click 2
    target_counts "$i" ||
        e2e_fail "click $i: the target saw '$(cat "$WORK/target.txt")' middle presses/releases"
done

e2e_log "the icon brings the window up during the wait"
xdotool mousemove 1013 757 click 1
e2e_probe wait TForm1 2000 visible || e2e_fail "the window did not come up while the script waited"
[ "$(e2e_marks after)" = 0 ] && [ $((SECONDS - started)) -lt 9 ] ||
    e2e_fail "the checks did not fall within the script's wait"
e2e_log "checked $((SECONDS - started)) s into the wait"

e2e_log "the script goes on after its wait"
e2e_wait_marks after 1 15 || e2e_fail "the statement after the wait did not run"
touch "$WORK/target.txt.stop"
e2e_log "ok"
