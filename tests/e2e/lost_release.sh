#!/usr/bin/env bash
# What Windows does to hooks and Wine does not, planted in a test build of Hookra.dll: a release
# of the gesture button that passes the hooks unseen (let go over an elevated window) launches
# nothing, takes the trail away and leaves the next click an ordinary one; a mouse hook that the
# system dropped comes back by itself at the next input; sleep, resume and an unlock posted to
# the window leave exactly one working hook.
source "$(dirname "$0")/harness.sh" "$1"

e2e_install
[ -f "$BIN/Hookra_faults.dll" ] || e2e_fail "$BIN/Hookra_faults.dll is missing"
cp "$BIN/Hookra_faults.dll" "$APP/Hookra.dll"
marker=$(e2e_marker_bat launched)
e2e_ini <<INI
[Main]
Num=1
1=0
A0=$marker
MB=2
UM=1
Trail=1
INI
e2e_start_quillo_ready
e2e_start_target 600 450 200 200

# Sets a fault and waits in the background until the library takes it.
fault() {
    e2e_probe fault "$1" 20000 >/dev/null 2>&1 &
    sleep 0.5
}

e2e_log "a release the hooks never saw: nothing launches, the trail goes"
fault QuilloFaultSkipRelease
# The pointer rests a moment before the release, then moves on, as a hand does over a window the
# hooks cannot see: the release comes clearly after the last move the hook saw (a move's callback
# may run tens of milliseconds late on a loaded machine), and the moves after it are unseen too
# (Wine does not always date the release itself as the system's last input).
E2E_DRAG_HOLD=0.3 E2E_DRAG_AFTER="sleep 0.05 mousemove_relative -- 10 0 sleep 0.05 mousemove_relative -- 10 0" \
    e2e_drag 150 200 200 0
released=$(date +%s%N)
gone=""
for i in $(seq 40); do
    if e2e_probe wait QuilloTrail 10 hidden >/dev/null 2>&1; then
        gone=$((($(date +%s%N) - released) / 1000000))
        break
    fi
    sleep 0.05
done
[ -n "$gone" ] || e2e_fail "the trail stayed up after a release the hooks never saw (last input, now, mouse and keyboard seen: $(e2e_probe lastinput 2>&1); the target saw $(e2e_target))"
e2e_log "the trail was gone $gone ms after the release"
[ "$gone" -le 500 ] || e2e_fail "the trail went only $gone ms after the release"
sleep 1.5
[ "$(e2e_marks launched)" = 0 ] || e2e_fail "a stroke whose release was never seen launched"

e2e_log "the next middle click reaches the window under it, once"
xdotool mousemove 700 550 sleep 0.2 click 2
sleep 1
[ "$(e2e_target)" = "1 1" ] || e2e_fail "the target saw '$(e2e_target)' middle presses/releases, not 1 1"

e2e_log "the next stroke launches"
e2e_drag 150 200 200 0
e2e_wait_marks launched 1 10 || e2e_fail "the stroke after the lost release did not launch"

e2e_log "a mouse hook the system dropped comes back within 2 s of the next input"
fault QuilloFaultDropMouseHook
# The input the dropped hook misses: moves, and a left click on the target (it counts the middle
# button only). Wine updates the system's last input time for clicks, not always for moves.
xdotool mousemove 650 480 sleep 0.1 mousemove 660 490 sleep 0.1 click 1
sleep 2
e2e_drag 150 200 200 0
e2e_wait_marks launched 2 5 || e2e_fail "gestures had not come back 2 s after the hook was dropped"
xdotool mousemove 700 550 sleep 0.2 click 2
sleep 1
[ "$(e2e_target)" = "2 2" ] || e2e_fail "after the hook came back the target saw '$(e2e_target)', not 2 2"

e2e_log "resume from sleep and an unlock leave exactly one working hook"
WM_POWERBROADCAST=536 PBT_APMRESUMEAUTOMATIC=18 WM_WTSSESSION_CHANGE=689 WTS_SESSION_UNLOCK=8
e2e_probe post TForm1 $WM_POWERBROADCAST $PBT_APMRESUMEAUTOMATIC || e2e_fail "could not post the resume"
e2e_probe post TForm1 $WM_WTSSESSION_CHANGE $WTS_SESSION_UNLOCK || e2e_fail "could not post the unlock"
sleep 1
xdotool mousemove 700 550 sleep 0.2 click 2
sleep 1
[ "$(e2e_target)" = "3 3" ] || e2e_fail "after resume and unlock the target saw '$(e2e_target)', not 3 3"
before=$(e2e_marks launched)
e2e_drag 150 200 200 0
e2e_wait_marks launched $((before + 1)) 10 || e2e_fail "no launch after resume and unlock"
sleep 1
[ "$(e2e_marks launched)" = $((before + 1)) ] || e2e_fail "one stroke launched $(( $(e2e_marks launched) - before )) times"

touch "$WORK/target.txt.stop"
e2e_probe close TForm1
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not close"
e2e_log "ok"
