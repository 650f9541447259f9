"""Prints where the test window's button is, in the window and on the display, and where the window is, as a screen
reader reads them."""

import time

import pyatspi

for _ in range(200):
    found = None
    for application in pyatspi.Registry.getDesktop(0):
        found = application and pyatspi.findDescendant(application, lambda node: node.name == "Export")
        if found:
            break
    if found:
        break
    time.sleep(0.1)
else:
    raise SystemExit("nothing is named Export")

window = pyatspi.findAncestor(found, lambda node: node.getRole() == pyatspi.ROLE_FRAME)
button = found.queryComponent()
on_display = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
print(*button.getPosition(pyatspi.WINDOW_COORDS), *button.getSize())
print(*on_display)
print(*(a - b for a, b in zip(button.getPosition(pyatspi.DESKTOP_COORDS), on_display[:2])))
