#!/usr/bin/env bash
# Quillo at the display scales people run (100, 125, 150 and 200 %), in a Wine session of this
# test's own: the window's client area is the design's at the scale, every caption fits its
# control in English and Russian (each measured in the control's own font), and at 150 % a
# stroke is measured in the same physical pixels as the hook library's click distance: a press
# that moves less than a step (30 pixels there) is replayed as a click, a longer one is a stroke.
# The excluded programs' dialog the same way, at every scale in both languages.
# Screenshots of the window and the dialog at 150 % in both languages:
# display-144-english/russian.png, display-144-excluded-english/russian.png.
export E2E_DPI=144
source "$(dirname "$0")/harness.sh" "$1"

e2e_install
one=$(e2e_marker_bat one)

# Wine takes the DPI from the registry when its server starts.
set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    wineserver -k || true
    wineserver -w
    wine_services_start "$APP/e2e_probe.exe"
}

write_ini() {
    e2e_ini <<INI
[Main]
Language=$1
Num=2
1=0
2=0 90 180 300
A0=$one
MB=2
UM=1
x2=60
y2=60
Scale=30
INI
}

# Shows the window and checks its client size and every caption at <dpi> in <language>.
check_captions() {
    local dpi=$1 language=$2 report line id need room text width height
    write_ini "$language"
    e2e_start_quillo_ready
    e2e_show_window
    report=$(e2e_probe captions TForm1 "Microsoft Sans Serif" 11 | tr -d '\r') || e2e_fail "no window to measure"
    e2e_log "$dpi dpi, $language: $(echo "$report" | head -n 1)"
    read -r _ width height _ _ <<<"$(echo "$report" | head -n 1)"
    # The design client area (588 x 370 at 96 dpi) scaled, give or take the rounding.
    [ "$width" -ge $((588 * dpi / 96 - 1)) ] && [ "$height" -ge $((370 * dpi / 96 - 1)) ] ||
        e2e_fail "client area ${width}x${height} at $dpi dpi"
    [ "$(echo "$report" | wc -l)" -ge 15 ] || e2e_fail "only $(echo "$report" | wc -l) lines measured"
    while read -r id need room text; do
        [ "$need" -le "$room" ] ||
            e2e_fail "'$text' needs $need pixels, its control gives $room ($dpi dpi, $language)"
    done <<<"$(echo "$report" | tail -n +2)"
    if [ "$dpi" = 144 ]; then
        # The second symbol drawn in the picture, for the screenshot.
        read -r x y <<<"$(e2e_center 108 1)"
        xdotool mousemove "$x" "$y" click 1
        sleep 0.5
        e2e_shot "display-$dpi-${language,,}"
    fi
    # The excluded programs' dialog, opened with the window's button, at the same scale.
    e2e_probe postclick TForm1 126 || e2e_fail "no button for the excluded programs"
    e2e_probe wait TForm3 15000 visible || e2e_fail "the excluded programs' dialog did not open"
    sleep 0.3
    report=$(e2e_probe captions TForm3 "Microsoft Sans Serif" 11 | tr -d '\r') || e2e_fail "no dialog to measure"
    read -r _ width height _ _ <<<"$(echo "$report" | head -n 1)"
    # Its design client area, 440 x 369.
    [ "$width" -ge $((440 * dpi / 96 - 1)) ] && [ "$height" -ge $((369 * dpi / 96 - 1)) ] ||
        e2e_fail "the dialog's client area is ${width}x${height} at $dpi dpi"
    while read -r id need room text; do
        [ "$need" -le "$room" ] ||
            e2e_fail "'$text' needs $need pixels, the dialog gives $room ($dpi dpi, $language)"
    done <<<"$(echo "$report" | tail -n +2)"
    if [ "$dpi" = 144 ]; then e2e_shot "display-$dpi-excluded-${language,,}"; fi
    e2e_probe postclick TForm3 2 || e2e_fail "no Close in the dialog"
    e2e_probe wait TForm3 5000 hidden || e2e_fail "the dialog did not close"
    e2e_probe close TForm1
    e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not end"
}

for dpi in 96 120 192 144; do
    set_dpi "$dpi"
    for language in English Russian; do check_captions "$dpi" "$language"; done
done

e2e_log "150 %: a press that moves less than a step is replayed as a click"
write_ini English
e2e_start_quillo_ready
e2e_start_target
# 25 pixels: more than the 20 of 100 %, less than the 30 of 150 %.
xdotool mousemove 650 200 sleep 0.1 mousedown 2 sleep 0.05 mousemove 663 200 sleep 0.05 \
    mousemove 675 200 sleep 0.1 mouseup 2
sleep 1.5
[ "$(e2e_target)" = "1 1" ] || e2e_fail "the target saw '$(e2e_target)' middle presses/releases"
[ "$(e2e_marks one)" = 0 ] || e2e_fail "a press that moved 25 pixels launched a symbol"

e2e_log "150 %: 40 pixels are a stroke, not a click"
e2e_drag 650 250 40 0
e2e_wait_marks one 1 10 || e2e_fail "a stroke of 40 pixels did not launch the symbol"
sleep 0.5
[ "$(e2e_target)" = "1 1" ] || e2e_fail "a stroke reached the target: '$(e2e_target)'"

e2e_log "150 %: the trail's line is drawn at the scale (3 pixels at 100 %)"
xdotool mousemove 620 150 sleep 0.1 mousedown 2 sleep 0.1 mousemove 640 150 sleep 0.05 \
    mousemove 660 150 sleep 0.05 mousemove 680 150 sleep 0.05 mousemove 700 150
sleep 0.5
e2e_shot display-144-trail
thick=$(e2e_colour_count display-144-trail 650 130 1 40 "0,110,220")
xdotool mouseup 2
e2e_wait_marks one 2 10 || e2e_fail "the stroke at 150 % did not launch the symbol"
e2e_log "the line is $thick pixels thick"
[ "$thick" -ge 4 ] && [ "$thick" -le 5 ] || e2e_fail "the trail is $thick pixels thick at 150 %"
touch "$WORK/target.txt.stop"
e2e_log "done"
