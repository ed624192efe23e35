"""Reads a running program's three fields over the accessibility bus, as a screen reader would.

    /usr/bin/python3 tests/benchmarks/read_fields.py PROCESS_ID

Prints one line, the fields' accessible names and texts, "name=text" apart by " | "; exits 1
when the program does not show three fields on the bus within ten seconds.
"""

import sys
import time

import pyatspi

FIELDS = ("Agent version", "VirusScan version", "Readiness verdict")
WAIT_SECONDS = 10


def application_of(process_id):
    for application in pyatspi.Registry.getDesktop(0):
        try:
            if application is not None and application.get_process_id() == process_id:
                return application
        except RuntimeError:
            continue
    return None


def fields_of(application):
    found = pyatspi.findAllDescendants(
        application, lambda node: node.getRole() == pyatspi.ROLE_TEXT and node.name in FIELDS
    )
    return {node.name: node.queryText().getText(0, -1) for node in found}


def main():
    process_id = int(sys.argv[1])
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        application = application_of(process_id)
        texts = fields_of(application) if application is not None else {}
        if len(texts) == len(FIELDS):
            print(" | ".join(f"{name}={texts[name]}" for name in FIELDS))
            return 0
        time.sleep(0.05)
    print(f"no fields of process {process_id} on the accessibility bus", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
