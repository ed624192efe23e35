#!/usr/bin/env bash
# How the property-list reading scales: for each construct of each encoding, the median processor
# time of reading a receipt made mostly of it at 4 MiB divided by the time at 1 MiB. About 4 is
# linear. Figures only; nothing here passes or fails on them.
#
#   scripts/bench-scaling.sh [--quick] [--runs N] [--small MIB] [--large MIB] [ROW...]
#
# --quick  one run of each size, for a check that the benchmark works
# ROW      a construct (references, keys, nesting...) or an encoding (XML, binary)
# SIERRA_BENCH_BUILD names the build folder (default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(scripts/build-benchmarks.sh scaling_benchmark)
exec "$build/tests/benchmarks/scaling_benchmark" "$@"
