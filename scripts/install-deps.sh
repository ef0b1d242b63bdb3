#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need, plus any package
# named on the command line. Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  juce-modules-source libexpat1-dev
  libasound2-dev libfreetype-dev libfontconfig1-dev
  libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
  libflac-dev libvorbis-dev libogg-dev
  googletest libgtest-dev libbenchmark-dev
  clang clang-tidy clang-format git libclang-rt-dev llvm
  xvfb xauth
  # The typefaces the tests draw text in (tests/CMakeLists.txt: font sets).
  fonts-dejavu-core fonts-liberation fonts-noto-core
  lilv-utils liblilv-dev lv2-dev x11-utils imagemagick file dpkg-dev
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -q
  $sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
