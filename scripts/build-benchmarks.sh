#!/usr/bin/env bash
# Builds benchmark programs in the one folder all benchmarks share, configured alike for each:
# a Release build without the tests, whose application reports its first paint and quits.
# Prints the folder.
#
#   build=$(scripts/build-benchmarks.sh TARGET...)
#
# SIERRA_BENCH_BUILD names the build folder (default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${SIERRA_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DSIERRA_BENCHMARKS=ON -DSIERRA_REPORT_FIRST_PAINT=ON >/dev/null
cmake --build "$build" --target "$@" >/dev/null
echo "$build"
