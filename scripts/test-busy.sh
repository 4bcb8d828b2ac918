#!/usr/bin/env bash
# The suite as scripts/test.sh runs it under AddressSanitizer, on a busy
# machine: the whole run pinned to two cores that `stress-ng --cpu 4` keeps
# busy all along. A test that waits a fixed time for a state, or one too slow
# for a loaded machine, fails here first. Then lists the slowest tests and
# fails when any took longer than the limit (60 s), passed or not.
#
# TOLM_BUSY_CORES: the cores (taskset's list), 0,1 by default.
# TOLM_BUSY_LIMIT_MS: the longest a test may take, 60000 by default.
# TOLM_TEST_BINARIES="model app": those test binaries alone (scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
cores="${TOLM_BUSY_CORES:-0,1}"
limit_ms="${TOLM_BUSY_LIMIT_MS:-60000}"
scripts/install-deps.sh

logs="$(mktemp -d)"
stress=""
finish() {
  if [ -n "$stress" ]; then
    kill "$stress" 2>/dev/null || true
    wait "$stress" 2>/dev/null || true
  fi
  rm -rf "$logs"
}
trap finish EXIT
trap 'exit 130' INT TERM

taskset -c "$cores" stress-ng --cpu 4 --quiet &
stress=$!

status=0
TOLM_SANITIZERS=asan TOLM_TEST_LOGS="$logs" taskset -c "$cores" scripts/test.sh || status=1

# GoogleTest ends each test with "[       OK ] Suite.Test (N ms)" (or
# FAILED, SKIPPED); a binary that died in a test leaves no time for it.
times="$(cat "$logs"/*.log 2>/dev/null |
  sed -nE 's/^\[ *(OK|FAILED|SKIPPED) *\] (.+) \(([0-9]+) ms\)$/\3 \2/p' | sort -rn || true)"
echo "-- the slowest tests (ms):"
echo "$times" | sed -n 1,10p
slow="$(echo "$times" | awk -v limit="$limit_ms" '$1 > limit')"
if [ -n "$slow" ]; then
  echo "Tests that took longer than $limit_ms ms on the busy cores:"
  echo "$slow"
  status=1
else
  echo "No test took longer than $limit_ms ms."
fi
exit "$status"
