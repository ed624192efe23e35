#!/usr/bin/env bash
# Builds benchmark programs in the one folder all benchmarks share, configured alike for each by
# the bench preset: a Release build without the tests, whose application reports its first
# paint and quits.
# Prints the folder.
#
#   build=$(scripts/build-benchmarks.sh TARGET...)
#
# SIERRA_BENCH_BUILD names the build folder (default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${SIERRA_BENCH_BUILD:-build-bench}
cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" --target "$@" >/dev/null
echo "$build"
