#!/usr/bin/env bash
# Takes the README's pictures of the real window, one for each verdict: the application on the
# sample Mac that gives that verdict, on an X server of its own (scripts/with-xvfb.sh), captured
# into docs/screenshots/VERDICT.png (up-to-date, ready, not-ready and unsupported), the damaged
# sample, whose marks say that neither version could be read (could-not-be-read), and a Mac
# that was not ready at launch and whose agent was updated before a Recheck (versions-changed).
#
#   scripts/screenshot.sh
#
# The application is taken from $BUILD_DIR (default: build-release), and built there when missing.
# An AppKit build (BUILD_DIR=build-appkit) is captured into docs/screenshots/appkit-VERDICT.png,
# with GNUstep's services of its own (tests/app/appkit/gnustep_session.py).
# Needs xvfb, xdotool, imagemagick and what scripts/run-with-machine.sh needs.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build-release}
binary=$build_dir/app/sierra-readiness
output_dir=docs/screenshots
title="macOS Sierra Readiness"
# Each picture's name and the sample Mac that shows its verdict.
verdicts=(up-to-date:up-to-date ready:ready not-ready:old-agent unsupported:old-os
    could-not-be-read:damaged)
toolkit=$(sed -n 's/^SIERRA_TOOLKIT:STRING=//p' "$build_dir/CMakeCache.txt" 2>/dev/null || true)
prefix=
# Recheck's key: GNUstep gives the Command key's shortcuts to Alt.
recheck_key=F5
if [[ "$toolkit" == AppKit ]]; then
    prefix=appkit-
    recheck_key=alt+r
fi

if [ ! -x "$binary" ]; then
    cmake --preset release -B "$build_dir"
    cmake --build "$build_dir" --target sierra-readiness
fi

# The capture runs again on an X server of its own, which scripts/with-xvfb.sh starts and ends.
if [[ -z "${SIERRA_SCREENSHOT_ON_XVFB:-}" ]]; then
    if [[ "$toolkit" == AppKit ]]; then
        SIERRA_SCREENSHOT_ON_XVFB=1 exec /usr/bin/python3 tests/app/appkit/gnustep_session.py \
            "$PWD/scripts/screenshot.sh"
    fi
    SIERRA_SCREENSHOT_ON_XVFB=1 exec scripts/with-xvfb.sh "$PWD/scripts/screenshot.sh"
fi

work=$(mktemp -d)
app_pid=
# The application's whole process group, killed: a toolkit may ignore a polite signal.
end_application() {
    if [[ -n "$app_pid" ]]; then
        kill -KILL -- "-$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
        app_pid=
    fi
}
cleanup() {
    end_application
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work"

capture() { # MACHINE OUTPUT [AGENT_CONFIG_FOR_A_RECHECK]
    # In a process group of its own, so that the application behind the launcher ends with it.
    setsid scripts/run-with-machine.sh "$1" "$binary" >"$work/app.log" 2>&1 &
    app_pid=$!
    local window
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
    # Focused, as a person sees it: the window active and Recheck showing the keyboard focus.
    xdotool windowfocus --sync "$window"
    sleep 1
    if [[ $# -gt 2 ]]; then
        printf '%s\n' "$3" >"$1/etc/cma.d/EPOAGENT3700MACX/config.xml"
        xdotool key --clearmodifiers "$recheck_key"
        sleep 1
    fi
    import -window "$window" -strip -define png:compression-level=9 "png:$2"
    end_application
    echo "wrote $2 ($(stat -c %s "$2") bytes)"
}

mkdir -p "$output_dir"
for verdict in "${verdicts[@]}"; do
    capture "examples/${verdict#*:}" "$output_dir/$prefix${verdict%%:*}.png"
done
cp -R examples/old-agent "$work/updated-agent"
capture "$work/updated-agent" "$output_dir/${prefix}versions-changed.png" \
    "$(printf '<Configuration>\n    <Version>5.0.4.2222</Version>\n</Configuration>')"
