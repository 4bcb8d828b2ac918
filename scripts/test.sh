#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --parallel "${TOLM_JOBS:-$(nproc)}"
ctest --test-dir build --output-on-failure --parallel "${TOLM_JOBS:-$(nproc)}"
# The survey engine's threaded tests again under ThreadSanitizer.
cmake -S . -B build-tsan -G Ninja -DTOLM_TSAN=ON -DTOLM_BUILD_BENCH=OFF
cmake --build build-tsan --parallel "${TOLM_JOBS:-$(nproc)}" --target tolm_engine_tests
ctest --test-dir build-tsan --output-on-failure --parallel "${TOLM_JOBS:-$(nproc)}" \
  -R '^(FileTypeTest|DiskImageAdviceTest|FSNodeTest|DirectoryReaderTest|TopFilesCollectorTest|InodeDeduperTest|ScanCountersTest|TypeAggregatorTest|UpdateStreamTest|ScanEngineTest|ScanEngineWorkersTest|ParallelWalkerTest|ProgressTree)\.'
