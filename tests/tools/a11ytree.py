#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the accessibility tree of a running Trovik as a screen reader gets it over AT-SPI:
role, name and description of every object, one a line, indented by depth. Steps given on the
command line act in between: "press:NAME" presses the control named NAME (the first found),
"wait:SECONDS" waits, "key:F1" (Escape, Return, Tab) types a key, "dump" prints every window
of the program.

Run under a session bus with the program started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, e.g.
  dbus-run-session -- xvfb-run -a sh -c 'QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 trovik --simulate &
      sleep 3; tests/tools/a11ytree.py dump press:Архив wait:8 dump'
(scripts: see tests/tools/a11ytree.sh)."""
import sys
import time

import pyatspi


def find_app(name, timeout=15):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name and name in app.name.lower():
                return app
        time.sleep(0.3)
    sys.exit("no application named %s on the accessibility bus" % name)


def line(obj, depth):
    states = obj.getState()
    flags = []
    if not states.contains(pyatspi.STATE_SHOWING):
        return None
    if states.contains(pyatspi.STATE_FOCUSABLE):
        flags.append("focusable")
    if not states.contains(pyatspi.STATE_ENABLED):
        flags.append("disabled")
    text = "%s%s \"%s\"" % ("  " * depth, obj.getRoleName(), obj.name)
    if obj.description:
        text += " — %s" % obj.description.replace("\n", " ")
    try:
        value = obj.queryValue().currentValue
        text += " [value %g]" % value
    except NotImplementedError:
        pass
    if flags:
        text += " (%s)" % ", ".join(flags)
    return text


def dump(obj, depth=0):
    text = line(obj, depth)
    if text is None:
        return
    print(text)
    for child in obj:
        if child is not None:
            dump(child, depth + 1)


def pressable(obj):
    try:
        actions = obj.queryAction()
    except NotImplementedError:
        return None
    for i in range(actions.nActions):
        if actions.getName(i).lower() in ("press", "click", "activate"):
            return i
    return None


def find(obj, name):
    if (obj.name == name and obj.getState().contains(pyatspi.STATE_SHOWING)
            and pressable(obj) is not None):
        return obj
    for child in obj:
        if child is None:
            continue
        found = find(child, name)
        if found is not None:
            return found
    return None


def press(app, name):
    for window in app:
        target = find(window, name)
        if target is not None:
            target.queryAction().doAction(pressable(target))
            return
    print("### nothing to press named %s" % name)


KEYS = {"F1": 0xFFBE, "Escape": 0xFF1B, "Return": 0xFF0D, "Tab": 0xFF09}


def main():
    app = find_app("trovik")
    for step in sys.argv[1:]:
        kind, _, arg = step.partition(":")
        if kind == "dump":
            for window in app:
                print("=== window")
                dump(window)
        elif kind == "press":
            press(app, arg)
        elif kind == "wait":
            time.sleep(float(arg))
        elif kind == "key":
            pyatspi.Registry.generateKeyboardEvent(KEYS[arg], None, pyatspi.KEY_SYM)
        sys.stdout.flush()


if __name__ == "__main__":
    main()
