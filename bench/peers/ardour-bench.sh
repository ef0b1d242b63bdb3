#!/usr/bin/env bash
# What a session really pays: Tarvel (LV2 and VST3), a pass-through plug-in built with the same
# JUCE wrappers, and peer plug-ins from Debian, measured inside one headless Ardour 7 session
# (ardour-bench.lua): INSTANCES stereo tracks per plug-in, noise from Ardour's "ACE Noise" ahead
# of each instance, 1024-frame cycles at 48 kHz, Ardour's own per-plug-in DSP statistics, and
# the resident memory each further instance adds. Prints a table and the goals; processBlock's
# own figure (bench/ProcessBlockBenchmark, all controls neutral) is measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/../.."

instances=${INSTANCES:-20}
seconds=${SECONDS_MEASURED:-20}
build_dir=${TARVEL_BUILD_DIR:-build}

# Ardour and the peers are needed only here (and Ardour by the tests).
scripts/install-deps.sh ardour calf-plugins x42-plugins

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build_dir" -j2 --target Tarvel_LV2 Tarvel_VST3 TarvelPassThrough_LV2 TarvelPassThrough_VST3 tarvel_bench > /dev/null

artefacts="$PWD/$build_dir/source/Tarvel_artefacts/Release"
pass_through="$PWD/$build_dir/bench/TarvelPassThrough_artefacts/Release"

# Ardour runs in a home folder of its own: no settings, caches or plug-ins of the user's.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.vst3"
ln -s "$artefacts/VST3/Tarvel.vst3" "$pass_through/VST3/Tarvel Pass-Through.vst3" "$home/.vst3/"

# Ardour lists a VST3 plug-in only once its scanner (which finds Ardour's libraries through the
# path that ardour7-lua's launcher sets) has described it in the cache.
for bundle in "$home/.vst3/"*.vst3; do
    HOME="$home" LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -q "$bundle"
done

plugins=(
    "LV2|https://korvane-audio.example/plugins/tarvel|Tarvel (LV2)"
    "VST3|Tarvel|Tarvel (VST3)"
    "LV2|https://korvane-audio.example/plugins/tarvel-pass-through|Pass-through (LV2)"
    "VST3|Tarvel Pass-Through|Pass-through (VST3)"
    "LV2|http://gareus.org/oss/lv2/stereoroute|x42 Stereo Routing"
    "LV2|http://calf.sourceforge.net/plugins/StereoTools|Calf Stereo Tools"
)

# A session with an audio interface runs its engine thread with realtime priority; the dummy
# backend does not, and then every other process on the machine that preempts the thread in
# the middle of a plug-in's run adds to that plug-in's time. So the engine thread of the Ardour
# started here (found by its name among that process's threads) is raised as a real backend's.
raise_engine_thread() {
    local launcher=$1 task
    for _ in $(seq 1 600); do
        for task in /proc/"$launcher"/task/* $(pgrep -P "$launcher" | sed 's|.*|/proc/&/task/*|'); do
            if [ "$(cat "$task/comm" 2> /dev/null)" = audioengine ]; then
                chrt -f -p 70 "${task##*/}" > /dev/null 2>&1 && echo realtime || echo normal
                return
            fi
        done
        sleep 0.1
    done
    echo normal
}

# Only the freshly built bundles and the system's plug-ins, never an older copy in ~/.lv2.
# ardour7-lua execs Ardour's Lua session tool: the process that timeout starts is Ardour itself.
HOME="$home" LV2_PATH="$artefacts/LV2:$pass_through/LV2:/usr/lib/lv2" \
    timeout $((seconds + 120)) ardour7-lua bench/peers/ardour-bench.lua "$home/session" "$instances" "$seconds" \
    "${plugins[@]}" > "$home/ardour.log" 2>&1 &
launcher=$!
priority=$(raise_engine_thread "$launcher")
wait "$launcher" || true
results=$(grep '^RESULT|' "$home/ardour.log" || true)

# The medians' per-frame column reads like "7.29ns", coloured whatever the options say. The
# processor is measured warm (one instance, back to back) and in a host's rhythm (twenty
# instances, a sleep until the next period after each round, as Ardour's engine thread runs).
benchmark_medians=$("$build_dir/bench/tarvel_bench" --benchmark_filter='^ProcessNeutral(InHostRhythm)?(/|$)' \
                    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2> /dev/null |
                    sed 's/\x1b\[[0-9;]*m//g')
median_per_frame() {
    awk -v name="$1" '$1 ~ "^" name "(/.*)?_median$" { v = $NF; sub(/ns$/, "", v); printf "%.2f", v }' <<< "$benchmark_medians"
}
process_block=$(median_per_frame ProcessNeutral)
process_block_in_rhythm=$(median_per_frame ProcessNeutralInHostRhythm)

echo "Measured $(date -u +%Y-%m-%d) on $(lscpu | sed -n 's/^Model name: *//p') ($(nproc) cores)," \
     "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Ardour $(ardour7-lua --version 2>&1 | grep -o '[0-9][0-9.]*' | head -n 1), $instances instances of each plug-in in one" \
     "session, 1024-frame cycles at 48 kHz, $seconds s measured, engine thread at $priority priority;" \
     "processBlock alone: $process_block ns per frame warm, $process_block_in_rhythm in a host's rhythm."
echo
echo "| Plug-in | ns per stereo frame | resident kB per instance |"
echo "|---|---:|---:|"

declare -A ns kb
while IFS='|' read -r _ label microseconds frames memory; do
    if [ "$microseconds" = missing ]; then
        echo "| $label | not found by Ardour | |"
        continue
    fi
    ns[$label]=$(awk -v us="$microseconds" -v f="$frames" 'BEGIN { printf "%.1f", us * 1000 / f }')
    kb[$label]=$memory
    echo "| $label | ${ns[$label]} | $memory |"
done <<< "$results"

echo
for format in LV2 VST3; do
    tarvel=${ns["Tarvel ($format)"]:-}
    wrapper=${ns["Pass-through ($format)"]:-}
    floor=${ns["x42 Stereo Routing"]:-}
    calf=${ns["Calf Stereo Tools"]:-}
    [ -n "$tarvel" ] && [ -n "$wrapper" ] && [ -n "$floor" ] && [ -n "$calf" ] || continue
    awk -v t="$tarvel" -v w="$wrapper" -v f="$floor" -v c="$calf" -v p="$process_block" -v r="$process_block_in_rhythm" -v m="${kb["Tarvel ($format)"]}" -v fmt="$format" 'BEGIN {
        printf "%s: Tarvel minus the pass-through %.1f ns = %.2f x processBlock (goal at most 1.5: %s), %.2f x processBlock in a host'"'"'s rhythm; ", fmt, t - w, (t - w) / p, ((t - w) <= 1.5 * p ? "met" : "MISSED"), (t - w) / r
        printf "Tarvel minus the copying floor = %.2f x Calf minus the floor (goal at most 0.2: %s); ", (t - f) / (c - f), ((t - f) <= 0.2 * (c - f) ? "met" : "MISSED")
        printf "%.0f kB per instance (goal under 512: %s).\n", m, (m < 512 ? "met" : "MISSED") }'
done
