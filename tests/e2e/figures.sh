#!/usr/bin/env bash
# Prints the Windows figures of Quillo, measured under Wine (not a test: it prints, it does not
# judge; it fails only when a measurement cannot be made):
#
#   - the size of Quillo.exe, Hookra.dll and parser.dll;
#   - the memory of Quillo.exe at rest after start-up with a full gesture.ini (101 symbols of
#     101 directions, 100 command-list entries), next to the smallest Win32 program (a window
#     that pumps messages), both as Windows reports them (GetProcessMemoryInfo) and as Linux
#     counts them (the process's anonymous resident memory, /proc/<pid>/status RssAnon);
#   - the time from a gesture's release to the launch of its command, over 50 gestures, with the
#     trail off and on;
#   - the CPU time of Quillo.exe during a 3-second stroke, trail off and on;
#   - the hook callback's time per event and where it goes (Hookra_timed.dll);
#   - the CPU time of Quillo.exe at rest over 60 s (its timers and the hooks' liveness check),
#     next to the build in QUILLO_BIN_BEFORE when that is set, in turns (part "rest", only when
#     asked for).
#
#   figures.sh <bin-dir>     the bin folder of a MinGW build (build/mingw/bin)
#   QUILLO_FIGURES="latency cpu"   only these parts (sizes memory latency cpu hook rest); all but
#                                  rest unless set
#
# It uses the Wine session of the caller (QUILLO_WINEPREFIX, DISPLAY) or makes its own.
source "$(dirname "$0")/harness.sh" "$1"

e2e_install

# A full table: symbol i has 101 directions ((i + k) mod 12) * 30; symbol 0 can be replaced
# (directions, command) to make it drawable.
full_ini() {
    awk -v d0="${1:-}" -v a0="${2:-}" -v trail="${3:-}" 'BEGIN {
        print "[Main]"; print "Num=101"
        for (i = 0; i < 101; i++) {
            line = ""
            for (k = 0; k < 101; k++) line = line ((i + k) % 12 * 30) " "
            if (i == 0 && d0 != "") line = d0
            print (i + 1) "=" line
            cmd = "C:\\Program Files\\Tool " i "\\tool.exe"
            if (i == 0 && a0 != "") cmd = a0
            print "A" i "=" cmd
        }
        print "MB=2"; print "UM=1"
        if (trail != "") print "Trail=" trail
        print "[Messages]"; print "NumOfMessages=100"
        for (k = 1; k <= 100; k++) print k "=Entry " k ",,keys ^c"
    }' | e2e_ini
}

# Whether a part is to be measured.
part() { [ -z "${QUILLO_FIGURES:-}" ] || [[ " $QUILLO_FIGURES " == *" $1 "* ]]; }

kb() { echo "$(($1 / 1024)) KB"; }

# "<RssAnon> <VmRSS>" in KB of a Linux process.
linux_memory() {
    awk '/^RssAnon:/ { anon = $2 } /^VmRSS:/ { rss = $2 } END { print anon, rss }' "/proc/$1/status"
}

# The anonymous memory of a Linux process in KB, by kind of mapping: the C heap of Wine's Unix
# side, and everything else.
anon_split() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "" ? "anon" : $6) }
         /^Anonymous:/ { if (name == "[heap]") heap += $2; else other += $2 }
         END { printf "Unix C heap %d KB, other %d KB", heap, other }' "/proc/$1/smaps"
}

if part sizes; then
    echo "== Sizes"
    total=0
    for f in Quillo.exe Hookra.dll parser.dll; do
        size=$(stat -c %s "$APP/$f")
        total=$((total + size))
        printf '  %-11s %8d bytes\n' "$f" "$size"
    done
    printf '  %-11s %8d bytes (%s)\n' together "$total" "$(kb "$total")"
fi

if part memory; then
    echo "== Memory at rest"
    full_ini
    e2e_start_quillo_ready 3
    [ "$(cat "/proc/$QUILLO_PID/comm")" = Quillo.exe ] || e2e_fail "no Linux process for Quillo.exe"
    read -r _ private ws _ < <(e2e_probe memory Quillo.exe | tr -d '\r') || e2e_fail "no memory figures"
    read -r anon rss < <(linux_memory "$QUILLO_PID")
    echo "  Quillo.exe, full gesture.ini:"
    echo "    GetProcessMemoryInfo: PrivateUsage $(kb "$private"), WorkingSetSize $(kb "$ws")"
    echo "    Linux: anonymous resident $anon KB ($(anon_split "$QUILLO_PID")), resident $rss KB"
    echo "    threads: $(ls "/proc/$QUILLO_PID/task" | wc -l)"
    e2e_probe close TForm1
    e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not end"

    (cd "$APP" && exec wine ./e2e_probe.exe idle >/dev/null 2>&1) &
    idle_pid=$!
    _e2e_pids+=("$idle_pid")
    e2e_probe wait QuilloIdle 20000 visible || e2e_fail "the idle window did not appear"
    sleep 3
    read -r _ private ws _ < <(e2e_probe memory e2e_probe.exe | tr -d '\r') || e2e_fail "no figures"
    read -r anon rss < <(linux_memory "$idle_pid")
    echo "  the smallest Win32 program (one window, a message loop):"
    echo "    GetProcessMemoryInfo: PrivateUsage $(kb "$private"), WorkingSetSize $(kb "$ws")"
    echo "    Linux: anonymous resident $anon KB ($(anon_split "$idle_pid")), resident $rss KB"
    e2e_probe close QuilloIdle
