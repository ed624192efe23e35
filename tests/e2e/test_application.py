"""Whole-application cases: the real binary in a real window, on the sample machines.

    scripts/with-xvfb.sh /usr/bin/python3 tests/e2e/test_application.py \
        BUILD/app/sierra-readiness [unittest options]

Exits 0 when every case passes, 1 when one fails, and 77 when this machine cannot run them
(no Xvfb, accessibility bus or xdotool, or no private mount namespace for a user who is not root).
"""

import os
import sys
import tempfile
import unittest
from pathlib import Path

# The helpers sit beside this file; the source tree gets no bytecode caches from a test run.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

import desktop  # noqa: E402
from desktop import (  # noqa: E402
    AGENT_FILE,
    LAUNCHES,
    NOT_READY,
    RECEIPT_FILE,
    SYSTEM_VERSION_FILE,
    UNSUPPORTED,
    Application,
    Desktop,
    copy_example,
)

BINARY = None

AGENT, VIRUSSCAN, VERDICT = desktop.FIELDS

UP_TO_DATE_TEXTS = dict(zip(desktop.FIELDS, LAUNCHES["up-to-date"]))

CAPTIONS = ("McAfee agent (needs 5.0.4):", "VirusScan (needs 10.2.1):", "Readiness, judged at launch:")

# The marks beside the agent and VirusScan fields at launch on each sample machine, by their
# accessible names.
MET_AGENT, MET_VIRUSSCAN = "contains 5.0.4", "contains 10.2.1"
UNREAD = "could not be read"
MARKS = {
    "up-to-date": (MET_AGENT, MET_VIRUSSCAN),
    "ready": (MET_AGENT, MET_VIRUSSCAN),
    "exactly-10.12": (MET_AGENT, MET_VIRUSSCAN),
    "old-agent": ("does not contain 5.0.4", MET_VIRUSSCAN),
    "old-os": (MET_AGENT, MET_VIRUSSCAN),
    "missing-agent": (UNREAD, MET_VIRUSSCAN),
    "damaged": (UNREAD, UNREAD),
    "other-encodings": (MET_AGENT, MET_VIRUSSCAN),
    "strings-and-latin1": (MET_AGENT, MET_VIRUSSCAN),
    "utf16-and-old-style": (MET_AGENT, MET_VIRUSSCAN),
    "padded-and-mislabelled": (MET_AGENT, MET_VIRUSSCAN),
}
MARK_WORDS = ("contains ", "does not contain ", UNREAD)

OLD_AGENT_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<Configuration>
    <Version>5.0.3.100</Version>
