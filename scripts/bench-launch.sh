#!/usr/bin/env bash
# Launch speed and memory of the checker against a bare window of the same size: time from the
# process's start to the first paint of the window with its verdict, and peak resident memory,
# as ratios measured in this one run. Figures only; nothing here passes or fails on them.
#
#   scripts/bench-launch.sh [--quick] [--offscreen]
#
# --quick      fewer launches, for a check that the benchmark works
# --offscreen  the toolkit's offscreen platform instead of an X server (Xvfb) started for the run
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
xvfb_pid=
cleanup() {
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts connections.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        if [[ -s "$scratch/display" ]]; then
            DISPLAY=":$(head -n1 "$scratch/display")"
            export DISPLAY
            return
        fi
        sleep 0.1
    done
    echo "Xvfb did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
}

# The same session for both programs: no accessibility bridge or desktop settings of the
# caller's session may favour either.
unset QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export XDG_RUNTIME_DIR="$scratch"
if [[ "$platform" == xvfb ]]; then
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    start_xvfb
    echo "platform: Xvfb on $DISPLAY"
else
    export QT_QPA_PLATFORM=offscreen
    echo "platform: offscreen"
fi

"$build/tests/benchmarks/launch_benchmark" "$launches" \
    "$build/app/sierra-readiness" "$build/tests/benchmarks/bare_window" app/sierra-readiness.png
