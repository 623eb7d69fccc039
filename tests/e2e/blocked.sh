#!/usr/bin/env bash
# While Quillo's window thread is blocked for a second (a fade-out: fading on, the window
# minimised), input made on the desktop is not held up, and the hook's reports of it wait in
# the queue: when the thread is free again they arrive, all of them and in order.
#
#   - a plain middle click made during the block is replayed afterwards, once, to the window
#     under the cursor (press, release and the replay request all arrived, in order);
#   - two clicks made during the block, the second once the hook library counts the thread busy,
#     reach the window afterwards in the order they were made, each where it was made: the
#     second press is not passed ahead of the first click's replay;
#   - a whole stroke drawn during the block ends its recognition at once afterwards (the release
#     arrived after the press), but launches nothing: the recogniser follows the cursor with
#     GetCursorPos from that thread, and the cursor had stopped moving by then;
#   - a press made during the block starts the recognition afterwards, and the stroke drawn
#     after it launches its symbol.
#
# The probe makes the input with SendInput while it sees the thread blocked, under a window of
# its own, and prints how long each move took to reach that window.
source "$(dirname "$0")/harness.sh" "$1"

readonly BUTTON1=101

e2e_install
one=$(e2e_marker_bat one)
e2e_ini <<INI
[Main]
Num=1
1=0
A0=$one
MB=2
UM=1
Fade=1
INI

e2e_start_quillo_ready

# Shows the window from the notification-area icon and waits for its fade-in to end. Then puts
# the X pointer where the probe's strokes end: the probe moves Wine's cursor with SendInput,
# which leaves the X pointer alone, and once the cursor has rested for 100 ms Wine's GetCursorPos
# asks the X server. Quillo's recogniser would otherwise see the cursor jump back to the icon
# whenever a move of the probe comes late on a busy machine.
show_window() {
    xdotool mousemove 1013 757 click 1 mousemove 450 560
    e2e_probe wait TForm1 5000 visible || e2e_fail "the icon's click did not show the window"
    sleep 1.5
}

# Runs "e2e_probe block <mode>" and keeps its report in $report.
block() {
    report=$(e2e_probe block "$1" 300 560 | tr -d '\r') ||
        e2e_fail "$1: the input was not made while the thread was blocked: $report"
    echo "$report" | sed 's/^/    /'
    e2e_probe wait TForm1 3000 hidden || e2e_fail "$1: the window did not hide after its fade-out"
}

start_caption() {
    [ "$(e2e_probe text TForm1 $BUTTON1 | tr -d '\r')" = Start ]
}

e2e_log "a middle click during the block"
show_window
block click
echo "$report" | grep -q "window got 1 middle presses, 1 releases" ||
    e2e_fail "the click was not replayed once after the block"
start_caption || e2e_fail "the recognition did not end after the click"
[ "$(e2e_marks one)" = 0 ] || e2e_fail "the click launched the symbol"

e2e_log "two clicks during the block, the second after the library found the thread busy"
show_window
block clicks
echo "$report" | grep -q "middle events: D300,560 U300,560 D360,560 U360,560 *$" ||
    e2e_fail "the two clicks did not reach the window in order, each where it was made"
[ "$(e2e_marks one)" = 0 ] || e2e_fail "the clicks launched the symbol"

e2e_log "a whole stroke during the block"
show_window
block stroke
echo "$report" | grep -q "window got 0 middle presses, 0 releases" ||
    e2e_fail "the stroke's button reached the window"
start_caption || e2e_fail "the recognition still runs: the release was lost"
sleep 1
e2e_log "launches from the stroke drawn while blocked: $(e2e_marks one) (the cursor had stopped)"

e2e_log "a press during the block, the stroke after it"
before=$(e2e_marks one)
show_window
block press
e2e_wait_marks one $((before + 1)) 10 ||
    e2e_fail "the stroke after the block did not launch (Button1: $(e2e_probe text TForm1 $BUTTON1))"
start_caption || e2e_fail "the recognition did not end"

e2e_log "and gestures go on as before"
e2e_drag 300 450 150 0
e2e_wait_marks one $((before + 2)) 10 || e2e_fail "a gesture after the blocks did not launch"
e2e_log "ok"