</Configuration>
"""


def marks(application):
    """The accessible names of the marks beside the agent and VirusScan fields, in that order."""
    import pyatspi

    def is_mark(node):
        return node.name is not None and node.name.startswith(MARK_WORDS)

    def found():
        names = [node.name for node in pyatspi.findAllDescendants(application.accessible, is_mark)]
        return tuple(names) if len(names) == 2 else None

    return desktop.wait_until(found, "the marks beside the versions")


def listen_for(test, event_type):
    """The (role, name) of every object that sends this event from now on, as a list."""
    import pyatspi

    heard = []

    def listen(event):
        heard.append((event.source.getRole(), event.source.name))

    pyatspi.Registry.registerEventListener(listen, event_type)
    test.addCleanup(pyatspi.Registry.deregisterEventListener, listen, event_type)
    return heard


def remove(machine, path):
    (machine / path).unlink()


def downgrade_agent(machine):
    (machine / AGENT_FILE).write_text(OLD_AGENT_CONFIG)


def break_agent(machine):
    (machine / AGENT_FILE).write_bytes(b"<Version>5.0.4\xff</Version>\n")


class ApplicationCase(unittest.TestCase):
    """Each case gets a private copy of a sample machine and its own run of the binary."""

    def start(self, example="up-to-date", arguments=()):
        folder = tempfile.TemporaryDirectory(prefix="sierra-machine-")
        self.addCleanup(folder.cleanup)
        machine = copy_example(example, folder.name)
        application = Application(BINARY, machine, arguments)
        self.addCleanup(application.close)
        return machine, application

    def start_up_to_date(self, arguments=()):
        machine, application = self.start("up-to-date", arguments)
        application.wait_for_texts(UP_TO_DATE_TEXTS)
        return machine, application


class LaunchTest(ApplicationCase):
    def test_every_example_shows_its_versions_and_verdict(self):
        for example, (agent, virusscan, verdict) in LAUNCHES.items():
            with self.subTest(example=example):
                _, application = self.start(example)
                expected = {AGENT: agent, VIRUSSCAN: virusscan, VERDICT: verdict}
                self.assertEqual(application.wait_for_texts(expected), expected)
                self.assertEqual(marks(application), MARKS[example])
                application.close()

    def test_an_empty_machine_shows_what_a_linux_host_shows(self):
        folder = tempfile.TemporaryDirectory(prefix="sierra-machine-")
        self.addCleanup(folder.cleanup)
        application = Application(BINARY, Path(folder.name))
        self.addCleanup(application.close)
        expected = {AGENT: "NOT FOUND", VIRUSSCAN: "NOT FOUND", VERDICT: UNSUPPORTED}
        self.assertEqual(application.wait_for_texts(expected), expected)

    def test_toolkit_arguments_change_nothing(self):
        argument_lists = (
            ["-style", "Fusion"],
            ["-platform", "xcb"],
            ["-reverse"],
            ["-qwindowgeometry", "640x240+20+20"],
            ["--version", "/etc/cma.d/EPOAGENT3700MACX/config.xml"],
        )
        for arguments in argument_lists:
            with self.subTest(arguments=arguments):
                _, application = self.start_up_to_date(arguments)
                application.press_keys("ctrl+q")
                self.assertEqual(application.wait_for_exit(), 0)


class RecheckTest(ApplicationCase):
    def test_every_way_of_asking_rereads_agent_and_virusscan(self):
        triggers = {
            "click on Recheck": lambda app: app.click("Recheck"),
            "Enter": lambda app: app.press_keys("Return"),
            "keypad Enter": lambda app: app.press_keys("KP_Enter"),
            "Space on the focused button": lambda app: app.press_keys("space"),
            "F5": lambda app: app.press_keys("F5"),
            "Ctrl+R": lambda app: app.press_keys("ctrl+r"),
            "accessibility action": lambda app: app.find("Recheck").queryAction().doAction(0),
        }
        for trigger, recheck in triggers.items():
            with self.subTest(trigger=trigger):
                machine, application = self.start_up_to_date()
                remove(machine, AGENT_FILE)
                remove(machine, RECEIPT_FILE)
                recheck(application)
                application.wait_for_texts({AGENT: "NOT FOUND", VIRUSSCAN: "NOT FOUND"})
                application.close()

    def test_the_verdict_stays_the_one_judged_at_launch(self):
        changes = {
            "agent file removed": (lambda m: remove(m, AGENT_FILE), {AGENT: "NOT FOUND"}),
            "agent downgraded": (downgrade_agent, {AGENT: "5.0.3.100"}),
            "agent file unreadable": (break_agent, {AGENT: "Unreadable Agent File"}),
            "receipt removed": (lambda m: remove(m, RECEIPT_FILE), {VIRUSSCAN: "NOT FOUND"}),
            "agent and system version removed": (
                lambda m: [remove(m, AGENT_FILE), remove(m, SYSTEM_VERSION_FILE)],
                {AGENT: "NOT FOUND"},
            ),
        }
        for change, (apply_change, changed_texts) in changes.items():
            with self.subTest(change=change):
                machine, application = self.start_up_to_date()
                apply_change(machine)
                application.press_keys("F5")
                expected = {**UP_TO_DATE_TEXTS, **changed_texts}
                self.assertEqual(application.wait_for_texts(expected), expected)
                application.close()

    def test_a_recheck_that_changes_a_field_is_announced(self):
        import pyatspi

        announced = []

        def listen(event):
            announced.append((event.source.name, event.type))

        pyatspi.Registry.registerEventListener(listen, "object:text-changed")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, listen, "object:text-changed")
        machine, application = self.start_up_to_date()
        desktop.pump_accessibility_events()
        announced.clear()

        remove(machine, AGENT_FILE)
        application.press_keys("F5")
        desktop.wait_until(
            lambda: any(name == AGENT for name, _ in announced),
            "a text change of the agent field on the accessibility bus",
        )
        self.assertNotIn(VERDICT, [name for name, _ in announced])


class AnnouncementTest(ApplicationCase):
    def test_the_verdict_is_told_once_and_each_recheck_with_what_it_found(self):
        import pyatspi

        heard = listen_for(self, "object:property-change:accessible-name")

        def told():
            return [name for role, name in heard if role == pyatspi.ROLE_STATUS_BAR]

        machine, application = self.start("old-agent")
        launch = "Judged at launch: " + NOT_READY
        desktop.wait_until(lambda: launch in told(), "the verdict told on the status line")

        application.press_keys("F5")
        desktop.wait_until(lambda: len(told()) >= 2, "the first Recheck told")
        (machine / AGENT_FILE).write_text(OLD_AGENT_CONFIG.replace("5.0.3.100", "5.0.4.2222"))
        application.press_keys("F5")
        desktop.wait_until(lambda: len(told()) >= 3, "the second Recheck told")

        self.assertEqual(
            told(),
            [
                launch,
                "Rechecked: agent does not contain 5.0.4, VirusScan contains 10.2.1.",
                "Rechecked: agent contains 5.0.4, VirusScan contains 10.2.1. "
                "The versions changed since this verdict: start the checker again for a new one.",
            ],
        )


class LanguageTest(ApplicationCase):
    def test_a_german_system_gets_german_names_and_the_systems_own_texts(self):
        import pyatspi

        saved = os.environ["LANG"]
        os.environ["LANG"] = "de_DE.UTF-8"
        self.addCleanup(os.environ.__setitem__, "LANG", saved)
        _, application = self.start("damaged")

        def text(name):
            node = application.find(name, pyatspi.ROLE_TEXT)
            return node.queryText().getText(0, -1)

        agent, virusscan, verdict = LAUNCHES["damaged"]
        desktop.wait_until(lambda: text("Urteil über die Bereitschaft") == verdict, "the verdict")
        self.assertEqual(text("Agent-Version"), agent)
        self.assertEqual(text("VirusScan-Version"), virusscan)
        application.find("Erneut prüfen", pyatspi.ROLE_PUSH_BUTTON)
        unread = pyatspi.findAllDescendants(
            application.accessible, lambda node: node.name == "konnte nicht gelesen werden"
        )
        self.assertEqual(len(unread), 2)


class EndTest(ApplicationCase):
    def test_quitting_and_closing_end_with_status_zero(self):
        ways = {
            "Ctrl+Q": lambda app: app.press_keys("ctrl+q"),
            "close request from the window manager": Application.request_close,
        }
        for way, end in ways.items():
            with self.subTest(way=way):
                _, application = self.start_up_to_date()
                end(application)
                self.assertEqual(application.wait_for_exit(), 0)


class CopyResultsTest(ApplicationCase):
    def test_the_three_lines_come_first_and_the_marks_after_them_on_every_example(self):
        for example, texts in LAUNCHES.items():
            with self.subTest(example=example):
                _, application = self.start(example)
                application.wait_for_texts(dict(zip(desktop.FIELDS, texts)))
                application.press_keys("ctrl+shift+c")
                copied = desktop.wait_until(desktop.clipboard_text, "text on the clipboard")
                lines = copied.splitlines()
                expected = [f"{caption} {text}" for caption, text in zip(CAPTIONS, texts)]
                self.assertEqual(lines[:3], expected, copied)
                agent_mark, virusscan_mark = MARKS[example]
                self.assertEqual(
                    lines[3:], [f"Agent mark: {agent_mark}", f"VirusScan mark: {virusscan_mark}"]
                )
                application.close()


def main():
    global BINARY
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = Path(sys.argv.pop(1)).resolve()
    desktop.run_suite(desktop.missing_prerequisite(), Desktop)


if __name__ == "__main__":
    main()
