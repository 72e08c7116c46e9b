#!/usr/bin/python3
"""What a screen reader and a keyboard user meet in the two programs.

Usage: accessibility.py settings|relaydesk PID FOLDER

Walks the accessible tree of the program with process id PID through
AT-SPI, as a screen reader does, and uses it through the accessibility
interface and with keys typed by xdotool; settings' popups and radio buttons,
relaydesk's outputs as `krtusb read` reports them. Screenshots of the focus
rings go to FOLDER. Prints PASS/FAIL lines;
the exit status is the number of failures (capped at 100), 2 for bad usage.
"""

import os
import subprocess
import sys
import tempfile
import time

import pyatspi

failures = 0


def check(what, ok):
    global failures
    print(("PASS: " if ok else "FAIL: ") + what, flush=True)
    if not ok:
        failures += 1
    return ok


def eventually(predicate, seconds=10):
    """The predicate's first true value within the time, else None."""
    end = time.monotonic() + seconds
    while True:
        try:
            value = predicate()
        except Exception:  # objects come and go while windows change
            value = None
        if value:
            return value
        if time.monotonic() >= end:
            return None
        time.sleep(0.1)


def walk(acc, depth=0):
    if acc is None or depth > 30:
        return
    yield acc
    for i in range(acc.childCount):
        yield from walk(acc.getChildAtIndex(i), depth + 1)


def role(acc):
    return acc.getRoleName()


def has(acc, state):
    return acc.getState().contains(state)


def showing(acc):
    return has(acc, pyatspi.STATE_SHOWING)


def actions(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def do_action(acc, name):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return action.doAction(i)
    raise LookupError(name)


def find(root, role_name, name=None, visible=True):
    for acc in walk(root):
        if role(acc) == role_name and (name is None or acc.name == name) and (not visible or showing(acc)):
            return acc
    return None


def focused(root):
    for acc in walk(root):
        if has(acc, pyatspi.STATE_FOCUSED) and acc.childCount == 0:
            return acc
    return None


def application(pid):
    def match():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        return None

    app = eventually(match, 30)
    if app is not None:
        # States change under the script's feet: read them fresh each time.
        app.setCacheMask(pyatspi.cache.NONE)
    return app


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "80", *names], check=False)


def text_of(acc):
    text = acc.queryText()
    return text.getText(0, text.characterCount)


# ---- settings ---------------------------------------------------------------

# The circles in menu order: Settings, then Options.
CIRCLES = [
    ("Power Selection Jumper", "setting"),
    ("Filter Jumpers", "setting"),
    ("USB Connector", "information"),
    ("External Power Plug", "information"),
    ("Output Header", "information"),
    ("LED", "information"),
    ("Input Header", "information"),
]


def popup(app, title):
    return find(app, "dialog", title)


def menu_entry_checked(app, title):
    for acc in walk(app):
        if acc.name == title and role(acc) in ("check menu item", "menu item", "radio menu item"):
            return has(acc, pyatspi.STATE_CHECKED)
    return False


def close_popup(app, title):
    dialog = popup(app, title)
    if dialog is None:
        return False
    done = find(dialog, "push button", "Done")
    do_action(done, "Press")
    return eventually(lambda: popup(app, title) is None)


def settings_tree(app):
    main = eventually(lambda: find(app, "frame", "Setup"), 20)
    check("the main window is a frame named 'Setup'", main is not None)
    if main is None:
        return None
    board = eventually(lambda: find(main, "image", "Board photograph"))
    check("the photograph is an image named 'Board photograph'", board is not None)
    if board is None:
        return None
    buttons = [c for c in (board.getChildAtIndex(i) for i in range(board.childCount)) if role(c) == "push button"]
    names = sorted(b.name for b in buttons)
    check("the board holds one button per circle, named by title and kind (%s)" % ", ".join(names),
          names == sorted("%s, %s" % c for c in CIRCLES))
    check("every circle button can be pressed and focused",
          all("Press" in actions(b) and has(b, pyatspi.STATE_FOCUSABLE) for b in buttons))
    labels = [a.name for a in walk(main) if role(a) == "label" and a.name]
    check("the header line is a label with its text (%s)" % labels[:3], len(labels) > 0)
    help_window = eventually(lambda: find(app, "dialog", "Instructions for Settings utility"), 15)
    check("the help window is a dialog named by its caption", help_window is not None)
    return board


