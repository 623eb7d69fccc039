#!/usr/bin/env bash
# The trail of a stroke on the real program, over a plain white window: it shows along the
# stroke and nowhere else, blue with the label of the symbol that would fire, grey while none
# would; it is gone at the release; the window under it keeps the foreground and gets a plain
# click replayed as before; "Trail=0" paints nothing.
source "$(dirname "$0")/harness.sh" "$1"

e2e_install
right=$(e2e_marker_bat right)

write_ini() {
    e2e_ini <<INI
[Main]
Num=1
1=0
A0=$right
MB=2
UM=1
$1
INI
}

BLUE="0,110,220"
GREY="128,128,128"
LABEL="32,32,32"

# The target covers most of the screen, white; the stroke runs from (200, 300) to the right.
start_all() {
    write_ini "$1"
    e2e_start_quillo_ready
    rm -f "$WORK/target.txt.stop"
    e2e_start_target 100 150 800 400
    make_target_foreground
}

# A left click (not the gesture button) makes the target the foreground window.
make_target_foreground() {
    xdotool mousemove 150 500 click 1
    sleep 1
    [ "$(e2e_probe foreground | tr -d '\r')" = QuilloClickTarget ] ||
        e2e_fail "the target is not the foreground window before the stroke"
}

# Presses the middle button at (200, 300) and moves <dx> <dy> in steps of 20 pixels, holding it.
press_and_move() {
    local dx=$1 dy=$2 steps args=(mousemove 200 300 sleep 0.1 mousedown 2 sleep 0.2) i
    steps=$(( (${dx#-} > ${dy#-} ? ${dx#-} : ${dy#-}) / 20 ))
    for i in $(seq "$steps"); do
        args+=(mousemove $((200 + dx * i / steps)) $((300 + dy * i / steps)) sleep 0.04)
    done
    xdotool "${args[@]}"
    sleep 0.5
}

stop_all() {
    touch "$WORK/target.txt.stop"
    e2e_probe gone QuilloClickTarget 10000 || e2e_fail "the click target did not end"
    e2e_probe close TForm1 >/dev/null 2>&1 || true
    e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not end"
}

start_all ""
[ "$(e2e_probe exstyle QuilloTrail 2>/dev/null | tr -d '\r')" = "" ] ||
    e2e_fail "a trail window exists before any stroke"

e2e_log "a stroke to the right: a blue trail along it and the label of its command"
press_and_move 200 0
e2e_shot trail-during
along=$(e2e_colour_count trail-during 230 296 140 9 "$BLUE")
above=$(e2e_colour_count trail-during 100 150 800 140 "$BLUE")
below=$(e2e_colour_count trail-during 100 320 800 230 "$BLUE")
label=$(e2e_colour_count trail-during 400 300 250 60 "$LABEL")
e2e_log "blue pixels along the stroke: $along, above it: $above, below it: $below; label: $label"
# 3 pixels thick at 100 %, all the way along.
[ "$along" -eq $((140 * 3)) ] || e2e_fail "the trail along the stroke has $along blue pixels, not 3 x 140"
[ "$above" -eq 0 ] && [ "$below" -eq 0 ] || e2e_fail "blue pixels away from the stroke"
[ "$label" -ge 200 ] || e2e_fail "no label beside the pointer ($label pixels)"
exstyle=$(e2e_probe exstyle QuilloTrail | tr -d '\r')
# WS_EX_TOPMOST 0x8, WS_EX_TRANSPARENT 0x20, WS_EX_TOOLWINDOW 0x80, WS_EX_LAYERED 0x80000,
# WS_EX_NOACTIVATE 0x8000000.
[ $(( 0x$exstyle & 0x080800a8 )) -eq $(( 0x080800a8 )) ] ||
    e2e_fail "the trail window's extended style is $exstyle"
[ "$(e2e_probe foreground | tr -d '\r')" = QuilloClickTarget ] ||
    e2e_fail "the trail took the foreground during the stroke"
xdotool mouseup 2
sleep 0.15
e2e_shot trail-after
after=$(e2e_colour_count trail-after 100 150 800 400 "$BLUE")
dark=$(e2e_colour_count trail-after 100 150 800 400 "$LABEL")
e2e_log "150 ms after the release: $after blue and $dark label pixels"
[ "$after" -eq 0 ] && [ "$dark" -eq 0 ] || e2e_fail "the trail outlived the release by 150 ms"
e2e_wait_marks right 1 10 || e2e_fail "the stroke did not launch its command"
sleep 1

e2e_log "a stroke downwards matches nothing: a grey trail and no label"
make_target_foreground  # the command launched may have taken it
press_and_move 0 160
e2e_shot trail-grey
grey=$(e2e_colour_count trail-grey 196 330 9 120 "$GREY")
label=$(e2e_colour_count trail-grey 100 150 800 400 "$LABEL")
e2e_log "grey pixels along the stroke: $grey; label: $label"
[ "$(e2e_probe foreground | tr -d '\r')" = QuilloClickTarget ] ||
    e2e_fail "the trail took the foreground during the stroke"
xdotool mouseup 2
sleep 1
[ "$(e2e_probe foreground | tr -d '\r')" = QuilloClickTarget ] ||
    e2e_fail "a stroke that launched nothing left the target without the foreground"
[ "$grey" -ge 200 ] || e2e_fail "no grey trail along a stroke that matches nothing"
[ "$label" -eq 0 ] || e2e_fail "a label while nothing would fire"

e2e_log "a plain click shows no trail and reaches the window under it"
before=$(e2e_target)
xdotool mousemove 600 400 sleep 0.1 mousedown 2
sleep 0.4
e2e_shot trail-click
xdotool mouseup 2
clicked=$(( $(e2e_colour_count trail-click 100 150 800 400 "$GREY") + $(e2e_colour_count trail-click 100 150 800 400 "$BLUE") ))
sleep 1
[ "$clicked" -eq 0 ] || e2e_fail "a plain click painted $clicked trail pixels"
set -- $before
[ "$(e2e_target)" = "$(($1 + 1)) $(($2 + 1))" ] ||
    e2e_fail "the click was not replayed once: the target went from '$before' to '$(e2e_target)'"
stop_all

e2e_log "Trail=0: a stroke that launches paints nothing"
start_all "Trail=0"
press_and_move 200 0
e2e_shot trail-off
off=$(( $(e2e_colour_count trail-off 100 150 800 400 "$BLUE") + $(e2e_colour_count trail-off 100 150 800 400 "$LABEL") ))
xdotool mouseup 2
[ "$off" -eq 0 ] || e2e_fail "with Trail=0 the stroke painted $off pixels"
e2e_wait_marks right 2 10 || e2e_fail "with Trail=0 the stroke did not launch its command"
stop_all
[ "$(e2e_ini_value Trail)" = 0 ] || e2e_fail "Trail=0 did not survive the run"
e2e_log "trail: all checks passed"
