#!/usr/bin/env bash
# Installs what the build needs, builds Tarvel in Release, installs the VST3 into ~/.vst3,
# the LV2 into ~/.lv2 and the CLAP into ~/.clap, renders the demo signal through the installed
# VST3 and says what went where.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build_dir=${TARVEL_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" -j2 --target Tarvel_VST3 Tarvel_LV2 Tarvel_CLAP Tarvel_Standalone tarvel-render

# Replaces the installed copy of a bundle (or of the CLAP, a single file) with the one this build made.
install_bundle() {
  local bundle=$1 folder=$2
  mkdir -p "$folder"
  rm -rf "${folder:?}/$(basename "$bundle")"
  cp -R "$bundle" "$folder/"
}

artefacts="$build_dir/source/Tarvel_artefacts/Release"
install_bundle "$artefacts/VST3/Tarvel.vst3" "$HOME/.vst3"
install_bundle "$artefacts/LV2/Tarvel.lv2" "$HOME/.lv2"
install_bundle "$artefacts/CLAP/Tarvel.clap" "$HOME/.clap"

demo="$build_dir/tarvel-demo.wav"
"$build_dir/tools/tarvel-render" --plugin "$HOME/.vst3/Tarvel.vst3" -o "$demo" "$@"

cat <<SUMMARY

Installed for $(id -un):
  VST3        $HOME/.vst3/Tarvel.vst3
  LV2         $HOME/.lv2/Tarvel.lv2
  CLAP        $HOME/.clap/Tarvel.clap
Built here:
  standalone  $artefacts/Standalone/Tarvel
  renderer    $build_dir/tools/tarvel-render
  demo        $demo (the demo signal through the installed VST3)
To load it: rescan plug-ins in your host and insert "Korvane Audio > Tarvel" on a mono or
stereo track. To remove it: rm -rf ~/.vst3/Tarvel.vst3 ~/.lv2/Tarvel.lv2 ~/.clap/Tarvel.clap
SUMMARY
