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
  "$build_dir/bench/tarvel_bench" --benchmark_filter="$cases" --benchmark_color=false > "$results/linux-$round.txt"
  WINEPREFIX="$(realpath "$windows_build_dir")/wine-prefix" scripts/windows/wine-run.sh \
    "$windows_build_dir/bench/tarvel_bench.exe" --benchmark_filter="$cases" --benchmark_color=false 2> /dev/null \
    | tr -d '\r' > "$results/windows-$round.txt"
done

# Each run ends with a table of nanoseconds per frame by case (CPU time), after a line "case ...".
fastest() {
  cat "$results/$1"-*.txt | awk -v name="$2" '
    $1 == "case" { table = 1; next }
    table && $1 == name { if (best == "" || $2 < best) best = $2 }
    END { printf "%.2f", best }'
}

printf '%-30s %12s %12s %10s\n' case "Linux ns" "Windows ns" "Win/Linux"
for name in ReferenceKernel ProcessNeutral ProcessEveryFeatureSettled ProcessEveryControlRamping; do
  linux=$(fastest linux "$name")
  windows=$(fastest windows "$name")
  awk -v name="$name" -v linux="$linux" -v windows="$windows" \
    'BEGIN { printf "%-30s %12s %12s %10.3f\n", name, linux, windows, windows / linux }'
done
