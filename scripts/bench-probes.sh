#!/usr/bin/env bash
# The agent probe on a 32 MiB configuration file against reading the same file whole and
# counting its lines, and the VirusScan probe on a 32 MiB XML receipt and on a 32 MiB old-style
# text one, each against reading it whole:
# median wall time and peak resident memory, as ratios measured in this one run, and each peak
# against the file's size. Figures only; nothing here passes or fails on them.
#
#   scripts/bench-probes.sh [--quick]
#
# --quick  fewer runs, for a check that the benchmark works
# SIERRA_BENCH_BUILD names the build folder (default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
"" | --quick) ;;
*)
    echo "usage: $0 [--quick]" >&2
    exit 2
    ;;
esac

build=$(scripts/build-benchmarks.sh probe_benchmark)
exec "$build/tests/benchmarks/probe_benchmark" "$@"
