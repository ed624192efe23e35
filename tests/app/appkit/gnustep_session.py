"""Runs a command on an X server and with GNUstep services of its own, for the AppKit tests.

    /usr/bin/python3 tests/app/appkit/gnustep_session.py COMMAND [ARGUMENT...]

The X server comes from scripts/with-xvfb.sh, around a second run of this script; the home, the
GNUstep folders, gdnc and gpbs are the run's own (tests/e2e/gnustep.py), and all of them go when
the command ends. Exits with the command's status, or 77 when this machine cannot run it. A
command that outlives its deadline is killed outright: a hung GNUstep process may ignore SIGTERM.
"""

import os
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True
SOURCE_DIR = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(SOURCE_DIR / "tests" / "e2e"))

import gnustep  # noqa: E402
from desktop import stop_process_group  # noqa: E402

WITH_XVFB = SOURCE_DIR / "scripts" / "with-xvfb.sh"
ON_DISPLAY = "--on-own-display"
SKIPPED = 77
# Below the tests' CTest timeout, so that the session is always left to clean up after itself.
DEADLINE_SECONDS = 90


def run(command):
    process = subprocess.Popen(command, start_new_session=True)
    try:
        return process.wait(DEADLINE_SECONDS)
    except subprocess.TimeoutExpired:
        print(f"killed after {DEADLINE_SECONDS} s: {command[0]}", file=sys.stderr)
        return 1
    finally:
        stop_process_group(process, grace_seconds=0)


def run_in_session(command):
    reason = gnustep.missing_prerequisite()
    if reason is not None:
        print(f"skipped: {reason}")
        return SKIPPED
    services = gnustep.GNUstepSession()
    try:
        services.start()
        return run(command)
    finally:
        services.stop()


def main():
    command = sys.argv[1:]
    if not command:
        sys.exit(__doc__)
    # GoogleTest lists its tests without a display.
    if "--gtest_list_tests" in command:
        sys.exit(subprocess.run(command, check=False).returncode)
    if command[0] == ON_DISPLAY:
        sys.exit(run_in_session(command[1:]))
    on_display = [WITH_XVFB, sys.executable, __file__, ON_DISPLAY, *command]
    os.execv(WITH_XVFB, on_display)


if __name__ == "__main__":
    main()
