#!/usr/bin/env bash
# Ordinary faults around the settings file, start-up and close, on the real program: a
# read-only gesture.ini, an error box during start-up, a second close request while the first
# one's error box is open, the end of the user's session, the window menu and close box, and a
# gesture.ini that another program holds at start-up, and a gesture.ini that a replace stopped
# half-way left only as gesture.ini.tmp or gesture.ini.bak.
source "$(dirname "$0")/harness.sh" "$1"

e2e_install
marker=$(e2e_marker_bat launched)

# How many message boxes are open on the desktop.
boxes() { e2e_probe count '#32770' | tr -d '\r'; }
# The text of the open message box.
box_text() { e2e_probe text '#32770' 65535 | tr -d '\r'; }
file_id() { stat -c '%i %Y %s' "$APP/gesture.ini"; }

e2e_log "a read-only gesture.ini that holds every setting: no box, window hidden, gestures launch"
e2e_ini <<INI
[Main]
Fade=0
Language=English
Scale=15
MB=2
UM=1
AR=no
Num=1
1=0
A0=$marker
INI
chmod a-w "$APP/gesture.ini"
before=$(file_id)
e2e_start_quillo_ready
[ "$(boxes)" = 0 ] || e2e_fail "start-up showed a box: $(box_text)"
e2e_probe wait TForm1 100 hidden || e2e_fail "the window is on screen"
e2e_drag 200 400 150 0
e2e_wait_marks launched 1 10 || e2e_fail "the gesture did not launch"

e2e_log "Shift taps show nothing and leave the file alone"
xdotool mousemove 500 300
for i in 1 2 3 4 5; do xdotool key shift sleep 0.2; done
sleep 1.5
[ "$(boxes)" = 0 ] || e2e_fail "a Shift tap showed a box: $(box_text)"
[ "$(file_id)" = "$before" ] || e2e_fail "Shift taps replaced gesture.ini"
e2e_drag 200 400 150 0
e2e_wait_marks launched 2 10 || e2e_fail "gestures stopped after the Shift taps"

e2e_log "the window moves by its title bar"
# (Wine lets no other process read a window's menu, and moves a window whose menu lacks Move;
# what Windows makes of the menu is checked in the code.)
e2e_show_window
read -r _ left top _ _ _ < <(e2e_probe find TForm1 | tr -d '\r')
xdotool mousemove $((left + 120)) $((top + 12)) sleep 0.2 mousedown 1 sleep 0.2 \
    mousemove $((left + 170)) $((top + 52)) sleep 0.2 mousemove $((left + 220)) $((top + 92)) \
    sleep 0.3 mouseup 1
sleep 0.5
read -r _ moved_left moved_top _ _ _ < <(e2e_probe find TForm1 | tr -d '\r')
[ "$moved_left $moved_top" = "$((left + 100)) $((top + 80))" ] ||
    e2e_fail "the title bar drag left the window at $moved_left $moved_top (was $left $top)"
xdotool key Escape

e2e_log "a second close while the first one's error box is open changes nothing"
# Language is missing, so the close has something to write, and the file refuses it.
chmod u+w "$APP/gesture.ini"
sed -i '/^Language=/d' "$APP/gesture.ini"
chmod a-w "$APP/gesture.ini"
saved=$(cat "$APP/gesture.ini")
e2e_probe close TForm1
e2e_probe wait '#32770' 10000 || e2e_fail "no error box at the refused close"
[ "$(box_text)" = 'Unable to write to .\gesture.ini.' ] || e2e_fail "the box says '$(box_text)'"
chmod u+w "$APP/gesture.ini"
e2e_probe close TForm1
sleep 1
e2e_probe click '#32770' OK || e2e_fail "could not close the error box"
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not end after its close"
[ "$(cat "$APP/gesture.ini")" = "$saved" ] || e2e_fail "the second close wrote: $(cat "$APP/gesture.ini")"

e2e_log "an error box during start-up leaves the window hidden, with fading on or off"
for fade in 0 1; do
    e2e_ini <<INI
[Main]
Fade=$fade
Num=1
1=x
INI
    e2e_start_quillo
    e2e_probe wait '#32770' 20000 || e2e_fail "no conversion error box (Fade=$fade)"
    [ "$(box_text)" = "'x' is not a valid integer value." ] || e2e_fail "the box says '$(box_text)'"
    e2e_probe click '#32770' OK
    sleep 2
    e2e_probe wait TForm1 100 hidden || e2e_fail "the window stayed on screen (Fade=$fade)"
    e2e_log "the tray icon still brings it up (Fade=$fade)"
    xdotool mousemove 1013 757 sleep 0.2 click 1
    e2e_probe wait TForm1 5000 visible || e2e_fail "the tray icon did not restore it (Fade=$fade)"
    sleep 1.5
    e2e_shot "restored-after-box-fade$fade"
    e2e_probe close TForm1
    e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not close (Fade=$fade)"
done

e2e_log "the end of the user's session saves like Exit"
e2e_ini <<INI
[Main]
Scale=15
INI
e2e_start_quillo_ready
e2e_probe endsession TForm1 || e2e_fail "the session's end was refused"
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not end with the session"
[ "$(e2e_ini_value Language)" = English ] || e2e_fail "Language was not saved at log-off"
[ "$(e2e_ini_value Scale)" = 15 ] || e2e_fail "Scale was not saved at log-off"

e2e_log "the end of the session with a read-only file: no box waits, the process ends"
e2e_ini <<INI
[Main]
Scale=15
INI
chmod a-w "$APP/gesture.ini"
saved=$(cat "$APP/gesture.ini")
e2e_start_quillo_ready
e2e_probe endsession TForm1 || e2e_fail "the session's end was refused"
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo waited at the session's end: $(box_text)"
[ "$(cat "$APP/gesture.ini")" = "$saved" ] || e2e_fail "the read-only file changed"
chmod u+w "$APP/gesture.ini"

