"""The real binary started where it cannot show its window.

    /usr/bin/python3 tests/e2e/test_no_display.py APPLICATION TOOLKIT [unittest options]

TOOLKIT is the window toolkit the application was built with, Qt or AppKit.

Exits 0 when every case passes and 1 when one fails.
"""

import subprocess
import sys
import tempfile
import unittest

APPLICATION = None
TOOLKIT = None
NO_DISPLAY = "sierra-readiness: no graphical display; start it in a desktop session\n"
# No X server listens on a display of this number on a test machine.
NO_SERVER = "sierra-readiness: cannot open the display \":9737\"; start it in a desktop session\n"
NO_PLATFORM = (
    "sierra-readiness: cannot show a window on the platform \"nosuch\" named by QT_QPA_PLATFORM\n"
)


def run_without_display(*arguments, **environment):
    with tempfile.TemporaryDirectory(prefix="sierra-runtime-") as runtime:
        # Only what a login shell outside a desktop session has; nothing names a display.
        clean = {"PATH": "/usr/bin:/bin", "HOME": runtime, "XDG_RUNTIME_DIR": runtime}
        clean.update(environment)
        # subprocess kills with SIGKILL on a timeout, which a toolkit cannot ignore.
        return subprocess.run(
            [APPLICATION, *arguments],
            env=clean,
            stdin=subprocess.DEVNULL,
            capture_output=True,
            text=True,
            timeout=30,
            check=False,
        )


# Every toolkit's start where no display is named; then the Qt start where the display or the
# platform that is named cannot be had.
FAILED_STARTS = {
    "nothing set": ({}, NO_DISPLAY),
    "empty display variables": (
        {"DISPLAY": "", "WAYLAND_DISPLAY": "", "QT_QPA_PLATFORM": ""},
        NO_DISPLAY,
    ),
}
QT_FAILED_STARTS = {
    "a display with no server behind it": ({"DISPLAY": ":9737"}, NO_SERVER),
    "no such platform plugin": ({"QT_QPA_PLATFORM": "nosuch"}, NO_PLATFORM),
}


class NoDisplayTest(unittest.TestCase):
    def test_says_why_in_one_line_and_ends_with_status_one(self):
        starts = dict(FAILED_STARTS)
        if TOOLKIT == "Qt":
            starts.update(QT_FAILED_STARTS)
        for name, (environment, said) in starts.items():
            with self.subTest(name):
                finished = run_without_display(**environment)
                self.assertEqual(finished.stderr, said)
                self.assertEqual(finished.stdout, "")
                self.assertEqual(finished.returncode, 1)


class AppKitFailedStartTest(unittest.TestCase):
    """A display named with no X server behind it, and a GNUstep backend that cannot start."""

    def setUp(self):
        if TOOLKIT != "AppKit":
            self.skipTest("the AppKit build's own starts")

    def test_says_why_in_one_line_and_ends_with_status_one(self):
        # No X server listens on a display of this number on a test machine.
        starts = {
            "a display with no server behind it": (
                {"DISPLAY": ":9737"},
                [],
                'sierra-readiness: cannot open the display ":9737"; start it in a desktop session\n',
            ),
            "a backend that cannot be loaded": (
                {"DISPLAY": ":9737"},
                ["-GSBackend", "nosuch"],
                'sierra-readiness: cannot start the window toolkit\'s backend "nosuch" named by GSBackend\n',
            ),
        }
        for name, (environment, arguments, said) in starts.items():
            with self.subTest(name):
                finished = run_without_display(*arguments, **environment)
                self.assertEqual(finished.stderr, said)
                self.assertEqual(finished.stdout, "")
                self.assertEqual(finished.returncode, 1)


if __name__ == "__main__":
    APPLICATION = sys.argv.pop(1)
    TOOLKIT = sys.argv.pop(1)
    sys.dont_write_bytecode = True
    unittest.main()
