"""Asks the test window where its button is, many times over, as a screen reader reading a busy window would, and
prints how long the answers took in seconds."""

import time

import pyatspi

QUESTIONS = 40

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

component = found.queryComponent()
start = time.monotonic()
for _ in range(QUESTIONS):
    component.getPosition(pyatspi.WINDOW_COORDS)
print(f"{time.monotonic() - start:.3f}")
