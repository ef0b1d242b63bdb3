#!/usr/bin/env bash
# Measures Tarvel's LV2 against peer stereo plug-ins from Debian packages in one run: the same
# block size, frame count, input and repetitions for every plug-in, each at its defaults.
# Prints nanoseconds of audio-thread CPU time per stereo frame (median of the repetitions) and
# each plug-in's cost as a multiple of Tarvel's, with Debian's lv2bench alongside as a cross-check.
set -euo pipefail
cd "$(dirname "$0")/../.."

block_size=${BLOCK_SIZE:-512}
frames=${FRAMES:-4915200}   # 9600 blocks of 512: 102.4 s of audio at 48 kHz
repetitions=${REPETITIONS:-9}
build_dir=${TARVEL_BUILD_DIR:-build}

# The peers and the LV2 tools are needed only here, not by the build or the tests.
scripts/install-deps.sh lilv-utils liblilv-dev lv2-dev calf-plugins x42-plugins lsp-plugins-lv2

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build_dir" -j2 --target Tarvel_LV2 > /dev/null

harness="$build_dir/bench/lv2-frame-bench"
mkdir -p "$(dirname "$harness")"
# shellcheck disable=SC2046  # pkg-config prints several flags
cc -O2 -std=c11 -D_POSIX_C_SOURCE=200809L bench/peers/lv2-frame-bench.c -o "$harness" \
    $(pkg-config --cflags --libs lilv-0) -lm

# Only the freshly built Tarvel and the system's plug-ins, never an older copy in ~/.lv2.
export LV2_PATH="$PWD/$build_dir/source/Tarvel_artefacts/Release/LV2:/usr/lib/lv2"

plugins=(
    "Tarvel|tarvel (this build)|https://korvane-audio.example/plugins/tarvel"
    "Calf Stereo Tools|calf-plugins|http://calf.sourceforge.net/plugins/StereoTools"
    "x42 Stereo Routing|x42-plugins|http://gareus.org/oss/lv2/stereoroute"
    "LSP Crossover Mid/Side|lsp-plugins-lv2|http://lsp-plug.in/plugins/lv2/crossover_ms"
)

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# The median of the numbers in a file, one a line; nothing when the file is missing or empty.
median_of() {
    [ -s "$1" ] || return 0
    sort -g "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# Repetitions go round all plug-ins in turn, so a change in the machine's load hits each alike.
for ((r = 1; r <= repetitions; ++r)); do
    for i in "${!plugins[@]}"; do
        uri=${plugins[$i]##*|}
        line=$("$harness" -b "$block_size" -n "$frames" -r 1 "$uri" || true)
        case $line in
            refused*) echo "${line% *}" > "$results/$i.refused" ;;
            *) echo "${line%% *}" >> "$results/$i.harness" ;;
        esac

        # lv2bench prints the wall-clock seconds for the whole run, or nothing when it skips a plug-in.
        seconds=$(lv2bench -b "$block_size" -n "$frames" "$uri" 2> "$results/$i.lv2bench-skip" | awk 'NF == 2 { print $1 }')
        if [ -n "$seconds" ]; then
            awk -v s="$seconds" -v n="$(( frames / block_size * block_size ))" 'BEGIN { printf "%.3f\n", s * 1e9 / n }' \
                >> "$results/$i.lv2bench"
        fi
    done
done

tarvel_ns=$(median_of "$results/0.harness")
[ -n "$tarvel_ns" ] || { echo "Tarvel's LV2 did not run: $(cat "$results/0.refused" 2> /dev/null)" >&2; exit 1; }

echo "Measured $(date -u +%Y-%m-%d) on $(lscpu | sed -n 's/^Model name: *//p') ($(nproc) cores)," \
     "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Block $block_size frames, $frames frames per run, median of $repetitions runs, 48 kHz, noise input."
echo
echo "| Plug-in | Debian package | ns per stereo frame | cost ÷ Tarvel's | lv2bench ns per frame |"
echo "|---|---|---:|---:|---:|"

for i in "${!plugins[@]}"; do
    IFS='|' read -r name package uri <<< "${plugins[$i]}"
    ns=$(median_of "$results/$i.harness")
    if [ -n "$ns" ]; then
        ratio=$(awk -v a="$ns" -v b="$tarvel_ns" 'BEGIN { printf "%.2f", a / b }')
    else
        ns="did not run ($(cut -d' ' -f2 "$results/$i.refused"))"
        ratio="–"
    fi

    bench_ns=$(median_of "$results/$i.lv2bench")
    [ -n "$bench_ns" ] || bench_ns="skipped: $(sed -n 's/.*requires feature <\([^>]*\)>.*/requires \1/p;s/^Failed.*/failed to load/p' "$results/$i.lv2bench-skip" | head -n 1)"

    echo "| $name | $package | $ns | $ratio | $bench_ns |"
done

calf_ns=$(median_of "$results/1.harness")
if [ -n "$calf_ns" ]; then
    echo
    awk -v t="$tarvel_ns" -v c="$calf_ns" 'BEGIN {
        printf "Goal (Tarvel at most a fifth of Calf Stereo Tools): %s, Tarvel costs %.1f %% of it.\n",
               (t * 5 <= c ? "met" : "MISSED"), 100 * t / c }'
fi
