#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for the given time, one after the other, on a copy of its seed corpus in a scratch folder
# (the committed corpus never grows). Prints the executions and executions per second of each;
# exits non-zero when a target crashes, fails a property, leaks or hangs.
#
#   scripts/fuzz.sh SECONDS [TARGET...]      TARGET: settings_file command_text script_parser
#                                                    profile_document app_actions (default: all)
#   FUZZ_RUNS=N scripts/fuzz.sh SECONDS      stop a target after N executions if sooner
#   FUZZ_KEEP=DIR                            keep corpora and findings in DIR
#   FUZZ_REPLAY_ONLY="TARGET..."             those targets replay their corpus only
#   QUILLO_FUZZ_BUILD_DIR=DIR                build there instead of build/fuzz
#   APP_ACTIONS_MAX_LEN=N                    largest input of app_actions (default 4096 bytes)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(settings_file command_text script_parser profile_document app_actions)
build=${QUILLO_FUZZ_BUILD_DIR:-$root/build/fuzz}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUILLO_BUILD_FUZZERS=ON >/dev/null
fi
cmake --build "$build" -j2 --target "${targets[@]/%/_fuzzer}" >/dev/null

if [ -n "${FUZZ_KEEP:-}" ]; then
    work=$FUZZ_KEEP
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi

failed=0
for t in "${targets[@]}"; do
    corpus=$work/$t-corpus
    findings=$work/$t-findings
    rm -rf "$corpus"
    mkdir -p "$corpus" "$findings"
    cp "$root/fuzz/corpus/$t/"* "$corpus/"
    log=$work/$t.log
    runs=()
    [ -z "${FUZZ_RUNS:-}" ] || runs=(-runs="$FUZZ_RUNS")
    # A target named in FUZZ_REPLAY_ONLY runs its committed corpus once and explores nothing.
    case " ${FUZZ_REPLAY_ONLY:-} " in *" $t "*) runs=(-runs=0) ;; esac
    # The simulation's inputs are action streams: they may grow far past its seeds from the
    # start, for the states worth checking lie many actions deep.
    sizes=()
    # Its dictionary holds whole actions (fuzz/make_action_seeds.py writes it).
    [ "$t" != app_actions ] || sizes=(-max_len="${APP_ACTIONS_MAX_LEN:-4096}" -len_control=0
                                      -dict="$root/fuzz/app_actions.dict")
    status=0
    "$build/fuzz/${t}_fuzzer" -max_total_time="$seconds" "${runs[@]}" "${sizes[@]}" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
        "$corpus" >"$log" 2>&1 || status=$?
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    inputs=$(find "$corpus" -type f | wc -l)
    if [ "$status" -ne 0 ]; then
        echo "$t: FAILED (exit $status) after ${execs:-?} executions; findings in $findings"
        grep -E "ERROR|SUMMARY|property failed|Test unit written" "$log" | head -20 || true
        tail -n 30 "$log"
        failed=1
        [ -n "${FUZZ_KEEP:-}" ] || { trap - EXIT; echo "(scratch folder kept: $work)"; }
    else
        echo "$t: $execs executions, $rate exec/s, corpus $inputs inputs, no crash"
    fi
done
exit $failed
