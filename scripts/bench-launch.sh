#!/usr/bin/env bash
# Launch speed and memory of the checker against a bare window of the same size: time from the
# process's start to the first paint of the window with its verdict, and peak resident memory,
# as ratios measured in this one run. Figures only; nothing here passes or fails on them.
#
#   scripts/bench-launch.sh [--quick] [--offscreen]
#
# --quick      fewer launches, for a check that the benchmark works
# --offscreen  the toolkit's offscreen platform instead of an X server of its own
#              (scripts/with-xvfb.sh)
# SIERRA_BENCH_BUILD names the build folder (default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."

launches=30
platform=xvfb
for argument in "$@"; do
    case "$argument" in
    --quick) launches=5 ;;
    --offscreen) platform=offscreen ;;
    *)
        echo "usage: $0 [--quick] [--offscreen]" >&2
        exit 2
        ;;
    esac
done

build=$(scripts/build-benchmarks.sh sierra-readiness bare_window launch_benchmark)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The same session for both programs: no accessibility bridge or desktop settings of the
# caller's session may favour either.
unset QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export XDG_RUNTIME_DIR="$scratch"
run=("$build/tests/benchmarks/launch_benchmark" "$launches"
    "$build/app/sierra-readiness" "$build/tests/benchmarks/bare_window" app/sierra-readiness.png)
if [[ "$platform" == xvfb ]]; then
    echo "platform: an Xvfb of its own"
    unset QT_QPA_PLATFORM
    scripts/with-xvfb.sh "${run[@]}"
else
    echo "platform: offscreen"
    QT_QPA_PLATFORM=offscreen "${run[@]}"
fi
