"""Plays a new user making a first piece in the Lumenfold window, with the pointer and the keys only.

The screen reader's tree tells where each control is and when a step has taken effect; every press and key goes
through the display, as a person's would. Under load a step can take long, so each one waits for what it should
show rather than for a fixed time.

    first_piece.py make FOLDER     hub, new project, text and shapes, a preset, play, save as FOLDER/launch
    first_piece.py export FOLDER   reopen it from the hub and export FOLDER/launch.mp4
"""

import re
import subprocess
import sys
import time

import pyatspi

PATIENCE = 60
STARTED = time.monotonic()
# Frames the app may need before it draws what a press asked for.
SETTLE = 0.05


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], check=True, capture_output=True, text=True).stdout


def wait_for(what, test):
    give_up = time.monotonic() + PATIENCE
    while time.monotonic() < give_up:
        found = test()
        if found:
            return found
        time.sleep(SETTLE)
    raise SystemExit(f"timed out waiting for {what}")


def nodes(name, role):
    """The nodes of this name and role; none when the tree changed under the walk, so that the wait looks again."""
    found = []
    try:
        for application in pyatspi.Registry.getDesktop(0):
            if application:
                found += pyatspi.findAllDescendants(
                    application, lambda node: node.name == name and (role is None or node.getRoleName() == role)
                )
    except TypeError:  # a child that went away between the count of children and the look-up of one
        return []
    return found


def extents(node):
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except Exception:  # a node that went away between the look-up and now
        return None
    return (box.x, box.y, box.width, box.height) if box.width > 0 and box.height > 0 else None


def found(name, role="push button", largest=False):
    """The control of this name and where it is on the screen, once it is shown."""

    def shown():
        placed = [(node, box) for node, box in ((node, extents(node)) for node in nodes(name, role)) if box]
        if not placed:
            return None
        return max(placed, key=lambda entry: entry[1][2] * entry[1][3]) if largest else placed[0]

    return wait_for(f"{role} '{name}'", shown)


def control(name, role="push button", largest=False):
    return found(name, role, largest)[1]


def move_to(x, y):
    """Moves the pointer and waits until it is there. xdotool's own wait never ends when the pointer is there
    already."""
    xdotool("mousemove", str(x), str(y))
    wait_for(f"the pointer at {x}, {y}", lambda: xdotool("getmouselocation", "--shell").startswith(f"X={x}\nY={y}\n"))


def press_at(x, y):
    move_to(x, y)
    xdotool("click", "1")


def press_box(box):
    x, y, width, height = box
    press_at(x + width // 2, y + height // 2)


def press(name, role="push button", largest=False):
    press_box(control(name, role, largest))
    print(f"{time.monotonic() - STARTED:6.2f} pressed", name, flush=True)


def windows(pattern):
    """The visible windows whose names match; none while the display is between two."""
    return subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", pattern], capture_output=True, text=True
    ).stdout.split()


def window(pattern):
    def named():
        listed = windows(pattern)
        return listed[0] if listed else None

    return wait_for(f"a window named {pattern}", named)


def main_window():
    return window("Lumenfold$")


def keys(*names):
    xdotool("windowactivate", "--sync", main_window())
    xdotool("key", "--clearmodifiers", *names)


def type_into(name, text, role="text"):
    """Replaces a field's text as a person does: a press into it, select all, type."""
    press(name, role)
    keys("ctrl+a")
    xdotool("type", "--delay", "20", text)


