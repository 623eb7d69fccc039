#!/usr/bin/env bash
# The real Quillo.exe under Wine: starts hidden, keeps one instance (a second start shows the
# running one's window), and closes cleanly, saving its settings.
source "$(dirname "$0")/harness.sh" "$1"

e2e_install
e2e_ini <<'INI'
[Main]
Num=1
1=0 90
A0=notepad.exe
INI

e2e_log "start"
e2e_start_quillo
e2e_probe wait TForm1 20000 || e2e_fail "the main window never appeared"
# It is shown once at start-up and hides itself on its first activation.
e2e_probe wait TForm1 5000 hidden || e2e_fail "the main window did not hide itself"
e2e_shot smoke-started
title=$(e2e_probe find TForm1 | cut -d' ' -f6-)
# The title shows the version that the build gave the version resource.
version=$(e2e_probe version Quillo.exe | cut -d'|' -f2)
case "$title" in
    *"Quillo v$version]"*) ;;
    *) e2e_fail "unexpected title: $title" ;;
esac

e2e_log "second instance"
(cd "$APP" && timeout 20 wine ./Quillo.exe >/dev/null 2>&1) || e2e_fail "the second instance did not end by itself"
[ "$(e2e_probe count TForm1 | tr -d '\r')" = 1 ] || e2e_fail "a second main window appeared"
kill -0 "$QUILLO_PID" 2>/dev/null || e2e_fail "the first instance ended"
# The user who starts Quillo again is looking for it: the running one's window comes forward.
e2e_probe wait TForm1 5000 visible || e2e_fail "the second start did not show the running window"
e2e_shot smoke-second-start

e2e_log "close"
e2e_probe close TForm1
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not end after the close request"
[ "$(e2e_ini_value Language)" = English ] || e2e_fail "Language was not saved"
[ "$(e2e_ini_value Scale)" = 15 ] || e2e_fail "Scale was not saved"
e2e_log "ok"
