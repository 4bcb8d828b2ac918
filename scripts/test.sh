#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --parallel "${TOLM_JOBS:-$(nproc)}"
ctest --test-dir build --output-on-failure --parallel "${TOLM_JOBS:-$(nproc)}"