def settings_press_every_circle(app, board):
    for title, kind in CIRCLES:
        button = find(board, "push button", "%s, %s" % (title, kind))
        do_action(button, "Press")
        dialog = eventually(lambda: popup(app, title))
        check("pressing '%s, %s' opens the popup dialog '%s'" % (title, kind, title), dialog is not None)
        check("... and checks its menu entry", bool(eventually(lambda: menu_entry_checked(app, title))))
        if dialog is None:
            continue
        memo = find(dialog, "text", "Explanation")
        check("... whose explanation is read-only text",
              memo is not None and not has(memo, pyatspi.STATE_EDITABLE) and len(text_of(memo)) > 0)
        focus = eventually(lambda: focused(app))
        check("... with the focus on a control, not the panel or the explanation (%s '%s')"
              % (focus and role(focus), focus and focus.name),
              focus is not None and role(focus) in ("radio button", "push button"))
        check("... and is pinned: it closes with Done", bool(close_popup(app, title)))
        check("... which unchecks the menu entry", not menu_entry_checked(app, title))


def settings_power_radios(app, board):
    title = "Power Selection Jumper"
    do_action(find(board, "push button", title + ", setting"), "Press")
    dialog = eventually(lambda: popup(app, title))
    if not check("the power popup opens", dialog is not None):
        return
    usb = find(dialog, "radio button", "USB Powered")
    ext = find(dialog, "radio button", "External Powered")
    if not check("its choices are radio buttons 'USB Powered' and 'External Powered'", usb and ext):
        return
    check("the focus is on the checked one, 'USB Powered'",
          bool(eventually(lambda: has(usb, pyatspi.STATE_FOCUSED))))
    check("'Jumper: USB powered' is a button", find(dialog, "push button", "Jumper: USB powered") is not None)
    check("the polarity picture is an image with a name",
          find(dialog, "image", "Polarity of the external power plug") is not None)
    check("'VUSB' and 'VEXT' are labels",
          find(dialog, "label", "VUSB") is not None and find(dialog, "label", "VEXT") is not None)

    def state_is(checked, unchecked, jumper):
        return (has(checked, pyatspi.STATE_CHECKED) and not has(unchecked, pyatspi.STATE_CHECKED)
                and find(dialog, "push button", jumper) is not None)

    for way, radio, other, jumper in (("Toggle", ext, usb, "Jumper: external powered"),
                                      ("Press", usb, ext, "Jumper: USB powered"),
                                      ("Press", ext, usb, "Jumper: external powered"),
                                      ("Toggle", usb, ext, "Jumper: USB powered")):
        do_action(radio, way)
        check("'%s' on '%s' checks it, unchecks '%s' and moves the jumper ('%s')"
              % (way, radio.name, other.name, jumper),
              bool(eventually(lambda: state_is(radio, other, jumper))))
    do_action(find(dialog, "push button", "Jumper: USB powered"), "Press")
    check("pressing the jumper moves it and checks 'External Powered' alone",
          bool(eventually(lambda: state_is(ext, usb, "Jumper: external powered"))))
    do_action(ext, "Toggle")
    check("toggling the checked radio button leaves it checked",
          bool(eventually(lambda: state_is(ext, usb, "Jumper: external powered"))))
    do_action(usb, "Press")
    close_popup(app, title)


def focused_name(app):
    focus = focused(app)
    return focus.name if focus is not None else None


def white_share(acc):
    """How much of the object's box on the screen is white: the focus ring's
    light dashes (the photograph and the circles' looks hold next to none)."""
    x, y, w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    with tempfile.NamedTemporaryFile(suffix=".png") as shot:
        subprocess.run(["import", "-window", "root", shot.name], check=False)
        out = subprocess.run(["convert", shot.name, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-fuzz", "3%",
                              "-fill", "black", "+opaque", "white", "-format", "%[fx:mean]", "info:"],
                             capture_output=True, text=True)
    return float(out.stdout or "nan")


