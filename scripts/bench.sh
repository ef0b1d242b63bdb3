#!/usr/bin/env bash
# Builds and runs the benchmarks: processBlock (ns per stereo frame, and each case as a
# multiple of the reference kernel), one full repaint of the main panel and the parts of it
# a refresh tick repaints while meters or a knob move (ms), then opening the editor and one
# full repaint of the whole editor window (ms). bench/editor-cpu.sh measures what an open
# editor costs a host process.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build_dir=${TARVEL_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" -j2 --target tarvel_bench tarvel_panel_bench tarvel_editor_bench
# The paints draw text: in DejaVu Sans, as measured before, whatever fonts this machine has
# (the font sets of cmake/FontSets.cmake).
export JUCE_FONT_PATH="$build_dir/fonts/DejaVu Sans"
"$build_dir/bench/tarvel_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
"$build_dir/bench/tarvel_panel_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
"$build_dir/bench/tarvel_editor_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
