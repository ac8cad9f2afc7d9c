#!/usr/bin/env python3
"""Reads the game's windows as a screen reader does (AT-SPI).
  accessible.py box-text TITLE [DEADLINE]
    prints what the shown message box with this title says, waiting up to
    DEADLINE seconds (default 60) for it; exits 1 when none comes.
  accessible.py list-items TITLE
    prints the items of the lists in the shown window with this title, one
    a line, as they stand now.
  accessible.py ready
    returns once the accessibility registry answers."""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def shown_window(title, roles):
    desktop = Atspi.get_desktop(0)
    for a in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(a)
        if app is None:
            continue
        for w in range(app.get_child_count()):
            window = app.get_child_at_index(w)
            if window is None or (roles and window.get_role() not in roles):
                continue
            if window.get_name() == title and window.get_state_set().contains(Atspi.StateType.SHOWING):
                return window
    return None


def descendants(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child
            yield from descendants(child)


def first_label(node):
    for child in descendants(node):
        if child.get_role() == Atspi.Role.LABEL and child.get_name():
            return child.get_name()
    return None


def box_text(title, seconds):
    deadline = time.time() + seconds
    while True:
        try:
            box = shown_window(title, (Atspi.Role.ALERT, Atspi.Role.DIALOG))
            text = first_label(box) if box is not None else None
        except gi.repository.GLib.Error:
            text = None  # the box went away while it was read
        if text is not None:
            sys.stdout.write(text)
            return
        if time.time() > deadline:
            sys.exit(f"no box \"{title}\" with a text within the deadline")
        time.sleep(0.05)


def list_items(title):
    window = shown_window(title, ())
    if window is None:
        sys.exit(f"no window \"{title}\"")
    for child in descendants(window):
        if child.get_role() == Atspi.Role.LIST_ITEM:
            print(child.get_name())


def main():
    if sys.argv[1] == "box-text":
        box_text(sys.argv[2], float(sys.argv[3]) if len(sys.argv) > 3 else 60)
    elif sys.argv[1] == "list-items":
        list_items(sys.argv[2])
    elif sys.argv[1] == "ready":
        Atspi.get_desktop(0).get_child_count()
    else:
        sys.exit(f"unknown command {sys.argv[1]}")


main()
