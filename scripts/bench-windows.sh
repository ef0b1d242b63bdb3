#!/usr/bin/env bash
# processBlock per stereo frame in the Windows build, run under wine, beside the Linux build's,
# in one run: the two programs take turns, ROUNDS times (3 unless given), on the cases of
# bench/ProcessBlockBenchmark.cpp that process audio. It prints the fastest figure of each build
# and the median of the rounds' ratios.
# Usage: scripts/bench-windows.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-3}
build_dir=${TARVEL_BUILD_DIR:-build}
windows_build_dir=${TARVEL_WINDOWS_BUILD_DIR:-build-windows}

scripts/install-deps.sh
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build_dir" -j2 --target tarvel_bench
TARVEL_WINDOWS_BUILD_DIR="$windows_build_dir" scripts/build-windows.sh --tests --bench > /dev/null

cases='^(ReferenceKernel|ProcessNeutral|ProcessEveryFeatureSettled|ProcessEveryControlRamping)(/manual_time)?$'
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

for round in $(seq "$rounds"); do
  echo "round $round of $rounds" >&2
  "$build_dir/bench/tarvel_bench" --benchmark_filter="$cases" --benchmark_color=false > "$results/linux-$round.txt"
  WINEPREFIX="$(realpath "$windows_build_dir")/wine-prefix" scripts/windows/wine-run.sh \
    "$windows_build_dir/bench/tarvel_bench.exe" --benchmark_filter="$cases" --benchmark_color=false 2> /dev/null \
    | tr -d '\r' > "$results/windows-$round.txt"
done

# Each run ends with a table of nanoseconds per frame by case (CPU time, or the clock around each
# block where the case names its manual time), after a line "case ...".
figure() {
  awk -v name="$2" '
    $1 == "case" { table = 1; next }
    table { sub("/manual_time$", "", $1) }
    table && $1 == name { print $2 }' "$1"
}

# The fastest figure of each build, and the median of the rounds' own ratios: the two programs of
# a round run one after the other, so a ratio compares them under the same load on the machine.
printf '%-30s %12s %12s %14s\n' case "Linux ns" "Windows ns" "Win/Linux"
for name in ReferenceKernel ProcessNeutral ProcessEveryFeatureSettled ProcessEveryControlRamping; do
  for round in $(seq "$rounds"); do
    echo "$(figure "$results/linux-$round.txt" "$name") $(figure "$results/windows-$round.txt" "$name")"
  done > "$results/$name.txt"
  fastest_linux=$(cut -d' ' -f1 "$results/$name.txt" | sort -g | head -n 1)
  fastest_windows=$(cut -d' ' -f2 "$results/$name.txt" | sort -g | head -n 1)
  median_ratio=$(awk '{ print $2 / $1 }' "$results/$name.txt" | sort -g \
                 | awk '{ r[NR] = $1 } END { print NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2 }')
  printf '%-30s %12.2f %12.2f %14.3f\n' "$name" "$fastest_linux" "$fastest_windows" "$median_ratio"
done
