"""Reads what the test window's tree says of each control beside its name: its role, its description and its
states; then presses "Loop" and prints the changes of state that a screen reader hears of: checked, enabled and
selected."""

import time

import pyatspi
from gi.repository import GLib

from screen_reader_lookup import find

SHOWN_STATES = [pyatspi.STATE_CHECKABLE, pyatspi.STATE_CHECKED, pyatspi.STATE_SELECTABLE, pyatspi.STATE_SELECTED]


def described(node):
    states = node.getState()
    shown = [pyatspi.stateToString(state) for state in SHOWN_STATES if states.contains(state)]
    return f"{node.getRoleName()}: {node.name} ({node.description}) {' '.join(shown)}".rstrip()


window = find("Export project")
print(described(window))
for child in window:
    print(described(child))

heard = []


def hear(event):
    if event.type.startswith("object:selection-changed") or event.type.split(":")[2] in ("checked", "enabled", "selected"):
        heard.append(f"{event.type} {event.detail1} {event.source.name}")


pyatspi.Registry.registerEventListener(hear, "object:state-changed", "object:selection-changed")
# The window hears of the new listener over the bus before it has anything to tell it.
time.sleep(0.5)
find("Loop").queryAction().doAction(0)
GLib.timeout_add(1500, pyatspi.Registry.stop)
pyatspi.Registry.start()
print(sorted(heard))
