#!/usr/bin/env bash
# Strokes drawn while Quillo's window thread is held up (suspended from outside for 0.7 s, as a
# busy machine holds it) read as drawn: the passes take the pointer's path that Hookra.dll kept,
# not the position they find when they run again. A corner drawn right then up launches its
# symbol, and five 25-pixel steps of a recording are stored as five directions.
source "$(dirname "$0")/harness.sh" "$1"

readonly BUTTON2=102  # Record

e2e_install
corner=$(e2e_marker_bat corner)
right=$(e2e_marker_bat right)
e2e_ini <<INI
[Main]
Num=2
1=0
2=0 90
A0=$right
A1=$corner
MB=2
UM=1
Trail=0
INI

e2e_start_quillo_ready

# Holds the window thread for <ms> in the background; returns once it is held.
hold_thread() {
    rm -f "$WORK/suspend.txt"
    (cd "$APP" && exec wine ./e2e_probe.exe suspend Quillo.exe "$1" > "$WORK/suspend.txt" 2>&1) &
    HOLDER=$!
    local i
    for i in $(seq 200); do
        grep -q suspended "$WORK/suspend.txt" 2>/dev/null && return 0
        kill -0 "$HOLDER" 2>/dev/null || break
        sleep 0.02
    done
    e2e_fail "the window thread was not held: $(cat "$WORK/suspend.txt" 2>/dev/null)"
}
# Waits until the holder has let the thread go.
release_thread() {
    wait "$HOLDER" || e2e_fail "the holder failed: $(cat "$WORK/suspend.txt")"
}

e2e_log "a corner drawn right then up while the window thread is held launches '0 90'"
for round in 1 2 3; do
    xdotool mousemove 300 500 sleep 0.05 mousedown 2
    # The press has started the recognition before the thread is held.
    waiting=0
    for i in $(seq 50); do
        e2e_probe child TForm1 "Waiting..." >/dev/null 2>&1 && waiting=1 && break
        sleep 0.1
    done
    [ $waiting = 1 ] || e2e_fail "round $round: the press started no recognition"
    hold_thread 700
    # The corner is drawn in the second half of the hold, and the button let go as soon as the
    # thread runs again: under Wine the system's last input can be stamped a tick after the
    # hooks saw it, and a stroke held still for 100 ms then reads as a release the hooks never
    # saw (core/lost_release.h), which is not what this test is about.
    args=(sleep 0.4)
    for i in 1 2 3 4 5 6; do args+=(mousemove $((300 + 25 * i)) 500 sleep 0.02); done
    for i in 1 2 3 4 5 6; do args+=(mousemove 450 $((500 - 25 * i)) sleep 0.02); done
    xdotool "${args[@]}"
    release_thread
    xdotool mouseup 2
    e2e_wait_marks corner "$round" 10 ||
        e2e_fail "round $round: the corner launched nothing; still waiting: $(e2e_probe child TForm1 "Waiting..." >/dev/null 2>&1 && echo yes || echo no); last input, now, mouse and keys seen: $(e2e_probe lastinput | tr -d "\r"); the path's newest moves: $(e2e_probe path 16 | tr '\r\n' ' ')"
    [ "$(e2e_marks right)" = 0 ] || e2e_fail "round $round: the one-stroke symbol launched"
    sleep 0.5
done

e2e_log "five 25-pixel steps recorded while the window thread is held are five directions"
e2e_show_window
# Below the line where the recording is drawn. Under Wine the pointer's moves over a window are
# taken in by the thread of that window, and a held thread takes them in only when it runs
# again, merged into one move or out of order; on Windows the system takes every move in on a
# thread of its own, wherever the pointer is. So no window of Quillo's is under these strokes:
# the window is moved away, and the trail (a window over the whole monitor) is off.
e2e_probe place TForm1 0 420 || e2e_fail "the window could not be moved"
sleep 0.5
for round in 1 2 3; do
    e2e_start_recording_in_place $BUTTON2
    sleep 0.3
    hold_thread 700
    xdotool sleep 0.05 mousemove 537 384 sleep 0.05 mousemove 562 384 sleep 0.05 \
        mousemove 587 384 sleep 0.05 mousemove 612 384 sleep 0.05 mousemove 637 384
    release_thread
    xdotool sleep 0.5 key Escape
    n=$((2 + round))
    for i in $(seq 100); do
        [ "$(e2e_ini_value Num)" = "$n" ] && break
        sleep 0.1
    done
    stored=$(e2e_ini_value "$n")
    [ "$stored" = "0 0 0 0 0 " ] ||
        e2e_fail "round $round: stored '$stored', not five steps right; the path's newest moves: $(e2e_probe path 10 | tr '\r\n' ' ')"
    # Back to the middle for the next round, where the recording starts.
    xdotool mousemove 512 384
done
e2e_probe close TForm1
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not end"
e2e_log "ok"
