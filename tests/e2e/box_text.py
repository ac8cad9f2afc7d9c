#!/usr/bin/env python3
"""Prints what the shown message box with this title says, read as a screen
reader reads it (AT-SPI): box_text.py TITLE [DEADLINE]. Waits for the box
for up to DEADLINE seconds (default 60); exits 1 when none comes."""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def shown_box(title):
    desktop = Atspi.get_desktop(0)
    for a in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(a)
        if app is None:
            continue
        for w in range(app.get_child_count()):
            window = app.get_child_at_index(w)
            if window is None or window.get_role() not in (Atspi.Role.ALERT, Atspi.Role.DIALOG):
                continue
            if window.get_name() == title and window.get_state_set().contains(Atspi.StateType.SHOWING):
                return window
    return None


def first_label(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        if child.get_role() == Atspi.Role.LABEL and child.get_name():
            return child.get_name()
        found = first_label(child)
        if found is not None:
            return found
    return None


def main():
    title = sys.argv[1]
    deadline = time.time() + float(sys.argv[2] if len(sys.argv) > 2 else 60)
    while True:
        try:
            box = shown_box(title)
            text = first_label(box) if box is not None else None
        except gi.repository.GLib.Error:
            text = None  # the box went away while it was read
        if text is not None:
            sys.stdout.write(text)
            return
        if time.time() > deadline:
            sys.exit(f"no box \"{title}\" with a text within the deadline")
        time.sleep(0.05)


main()
