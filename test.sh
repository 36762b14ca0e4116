#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup
# The benchmarks are built and run on their own (docs/benchmarks.md), not here.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFERROLAN_SANITIZE=ON -DFERROLAN_BENCH=OFF >/dev/null
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j "$(nproc)" "$@"

# The readers of outside data under the fuzzer, a minute each (all at once),
# in a clang build of their own. FERROLAN_FUZZ_SECONDS sets the time (0: no
# fuzzing).
[ "${FERROLAN_FUZZ_SECONDS:-60}" = 0 ] && exit 0
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFERROLAN_FUZZ=ON -DFERROLAN_TESTS=OFF -DFERROLAN_BENCH=OFF >/dev/null
cmake --build build-fuzz --target ferrolan_fuzzers
ctest --test-dir build-fuzz --output-on-failure -j "$(nproc)"
