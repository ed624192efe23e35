"""GNUstep's folders and services for one test run, so that nothing reaches the user's home.

GNUstep finds the user's folders through its configuration file, by the account's home rather
than $HOME, and keeps there its defaults' lock folder (GNUstep/Defaults/.lck) and the services
cache that make_services writes (GNUstep/Library/Services). A configuration of the run's own puts
every user folder in a temporary folder. The pasteboard server (gpbs), which carries the
clipboard between GNUstep and X, and the distributed notification centre (gdnc) are started
here, so that no application starts them as daemons of its own that outlive the run, and they
are ended with it. GNUstep keeps its message ports and the list of running applications in
its temporary folder, which it takes from $TEMP: that is the run's own too, so that runs side by
side each get their own services, on their own display.
"""

import os
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from desktop import POLL_SECONDS, WAIT_SECONDS, stop_process_group

SYSTEM_CONFIGURATION = Path("/etc/GNUstep/GNUstep.conf")
USER_FOLDERS = {
    "GNUSTEP_USER_DEFAULTS_DIR": "Defaults",
    "GNUSTEP_USER_DIR_APPS": "Applications",
    "GNUSTEP_USER_DIR_ADMIN_APPS": "Applications/Admin",
    "GNUSTEP_USER_DIR_WEB_APPS": "WebApplications",
    "GNUSTEP_USER_DIR_TOOLS": "Tools",
    "GNUSTEP_USER_DIR_ADMIN_TOOLS": "Tools/Admin",
    "GNUSTEP_USER_DIR_LIBRARY": "Library",
    "GNUSTEP_USER_DIR_HEADERS": "Library/Headers",
    "GNUSTEP_USER_DIR_LIBRARIES": "Library/Libraries",
    "GNUSTEP_USER_DIR_DOC": "Library/Documentation",
    "GNUSTEP_USER_DIR_DOC_MAN": "Library/Documentation/man",
    "GNUSTEP_USER_DIR_DOC_INFO": "Library/Documentation/info",
}
# The base64 names under which the services register their message ports.
SERVICES = {
    "gdnc": "R0ROQ1NlcnZlcg==",
    "gpbs": "R05Vc3RlcEdTUGFzdGVib2FyZFNlcnZlcg==",
}
REQUIRED_PROGRAMS = ("gdnc", "gpbs", "make_services")


def missing_prerequisite():
    """Why this machine cannot run GNUstep applications, or None when it can."""
    for program in REQUIRED_PROGRAMS:
        if shutil.which(program) is None:
            return f"{program} is not installed (gnustep-base-runtime, gnustep-gui-runtime)"
    if not SYSTEM_CONFIGURATION.exists():
        return f"{SYSTEM_CONFIGURATION} is missing (gnustep-common)"
    return None


def registered_names_folder(temporary_folder):
    # A folder that only its owner may enter is used as it is, without a GNUstepSecure<uid> in it.
    return temporary_folder / "NSMessagePort" / "names"


class GNUstepSession:
    """A home and GNUstep folders of the run's own, and gdnc and gpbs on the current display."""

    def __init__(self):
        self.folder = Path(tempfile.mkdtemp(prefix="sierra-gnustep-"))
        self._processes = []
        self._saved_environment = dict(os.environ)

    def start(self):
        home = self.folder / "home"
        home.mkdir()
        configuration = self.folder / "GNUstep.conf"
        user_folders = "".join(
            f"{variable}={home / 'GNUstep' / folder}\n" for variable, folder in USER_FOLDERS.items()
        )
        configuration.write_text(
            SYSTEM_CONFIGURATION.read_text()
            + f"GNUSTEP_USER_CONFIG_FILE={home / '.GNUstep.conf'}\n"
            + user_folders
        )
        temporary_folder = self.folder / "tmp"
        temporary_folder.mkdir(mode=0o700)
        os.environ.update(
            HOME=str(home), GNUSTEP_CONFIG_FILE=str(configuration), TEMP=str(temporary_folder)
        )
        for service, name in SERVICES.items():
            self._start_service(service, registered_names_folder(temporary_folder) / name)
        # The first application of a new home would otherwise write the services cache while it
        # starts, in a child of its own, and take close requests only once that is done.
        subprocess.run(
            ["make_services"],
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            check=True,
            timeout=WAIT_SECONDS,
        )

    def stop(self):
        for process in reversed(self._processes):
            stop_process_group(process)
        os.environ.clear()
        os.environ.update(self._saved_environment)
        shutil.rmtree(self.folder, ignore_errors=True)

    def _start_service(self, program, registration):
        self._processes.append(
            subprocess.Popen(
                [program, "--no-fork"],
                start_new_session=True,
                stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
            )
        )
        deadline = time.monotonic() + WAIT_SECONDS
        while not registration.exists():
            if time.monotonic() > deadline:
                raise RuntimeError(f"{program} did not register with GNUstep")
            time.sleep(POLL_SECONDS)
