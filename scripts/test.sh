#!/usr/bin/env bash
# Installs what is missing, builds everything (src/ with warnings as errors)
# and runs every test. Then every test binary runs whole under
# AddressSanitizer with UBSan, and the engine and model test binaries whole
# under ThreadSanitizer; a report from either fails the run. Last, it checks
# that no test wrote into the real Trash or Tolm's data folder.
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

# Line tables are all a backtrace or a sanitizer report needs; full debug
# information adds about half again to the compile time of a Qt file.
lines_only=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_DEBUG="-g1")

cmake -S . -B build -G Ninja -DTOLM_WERROR=ON "${lines_only[@]}"
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs"

# Each sanitizer build makes only the test binaries it runs (and the program
# the quit tests start), unoptimised: half the compile time, and the
# sanitizers see the same faults. The binaries run whole, in one process
# each, as a user would run them, several at once; a sanitizer report ends
# its binary with a failure, and the log of every failed binary is shown.
export QT_QPA_PLATFORM=offscreen TOLM_SOURCE_DIR="$PWD"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
export ASAN_OPTIONS="detect_leaks=0 abort_on_error=0" UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1"
run_whole() {
  local logs status=0
  logs="$(mktemp -d)"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    '"$1" --gtest_brief=1 </dev/null >"$2/$(basename "$1").log" 2>&1 || echo "$1" >>"$2/failed"' _ {} "$logs"
  for binary in "$@"; do
    if grep -qxF "$binary" "$logs/failed" 2>/dev/null; then
      echo "== $binary: FAILED"
      cat "$logs/$(basename "$binary").log"
      status=1
    else
      echo "== $binary: passed"
    fi
  done
  rm -rf "$logs"
  return "$status"
}

# The longest first, so the last to start is not the one everyone waits for.
asan_tests=(screens app ui model engine services)
cmake -S . -B build-asan -G Ninja -DTOLM_ASAN=ON -DTOLM_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug "${lines_only[@]}"
cmake --build build-asan --parallel "$jobs" --target tolm $(printf 'tolm_%s_tests ' "${asan_tests[@]}")
run_whole $(printf 'build-asan/tests/tolm_%s_tests ' "${asan_tests[@]}")

tsan_tests=(engine model)
cmake -S . -B build-tsan -G Ninja -DTOLM_TSAN=ON -DTOLM_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug "${lines_only[@]}"
cmake --build build-tsan --parallel "$jobs" --target $(printf 'tolm_%s_tests ' "${tsan_tests[@]}")
run_whole $(printf 'build-tsan/tests/tolm_%s_tests ' "${tsan_tests[@]}")

after="$(listing)"
if [ "$before" != "$after" ]; then
  echo "A test changed the real Trash or Tolm's data folder:"
  diff <(echo "$before") <(echo "$after") || true
  exit 1
fi
echo "The real Trash and Tolm's data folder are unchanged."
