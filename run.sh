#!/usr/bin/env bash
# Installs what is missing, builds, and runs the demo session.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROLAN_TESTS=OFF -DFERROLAN_BENCH=OFF >/dev/null
cmake --build build
mkdir -p out
cd out
../build/bin/zelkor ../examples/demo.zks
