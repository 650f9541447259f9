"""Reads the test window's menu as a screen reader browses it: each node with its role, its name, its keys and
whether it is checked, its children below it."""

import pyatspi

from screen_reader_lookup import find

SHOWN_STATES = [pyatspi.STATE_CHECKED]


def keys(node):
    try:
        actions = node.queryAction()
    except NotImplementedError:
        return ""
    return actions.getKeyBinding(0) if actions.nActions else ""


def browse(node, depth=0):
    states = node.getState()
    shown = [pyatspi.stateToString(state) for state in SHOWN_STATES if states.contains(state)]
    print(f"{'  ' * depth}{node.getRoleName()}: {node.name} {keys(node)!r} {' '.join(shown)}".rstrip())
    for child in node:
        browse(child, depth + 1)


browse(find("Save").parent)
