#!/usr/bin/env bash
# Measures what Mono Bass does to a source panned hard right, through the built VST3 the way
# a DAW runs it: for each cutoff, a sine at each frequency (left input silent) is rendered by
# tarvel-render, and the left output's level relative to the right, once settled, is plotted
# against frequency into docs/mono-bass-crosstalk.png.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh sox gnuplot-nox

build_dir=${TARVEL_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" -j2 --target Tarvel_VST3 tarvel-render

render="$build_dir/tools/tarvel-render"
plugin="$build_dir/source/Tarvel_artefacts/Release/VST3/Tarvel.vst3"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# tarvel-render also looks for user presets: keep it out of the real home folder.
export HOME="$work"

# The RMS levels in dB of both channels after the first second, clear of the ramps.
rms_levels_db() # file
{
    sox "$1" -n trim 1 stats 2>&1 | awk '/^RMS lev dB/ { print $5, $6 }'
}

frequencies=$(awk 'BEGIN { for (i = 0; i <= 30; ++i) printf "%.1f\n", 20 * 10 ^ (i / 10) }')

for cutoff in 60 120 240; do
  table="$work/cutoff-$cutoff.dat"
  for frequency in $frequencies; do
    # 3 s of sine, float samples, silent left channel.
    sox -n -r 48000 -e floating-point -b 32 -c 2 "$work/in.wav" synth 3 sine "$frequency" gain -6 remix 0 1
    "$render" --plugin "$plugin" "$work/in.wav" -o "$work/out.wav" \
      --set monoBassEnabled=on --set monoBassFreq="$cutoff" > /dev/null
    rms_levels_db "$work/out.wav" | awk -v f="$frequency" \
      '{ printf "%s %.2f\n", f, ($1 == "-inf") ? -200 : $1 - $2 }' >> "$table"
  done
done

mkdir -p docs
gnuplot <<PLOT
set terminal pngcairo size 900,520 font "DejaVu Sans,11"
set output "docs/mono-bass-crosstalk.png"
set title "Mono Bass: a source panned hard right, left output relative to right"
set logscale x
set xrange [20:20000]
set yrange [-160:5]
set xlabel "Frequency (Hz)"
set ylabel "Left relative to right (dB)"
set grid xtics ytics mxtics
set key bottom left
plot "$work/cutoff-60.dat" with linespoints title "cutoff 60 Hz", \
     "$work/cutoff-120.dat" with linespoints title "cutoff 120 Hz", \
     "$work/cutoff-240.dat" with linespoints title "cutoff 240 Hz"
PLOT
echo "Wrote docs/mono-bass-crosstalk.png"