def answer_file_dialog(title, path):
    """Types the path into the dialog and confirms, again while it stays up: under load a key sent as the dialog
    appears can be lost."""
    dialog = window(f"^{re.escape(title)}$")
    for _ in range(10):
        xdotool("windowactivate", "--sync", dialog, "key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "20", path)
        xdotool("key", "--clearmodifiers", "Return")
        give_up = time.monotonic() + 5
        while time.monotonic() < give_up:
            if dialog not in windows("."):
                return
            time.sleep(SETTLE)
    raise SystemExit(f"the dialog {title} stayed up")


def canvas_middle():
    """The middle of the window, where the fitted project's middle lies and new shapes are placed."""
    geometry = xdotool("getwindowgeometry", "--shell", main_window())
    size = dict(line.split("=") for line in geometry.split())
    return int(size["WIDTH"]) // 2, int(size["HEIGHT"]) // 2


def drag_on_canvas(start, by):
    """Drags from a point of the window by an offset, in steps as a hand does."""
    # Moved within the window first, since the window manager's frame makes the window's own position unreliable.
    xdotool("mousemove", "--window", main_window(), str(start[0]), str(start[1]))
    time.sleep(SETTLE)
    where = dict(line.split("=") for line in xdotool("getmouselocation", "--shell").split())
    x, y = int(where["X"]), int(where["Y"])
    move_to(x, y)
    xdotool("mousedown", "1")
    steps = 8
    for step in range(1, steps + 1):
        move_to(x + by[0] * step // steps, y + by[1] * step // steps)
        time.sleep(SETTLE)
    xdotool("mouseup", "1")


def add(shape):
    """Adds a shape from the Add menu. Once the menu has closed, the layers panel lists the shape by its name, which is
    its kind: the menu's own item of that name is gone by then."""
    press("Add")
    press(shape, role="menu item")
    wait_for("the Add menu to close", lambda: not any(extents(node) for node in nodes("Arc", "menu item")))
    control(shape)


def press_preset(name, rest):
    """Presses a preset tile, then rests the pointer where it was: the tile plays while the pointer is on it, and a
    window that draws frames answers one question a frame."""
    press(name)
    move_to(*rest)


def play_a_moment():
    """Plays, and pauses once the playhead has moved on. While the window plays it answers slowly and a button's
    name can reach a screen reader late, so only the playhead's value is asked."""
    box = control("Play")
    playhead = found("Timeline playhead", role="slider")[0].queryValue()
    press_box(box)
    wait_for("the playhead to move", lambda: playhead.currentValue > 1)
    press_box(box)

    def still():
        before = playhead.currentValue
        time.sleep(0.5)
        return playhead.currentValue == before

    wait_for("the playback to pause", still)
    print(f"{time.monotonic() - STARTED:6.2f} paused at", round(playhead.currentValue, 2), flush=True)


def make(folder):
    press("New project")
    type_into("Project name", "Launch reel")
    press("Create")

    add("Rectangle")
    add("Ellipse")
    # The newest shape lies on top in the middle; selected, it moves where it is dragged.
    press("Ellipse")
    drag_on_canvas(canvas_middle(), (240, 120))
    add("Text")
    press("Text")
    type_into("Content", "Launch day")
    type_into("Font size", "96")
    keys("Return")
    # One line as wide as the words.
    press("Auto W", role="radio button")

    press("Animate", role="radio button")
    x, y, width, height = control("Text")
    rest = (x + width // 2, y + height // 2)
    press_at(*rest)
    press_preset("Fade In", rest)
    press("Ellipse")
    press_preset("Pop", rest)
    play_a_moment()

    keys("ctrl+s")
    answer_file_dialog("Save Lumenfold project", f"{folder}/launch")
    print(f"{time.monotonic() - STARTED:6.2f} saved", flush=True)
    window("^launch.lumenfold - Lumenfold$")


def export(folder):
    # The recent project's tile, named by its project and larger than the arrow beside its name.
    press("Launch reel", largest=True)
    window("^launch.lumenfold - Lumenfold$")
    press("Launch reel")
    press("Export")
    press("MP4", role="radio button")
    press("16:9 HD  1280x720 @ 30fps")
    press("Export...")
    answer_file_dialog("Export MP4 video", f"{folder}/launch.mp4")
    control("Export completed", role="label")


{"make": make, "export": export}[sys.argv[1]](sys.argv[2])
print("done", flush=True)
