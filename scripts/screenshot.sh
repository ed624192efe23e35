#!/usr/bin/env bash
# Takes the README's picture of the real window: the application on the up-to-date sample Mac,
# on an X server of its own (scripts/with-xvfb.sh), captured into docs/screenshot.png.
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

# The capture runs again on an X server of its own, which scripts/with-xvfb.sh starts and ends.
if [[ -z "${SIERRA_SCREENSHOT_ON_XVFB:-}" ]]; then
    SIERRA_SCREENSHOT_ON_XVFB=1 exec scripts/with-xvfb.sh "$PWD/scripts/screenshot.sh" "$example"
fi

work=$(mktemp -d)
app_pid=
cleanup() {
    if [[ -n "$app_pid" ]]; then
        kill -- "-$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work"

# In a process group of its own, so that cleanup ends the application behind the launcher.
setsid scripts/run-with-machine.sh "examples/$example" "$binary" >"$work/app.log" 2>&1 &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
# Focused, as a person sees it: the window active and Recheck showing the keyboard focus.
xdotool windowfocus --sync "$window"
sleep 1
mkdir -p "$(dirname "$output")"
import -window "$window" -strip -define png:compression-level=9 "png:$output"
echo "wrote $output ($(stat -c %s "$output") bytes)"
