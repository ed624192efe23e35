"""Whole-application cases for the AppKit build: the real binary in a real window, on the sample
machines, driven and read from outside as a person would.

    scripts/with-xvfb.sh /usr/bin/python3 tests/e2e/test_appkit_application.py \
        BUILD/app/appkit/sierra-readiness [unittest options]

GNUstep offers no accessibility bus, so the fields are read through the real clipboard: Copy
Results puts the three captions and texts there, then the marks in words, GNUstep's pasteboard
server hands them to X, and xclip reads them. GNUstep maps the Command key to Alt, so Command-R is Alt+R here. Exits 0
when every case passes, 1 when one fails, and 77 when this machine cannot run them (no Xvfb,
xdotool, xclip or GNUstep's services, or no private mount namespace for a user who is not root).
"""

import contextlib
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

# The helpers sit beside this file; the source tree gets no bytecode caches from a test run.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

import desktop  # noqa: E402
import gnustep  # noqa: E402
from desktop import (  # noqa: E402
    AGENT_FILE,
    LAUNCHER,
    LAUNCHES,
    RECEIPT_FILE,
    UP_TO_DATE,
    Application,
    copy_example,
)

BINARY = None

CAPTIONS = ("McAfee agent (needs 5.0.4):", "VirusScan (needs 10.2.1):", "Readiness, judged at launch:")

COPY_RESULTS_KEYS = "alt+shift+c"
# A closing application that takes longer is killed.
CLOSE_SECONDS = 3
# A read that takes longer met a pasteboard server too busy to answer; it is read again.
CLIPBOARD_SECONDS = 5
# Not what any copy of the checker writes, so that a stale clipboard is never taken for its text.
CLIPBOARD_SENTINEL = "sierra-readiness e2e: nothing copied yet"


# What each version field must contain, and the probes' texts that say no version could be read.
REQUIRED_VERSIONS = ("5.0.4", "10.2.1")
UNREADABLE = ("NOT FOUND", "Bad Agent Found", "Unreadable Agent File", "Unreadable VirusScan Receipt")


# The line below the verdict when a Recheck leaves the marks telling otherwise.
PARTED_NOTE = "The versions changed since this verdict: start the checker again for a new one.\n"


def results_text(texts):
    """The first three lines that Copy Results writes for these three field texts."""
    return "".join(f"{caption} {text}\n" for caption, text in zip(CAPTIONS, texts))


def mark_words(text, required):
    if text in UNREADABLE:
        return "could not be read"
    if required.lower() in text.lower():
        return f"contains {required}"
    return f"does not contain {required}"


def marks_text(texts):
    """The lines after the first three: each version's mark in words."""
    return "".join(
        f"{caption} {mark_words(text, required)}\n"
        for caption, text, required in zip(("Agent mark:", "VirusScan mark:"), texts, REQUIRED_VERSIONS)
    )


def first_lines(text, count=3):
    return "".join(text.splitlines(keepends=True)[:count])


def set_clipboard(text):
    # xclip stays in the background holding the selection until the application takes it.
    subprocess.run(
        ["xclip", "-selection", "clipboard", "-in"],
        input=text,
        text=True,
        check=True,
        timeout=desktop.WAIT_SECONDS,
    )


def missing_prerequisite():
    for program in ("xdotool", "xclip"):
        if subprocess.run(["which", program], capture_output=True, check=False).returncode != 0:
            return f"{program} is not installed"
    reason = gnustep.missing_prerequisite()
    if reason is not None:
        return reason
    if subprocess.run([LAUNCHER, "--check"], check=False).returncode != 0:
        return "no private mount namespace can be made here (not root, no user namespaces)"
    return None