def settings_pointer_look(app, board):
    """Used without keys, the circles look as they always did: no ring."""
    help_window = eventually(lambda: find(app, "dialog", "Instructions for Settings utility"), 15)
    if not check("the help window shows", help_window is not None):
        return
    do_action(find(help_window, "push button", "Start"), "Press")
    title = "Filter Jumpers"
    check("its Start opens the '%s' popup" % title, bool(eventually(lambda: popup(app, title))))
    check("... which closes with Done", bool(close_popup(app, title)))
    time.sleep(0.5)  # the main window is active again and has painted
    buttons = [board.getChildAtIndex(i) for i in range(board.childCount)]
    shares = [white_share(b) for b in buttons if role(b) == "push button"]
    check("no circle shows a focus ring before a key was used (white %s)" % ["%.3f" % s for s in shares],
          all(s < 0.01 for s in shares))


def settings_keyboard(app, shots):
    """Keys alone: Tab round the circles, Enter opens, Esc closes, Next walks."""
    first = "%s, %s" % CIRCLES[0]
    # Tab until the first circle has the focus (bounded); the window may have
    # given it the focus already, which shows no ring until a key is used.
    for _ in range(len(CIRCLES) + 2):
        keys("Tab")
        eventually(lambda: focused_name(app) is not None, 2)
        if focused_name(app) == first:
            break
    check("Tab reaches the first circle in menu order ('%s')" % first,
          bool(eventually(lambda: focused_name(app) == first)))
    subprocess.run(["import", "-window", "root", os.path.join(shots, "focus-ring.png")], check=False)
    circle = focused(app)
    ringed = white_share(circle) if circle is not None else 0
    for i, (title, kind) in enumerate(CIRCLES):
        name = "%s, %s" % (title, kind)
        check("the focus is on '%s'" % name, bool(eventually(lambda: focused_name(app) == name)))
        keys("Return" if i % 2 == 0 else "space")
        check("%s opens '%s'" % ("Enter" if i % 2 == 0 else "Space", title),
              bool(eventually(lambda: popup(app, title))))
        focus = eventually(lambda: (lambda f: f if f is not None and f.name != name else None)(focused(app)))
        check("... and the focus goes into it (%s '%s')" % (focus and role(focus), focus and focus.name),
              focus is not None and role(focus) in ("radio button", "push button"))
        keys("Escape")
        check("Esc closes '%s'" % title, bool(eventually(lambda: popup(app, title) is None)))
        check("... and gives the focus back to its circle", bool(eventually(lambda: focused_name(app) == name)))
        keys("Tab")
        if i == 0 and circle is not None:
            eventually(lambda: focused_name(app) != name, 3)
            plain = white_share(circle)
            check("the focused circle shows a ring that goes with the focus (white %.3f, then %.3f)"
                  % (ringed, plain), ringed > 0.02 and plain < 0.01)
    check("Tab from the last circle comes round to the first",
          bool(eventually(lambda: focused_name(app) == first)))
    keys("shift+Tab")
    check("Shift+Tab goes back to the last",
          bool(eventually(lambda: focused_name(app) == "%s, %s" % CIRCLES[-1])))

    # Previous and Next from the keyboard: Tab to the button, Space.
    keys("Tab", "Return")
    power = CIRCLES[0][0]
    if not check("Enter opens '%s' again" % power, bool(eventually(lambda: popup(app, power)))):
        return
    subprocess.run(["import", "-window", "root", os.path.join(shots, "popup-focus.png")], check=False)
    for step, expected in (("Next", CIRCLES[1][0]), ("Previous", power)):
        for _ in range(8):
            if focused_name(app) == step:
                break
            keys("Tab")
            eventually(lambda: focused_name(app) is not None, 2)
        check("Tab reaches '%s' in the popup" % step, focused_name(app) == step)
        keys("space")
        check("%s opens '%s' with the focus in it" % (step, expected),
              bool(eventually(lambda: popup(app, expected) and focused_name(app) not in (None, step))))
    keys("Escape")
    check("Esc closes it and the focus is back on its circle",
          bool(eventually(lambda: popup(app, power) is None and focused_name(app) == "%s, %s" % CIRCLES[0])))


