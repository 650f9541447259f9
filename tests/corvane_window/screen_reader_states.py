"""Reads what the test window's tree says of each control beside its name: its role, its description, its states
and the value of a progress; then presses "Loop" and prints the changes that a screen reader hears of: checked,
enabled, selected and a progress's value."""

import time

import pyatspi
from gi.repository import GLib

from screen_reader_lookup import find

SHOWN_STATES = [pyatspi.STATE_CHECKABLE, pyatspi.STATE_CHECKED, pyatspi.STATE_SELECTABLE, pyatspi.STATE_SELECTED,
                pyatspi.STATE_MODAL]
# Only where they tell something: every other control here is enabled and none is read-only.
PROGRESS_STATES = [pyatspi.STATE_ENABLED, pyatspi.STATE_READ_ONLY]


def described(node):
    states = node.getState()
    shown = [pyatspi.stateToString(state) for state in SHOWN_STATES if states.contains(state)]
    if node.getRole() == pyatspi.ROLE_PROGRESS_BAR:
        shown += [pyatspi.stateToString(state) for state in PROGRESS_STATES if states.contains(state)]
        value = node.queryValue()
        shown.append(f"{value.currentValue:g} of {value.minimumValue:g} to {value.maximumValue:g}")
    return f"{node.getRoleName()}: {node.name} ({node.description}) {' '.join(shown)}".rstrip()


window = find("Export project")
print(described(window))
for child in window:
    print(described(child))

heard = []


def hear(event):
    if event.type.startswith("object:selection-changed") or event.type.split(":")[2] in (
            "checked", "enabled", "selected", "accessible-value"):
        heard.append(f"{event.type} {event.detail1} {event.source.name}")


pyatspi.Registry.registerEventListener(hear, "object:state-changed", "object:selection-changed",
                                       "object:property-change:accessible-value")
# The window hears of the new listener over the bus before it has anything to tell it.
time.sleep(0.5)
find("Loop").queryAction().doAction(0)
GLib.timeout_add(1500, pyatspi.Registry.stop)
pyatspi.Registry.start()
print(sorted(heard))
