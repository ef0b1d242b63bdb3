#!/usr/bin/env bash
# Runs the project's clang-tidy checks (.clang-tidy) over its own sources, using the compile
# commands of a build configured with CMAKE_EXPORT_COMPILE_COMMANDS=ON (scripts/test.sh does).
# Usage: scripts/tidy.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
commands="$build_dir/compile_commands.json"
[ -f "$commands" ] || { echo "No $commands: configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON." >&2; exit 1; }

# The project's sources only (the framework's module sources are in the compile commands too);
# each once, however many targets compile it. GCC's own warning options are unknown to clang,
# and the sample loops combine conditions with & and | on purpose (cmake/Warnings.cmake).
mapfile -t files < <(git ls-files 'source/*.cpp' 'tools/*.cpp' 'bench/*.cpp' 'tests/*.cpp' \
                     | grep -v '^tests/fuzz/' | sed "s|^|$PWD/|" \
                     | grep -Fx -f <(grep -o '"file": *"[^"]*"' "$commands" | sed 's/"file": *"//; s/"$//' | sort -u))

# The build's precompiled headers are in the compiler's own format: clang-tidy reads the
# headers themselves.
tidy_dir="$build_dir/tidy"
mkdir -p "$tidy_dir"
sed -E 's/ -Winvalid-pch//g; s/ -include [^ ]*cmake_pch\.hxx//g' "$commands" > "$tidy_dir/compile_commands.json"

echo "clang-tidy: ${#files[@]} files"
status=0
printf '%s\n' "${files[@]}" | xargs -P 2 -n 4 clang-tidy -p "$tidy_dir" --quiet \
    --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-bitwise-instead-of-logical \
    > "$build_dir/tidy.log" 2>&1 || status=$?

# Every check is an error, so any finding fails clang-tidy and with it xargs.
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$build_dir/tidy.log" || true
[ "$status" -eq 0 ] && echo "clang-tidy: no findings"
exit "$status"
