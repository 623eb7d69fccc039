#!/usr/bin/env bash
# Builds the benchmarks of the native preset (build/native) and prints the figures of the core:
# the median of five runs of each. Exits non-zero when a benchmark reports an error, such as an
# allocation in the recognition pass.
#
#   scripts/bench.sh [benchmark options]     e.g. --benchmark_filter=Load
#   QUILLO_BENCH_BUILD_DIR=DIR               configure and build there instead
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -n "${QUILLO_BENCH_BUILD_DIR:-}" ]; then
    build=$QUILLO_BENCH_BUILD_DIR
    [ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUILLO_BUILD_TESTS=ON -DQUILLO_BUILD_BENCHMARKS=ON >/dev/null
else
    build=build/native
    cmake --preset native >/dev/null
fi
cmake --build "$build" -j2 --target quillo_bench >/dev/null

out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$build/bench/quillo_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_display_aggregates_only=true "$@" 2>&1 | grep -v -e '_mean ' -e '_stddev ' \
    -e '_cv ' | tee "$out"
if grep -q "ERROR OCCURRED" "$out"; then
    echo "A benchmark failed." >&2
    exit 1
fi
