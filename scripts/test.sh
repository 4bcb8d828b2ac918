#!/usr/bin/env bash
# Installs what is missing, then builds everything once, under
# AddressSanitizer with UBSan and with warnings in src/ as errors, and runs
# every test there: each test binary whole, in one process, several at once,
# and the checks of the sources, the install and the gallery. Then the
# engine and model test binaries, where the threads live, run whole under
# ThreadSanitizer. A sanitizer report fails its binary; every stage runs
# even after a failure, so one run shows them all. Last, it checks that no
# test wrote into the real Trash or Tolm's data folder.
#
# TOLM_JOBS: how many test binaries (and compilers) run at once; nproc, which
# counts only the cores the script may run on, by default.
# TOLM_SANITIZERS="asan": the AddressSanitizer stages alone (scripts/test-busy.sh).
# TOLM_TEST_LOGS=FOLDER: keeps each test binary's whole output there, every
# test with the time it took, in place of the failures alone.
# TOLM_TEST_BINARIES="model app": those test binaries alone, built and run
# under AddressSanitizer, without the other checks.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${TOLM_JOBS:-$(nproc)}"
sanitizers="${TOLM_SANITIZERS:-asan tsan}"
kept_logs="${TOLM_TEST_LOGS:-}"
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
lines_only=(-DCMAKE_CXX_FLAGS_DEBUG="-g1")

# The sanitizer builds are unoptimised: they compile faster than at -O1 or
# -O2, and the sanitizers see the same faults.
export QT_QPA_PLATFORM=offscreen TOLM_SOURCE_DIR="$PWD"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
export ASAN_OPTIONS="detect_leaks=0 abort_on_error=0" UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1"
failed=0
# How long each stage took, so a slow run shows where its time went.
stage_start=$SECONDS
stage_done() {
  echo "-- $1: $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}
run_whole() {
  local logs status=0 brief=1
  logs="$(mktemp -d)"
  [ -n "$kept_logs" ] && brief=0
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    '"$1" --gtest_brief=$3 </dev/null >"$2/$(basename "$1").log" 2>&1 || echo "$1" >>"$2/failed"' _ {} "$logs" "$brief"
  for binary in "$@"; do
    if grep -qxF "$binary" "$logs/failed" 2>/dev/null; then
      echo "== $binary: FAILED"
      if [ -n "$kept_logs" ]; then
        grep -E '^\[  FAILED  \]|Failure$' "$logs/$(basename "$binary").log" || tail -n 40 "$logs/$(basename "$binary").log"
      else
        cat "$logs/$(basename "$binary").log"
      fi
      status=1
    else
      echo "== $binary: passed"
    fi
  done
  if [ -n "$kept_logs" ]; then
    mkdir -p "$kept_logs"
    cp "$logs"/*.log "$kept_logs"/
  fi
  rm -rf "$logs"
  return "$status"
}

# Everything, tools and benchmarks included, under AddressSanitizer and
# UBSan. The test binaries run whole (the longest first, so the last to
# start is not the one everyone waits for); ctest runs the other tests, the
# ones without the dot of a GoogleTest Suite.Test name.
asan_tests=(${TOLM_TEST_BINARIES:-screens app ui model engine services})
cmake -S . -B build-asan -G Ninja -DTOLM_ASAN=ON -DTOLM_WERROR=ON -DCMAKE_BUILD_TYPE=Debug "${lines_only[@]}"
if [ -n "${TOLM_TEST_BINARIES:-}" ]; then
  cmake --build build-asan --parallel "$jobs" --target tolm $(printf 'tolm_%s_tests ' "${asan_tests[@]}")
else
  cmake --build build-asan --parallel "$jobs"
fi
stage_done "AddressSanitizer build"
run_whole $(printf 'build-asan/tests/tolm_%s_tests ' "${asan_tests[@]}") || failed=1
stage_done "test binaries under AddressSanitizer"
if [ -z "${TOLM_TEST_BINARIES:-}" ]; then
  ctest --test-dir build-asan --output-on-failure --parallel "$jobs" --exclude-regex '\.' || failed=1
  stage_done "other checks"
fi

if [[ " $sanitizers " == *" tsan "* ]]; then
  tsan_tests=(engine model)
  cmake -S . -B build-tsan -G Ninja -DTOLM_TSAN=ON -DTOLM_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug "${lines_only[@]}"
  cmake --build build-tsan --parallel "$jobs" --target $(printf 'tolm_%s_tests ' "${tsan_tests[@]}")
  stage_done "ThreadSanitizer build"
  run_whole $(printf 'build-tsan/tests/tolm_%s_tests ' "${tsan_tests[@]}") || failed=1
  stage_done "test binaries under ThreadSanitizer"
fi

after="$(listing)"
if [ "$before" != "$after" ]; then
  echo "A test changed the real Trash or Tolm's data folder:"
  diff <(echo "$before") <(echo "$after") || true
  exit 1
fi
echo "The real Trash and Tolm's data folder are unchanged."
echo "-- whole run: $SECONDS s"
exit "$failed"
