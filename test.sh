#!/usr/bin/env bash
# Installs what is missing, builds once with clang under the address and
# undefined-behaviour sanitizers, runs every test, then the fuzz harnesses
# (linked from the same build).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup
# -O1 keeps the sanitized tests quick; line tables are all a sanitizer report
# needs. A unity build (eight sources compiled as one) reads the shared
# headers once per eight files: it nearly halves the build's processor time.
# The benchmarks are built and run on their own (docs/benchmarks.md).
CC=clang CXX=clang++ cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_UNITY_BUILD=ON \
  -DFERROLAN_FUZZ=ON -DFERROLAN_BENCH=OFF >/dev/null
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j "$(nproc)" -LE fuzz "$@"

# The readers of outside data under the fuzzer, FERROLAN_FUZZ_SECONDS each
# (10 by default, all at once; 0: no fuzzing).
[ "${FERROLAN_FUZZ_SECONDS:-10}" = 0 ] && exit 0
FERROLAN_FUZZ_SECONDS=${FERROLAN_FUZZ_SECONDS:-10} \
  ctest --test-dir build-test --output-on-failure -j "$(nproc)" -L fuzz
