#!/usr/bin/env bash
# "*" commands drawn as gestures go to the real parser.dll: a good script runs, a bad one shows
# exactly one "Parse error!" box. In Russian, a statement that fails while running (a missing
# program, a missing file) and a command the code page cannot hold are reported in Russian, each
# in one box titled "Quillo".
source "$(dirname "$0")/harness.sh" "$1"

e2e_install
marker=$(e2e_winpath "$WORK/script.txt")
e2e_ini <<INI
[Main]
Num=2
1=0
2=180
A0=*Marker,,run cmd.exe /c echo ok> "$marker"
A1=*Broken,,frobnicate now
MB=2
UM=1
INI

e2e_start_quillo_ready

e2e_log "a script command writes its marker"
e2e_drag 300 400 150 0
for i in $(seq 100); do [ -f "$WORK/script.txt" ] && break; sleep 0.1; done
[ -f "$WORK/script.txt" ] || e2e_fail "the script command did not run"
# The console program opened a console window of Wine's own under the next stroke's start. A
# press that X hands to the window of a process that is ending is lost before any hook sees it
# (Windows takes all input in one place): the next stroke waits for the window to go.
e2e_probe gone WineConsoleClass 10000 || e2e_fail "the console window stayed"

e2e_log "an unknown verb shows one parse error box"
e2e_drag 600 400 -150 0
e2e_probe wait "#32770" 10000 visible || e2e_fail "no error box appeared"
sleep 1
e2e_shot script-parse-error
[ "$(e2e_probe count "#32770" | tr -d '\r')" = 1 ] || e2e_fail "more than one box"
case "$(e2e_probe text "#32770" Static 1 | tr -d '\r')" in
    "Parse error! To correct this error"*) ;;
    *) e2e_fail "unexpected box text: $(e2e_probe text "#32770" Static 1)" ;;
esac
e2e_probe close "#32770"
e2e_probe gone "#32770" 5000 || e2e_fail "the box did not close"
e2e_probe close TForm1
e2e_wait_exit "$QUILLO_PID" 15 || e2e_fail "Quillo did not close"

# Draws the stroke and checks the one box it brings: titled Quillo, its text beginning so.
russian_box() {
    e2e_drag "$1" 400 "$2" "${5:-0}"
    e2e_probe wait "#32770" 10000 visible || e2e_fail "no box for $3"
    sleep 0.5
    [ "$(e2e_probe count "#32770" | tr -d '\r')" = 1 ] || e2e_fail "more than one box for $3"
    local title text
    title=$(e2e_probe find "#32770" | tr -d '\r' | cut -d' ' -f6-)
    text=$(e2e_probe text "#32770" 65535 | tr -d '\r')
    e2e_log "$title: $text"
    [ "$title" = Quillo ] || e2e_fail "the box for $3 is titled '$title'"
    case "$text" in "$4"*) ;; *) e2e_fail "the box for $3 says '$text'" ;; esac
    e2e_probe close "#32770"
    e2e_probe gone "#32770" 5000 || e2e_fail "the box for $3 did not close"
}

e2e_log "in Russian: a program that does not exist, and text the code page cannot hold"
# UTF-8 with a byte-order mark: the Cyrillic text is beyond the prefix's Western code page.
printf '\357\273\277' > "$APP/gesture.ini"
sed 's/$/\r/' >> "$APP/gesture.ini" <<'INI'
[Main]
Language=Russian
Num=3
1=0
2=180
3=90
A0=*Missing,,run no-such-program.exe
A1=*Hello,,text привет
A2=*Nothing,,open C:\no-such-file.txt
MB=2
UM=1
INI
e2e_start_quillo_ready
russian_box 300 150 "the missing program" 'Не удалось выполнить "run no-such-program.exe"'
russian_box 600 -150 "the Cyrillic text" '"text привет" содержит символы'
# The shell's own error box stays away: the engine's is the one box.
russian_box 450 0 "the missing file" 'Не удалось выполнить "open C:\no-such-file.txt"' -150
e2e_log "ok"
