#!/usr/bin/env bash
# Installs what the build needs, checks the formatting of the lines changed since the format
# gate came in (scripts/check-format.sh), builds everything (the project's own code with warnings as
# errors), runs the clang-tidy checks (scripts/tidy.sh), the hardening checks (sanitizers,
# fuzzing and the thread stress test: scripts/harden.sh), cross-builds the Windows programs and
# their tests (scripts/build-windows.sh) and then runs every test with CTest: the Linux build's,
# which compare its renders with the Windows build's, then the Windows build's under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

# Ardour is a host the tests drive (headless, through its Lua interpreter); Qtractor's plug-in
# scan helper lists the CLAP as that host sees it.
scripts/install-deps.sh ardour qtractor

scripts/check-format.sh

build_dir=${TARVEL_BUILD_DIR:-build}
windows_build_dir=${TARVEL_WINDOWS_BUILD_DIR:-build-windows}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
      -DTARVEL_WINDOWS_BUILD_DIR="$(realpath -m "$windows_build_dir")"
cmake --build "$build_dir" -j2

scripts/tidy.sh "$build_dir"

scripts/harden.sh

TARVEL_WINDOWS_BUILD_DIR="$windows_build_dir" scripts/build-windows.sh --tests

# Nothing a test writes may land in the real home folder.
test_home=$(mktemp -d)
trap 'rm -rf "$test_home"' EXIT
HOME="$test_home" ctest --test-dir "$build_dir" --output-on-failure -j2
HOME="$test_home" ctest --test-dir "$windows_build_dir" --output-on-failure
