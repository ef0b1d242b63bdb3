#!/usr/bin/env bash
# What an open editor costs its host: loads the built VST3 into a small host process
# (bench/EditorCpuHost.cpp) on a virtual 1920 x 1080 display at 96 dpi (scale 1), shows
# the editor and streams audio through the plug-in in real time, then reads the process's
# CPU time from /proc over 20 seconds, after a few seconds for the window to open and
# settle. Three cases: idle (silence), meters moving (a music-like signal) and one knob
# automated by the host; and, for reference, the same host in silence with the editor
# closed. Prints the share of one core each case takes.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build_dir=${TARVEL_BUILD_DIR:-build}
seconds=${TARVEL_MEASURE_SECONDS:-20}
settle=4

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build_dir" -j2 --target tarvel_editor_cpu_host Tarvel_VST3 > /dev/null

host="$build_dir/bench/tarvel_editor_cpu_host"
bundle=$(find "$build_dir/source" -maxdepth 4 -name Tarvel.vst3 -type d | head -n 1)
[ -n "$bundle" ] || { echo "no Tarvel.vst3 under $build_dir/source" >&2; exit 1; }

# A settings file of the user's must not change the window's size.
export HOME
HOME=$(mktemp -d)
trap 'rm -rf "$HOME"' EXIT

# The editor's text in DejaVu Sans, as measured before, whatever fonts this machine has (the
# font sets of cmake/FontSets.cmake).
export JUCE_FONT_PATH="$build_dir/fonts/DejaVu Sans"

ticks_per_second=$(getconf CLK_TCK)

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Each thread of a process: its id, name and time on a CPU in nanoseconds. (The scheduler's
# own count: a thread's clock ticks in its stat file miss much of a thread that wakes often
# for a few microseconds.)
thread_times() {
    local task
    for task in /proc/"$1"/task/*; do
        printf '%s %s %s\n' "${task##*/}" "$(tr ' ' _ < "$task/comm")" "$(cut -d' ' -f1 "$task/schedstat")"
    done
}

measure() {
    local which=$1 log pid start end
    log=$(mktemp)
    xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" "$host" "$bundle" "$which" $((settle + seconds + 2)) > "$log" 2>&1 &
    local runner=$!

    # xvfb-run starts the host as a child of its own shell; find it by its command line.
    pid=""
    for _ in $(seq 50); do
        pid=$(pgrep -n -f "^$host $bundle $which" || true)
        [ -n "$pid" ] && break
        sleep 0.1
    done
    [ -n "$pid" ] || { echo "the host did not start" >&2; cat "$log" >&2; exit 1; }

    sleep "$settle"
    start=$(cpu_ticks "$pid")
    thread_times "$pid" | sort > "$log.start"
    sleep "$seconds"
    end=$(cpu_ticks "$pid")
    thread_times "$pid" | sort > "$log.end"
    wait "$runner"

    awk -v ticks=$((end - start)) -v hz="$ticks_per_second" -v s="$seconds" -v name="$which" -v size="$(grep -m1 '^editor' "$log" || echo 'no editor')" \
        'BEGIN { printf "%-8s %6.2f %% of one core   (%s)\n", name, 100 * ticks / hz / s, size }'

    # Where it went: the message thread (the host's, which also runs the editor once it is
    # open), the audio thread, the two copies of the framework's timer thread (the host's and
    # the plug-in's), and anything else, such as the message thread the plug-in's framework
    # runs for itself while no editor ties it to the host's.
    join "$log.start" "$log.end" | awk -v pid="$pid" -v s="$seconds" '
        { d = $5 - $3
          if ($1 == pid) k = "message"; else if ($2 == "audio") k = "audio"; else if ($2 == "JUCE_Timer") k = "timers"; else k = "other"
          share[k] += d }
        END { printf "         message %.2f, audio %.2f, timers %.2f, other %.2f\n",
                     share["message"] / 1e7 / s, share["audio"] / 1e7 / s, share["timers"] / 1e7 / s, share["other"] / 1e7 / s }'
    rm -f "$log" "$log.start" "$log.end"
}

echo "$(date -u +%Y-%m-%d), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), load $(cut -d' ' -f1 /proc/loadavg)"
for which in closed idle meters knob; do
    measure "$which"
done
