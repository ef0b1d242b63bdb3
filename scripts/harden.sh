#!/usr/bin/env bash
# Hardening checks, each build in its own folder (clang, the framework instrumented too; its
# sources without UndefinedBehaviorSanitizer, cmake/Sanitizers.cmake):
#   1. the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer,
#   2. every fuzz target from its seed corpus in tests/fuzz/corpus, for a bounded time,
#   3. the stress tests (threads racing on one processor) under ThreadSanitizer.
# Any finding fails the script. Fuzz for longer with e.g. TARVEL_FUZZ_SECONDS=600.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

fuzz_seconds=${TARVEL_FUZZ_SECONDS:-20}
sanitize_dir=${TARVEL_SANITIZE_BUILD_DIR:-build-sanitize}
tsan_dir=${TARVEL_TSAN_BUILD_DIR:-build-tsan}
fuzzers=(StateChunkFuzzer UserPresetFuzzer SettingsFileFuzzer TypedValueFuzzer)

configure() {
  local dir=$1 sanitizers=$2
  shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DTARVEL_BUILD_BENCHMARKS=OFF -DTARVEL_SANITIZERS="$sanitizers" "$@"
}

# Nothing a test or fuzzer writes may land in the real home folder, and whatever a run cut
# short by a finding leaves in its temporary folders goes with this one.
test_home=$(mktemp -d)
trap 'rm -rf "$test_home"' EXIT
chmod 755 "$test_home"   # a preset test checks file access as another user, who must get in
isolated() { HOME="$test_home" TMPDIR="$test_home" "$@"; }

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/leak-suppressions.txt:print_suppressions=0
# ThreadSanitizer: no report is suppressed, none came from the framework or the system libraries.
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

echo "== AddressSanitizer and UndefinedBehaviorSanitizer: the test suite"
configure "$sanitize_dir" address,undefined -DTARVEL_BUILD_FUZZERS=ON
cmake --build "$sanitize_dir" -j2
isolated ctest --test-dir "$sanitize_dir" --output-on-failure -j2

for fuzzer in "${fuzzers[@]}"; do
  echo "== Fuzzing $fuzzer for ${fuzz_seconds} s"
  # New inputs go to the build folder; the corpus in the repository is only read.
  found="$sanitize_dir/fuzz/$fuzzer"
  mkdir -p "$found/corpus" "$found/artifacts"
  isolated "$sanitize_dir/tests/fuzz/$fuzzer" \
    -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -dict=tests/fuzz/tarvel.dict -artifact_prefix="$found/artifacts/" \
    "$found/corpus" "tests/fuzz/corpus/$fuzzer"
done

echo "== ThreadSanitizer: stress tests"
configure "$tsan_dir" thread
cmake --build "$tsan_dir" -j2 --target tarvel_stress_tests
isolated "$tsan_dir/tests/tarvel_stress_tests"

echo "Hardening checks passed"
