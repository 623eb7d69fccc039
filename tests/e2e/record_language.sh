#!/usr/bin/env bash
# A language change during a recording starts no second recording: Record, a stroke, Lang set
# to Russian, a click of the record button (whatever it says now), a stroke, Esc. One symbol
# is kept with both strokes, and List1, List2 and the file's symbol count stay in step. Then
# Start: a language change while it waits keeps the button saying so, and a recording started
# from it ends it, the button saying "Start" again.
source "$(dirname "$0")/harness.sh" "$1"

readonly BUTTON1=101 BUTTON2=102 LIST1=108 LABEL1=123 LIST2=109 LANG=121

e2e_install
e2e_ini <<'INI'
[Main]
Num=2
1=0
2=0 90
MB=2
UM=1
INI
e2e_start_quillo_ready

e2e_show_window

e2e_log "Record and a stroke to the right"
e2e_start_recording_in_place $BUTTON2
xdotool sleep 0.1 mousemove 537 384 sleep 0.1 mousemove 562 384 sleep 0.3

e2e_log "Lang set to Russian, then the record button clicked, during the recording"
# Neither moves the cursor, so the recording sees only the strokes.
e2e_probe select TForm1 $LANG 1 || e2e_fail "could not choose Russian"
sleep 0.5
caption=$(e2e_probe text TForm1 $BUTTON2 | tr -d '\r')
e2e_log "the record button says '$caption'"
# The scale's label, wider in Russian, shows its whole new text: what the change left on the
# screen is what a whole repaint draws.
read -r l t r b < <(e2e_probe rect TForm1 $LABEL1 | tr -d '\r')
e2e_shot label-after-change
e2e_probe redraw TForm1 || e2e_fail "could not repaint the window"
sleep 0.3
e2e_shot label-repainted
for shot in label-after-change label-repainted; do
    convert "$SHOTS/$shot.png" -crop "$((r - l))x$((b - t))+$l+$t" +repage "$SHOTS/$shot-crop.png"
done
differ=$(compare -metric AE "$SHOTS/label-after-change-crop.png" \
    "$SHOTS/label-repainted-crop.png" null: 2>&1 || true)
e2e_log "the label's pixels that a repaint changes: $differ"
[ "$differ" = 0 ] || e2e_fail "the label after the language change differs from its repaint"
[ "$caption" = "Записывается" ] || e2e_fail "the recording's caption is '$caption'"
e2e_probe postclick TForm1 $BUTTON2 || e2e_fail "no record button"
sleep 0.5

e2e_log "a stroke up, and Esc"
xdotool mousemove 562 359 sleep 0.1 mousemove 562 334 sleep 0.3 key Escape
for i in $(seq 50); do [ "$(e2e_ini_value Num)" = 3 ] && break; sleep 0.1; done
sleep 0.5

num=$(e2e_ini_value Num)
lines1=$(e2e_probe lines TForm1 $LIST1 | tr -d '\r')
lines2=$(e2e_probe lines TForm1 $LIST2 | tr -d '\r')
directions=$(e2e_ini_value 3 | xargs)
e2e_log "Num=$num, List1 $lines1 lines, List2 $lines2 lines, symbol 3: '$directions'"
[ "$num" = 3 ] || e2e_fail "the file counts $num symbols, not 3"
[ "$lines1" = 3 ] && [ "$lines2" = 3 ] || e2e_fail "the lists are out of step with Num=$num"
case "$directions" in
    "0 "*" 90") ;;
    *) e2e_fail "symbol 3 is '$directions': the strokes right, then up, are not all there" ;;
esac
[ "$(e2e_probe text TForm1 $BUTTON2 | tr -d '\r')" = "Запись" ] || e2e_fail "the recording did not end"

button1() { e2e_probe text TForm1 $BUTTON1 | tr -d '\r'; }
wait_button1() {
    for i in $(seq 50); do [ "$(button1)" = "$1" ] && return 0; sleep 0.1; done
    e2e_fail "Button1 says '$(button1)', not '$1' ($2)"
}
e2e_log "Start, then English chosen while the recognition waits"
e2e_probe postclick TForm1 $BUTTON1 || e2e_fail "no Start button"
wait_button1 "Ожидание" "after Start"
e2e_probe select TForm1 $LANG 0 || e2e_fail "could not choose English"
wait_button1 "Waiting..." "after the language change"
e2e_log "Record from the waiting recognition, then Esc: nothing waits"
e2e_start_recording_in_place $BUTTON2
xdotool key Escape
wait_button1 "Start" "after the recording"
sleep 0.5
[ "$(button1)" = "Start" ] || e2e_fail "a recognition started by itself: Button1 says '$(button1)'"
e2e_probe close TForm1
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not close"
[ "$(e2e_ini_value Num)" = 3 ] || e2e_fail "the close changed the symbol count"
e2e_log "ok"
