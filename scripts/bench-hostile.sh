#!/usr/bin/env bash
# The real application on hostile Macs made for this run (devices and FIFOs at the three paths,
# files at and over the size bound, property lists built to exhaust a parser), each mounted onto
# the fixed paths by scripts/run-with-machine.sh. For each it prints the processor time and peak
# resident memory of the whole run, whether they stayed under 1 s and under twice the files'
# size plus 200 MiB, and the three texts the window showed at its first paint, which the
# application prints from its event loop and then quits. Figures only; no test runs this.
#
#   scripts/bench-hostile.sh [--quick] [--in-process]
#
# --quick       only the cases that spoil the receipt and the system version file
# --in-process  the delegate in a child process instead of the application (no window, no
#               sandbox); taken anyway, and said so, where private mounts cannot be made
# SIERRA_BENCH_BUILD names the build folder (default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."

only=()
in_process=0
for argument in "$@"; do
    case "$argument" in
    --quick) only=(--only ": bplist") ;;
    --in-process) in_process=1 ;;
    *)
        echo "usage: $0 [--quick] [--in-process]" >&2
        exit 2
        ;;
    esac
done

build=$(scripts/build-benchmarks.sh sierra-readiness hostile_benchmark)

if [[ $in_process -eq 0 ]] && ! scripts/run-with-machine.sh --check; then
    echo "private mounts cannot be made here: falling back to the delegate in a child process"
    in_process=1
fi

if [[ $in_process -eq 1 ]]; then
    exec "$build/tests/benchmarks/hostile_benchmark" "${only[@]}" --in-process
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch"
echo "the application under the offscreen platform, through scripts/run-with-machine.sh"
"$build/tests/benchmarks/hostile_benchmark" "${only[@]}" -- \
    scripts/run-with-machine.sh '{machine}' "$PWD/$build/app/sierra-readiness"
