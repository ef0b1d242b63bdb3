#!/usr/bin/env bash
# Installs what the build needs, builds Tarvel in Release, installs the VST3 into
# ~/.vst3 and renders the demo signal through the installed plug-in.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build_dir=${TARVEL_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" -j2 --target Tarvel_VST3 Tarvel_Standalone tarvel-render

bundle="$build_dir/source/Tarvel_artefacts/Release/VST3/Tarvel.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Tarvel.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Tarvel.vst3"

"$build_dir/tools/tarvel-render" --plugin "$HOME/.vst3/Tarvel.vst3" -o "$build_dir/tarvel-demo.wav" "$@"
