"""The real binary started outside a graphical session.

    /usr/bin/python3 tests/e2e/test_no_display.py APPLICATION [unittest options]

Exits 0 when every case passes and 1 when one fails.
"""

import os
import subprocess
import sys
import tempfile
import unittest

APPLICATION = None
NO_DISPLAY = "sierra-readiness: no graphical display; start it in a desktop session\n"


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


class NoDisplayTest(unittest.TestCase):
    def test_says_so_in_one_line_and_fails(self):
        for name, environment in {
            "nothing set": {},
            "empty display variables": {"DISPLAY": "", "WAYLAND_DISPLAY": "", "QT_QPA_PLATFORM": ""},
        }.items():
            with self.subTest(name):
                finished = run_without_display(**environment)
                self.assertEqual(finished.stderr, NO_DISPLAY)
                self.assertEqual(finished.stdout, "")
                self.assertNotEqual(finished.returncode, 0)


@unittest.skipUnless(os.environ.get("SIERRA_TOOLKIT") == "AppKit", "the AppKit build's own starts")
class AppKitFailedStartTest(unittest.TestCase):
    """A display named with no X server behind it, and a GNUstep backend that cannot start."""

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
    sys.dont_write_bytecode = True
    unittest.main()
