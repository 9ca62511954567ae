#!/usr/bin/env bash
# Installs what the tests need, checks the layout of the code, builds with warnings as errors, runs
# the whole test suite, runs it again built with the address and undefined-behaviour sanitizers,
# then replays every fuzz seed and runs every fuzz target for a bounded time (FUZZ_SECONDS each).
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
./tools/install-deps.sh
./tools/format.sh --check
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORDANE_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
echo "== tests passed after $((SECONDS - start)) s"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORDANE_SANITIZE=ON -DVORDANE_BENCH=OFF -DVORDANE_WERROR=ON
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
echo "== sanitizer tests passed after $((SECONDS - start)) s"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORDANE_FUZZ=ON -DVORDANE_WERROR=ON \
  -DVORDANE_DEMO_DIR="$PWD/build/game"
cmake --build build-fuzz
ctest --test-dir build-fuzz --output-on-failure -j "$(nproc)"
./tests/fuzz/run-fuzzers.sh build-fuzz/tests "${FUZZ_SECONDS:-20}" build-fuzz/fuzz-seeds
echo "== all passed after $((SECONDS - start)) s"
