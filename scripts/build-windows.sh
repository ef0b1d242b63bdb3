#!/usr/bin/env bash
# Cross-builds Tarvel for 64-bit Windows on Debian 12 with MinGW-w64, in Release and linked
# statically: the VST3 bundle, the CLAP, the standalone app Tarvel.exe and tarvel-render.exe. Then writes
# dist/Tarvel-<version>-windows-x64.zip and the installer dist/Tarvel-<version>-windows-x64-setup.exe
# (NSIS). Installs every package it needs and builds the Windows libraries from Debian's sources
# once (scripts/windows/build-deps.sh keeps them in ~/.cache/tarvel).
# Usage: scripts/build-windows.sh [--tests] [--bench]
#   --tests  also builds the Windows test programs (scripts/test.sh runs them under wine)
#   --bench  also builds tarvel_bench (scripts/bench-windows.sh runs it under wine)
set -euo pipefail
cd "$(dirname "$0")/.."

with_tests=OFF
with_bench=OFF
for option in "$@"; do
  case $option in
    --tests) with_tests=ON ;;
    --bench) with_bench=ON ;;
    *) echo "build-windows: unknown option $option (it takes --tests and --bench)" >&2; exit 2 ;;
  esac
done

windows_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev
  wine wine64 nsis dpkg-dev xvfb xauth imagemagick x11-utils unzip
)
scripts/install-deps.sh "${windows_packages[@]}"

deps=$(scripts/windows/build-deps.sh)

build_dir=${TARVEL_WINDOWS_BUILD_DIR:-build-windows}
mkdir -p "$build_dir"
cmake -S . -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW64Toolchain.cmake -DCMAKE_BUILD_TYPE=Release \
      -DTARVEL_WINDOWS_DEPS="$deps" -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 \
      -DTARVEL_BUILD_TESTS=$with_tests -DTARVEL_BUILD_BENCHMARKS=$with_bench > "$build_dir/configure.log" \
  || { cat "$build_dir/configure.log"; exit 1; }
cmake --build "$build_dir" -j2

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
artefacts="$build_dir/source/Tarvel_artefacts/Release"
name="Tarvel-$version-windows-x64"

# What ships: each plug-in bundle under a folder named for its format, then the programs.
bundles=(
  "VST3 $artefacts/VST3/Tarvel.vst3"
  "CLAP $artefacts/CLAP/Tarvel.clap"
)
programs=("$artefacts/Standalone/Tarvel.exe" "$build_dir/tools/tarvel-render.exe")

stage="$build_dir/dist/$name"
rm -rf "$stage"
mkdir -p "$stage"
for bundle in "${bundles[@]}"; do
  read -r format path <<< "$bundle"
  mkdir -p "$stage/$format"
  cp -r "$path" "$stage/$format/"
done
cp "${programs[@]}" "$stage/"
find "$stage" -type f \( -name '*.exe' -o -path '*/x86_64-win/*' \) -o -name '*.clap' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
sed "s/@VERSION@/$version/g" packaging/windows/README-Windows.txt | sed 's/$/\r/' > "$stage/README.txt"

mkdir -p dist
rm -f "dist/$name.zip"
(cd "$build_dir/dist" && cmake -E tar cf "$OLDPWD/dist/$name.zip" --format=zip "$name")

makensis -V2 -DVERSION="$version" -DSTAGE="$(realpath "$stage")" -DOUTFILE="$(realpath dist)/$name-setup.exe" \
         packaging/windows/Tarvel.nsi

echo "Written: dist/$name.zip and dist/$name-setup.exe"
