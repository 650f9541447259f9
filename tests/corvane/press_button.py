"""Finds a push button of the Lumenfold window by its name over AT-SPI and presses it, as a screen reader would."""

import sys
import time

import pyatspi


def find(name):
    """A window builds its tree only once a client has looked at it, so the first looks find nothing."""
    for _ in range(300):
        for application in pyatspi.Registry.getDesktop(0):
            found = application and pyatspi.findDescendant(
                application, lambda node: node.name == name and node.getRole() == pyatspi.ROLE_PUSH_BUTTON
            )
            if found:
                return found
        time.sleep(0.1)
    raise SystemExit(f"no button is named {name}")


button = find(sys.argv[1])
button.queryAction().doAction(0)
print("pressed", button.name)