e2e_log "the title bar's close box closes and saves"
e2e_ini <<INI
[Main]
Scale=15
INI
e2e_start_quillo_ready
e2e_show_window
# A click on the close box itself: Wine, like Windows, leaves it without effect when the window
# menu lacks Close.
read -r _ left top right _ _ < <(e2e_probe find TForm1 | tr -d '\r')
xdotool mousemove $((right - 14)) $((top + 11)) sleep 0.3 click 1
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "the close box did not close Quillo"
[ "$(e2e_ini_value Language)" = English ] || e2e_fail "Language was not saved at the close box"

# Another program holds gesture.ini without sharing it: starts the holder, waits until it has
# the file. The holder lets go after $1 ms, or at once when gesture.ini.stop appears.
hold_file() {
    rm -f "$APP/gesture.ini.stop" "$WORK/held.txt"
    e2e_probe hold gesture.ini "$1" >"$WORK/held.txt" 2>/dev/null &
    HOLDER_PID=$!
    local start=$SECONDS
    until grep -q held "$WORK/held.txt" 2>/dev/null; do
        [ $((SECONDS - start)) -lt 20 ] || e2e_fail "the holder did not get the file"
        sleep 0.1
    done
}
release_file() {
    touch "$APP/gesture.ini.stop"
    wait "$HOLDER_PID" 2>/dev/null || true
    rm -f "$APP/gesture.ini.stop"
}

e2e_log "a file held for a moment at start-up is waited for: the symbols are there"
e2e_ini <<INI
[Main]
Language=Russian
Scale=20
MB=2
UM=1
Num=1
1=0
A0=$marker
INI
saved=$(cat "$APP/gesture.ini")
launched_before=$(e2e_marks launched)
hold_file 1500
e2e_start_quillo_ready
release_file
# The window is there, hidden, while start-up still waits for the file (its hooks come last):
# once the holder has let go, the next try (at most 0.4 s later) reads it and start-up ends.
sleep 2
[ "$(boxes)" = 0 ] || e2e_fail "start-up showed a box: $(box_text)"
e2e_drag 200 400 150 0
e2e_wait_marks launched $((launched_before + 1)) 10 || e2e_fail "the symbol read after the wait did not launch"
e2e_probe close TForm1
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not close"
[ "$(e2e_ini_value Language)" = Russian ] || e2e_fail "the language was lost: $(cat "$APP/gesture.ini")"
[ "$(e2e_ini_value Num)" = 1 ] || e2e_fail "the symbols were lost: $(cat "$APP/gesture.ini")"

e2e_log "a file held throughout start-up: one notice, and nothing of the session reaches the file"
e2e_ini <<INI
[Main]
Language=Russian
Scale=20
Num=1
1=0
A0=$marker
INI
saved=$(cat "$APP/gesture.ini")
hold_file 60000
e2e_start_quillo
e2e_probe wait '#32770' 20000 || e2e_fail "no notice that the settings will not be saved"
case "$(box_text)" in
    *"will not be saved until Quillo is started again"*) ;;
    *) e2e_fail "the notice says '$(box_text)'" ;;
esac
e2e_probe click '#32770' OK
release_file
e2e_probe wait TForm1 5000 hidden || e2e_fail "the window stayed on screen after the notice"
e2e_probe close TForm1
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not close: $(box_text)"
[ "$(cat "$APP/gesture.ini")" = "$saved" ] || e2e_fail "the session wrote: $(cat "$APP/gesture.ini")"
e2e_log "gesture.ini gone, its text left by a replace stopped half-way: the start takes it back"
for leftover in tmp bak; do
    e2e_ini <<INI
[Main]
Language=Russian
Scale=20
MB=2
UM=1
Num=1
1=0
A0=$marker
INI
    mv "$APP/gesture.ini" "$APP/gesture.ini.$leftover"
    launched_before=$(e2e_marks launched)
    e2e_start_quillo_ready
    [ "$(boxes)" = 0 ] || e2e_fail "start-up showed a box: $(box_text) ($leftover)"
    e2e_drag 200 400 150 0
    e2e_wait_marks launched $((launched_before + 1)) 10 ||
        e2e_fail "the symbol kept in gesture.ini.$leftover did not launch"
    e2e_probe close TForm1
    e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not close ($leftover)"
    [ "$(e2e_ini_value Language)" = Russian ] || e2e_fail "the language was lost: $(cat "$APP/gesture.ini")"
    [ "$(e2e_ini_value Num)" = 1 ] || e2e_fail "the symbols were lost: $(cat "$APP/gesture.ini")"
    [ ! -e "$APP/gesture.ini.$leftover" ] || e2e_fail "gesture.ini.$leftover is still there"
done

e2e_log "a stale gesture.ini.tmp beside a whole gesture.ini is never taken"
e2e_ini <<INI
[Main]
Language=English
Scale=15
INI
printf '[Main]\r\nLanguage=Russian\r\nScale=40\r\n' >"$APP/gesture.ini.tmp"
touch -d '+1 minute' "$APP/gesture.ini.tmp"
e2e_start_quillo_ready
e2e_probe close TForm1
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not close"
[ "$(e2e_ini_value Language)" = English ] || e2e_fail "the stale temporary file was taken: $(cat "$APP/gesture.ini")"
[ "$(e2e_ini_value Scale)" = 15 ] || e2e_fail "the stale temporary file was taken: $(cat "$APP/gesture.ini")"
rm -f "$APP/gesture.ini.tmp"
e2e_log "ok"
