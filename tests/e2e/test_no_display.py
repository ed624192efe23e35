"""The real binary started outside a graphical session.

    /usr/bin/python3 tests/e2e/test_no_display.py APPLICATION [unittest options]

Exits 0 when every case passes and 1 when one fails.
"""

import subprocess
import sys
import tempfile
import unittest

APPLICATION = None
NO_DISPLAY = "sierra-readiness: no graphical display; start it in a desktop session\n"


def run_without_display(**environment):
    with tempfile.TemporaryDirectory(prefix="sierra-runtime-") as runtime:
        # Only what a login shell outside a desktop session has; nothing names a display.
        clean = {"PATH": "/usr/bin:/bin", "HOME": runtime, "XDG_RUNTIME_DIR": runtime}
        clean.update(environment)
        # subprocess kills with SIGKILL on a timeout, which a toolkit cannot ignore.
        return subprocess.run(
            [APPLICATION],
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


if __name__ == "__main__":
    APPLICATION = sys.argv.pop(1)
    sys.dont_write_bytecode = True
    unittest.main()
