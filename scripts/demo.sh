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
# The application is taken from $BUILD_DIR (default: build), and built there when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
binary=$build_dir/app/sierra-readiness

list_examples() {
    local machine
    echo "Sample machines (scripts/demo.sh NAME):"
    for machine in examples/*/; do
        machine=${machine%/}
        printf '  %-15s %s\n' "${machine#examples/}" "$(cat "$machine/machine.txt")"
    done
}

build_if_missing() {
    [ -x "$binary" ] && return
    echo "Building the application in $build_dir ..."
    scripts/install-dependencies.sh
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build "$build_dir" --target sierra-readiness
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
if ! command -v bwrap >/dev/null; then
    scripts/install-dependencies.sh
fi
scripts/run-with-machine.sh --check || explain_root_needed "$name"
build_if_missing
echo "$name: $(cat "examples/$name/machine.txt")"
exec scripts/run-with-machine.sh "examples/$name" "$binary" "$@"