class AppKitApplication(Application):
    """The real AppKit binary on a machine folder, read through Copy Results and the clipboard."""

    def close(self):
        # A killed GNUstep application leaves its name registered with GNUstep's services, which
        # can hold up the next one; so it is asked to end first, as a window manager would, and
        # killed only when it does not.
        if self.process.poll() is None and self._window is not None:
            try:
                self.request_close()
                self.process.wait(CLOSE_SECONDS)
            except (AssertionError, subprocess.TimeoutExpired, OSError):
                pass
        super().close()
        # X hands a departed client's window numbers to the next one, so the next case would
        # otherwise find this window, which is still going, under the number of its own.
        desktop.wait_until(lambda: not self._window_shown(), "the window to go")

    def _window_shown(self):
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", f"^{desktop.WINDOW_TITLE}$"],
            capture_output=True,
            check=False,
        )
        return bool(found.stdout.split())

    def copied_results(self):
        # A GNUstep application that starts may have the pasteboard server offer its last
        # contents again, so the clipboard is cleared only once the window is there.
        self.focus()
        set_clipboard(CLIPBOARD_SENTINEL)
        desktop.wait_until(
            lambda: desktop.clipboard_text(CLIPBOARD_SECONDS) == CLIPBOARD_SENTINEL, "the clipboard to be cleared"
        )
        self.press_keys(COPY_RESULTS_KEYS)
        return desktop.wait_until(
            lambda: self._copied_since(CLIPBOARD_SENTINEL), "Copy Results on the clipboard"
        )

    def wait_for_texts(self, texts):
        """Copies the results until they are these three texts; returns what was copied last."""
        expected = results_text(texts)
        copied = None

        def shows_expected():
            nonlocal copied
            copied = self.copied_results()
            return first_lines(copied) == expected

        try:
            desktop.wait_until(shows_expected, f"the fields to read {texts}")
        except AssertionError as failure:
            raise AssertionError(f"{failure}; Copy Results gave {copied!r}") from None
        return copied

    def _copied_since(self, sentinel):
        self._fail_if_ended()
        text = desktop.clipboard_text(CLIPBOARD_SECONDS)
        return text if text and text != sentinel else None


class AppKitCase(unittest.TestCase):
    """Each case gets a private copy of a sample machine and its own run of the binary."""

    @contextlib.contextmanager
    def running(self, example="up-to-date", arguments=()):
        """The application on a copy of the example, ended when the block is left."""
        with tempfile.TemporaryDirectory(prefix="sierra-machine-") as folder:
            machine = copy_example(example, folder)
            application = AppKitApplication(BINARY, machine, arguments)
            try:
                yield machine, application
            finally:
                application.close()


class LaunchTest(AppKitCase):
    def test_every_example_shows_its_versions_and_verdict(self):
        for example, texts in LAUNCHES.items():
            with self.subTest(example=example), self.running(example) as (_, application):
                copied = application.wait_for_texts(texts)
                self.assertEqual(copied, results_text(texts) + marks_text(texts))

    def test_plain_arguments_are_not_opened_as_documents(self):
        # GNUstep would stop at an alert for each argument it could not open, and the alert's
        # modal session would take the Copy Results key away from the window.
        arguments = ["/etc/cma.d/EPOAGENT3700MACX/config.xml", "extra", "--agent", "x.xml"]
        with self.running(arguments=arguments) as (_, application):
            application.wait_for_texts(LAUNCHES["up-to-date"])
            application.press_keys("alt+q")
            self.assertEqual(application.wait_for_exit(), 0)


class RecheckTest(AppKitCase):
    def test_recheck_rereads_agent_and_virusscan_and_keeps_the_verdict(self):
        # Tab takes the focus from Recheck to the agent field, which Return and Enter do not
        # keep from rechecking.
        triggers = {
            "Return on the default button": ("Return",),
            "keypad Enter": ("KP_Enter",),
            "Space on the focused button": ("space",),
            "the refresh key": ("alt+r",),
            "Return in a field": ("Tab", "Return"),
            "keypad Enter in a field": ("Tab", "KP_Enter"),
        }
        for trigger, keys in triggers.items():
            with self.subTest(trigger=trigger), self.running() as (machine, application):
                application.wait_for_texts(LAUNCHES["up-to-date"])
                (machine / AGENT_FILE).unlink()
                (machine / RECEIPT_FILE).unlink()
                application.press_keys(*keys)
                texts = ("NOT FOUND", "NOT FOUND", UP_TO_DATE)
                copied = application.wait_for_texts(texts)
                self.assertEqual(copied, results_text(texts) + marks_text(texts) + PARTED_NOTE)


class EndTest(AppKitCase):
    def test_closing_and_quitting_end_with_status_zero(self):
        ways = {
            "close request from the window manager": Application.request_close,
            "the quit key": lambda application: application.press_keys("alt+q"),
            "the close key": lambda application: application.press_keys("alt+w"),
        }
        for way, end in ways.items():
            with self.subTest(way=way), self.running() as (_, application):
                application.wait_for_texts(LAUNCHES["up-to-date"])
                end(application)
                self.assertEqual(application.wait_for_exit(), 0)


def main():
    global BINARY
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = Path(sys.argv.pop(1)).resolve()
    desktop.run_suite(missing_prerequisite(), gnustep.GNUstepSession)


if __name__ == "__main__":
    main()
