#!/usr/bin/env bash
# Takes the README's picture of the real window: the application on the up-to-date sample Mac,
# on an X server of its own (Xvfb), captured into docs/screenshot.png.
#
#   scripts/screenshot.sh [EXAMPLE]     default: up-to-date
#
# The application is taken from $BUILD_DIR (default: build-release), and built there when missing.
# Needs xvfb, xdotool, imagemagick and what scripts/run-with-machine.sh needs.
set -euo pipefail
cd "$(dirname "$0")/.."

example=${1:-up-to-date}
build_dir=${BUILD_DIR:-build-release}
binary=$build_dir/app/sierra-readiness
output=docs/screenshot.png
title="macOS Sierra Readiness"

if [ ! -x "$binary" ]; then
    cmake --preset release -B "$build_dir"
    cmake --build "$build_dir" --target sierra-readiness
fi

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill -- "-$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Each in a process group of its own, so that cleanup ends the application behind the launcher.
setsid Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "$0: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY XDG_RUNTIME_DIR="$work"
unset XAUTHORITY WAYLAND_DISPLAY

setsid scripts/run-with-machine.sh "examples/$example" "$binary" >"$work/app.log" 2>&1 &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
# Focused, as a person sees it: the window active and Recheck showing the keyboard focus.
xdotool windowfocus --sync "$window"
sleep 1
mkdir -p "$(dirname "$output")"
import -window "$window" -strip -define png:compression-level=9 "png:$output"
echo "wrote $output ($(stat -c %s "$output") bytes)"
