#!/usr/bin/env bash
# processBlock per stereo frame in the Windows build, run under wine, beside the Linux build's,
# in one run: the two programs take turns, ROUNDS times (3 unless given), on the cases of
# bench/ProcessBlockBenchmark.cpp that process audio, and the fastest figure of each is kept.
# Usage: scripts/bench-windows.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-3}
build_dir=${TARVEL_BUILD_DIR:-build}
windows_build_dir=${TARVEL_WINDOWS_BUILD_DIR:-build-windows}

scripts/install-deps.sh
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build_dir" -j2 --target tarvel_bench
TARVEL_WINDOWS_BUILD_DIR="$windows_build_dir" scripts/build-windows.sh --tests > /dev/null

cases='^(ReferenceKernel|ProcessNeutral|ProcessEveryFeatureSettled|ProcessEveryControlRamping)$'
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

for round in $(seq "$rounds"); do
  echo "round $round of $rounds" >&2
  "$build_dir/bench/tarvel_bench" --benchmark_filter="$cases" --benchmark_format=csv 2> /dev/null \
    > "$results/linux-$round.csv"
  WINEPREFIX="$(realpath "$windows_build_dir")/wine-prefix" scripts/windows/wine-run.sh \
    "$windows_build_dir/bench/tarvel_bench.exe" --benchmark_filter="$cases" --benchmark_format=csv 2> /dev/null \
    | tr -d '\r' > "$results/windows-$round.csv"
done

# The per_frame counter is a rate of frames per second of CPU time, inverted: seconds per frame.
fastest() {
  cat "$results/$1"-*.csv | awk -F, -v name="\"$2\"" '
    $1 == "name" { for (i = 1; i <= NF; ++i) if ($i == "per_frame") column = i; next }
    $1 == name && column { ns = $column * 1e9; if (best == "" || ns < best) best = ns }
    END { printf "%.2f", best }'
}

printf '%-30s %12s %12s %10s\n' case "Linux ns" "Windows ns" "Win/Linux"
for name in ReferenceKernel ProcessNeutral ProcessEveryFeatureSettled ProcessEveryControlRamping; do
  linux=$(fastest linux "$name")
  windows=$(fastest windows "$name")
  awk -v name="$name" -v linux="$linux" -v windows="$windows" \
    'BEGIN { printf "%-30s %12s %12s %10.3f\n", name, linux, windows, windows / linux }'
done