fi

# The two parts with the trail share one run of Quillo, the trail switched with its check box
# between the runs, as a user would.
if part latency || part cpu; then
# Symbol 0 is one stroke to the right; its command presses F24, which the probe sees.
full_ini 0 '*Latency,,keys {F24}' 0
e2e_start_quillo_ready
trail=off
switch_trail() {
    if [ "$1" != "$trail" ]; then
        e2e_probe click TForm1 Trail || e2e_fail "no Trail check box"
        trail=$1
    fi
}
fi

if part latency; then
echo "== Release to launch, trail off and on"
# The probe's SendInput strokes end at (350, 400); the X pointer waits there, for Wine's
# GetCursorPos asks the X server after the cursor has rested for 100 ms (see blocked.sh).
for round in 1 2; do
    for mode in off on; do
        switch_trail "$mode"
        echo "  trail $mode (round $round):"
        xdotool mousemove 350 400
        e2e_probe latency 25 200 400 150 | tr -d '\r' | sed 's/^/    /' || e2e_fail "gestures were lost"
    done
done
fi

if part cpu; then
echo "== CPU time during a 3-second stroke, trail off and on"
# The stroke runs right (symbol 0 is complete all along, so the label follows the pointer too),
# 375 moves of 2 pixels 8 ms apart, as a mouse reporting at 125 Hz moves; the CPU time is read
# from /proc before the press and before the release.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
for round in 1 2 3; do
    for mode in off on; do
        switch_trail "$mode"
        xdotool mousemove 150 400 sleep 0.3 mousedown 2 sleep 0.1
        q0=$(ticks "$QUILLO_PID")
        args=()
        for i in $(seq 375); do args+=(mousemove $((150 + 2 * i)) 400 sleep 0.008); done
        start=$(date +%s%N)
        xdotool "${args[@]}"
        took=$((($(date +%s%N) - start) / 1000000))
        q1=$(ticks "$QUILLO_PID")
        xdotool mouseup 2
        sleep 1
        printf '  trail %-3s (round %d): stroke %d ms; Quillo.exe %d ms CPU\n' \
            "$mode" "$round" "$took" $(((q1 - q0) * 1000 / hz))
    done
done
fi

if part latency || part cpu; then
e2e_probe close TForm1
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not end"
fi

if [[ " ${QUILLO_FIGURES:-} " == *" rest "* ]]; then
    echo "== CPU time of Quillo.exe at rest over 60 s"
    rest_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
    rest_hz=$(getconf CLK_TCK)
    builds=("$BIN")
    [ -n "${QUILLO_BIN_BEFORE:-}" ] && builds+=("$QUILLO_BIN_BEFORE")
    for round in 1 2; do
        for build in "${builds[@]}"; do
            cp "$build/Quillo.exe" "$build/Hookra.dll" "$build/parser.dll" "$APP/"
            full_ini
            e2e_start_quillo_ready 5
            r0=$(rest_ticks "$QUILLO_PID")
            sleep 60
            r1=$(rest_ticks "$QUILLO_PID")
            printf '  %s (round %d): %d ms CPU in 60 s\n' "$build" "$round" \
                $(((r1 - r0) * 1000 / rest_hz))
            e2e_probe close TForm1
            e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not end"
        done
    done
    cp "$BIN/Quillo.exe" "$BIN/Hookra.dll" "$BIN/parser.dll" "$APP/"
fi

if part hook; then
    echo "== Hook callback (Hookra_timed.dll)"
    if [ -f "$BIN/Hookra_timed.dll" ] && [ -f "$BIN/hookra_wine_check.exe" ]; then
        wine "$BIN/hookra_wine_check.exe" "$(winepath -w "$BIN/Hookra_timed.dll" 2>/dev/null)" |
            tr -d '\r' | sed -n '/^callback cost/,$p' | grep -v '^PASSED' | sed 's/^/  /'
    else
        echo "  (no Hookra_timed.dll or hookra_wine_check.exe in $BIN)"
    fi
fi
