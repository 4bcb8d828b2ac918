#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Then the
# engine and model test binaries run whole under ThreadSanitizer, and the
# engine and services test binaries whole under AddressSanitizer with UBSan;
# a report from either fails the run. Last, it checks that no test wrote into
# the real Trash or Tolm's data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${TOLM_JOBS:-$(nproc)}"
scripts/install-deps.sh

# What no test may touch: the trash at the top of the root volume and the
# home trash and data folder of the home this script runs with.
home="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"
watched=("/.Trash-$(id -u)" "$home/.local/share/Trash" "$home/.local/share/Tolm")
listing() {
  for place in "${watched[@]}"; do
    if [ -e "$place" ] || [ -L "$place" ]; then
      find "$place" -printf '%p %y %s %T@\n' 2>&1 | sort
    else
      echo "$place absent"
    fi
  done
}
before="$(listing)"

cmake -S . -B build -G Ninja
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs"

# Each sanitizer build makes only the test binaries it runs, unoptimised
# (half the compile time; the sanitizers see the same faults). The binaries
# run whole, in one process each, as a user would run them.
export QT_QPA_PLATFORM=offscreen TOLM_SOURCE_DIR="$PWD"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
export ASAN_OPTIONS="detect_leaks=0 abort_on_error=0" UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1"
run_whole() {
  local binary="$1"
  echo "== $binary"
  "$binary" --gtest_brief=1 </dev/null
}

cmake -S . -B build-tsan -G Ninja -DTOLM_TSAN=ON -DTOLM_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
cmake --build build-tsan --parallel "$jobs" --target tolm_engine_tests tolm_model_tests
run_whole build-tsan/tests/tolm_engine_tests
run_whole build-tsan/tests/tolm_model_tests

cmake -S . -B build-asan -G Ninja -DTOLM_ASAN=ON -DTOLM_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan --parallel "$jobs" --target tolm_engine_tests tolm_services_tests
run_whole build-asan/tests/tolm_engine_tests
run_whole build-asan/tests/tolm_services_tests

after="$(listing)"
if [ "$before" != "$after" ]; then
  echo "A test changed the real Trash or Tolm's data folder:"
  diff <(echo "$before") <(echo "$after") || true
  exit 1
fi
echo "The real Trash and Tolm's data folder are unchanged."
