"""Reads the test window's shortcuts as a screen reader does, then presses "Export" four times and prints the
notifications that it hears of as they show, and the moves of the focus among them."""

import pyatspi
from gi.repository import GLib

from screen_reader_lookup import find

for name in ["Save", "Cancel"]:
    print(f"{name}: {find(name).queryAction().getKeyBinding(0)!r}")

heard = []


def hear(event):
    if event.type == "object:state-changed:showing" and event.detail1:
        heard.append(f"{event.source.getRoleName()}: {event.source.name}")
    if event.type == "object:state-changed:focused" and event.detail1:
        heard.append(f"focused: {event.source.name}")


# A screen reader listens for changes of names too, which keep the names that it holds current.
pyatspi.Registry.registerEventListener(
    hear, "object:state-changed:showing", "object:state-changed:focused", "object:property-change:accessible-name"
)
export = find("Export")
presses = 0


def press():
    """Each press is heard out before the next, so that each notification is read as it was when it showed."""
    global presses
    if presses == 4:
        pyatspi.Registry.stop()
        return False
    presses += 1
    export.queryAction().doAction(0)
    return True


# The window hears of the new listener over the bus before it has anything to tell it.
GLib.timeout_add(500, press)
pyatspi.Registry.start()
print(heard)
