#!/usr/bin/env bash
# Runs a command on an X server of its own, so that nothing it shows reaches the caller's
# desktop: starts Xvfb on a display it picks itself, exports DISPLAY, runs the command and ends
# the server whatever happens, even when this script is killed. Gives back the command's status.
#
#   scripts/with-xvfb.sh COMMAND [ARGUMENT...]
#
# Exits 77, the usual status for "cannot run here", when Xvfb is not installed, and 1 when the
# server does not start.
set -euo pipefail

if [[ $# -eq 0 ]]; then
    echo "usage: $0 COMMAND [ARGUMENT...]" >&2
    exit 2
fi
if ! command -v Xvfb >/dev/null; then
    echo "$0: Xvfb is not installed" >&2
    exit 77
fi

scratch=$(mktemp -d)
xvfb_pid=
command_pid=
cleanup() {
    if [[ -n "$command_pid" ]]; then
        kill -TERM "$command_pid" 2>/dev/null || true
        wait "$command_pid" 2>/dev/null || true
    fi
    if [[ -n "$xvfb_pid" ]]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb writes its display number once it accepts connections. Its parent's death ends it, so a
# killed script leaves no server behind.
setpriv --pdeathsig TERM Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 \
    3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s "$scratch/display" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [[ ! -s "$scratch/display" ]]; then
    echo "$0: Xvfb did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
fi

DISPLAY=":$(head -n 1 "$scratch/display")"
export DISPLAY
unset XAUTHORITY WAYLAND_DISPLAY

# In the background, so that a signal to this script is handled at once; the command keeps
# this script's standard input.
status=0
"$@" <&0 &
command_pid=$!
wait "$command_pid" || status=$?
command_pid=
exit "$status"
