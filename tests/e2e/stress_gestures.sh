#!/usr/bin/env bash
# 200 gestures in a row, alternating two symbols where one begins as the other does: each one
# launches its own symbol's command, and none is lost. The commands are script commands that
# press F23 or F24, which a probe counts with a low-level hook of its own: launching them is
# fast, so the run stays short. Each gesture waits for the previous one's launch.
source "$(dirname "$0")/harness.sh" "$1"

e2e_install
e2e_ini <<'INI'
[Main]
Num=2
1=0
2=0 90
A0=*Right,,keys {F23}
A1=*Right and up,,keys {F24}
MB=2
UM=1
INI

counts=$WORK/keys.txt
(cd "$APP" && exec wine ./e2e_probe.exe keycount "$(e2e_winpath "$counts")" >/dev/null 2>&1) &
_e2e_pids+=("$!")
e2e_start_quillo_ready
# The probe writes its first counts once its hook is in place.
for i in $(seq 100); do [ -f "$counts" ] && break; sleep 0.1; done
[ "$(cat "$counts" 2>/dev/null)" = "0 0" ] || e2e_fail "the key counter did not start"

# Waits (up to 10 s) until the counts file reads "<right> <right-and-up>".
wait_counts() {
    local i
    for i in $(seq 100); do
        [ "$(cat "$counts")" = "$1 $2" ] && return 0
        sleep 0.1
    done
    return 1
}

e2e_log "200 gestures, alternating right and right-then-up"
# Each stroke starts once the press has started the recognition: what is counted is whether
# a launch is lost or wrong, not how late a loaded machine takes the press.
export E2E_DRAG_AFTER_START=1
start=$SECONDS
right=0
right_up=0
for i in $(seq 200); do
    if [ $((i % 2)) = 1 ]; then
        e2e_drag 300 450 125 0
        right=$((right + 1))
    else
        e2e_drag 300 450 125 0 0 -125
        right_up=$((right_up + 1))
    fi
    wait_counts "$right" "$right_up" ||
        e2e_fail "gesture $i: expected launches '$right $right_up', counted '$(cat "$counts")'"
done
sleep 1
[ "$(cat "$counts")" = "$right $right_up" ] || e2e_fail "a launch too many: '$(cat "$counts")'"
e2e_log "200 launches, none lost, none wrong, in $((SECONDS - start)) s"
touch "$counts.stop"
e2e_log "ok"
