#!/usr/bin/env bash
# Paints the editor screenshots shown in README.md into docs/ with tarvel-snapshot. The
# picture with the preset menu open is taken on a virtual screen (xvfb-run).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build_dir=${TARVEL_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" -j2 --target tarvel-snapshot

snapshot="$build_dir/tools/tarvel-snapshot"
mkdir -p docs

# The user presets shown below are made in a folder of their own, not in yours.
export HOME
HOME=$(mktemp -d)
trap 'rm -rf "$HOME"' EXIT

# Text is drawn in whichever sans-serif the framework picks from the fonts it finds: the
# pictures take theirs from the font sets of cmake/FontSets.cmake, not from this machine's
# fonts.
fonts="$build_dir/fonts"
export JUCE_FONT_PATH="$fonts/DejaVu Sans"

editor_state=(--size 914x749
  --set width=150 --set monoBassEnabled=on --set monoBassFreq=90 --set balance=-25
  --set mono=on --set output=-3.5 --save-preset "Vocal Wide" --meters -12,-9.5,0.62)
"$snapshot" -o docs/tarvel-editor.png "${editor_state[@]}"

# The same in Liberation Sans, which most desktops have.
JUCE_FONT_PATH="$fonts/Liberation Sans" "$snapshot" -o docs/tarvel-editor-liberation-sans.png "${editor_state[@]}"

"$snapshot" -o docs/tarvel-power-off.png --size 914x749 \
  --set power=off --set width=150 --set monoBassEnabled=on --set mono=on --set output=-3.5

"$snapshot" -o docs/tarvel-small.png --size 457x375 \
  --set sideMonitor=on --set invertL=on --set width=60 --set balance=18 --meters -3,-4,-0.5

xvfb-run -a -s "-screen 0 1920x1080x24" "$snapshot" -o docs/tarvel-preset-menu.png --size 914x749 \
  --save-preset "Drum Bus" --save-preset "Piano Room" --preset "Mono Bass 120" --menu presets \
  --meters -14,-13,0.85
