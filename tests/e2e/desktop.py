"""A private desktop for driving the real application from outside, as a person would.

It is an X server of its own (Xvfb, no window manager, started around the whole run by
scripts/with-xvfb.sh), a D-Bus session bus of its own with the accessibility bus behind it, and the application started on a sample machine through
scripts/run-with-machine.sh. The fields are read through the accessibility bus and the window is
driven with real key and mouse events (xdotool). Every wait is bounded, and every process started
here is killed and reaped, and every folder removed, even when a test fails.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parents[2]
LAUNCHER = SOURCE_DIR / "scripts" / "run-with-machine.sh"
EXAMPLES = SOURCE_DIR / "examples"

AGENT_FILE = "etc/cma.d/EPOAGENT3700MACX/config.xml"
RECEIPT_FILE = "private/var/db/receipts/com.mcafee.virusscan.plist"
SYSTEM_VERSION_FILE = "System/Library/CoreServices/SystemVersion.plist"

WINDOW_TITLE = "macOS Sierra Readiness"
FIELDS = ("Agent version", "VirusScan version", "Readiness verdict")

UP_TO_DATE = "macOS Sierra is up to date"
READY = "READY for macOS Sierra"
NOT_READY = "NOT ready for macOS Sierra"
UNSUPPORTED = "Unsupported OS X Version"

# The three texts that every toolkit's window shows at launch on each sample machine.
LAUNCHES = {
    "up-to-date": ("5.0.4.283", "10.2.1", UP_TO_DATE),
    "ready": ("5.0.4.283", "10.2.1", READY),
    "exactly-10.12": ("5.0.4.283", "10.2.1", READY),
    "old-agent": ("5.0.3.100", "10.2.1", NOT_READY),
    "old-os": ("5.0.4.283", "10.2.1", UNSUPPORTED),
    "missing-agent": ("NOT FOUND", "10.2.1", NOT_READY),
    "damaged": ("Bad Agent Found", "Unreadable VirusScan Receipt", NOT_READY),
    "other-encodings": ("5.0.4.283", "10.2.1", UP_TO_DATE),
    "strings-and-latin1": ("5.0.4.283", "10.2.1", READY),
    "utf16-and-old-style": ("5.0.4.283", "10.2.1", UP_TO_DATE),
    "padded-and-mislabelled": ("5.0.4.283", "10.2.1", READY),
}

# Generous enough for a sanitizer build on a loaded machine; a healthy run takes a fraction.
WAIT_SECONDS = 15.0
POLL_SECONDS = 0.05

REQUIRED_PROGRAMS = ("dbus-daemon", "xdotool", "xclip")
A11Y_BUS_LAUNCHER = Path("/usr/libexec/at-spi-bus-launcher")


def missing_prerequisite():
    """Why this machine cannot run the desktop, or None when it can."""
    for program in REQUIRED_PROGRAMS:
        if shutil.which(program) is None:
            return f"{program} is not installed"
    if not A11Y_BUS_LAUNCHER.exists():
        return "the accessibility bus (at-spi2-core) is not installed"
    for module in ("pyatspi", "Xlib"):
        try:
            __import__(module)
        except ImportError:
            return f"the Python module {module} is not installed"
    if subprocess.run([LAUNCHER, "--check"], check=False).returncode != 0:
        return "no private mount namespace can be made here (not root, no user namespaces)"
    return None


def wait_until(condition, what, seconds=WAIT_SECONDS):
    """The first true value of condition(), polled until the deadline; fails naming what."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up after {seconds:.0f} s waiting for {what}")
        pump_accessibility_events()
        time.sleep(POLL_SECONDS)


