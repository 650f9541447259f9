"""Reads the test window over AT-SPI as a screen reader would, prints what it finds, and works the controls."""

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


export, loop, title, opacity = map(find, ["Export", "Loop", "Title", "Opacity"])

print([f"{node.getRoleName()}: {node.name}" for node in export.parent])
print([*export.queryComponent().getPosition(pyatspi.WINDOW_COORDS), *export.queryComponent().getSize()])
print(loop.getState().contains(pyatspi.STATE_CHECKED), title.queryText().getText(0, -1), opacity.queryValue().currentValue)

title.queryEditableText().setTextContents("Größe")
opacity.queryValue().currentValue = 0.75
export.queryAction().doAction(0)

print([node.name for node in find("Exporting").parent])
