#!/usr/bin/env bash
# 50 recordings in the real window, each ended with Esc and deleted again (Delete on its line,
# the question answered with Enter): gesture.ini is byte for byte what it was before, after
# every round.
source "$(dirname "$0")/harness.sh" "$1"

readonly BUTTON2=102 LIST1=108  # Record, and the list of symbol numbers

e2e_install
e2e_ini <<'INI'
[Main]
Num=2
1=0
2=0 90
A0=notepad.exe
A1=
MB=2
UM=1
INI

e2e_start_quillo_ready

e2e_log "open the window from the notification-area icon"
e2e_show_window  # the window's own start-up writes are done by now

read -r record_x record_y < <(e2e_center $BUTTON2)
# The third line, where each new symbol appears: one line-height below the second.
read -r line_x line_y < <(e2e_probe rect TForm1 $LIST1 1 | tr -d '\r' |
                          awk '{ printf "%d %d\n", ($1 + $3) / 2, $4 + ($4 - $2) / 2 }')
[ -n "$record_x" ] && [ -n "$line_x" ] || e2e_fail "Record or the lines of List1 not found"

cp "$APP/gesture.ini" "$WORK/before.ini"
grep -q '^Num=2' "$WORK/before.ini" || e2e_fail "unexpected file: $(cat "$WORK/before.ini")"

# Waits (up to 10 s) until the file's symbol count is <n>.
wait_num() {
    local i
    for i in $(seq 100); do
        [ "$(e2e_ini_value Num)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

e2e_log "50 recordings, each deleted again"
start=$SECONDS
for i in $(seq 50); do
    xdotool mousemove "$record_x" "$record_y" click 1
    # The recording puts the cursor in the middle of the screen, then follows it.
    e2e_wait_pointer 512 384 || e2e_fail "round $i: the recording did not start"
    # Esc a while after the last move: on a loaded machine Wine may hand the recording the
    # pointer's moves only with the messages that bring the Esc, and then no direction is taken.
    xdotool sleep 0.05 mousemove 537 384 sleep 0.05 mousemove 562 384 sleep 0.05 \
        mousemove 562 359 sleep 0.5 key Escape
    wait_num 3 || e2e_fail "round $i: Esc did not keep the symbol"
    grep -q '^3=[0-9]' "$APP/gesture.ini" || e2e_fail "round $i: no directions for the symbol"

    xdotool mousemove "$line_x" "$line_y" click 1 sleep 0.2 key Delete
    e2e_probe wait '#32770' 5000 visible || e2e_fail "round $i: no question before the deletion"
    xdotool key Return
    wait_num 2 || e2e_fail "round $i: the symbol was not deleted"
    cmp -s "$WORK/before.ini" "$APP/gesture.ini" ||
        e2e_fail "round $i: the file differs: $(diff "$WORK/before.ini" "$APP/gesture.ini")"
done
e2e_log "50 rounds in $((SECONDS - start)) s, the file as before"
e2e_probe close TForm1
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not end"
e2e_log "ok"
