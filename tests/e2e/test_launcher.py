"""The launcher that puts a sample machine's files onto the application's fixed paths.

    /usr/bin/python3 tests/e2e/test_launcher.py [unittest options]

Exits 0 when every case passes, 1 when one fails, and 77 when this machine cannot make a private
mount namespace (no bubblewrap, or no user namespaces for a user who is not root).
"""

import os
import subprocess
import sys
import tempfile
import threading
import unittest
from pathlib import Path

# The helpers sit beside this file; the source tree gets no bytecode caches from a test run.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import AGENT_FILE, LAUNCHER, RECEIPT_FILE, SYSTEM_VERSION_FILE  # noqa: E402

SKIPPED = 77
FIXED_PATHS = (AGENT_FILE, RECEIPT_FILE, SYSTEM_VERSION_FILE)
HOST_ROOTS = ("/etc/cma.d", "/private", "/System")
SHOW_FIXED_PATHS = "".join(f'cat "/{path}" 2>/dev/null || echo absent; echo; ' for path in FIXED_PATHS)


def run_on(machine, script):
    return subprocess.run(
        [LAUNCHER, machine, "sh", "-c", script],
        capture_output=True,
        text=True,
        timeout=30,
        check=False,
    )


class LauncherTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="sierra-machine-")
        self.addCleanup(folder.cleanup)
        self.machine = Path(folder.name)
        self.host_roots_before = {root: os.path.lexists(root) for root in HOST_ROOTS}
        self.addCleanup(self.assert_host_untouched)

    def assert_host_untouched(self):
        host_roots_after = {root: os.path.lexists(root) for root in HOST_ROOTS}
        self.assertEqual(host_roots_after, self.host_roots_before)

    def put(self, path, content):
        file = self.machine / path
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_text(content)

    def test_each_fixed_path_shows_the_machine_file_or_nothing(self):
        for present in FIXED_PATHS:
            with self.subTest(present=present):
                self.put(present, present)
                shown = run_on(self.machine, SHOW_FIXED_PATHS)
                expected = [present if path == present else "absent" for path in FIXED_PATHS]
                self.assertEqual(shown.stdout.split(), expected, shown.stderr)
                (self.machine / present).unlink()

    def test_the_rest_of_the_host_stays_visible(self):
        shown = run_on(self.machine, "test -r /etc/passwd && test -d /usr/lib && test -d /tmp")
        self.assertEqual(shown.returncode, 0, shown.stderr)

    def test_the_command_exit_status_comes_back(self):
        for status in (0, 1, 3, 77):
            with self.subTest(status=status):
                self.assertEqual(run_on(self.machine, f"exit {status}").returncode, status)

    def test_files_changed_while_it_runs_show_through(self):
        self.put(AGENT_FILE, "before")
        release = self.machine / "release"
        os.mkfifo(release)
        script = f'cat /{AGENT_FILE}; echo; read line < "{release}"; cat /{AGENT_FILE} 2>&1'
        process = subprocess.Popen(
            [LAUNCHER, self.machine, "sh", "-c", script], stdout=subprocess.PIPE, text=True
        )
        self.addCleanup(process.stdout.close)
        self.addCleanup(process.kill)
        self.assertEqual(process.stdout.readline().strip(), "before")
        (self.machine / AGENT_FILE).unlink()
        # Writing to the pipe blocks until the command opens it, so the check cannot go ahead
        # of the removal; the timer only ends a run that went wrong.
        timer = threading.Timer(30, process.kill)
        timer.start()
        self.addCleanup(timer.cancel)
        release.write_text("go\n")
        self.assertIn("No such file", process.stdout.read())
        self.assertEqual(process.wait(), 1)

    def test_a_missing_machine_folder_is_refused(self):
        shown = run_on(self.machine / "no-such-machine", "true")
        self.assertEqual(shown.returncode, 2)
        self.assertIn("no machine folder", shown.stderr)


def main():
    if subprocess.run([LAUNCHER, "--check"], check=False).returncode != 0:
        print("skipped: no private mount namespace can be made here")
        sys.exit(SKIPPED)
    result = unittest.main(exit=False, verbosity=2).result
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
