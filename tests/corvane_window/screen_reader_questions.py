"""Asks the test window where its button is, many times over, as a screen reader reading a busy window would, and
prints how long the answers took in seconds."""

import time

import pyatspi

from screen_reader_lookup import find

QUESTIONS = 40

found = find("Export")

component = found.queryComponent()
start = time.monotonic()
for _ in range(QUESTIONS):
    component.getPosition(pyatspi.WINDOW_COORDS)
print(f"{time.monotonic() - start:.3f}")
