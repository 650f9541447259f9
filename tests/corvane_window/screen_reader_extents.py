"""Prints where the test window's button is, in the window and on the display, and where the window is, as a screen
reader reads them."""

import pyatspi

from screen_reader_lookup import find

found = find("Export")

window = pyatspi.findAncestor(found, lambda node: node.getRole() == pyatspi.ROLE_FRAME)
button = found.queryComponent()
on_display = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
print(*button.getPosition(pyatspi.WINDOW_COORDS), *button.getSize())
print(*on_display)
print(*(a - b for a, b in zip(button.getPosition(pyatspi.DESKTOP_COORDS), on_display[:2])))