def suite_settings(app, shots):
    board = settings_tree(app)
    if board is None:
        return
    settings_pointer_look(app, board)
    settings_keyboard(app, shots)
    settings_press_every_circle(app, board)
    settings_power_radios(app, board)


# ---- relaydesk --------------------------------------------------------------


def board_outputs():
    out = subprocess.run([os.environ["VARN_KRTUSB"], "read", "0", "--json"], capture_output=True, text=True)
    word = out.stdout.split('"outputs":')[1].split(",")[0].split("}")[0]
    return int(word)


def output_panel(app, n):
    for acc in walk(app):
        if role(acc) == "push button" and acc.name.startswith("Output %d," % n):
            return acc
    return None


def suite_relaydesk(app, shots):
    main = eventually(lambda: find(app, "frame", "USB-VARN and TOLK Sample"), 20)
    if not check("the main window is a frame named by its caption", main is not None):
        return
    panels = [output_panel(app, n) for n in range(16)]
    check("the sixteen output panels are buttons named by number, name and state",
          all(p is not None for p in panels))
    check("... that can be pressed and focused",
          all(p is not None and "Press" in actions(p) and has(p, pyatspi.STATE_FOCUSABLE) for p in panels))
    boxes = {a.name: a for a in walk(main) if role(a) == "text"}
    check("the 32 name boxes are text named 'Name of output/input N'",
          all("Name of output %d" % n in boxes and "Name of input %d" % n in boxes for n in range(16)))
    door = boxes.get("Name of input 0")
    check("a name box never focused exposes its text ('Door contact')",
          door is not None and text_of(door) == "Door contact")
    labels = {a.name for a in walk(main) if role(a) == "label"}
    check("the key's texts are labels", "Relay/FET is De-Energized / OFF Input is high" in labels
          and "Relay/FET is Energized / ON Input is low" in labels)
    check("the channel numbers are labels", {"0", "7", "15"} <= labels)
    named = {a.name for a in walk(main)}
    check("the group boxes have their captions ('Key')", "Key" in named)

    for n in range(16):
        before = board_outputs()
        do_action(output_panel(app, n), "Press")
        check("pressing output %d's panel switches the board's output %d" % (n, n),
              bool(eventually(lambda: (board_outputs() ^ before) == 1 << n, 5)))
        check("... and its name says so",
              bool(eventually(lambda: output_panel(app, n).name.endswith(", energized"))))

    # The keyboard alone: Tab to each output's panel, Space or Enter.
    for n in range(16):
        want = "Output %d," % n
        for _ in range(70):
            name = focused_name(app) or ""
            if name.startswith(want):
                break
            keys("Tab")
            eventually(lambda: focused_name(app) is not None, 2)
        check("Tab reaches output %d's panel" % n, (focused_name(app) or "").startswith(want))
        if n == 3:
            subprocess.run(["import", "-window", "root", os.path.join(shots, "relaydesk-focus.png")], check=False)
        before = board_outputs()
        keys("space" if n % 2 else "Return")
        check("%s on it switches output %d back" % ("Space" if n % 2 else "Enter", n),
              bool(eventually(lambda: (board_outputs() ^ before) == 1 << n, 5)))
        keys("Tab")
        check("... and the next Tab reaches its name box",
              bool(eventually(lambda: focused_name(app) == "Name of output %d" % n)))


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("settings", "relaydesk"):
        print(__doc__, file=sys.stderr)
        return 2
    app = application(int(sys.argv[2]))
    if not check("the program is on the accessibility bus", app is not None):
        return 1
    {"settings": suite_settings, "relaydesk": suite_relaydesk}[sys.argv[1]](app, sys.argv[3])
    return min(failures, 100)


if __name__ == "__main__":
    sys.exit(main())
