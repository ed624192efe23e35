#!/usr/bin/env bash
# Starts the real application on one of the sample Macs in examples/, so that each verdict can
# be seen on a machine that has none of a Mac's files. The sample's files are mounted onto the
# three paths the application reads, in a private mount namespace: nothing on this machine's
# real paths is created or changed, and the sample's files may be edited while it runs (press
# Recheck to see the agent and VirusScan fields follow).
#
#   scripts/demo.sh                 lists the sample machines
#   scripts/demo.sh NAME [ARG...]   runs the application on examples/NAME; the arguments go to Qt
#
# The application is the one scripts/run-app.sh builds and starts (build-package), brought up to
# date first; $BUILD_DIR names another build to take it from instead, as it is, such as
# build-appkit for the AppKit window.
set -euo pipefail
cd "$(dirname "$0")/.."

binary=${BUILD_DIR:-build-package}/app/sierra-readiness

# The names in a column as wide as the longest, so that the descriptions line up.
list_examples() {
    local machine name width=0
    for machine in examples/*/; do
        name=${machine#examples/}
        name=${name%/}
        [ ${#name} -le "$width" ] || width=${#name}
    done
    echo "Sample machines (scripts/demo.sh NAME):"
    for machine in examples/*/; do
        name=${machine#examples/}
        name=${name%/}
        printf '  %-*s  %s\n' "$width" "$name" "$(cat "examples/$name/machine.txt")"
    done
}

build_application() {
    if [ -n "${BUILD_DIR:-}" ]; then
        [ -x "$binary" ] && return
        echo "No application at $binary: build it there first." >&2
        exit 1
    fi
    echo "Building the application in build-package ..."
    scripts/build-app.sh
}

explain_root_needed() {
    cat >&2 <<TEXT
This kernel does not let $(id -un) make a private mount namespace (unprivileged user namespaces
are turned off), and the demo needs one to show the sample's files at /etc/cma.d, /private and
/System without creating those paths on this machine. Run it as root, keeping your display:

  sudo --preserve-env=DISPLAY,XAUTHORITY,WAYLAND_DISPLAY,XDG_RUNTIME_DIR scripts/demo.sh $1
TEXT
    exit 1
}

if [ $# -eq 0 ]; then
    list_examples
    exit 0
fi
name=$1
shift
if [ ! -f "examples/$name/machine.txt" ]; then
    echo "No sample machine named '$name'." >&2
    list_examples >&2
    exit 2
fi
# Running needs the sandbox too, so bubblewrap is in the run set that the build installs.
build_application
scripts/run-with-machine.sh --check || explain_root_needed "$name"
echo "$name: $(cat "examples/$name/machine.txt")"
exec scripts/run-with-machine.sh "examples/$name" "$binary" "$@"
