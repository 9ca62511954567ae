#!/usr/bin/env bash
# Installs what the tests need, builds, runs the whole test suite and then every fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORDANE_FUZZ=ON
cmake --build build-fuzz
./tests/fuzz/run-fuzzers.sh build-fuzz/tests "${FUZZ_SECONDS:-20}"
