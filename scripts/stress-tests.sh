#!/usr/bin/env bash
# Runs the tests that depend on a window system or a host (the display, host-level and
# standalone-app tests) again and again while both cores are kept busy, to show that none of
# them depends on timing. Usage: scripts/stress-tests.sh [runs, default 10]. Needs a build
# (the README's test command, or cmake --build build -j2).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-10}
build_dir=${TARVEL_BUILD_DIR:-build}
[ -f "$build_dir/CTestTestfile.cmake" ] || { echo "No build in $build_dir: build first." >&2; exit 1; }

work=$(mktemp -d)
load_pids=()
stop() { kill "${load_pids[@]}" 2> /dev/null || true; wait 2> /dev/null || true; rm -rf "$work"; }
trap stop EXIT

# A busy loop per core, for the whole run. Each also ends by itself once this script is gone, so
# that a run killed outright (where the trap cannot run) leaves no core spinning.
for _ in $(seq "$(nproc)"); do
    sh -c 'while kill -0 "$1" 2> /dev/null; do i=0; while [ $i -lt 100000 ]; do i=$((i + 1)); done; done' \
        busy-loop "$$" &
    load_pids+=("$!")
done

failed_runs=0
for run in $(seq "$runs"); do
    home="$work/home-$run"
    mkdir -p "$home"
    # The Debian package tests pack the whole build and take minutes; they wait on nothing.
    if HOME="$home" ctest --test-dir "$build_dir" -L 'display|host|system' -E 'DebianPackage' \
           --output-on-failure -j2 > "$work/run.log" 2>&1; then
        echo "run $run of $runs: passed"
    else
        failed_runs=$((failed_runs + 1))
        echo "run $run of $runs: FAILED"
        grep -E '\(Failed\)|\(Timeout\)|\*\*\*' "$work/run.log" || true
        cp "$work/run.log" "$build_dir/stress-tests-run-$run.log"
    fi
done

echo "$failed_runs of $runs runs failed under load"
[ "$failed_runs" -eq 0 ]
