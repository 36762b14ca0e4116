#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup
# The benchmarks are built and run on their own (docs/benchmarks.md), not here.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFERROLAN_SANITIZE=ON -DFERROLAN_BENCH=OFF >/dev/null
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j "$(nproc)" "$@"