def pump_accessibility_events():
    from gi.repository import GLib

    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def stop_process_group(process, grace_seconds=2.0):
    """Ends a process started in a session of its own, with everything it started."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            process.wait(grace_seconds)
        except subprocess.TimeoutExpired:
            pass
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


class Desktop:
    """A session bus with the accessibility bus on the run's X server, for the life of a run."""

    def __init__(self):
        self._processes = []
        self._folder = Path(tempfile.mkdtemp(prefix="sierra-desktop-"))
        self._saved_environment = dict(os.environ)

    def start(self):
        if not os.environ.get("DISPLAY"):
            raise RuntimeError("no X server: run the tests under scripts/with-xvfb.sh")
        runtime_dir = self._folder / "runtime"
        runtime_dir.mkdir(mode=0o700)
        os.environ.update(
            XDG_RUNTIME_DIR=str(runtime_dir),
            QT_ACCESSIBILITY="1",
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
        )
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        # The captions and names are the English ones, whatever language the machine speaks.
        for variable in ("LC_ALL", "LC_MESSAGES", "LANGUAGE"):
            os.environ.pop(variable, None)
        os.environ["LANG"] = "C.UTF-8"
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self._start_reporting(
            ["dbus-daemon", "--session", "--nofork", "--print-address={fd}"]
        )
        # Asking for the desktop starts the accessibility bus now, so that the first
        # application finds it running instead of racing its activation.
        import pyatspi

        pyatspi.Registry.getDesktop(0)

    def stop(self):
        for process in reversed(self._processes):
            stop_process_group(process)
        os.environ.clear()
        os.environ.update(self._saved_environment)
        shutil.rmtree(self._folder, ignore_errors=True)

    def _start_reporting(self, command):
        """Starts a server that writes one line (its address) to a pipe."""
        read_end, write_end = os.pipe()
        command = [part.replace("{fd}", str(write_end)) for part in command]
        process = subprocess.Popen(
            command,
            pass_fds=(write_end,),
            start_new_session=True,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        self._processes.append(process)
        os.close(write_end)
        with os.fdopen(read_end) as report:
            line = report.readline().strip()
        if not line:
            raise RuntimeError(f"{command[0]} did not start")
        return line


def copy_example(name, into):
    """A private copy of a sample machine, so that a test may change its files."""
    machine = Path(into) / name
    shutil.copytree(EXAMPLES / name, machine, symlinks=True)
    return machine


class Application:
    """The real binary, running on a machine folder, seen through the accessibility bus."""

    def __init__(self, binary, machine, arguments=()):
        self._log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            [LAUNCHER, machine, binary, *arguments],
            start_new_session=True,
            stdin=subprocess.DEVNULL,
            stdout=self._log,
            stderr=subprocess.STDOUT,
        )
        self._accessible = None
        self._window = None

    def close(self):
        stop_process_group(self.process)
        self._log.close()

    def output(self):
        self._log.seek(0)
        return self._log.read().decode(errors="replace")

    # --- through the accessibility bus

    @property
    def accessible(self):
        if self._accessible is None:
            self._accessible = wait_until(self._find_accessible, "the application on the bus")
        return self._accessible

    def _find_accessible(self):
        import pyatspi

        self._fail_if_ended()
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and self._is_ours(application):
                return application
        return None

    def _is_ours(self, application):
        # The launcher runs the binary as its child, in the process group it leads.
        try:
            return os.getpgid(application.get_process_id()) == self.process.pid
        except (ProcessLookupError, OSError, RuntimeError):
            return False

    def find(self, name, role=None):
        """The accessible object with this name (and role), waiting for it to appear."""
        import pyatspi

        def matches(node):
            return node.name == name and (role is None or node.getRole() == role)

        return wait_until(
            lambda: pyatspi.findDescendant(self.accessible, matches), f"an object named {name!r}"
        )

    def text(self, field):
        import pyatspi

        node = self.find(field, pyatspi.ROLE_TEXT)
        return node.queryText().getText(0, -1)

    def texts(self):
        return {field: self.text(field) for field in FIELDS}

    def wait_for_texts(self, expected):
        """Waits until every field named in expected shows its text; returns all texts."""

        def settled():
            shown = self.texts()
            return shown if all(shown[field] == text for field, text in expected.items()) else None

        try:
            return wait_until(settled, f"the fields to read {expected}")
        except AssertionError as failure:
            raise AssertionError(f"{failure}; they read {self.texts()}") from None

    # --- through the X server

    @property
    def window(self):
        if self._window is None:
            self._window = wait_until(self._find_window, "the application's window")
        return self._window

    def _find_window(self):
        self._fail_if_ended()
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", f"^{WINDOW_TITLE}$"],
            capture_output=True,
            text=True,
            check=False,
        )
        windows = found.stdout.split()
        return windows[0] if len(windows) == 1 else None

    def focus(self):
        xdotool("windowfocus", "--sync", self.window)

    def press_keys(self, *keys):
        self.focus()
        xdotool("key", "--clearmodifiers", *keys)

    def click(self, name):
        import pyatspi

        target = self.find(name).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.focus()
        x = target.x + target.width // 2
        y = target.y + target.height // 2
        xdotool("mousemove", "--sync", str(x), str(y), "click", "1")

    def request_close(self):
        """Asks the window to close as a window manager does: a WM_DELETE_WINDOW message.

        Qt 6.4 on Xvfb now and then loses one such message, as a bare Qt window does too (about
        one start in fifty on a loaded machine), and the next one closes the window, as a second
        click on a title bar's close button would. So the message is sent again each second
        until the application ends or the wait runs out."""
        from Xlib.error import BadWindow

        self._send_delete_window()
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            try:
                self.process.wait(timeout=1.0)
                return
            except subprocess.TimeoutExpired:
                pass
            try:
                self._send_delete_window()
            except BadWindow:
                return  # closed between the wait and the message

    def _send_delete_window(self):
        from Xlib import X, display, protocol

        connection = display.Display()
        try:
            window = connection.create_resource_object("window", int(self.window))
            wm_protocols = connection.intern_atom("WM_PROTOCOLS")
            wm_delete_window = connection.intern_atom("WM_DELETE_WINDOW")
            if wm_delete_window not in (window.get_wm_protocols() or ()):
                raise AssertionError("the window does not take WM_DELETE_WINDOW")
            message = protocol.event.ClientMessage(
                window=window,
                client_type=wm_protocols,
                data=(32, [wm_delete_window, X.CurrentTime, 0, 0, 0]),
            )
            window.send_event(message, event_mask=X.NoEventMask)
            connection.flush()
        finally:
            connection.close()

    def wait_for_exit(self):
        try:
            wait_until(lambda: self.process.poll() is not None, "the application to end")
        except AssertionError as failure:
            raise AssertionError(f"{failure}; it wrote:\n{self.output()}") from None
        return self.process.returncode

    def _fail_if_ended(self):
        if self.process.poll() is not None:
            raise AssertionError(
                f"the application ended with status {self.process.returncode}:\n{self.output()}"
            )


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, timeout=WAIT_SECONDS)


def clipboard_text(seconds=WAIT_SECONDS):
    """The clipboard's text, or None when its owner does not answer in time."""
    try:
        return subprocess.run(
            ["xclip", "-selection", "clipboard", "-out"],
            capture_output=True,
            text=True,
            check=False,
            timeout=seconds,
        ).stdout
    except subprocess.TimeoutExpired:
        return None


SKIPPED = 77


def run_suite(reason_to_skip, make_session):
    """Runs the tests of the script being run inside a started session, and exits with their
    outcome; with the status that tells CTest to skip where the machine lacks what they need."""
    if reason_to_skip is not None:
        print(f"skipped: {reason_to_skip}")
        sys.exit(SKIPPED)
    session = make_session()
    try:
        session.start()
        result = unittest.main(exit=False, verbosity=2).result
    finally:
        session.stop()
    sys.exit(0 if result.wasSuccessful() else 1)
