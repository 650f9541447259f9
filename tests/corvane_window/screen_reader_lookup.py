"""Finds the test window's controls in the screen reader's tree, for the scripts beside it."""

import time

import pyatspi


def find(name):
    """A window builds its tree only once a client has looked at it, so the first look finds nothing."""
    for _ in range(200):
        for application in pyatspi.Registry.getDesktop(0):
            found = application and pyatspi.findDescendant(application, lambda node: node.name == name)
            if found:
                return found
        time.sleep(0.1)
    raise SystemExit(f"nothing is named {name}")
