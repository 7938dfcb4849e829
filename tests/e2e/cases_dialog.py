# SPDX-License-Identifier: MIT
# Settings dialog cases: where "/c" opens it and what it shows (in English where Windows is
# not in Japanese), the marks, bars and buttons under real clicks and drags and under the
# keyboard, the file that OK writes (and Cancel, Escape, Alt+F4 and the close box do not),
# the warning when the file cannot be written, and the saver reading it.
import os
import struct
import subprocess
import time

import screen
from harness import QUICK_END_BOUND, START_BOUND, check, wait_for
from registry import case, cases

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
KEYS = ["色調", "グリッドサイズ", "ワイヤーフレーム表示", "レンダリング速度",
        "こぶの大きさ1", "こぶの大きさ2", "こぶの大きさ3"]
DEFAULTS = [1, 31, 0, 100, 30, 22, 25]
DIALOG_END_BOUND = 10.0  # OK or Cancel ends the process (closing zoom and Wine's exit included)

# Places inside the panel Pic_B (client pixels), from the dialog's layout.
TONE_MARK = [(112, 16), (156, 16), (200, 16)]
TONE_LABEL = [(128, 16), (172, 16), (216, 16)]
FRAME_MARK, FRAME_LABEL = (112, 68), (132, 68)
BARS = {"grid": (112, 40), "fast": (112, 104), "radius0": (112, 144), "radius1": (112, 168),
        "radius2": (112, 192)}
BAR_W, BAR_H = 109, 17
VALUE_LABEL = {"grid": (228, 44), "fast": (228, 108), "radius0": (228, 148),
               "radius1": (228, 172), "radius2": (228, 196)}
# Places inside the backdrop Pic_C.
OK_BUTTON, CANCEL_BUTTON = (228, 336, 65, 25), (156, 336, 69, 25)
PANEL = (28, 48, 265, 233)


def read_bmp(name):
    """A 24-bit bottom-up BMP of the program's own pictures as rows of (r, g, b)."""
    with open(os.path.join(ASSETS, name), "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height):
        start = offset + (height - 1 - y) * stride
        rows.append([(data[start + 3 * x + 2], data[start + 3 * x + 1], data[start + 3 * x])
                     for x in range(width)])
    return rows


def expected_file(values, blank=""):
    """The file the platform's profile service writes for a new file (Wine drops the blank)."""
    lines = ["[Section]"] + [f"{k}={blank}{v}" for k, v in zip(KEYS, values)]
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


def file_bytes(session):
    if not os.path.exists(session.settings_path):
        return None
    with open(session.settings_path, "rb") as f:
        return f.read()


def file_values(session):
    text = file_bytes(session).decode("cp932")
    values = {}
    section = None
    for line in text.splitlines():
        if line.startswith("["):
            section = line.strip("[]")
        elif section == "Section" and "=" in line:
            key, _, value = line.partition("=")
            values[key.strip()] = value.strip()
    return values


class Dialog:
    """The open dialog of a /c run: its window, and screen points of its controls."""

    def __init__(self, session, program):
        self.session, self.program = session, program

        def shown():
            check(program.running(),
                  f"the program ended instead of showing the dialog ({program.how_it_ended()})")
            window = session.find("dialog")
            return window if window and window["visible"] else None

        self.window = wait_for("the settings dialog", shown, START_BOUND, interval=0.1)
        self.origin = (self.window["client_left"], self.window["client_top"])
        panels = [c for c in session.children(self.window["hwnd"])
                  if c["class"] == "Purunimo_PictureBox" and c["parent"] != self.window["hwnd"]]
        check(len(panels) == 1, f"the dialog's panel windows: {panels}")
        self.panel_origin = (panels[0]["client_left"], panels[0]["client_top"])
        # Painted once it is on screen: the top row of the backdrop is dark navy.
        wait_for("the painted backdrop", lambda: self.shot().at(*self.backdrop(5, 0)) == (0, 0, 30),
                 START_BOUND, interval=0.2)

    def backdrop(self, x, y):
        return self.origin[0] + x, self.origin[1] + y

    def panel(self, x, y):
        return self.panel_origin[0] + x, self.panel_origin[1] + y

    def shot(self):
        return screen.capture(self.session.env)

    def move(self, point):
        self.session.xdotool("mousemove", str(point[0]), str(point[1]))

    def click(self, point, button="1"):
        self.move(point)
        self.session.xdotool("click", button)

    def region(self, shot, point, size):
        x0, y0 = point
        return [shot.at(x0 + x, y0 + y) for y in range(size[1]) for x in range(size[0])]

    def changes(self, action, point, size, what):
        """Runs action and waits until the screen region at point differs from before."""
        before = self.region(self.shot(), point, size)
        action()
        wait_for(what, lambda: self.region(self.shot(), point, size) != before, 5, interval=0.1)

    def button_centre(self, button):
        x, y, w, h = button
        return self.backdrop(x + w // 2, y + h // 2)

    def press(self, button, what):
        self.click(self.button_centre(button))
        self.program.wait_end(DIALOG_END_BOUND, what)

    def key(self, *keys):
        self.session.xdotool("key", *keys)

    def focused(self):
        """Which control has the keyboard focus: a name of BARS, "ok", "cancel", "dialog"
        for the window itself, or a description of anything else."""
        window = self.session.probe("focus", str(self.window["hwnd"]))[0]
        if not window["exists"]:
            return "nothing"
        if window["hwnd"] == self.window["hwnd"]:
            return "dialog"
        corner = (window["left"], window["top"])
        for name, place in BARS.items():
            if window["class"] == "ScrollBar" and corner == self.panel(*place):
                return name
        for name, (x, y, _, _) in (("ok", OK_BUTTON), ("cancel", CANCEL_BUTTON)):
            if window["class"] == "Purunimo_Command" and corner == self.backdrop(x, y):
                return name
        return f"{window['class']} at {corner}"

    def wait_focus(self, name, after):
        wait_for(f"the focus on {name} after {after}", lambda: self.focused() == name, 5,
                 interval=0.1)


def open_dialog(session, settings=None, raw=None, locale=None):
    if settings is not None or raw is not None:
        session.write_settings(settings, raw=raw)
    session.xdotool("mousemove", "500", "300")
    return Dialog(session, session.start_saver("/c", locale=locale))


def mark_shows(dialog, shot, point, picture):
    pixels = [p for row in picture for p in row]
    return dialog.region(shot, dialog.panel(*point), (12, 12)) == pixels


@case("dialog.opens_where_and_as_laid_out")
def opens_as_laid_out(session):
    dialog = open_dialog(session)
    w = dialog.window
    place = (w["left"], w["top"], w["right"] - w["left"], w["bottom"] - w["top"])
    check(place == (346, 119, 331, 410), f"the dialog's outer rectangle is {place}")
    check(w["class"] == "Purunimo_P", f"the dialog's class is {w['class']}")
    WS_MAXIMIZEBOX, WS_MINIMIZEBOX, WS_SYSMENU, WS_THICKFRAME = 0x10000, 0x20000, 0x80000, 0x40000
    check(w["style"] & WS_MINIMIZEBOX and w["style"] & WS_SYSMENU, "no minimise box or menu")
    check(not w["style"] & (WS_MAXIMIZEBOX | WS_THICKFRAME), "the dialog can be maximised or sized")
    check((w["client_w"], w["client_h"]) == (325, 385), "the backdrop does not fill the client")

    shot = dialog.shot()
    shot.save_ppm(os.path.join(session.dir, "dialog.ppm"))
    rows = {0: (0, 0, 30), 1: (2, 2, 32), 50: (87, 87, 117), 96: (155, 155, 185),
            185: (220, 220, 250), 200: (220, 220, 250), 289: (155, 155, 185), 384: (2, 2, 32)}
    for y, colour in rows.items():
        for x in (5, 320):
            got = shot.at(*dialog.backdrop(x, y))
            check(got == colour, f"backdrop row {y} at x {x} is {got}, expected {colour}")
    strip = read_bmp("strip.bmp")
    for x, y in ((2, 2), (2, 23), (250, 120), (60, 225)):
        got, want = shot.at(*dialog.panel(x, y)), strip[y % 21][x]
        check(got == want, f"panel pixel {x},{y} is {got}, the strip's tile has {want}")
    on, off = read_bmp("mark_on.bmp"), read_bmp("mark_off.bmp")
    check(mark_shows(dialog, shot, TONE_MARK[1], on), "green is not marked")
    for point in (TONE_MARK[0], TONE_MARK[2], FRAME_MARK):
        check(mark_shows(dialog, shot, point, off), f"the mark at {point} is not off")
    # Japanese labels: text pixels (the button-text colour, black) inside their boxes.
    for name, point, size in (("色調", (76, 16), (26, 13)), ("赤", (128, 16), (13, 13)),
                              ("こぶの大きさ", (20, 148), (70, 13))):
        dark = [p for p in dialog.region(shot, dialog.panel(*point), size) if max(p) < 60]
        check(len(dark) > 10, f"the label {name} shows {len(dark)} text pixels")
    # The white credit and link lines over the gradient.
    for point in ((20, 292), (20, 308)):
        white = [p for p in dialog.region(shot, dialog.backdrop(*point), (150, 13))
                 if p == (255, 255, 255)]
        check(len(white) > 30, f"the white line at {point} shows {len(white)} pixels")
    dialog.press(CANCEL_BUTTON, "the dialog after Cancel")


@case("dialog.english_user_interface")
def english_user_interface(session):
    """Where Windows is not in Japanese: the words in English, where the Japanese captions
    leave the panel empty; the caption it is found by, the file's name and keys as ever."""
    dialog = open_dialog(session, locale="en_US.UTF-8")
    shot = dialog.shot()
    shot.save_ppm(os.path.join(session.dir, "dialog.ppm"))
    # "Colour tone" and "Rendering speed" reach further left than 色調 and ﾚﾝﾀﾞﾘﾝｸﾞ速度.
    for name, point in (("Colour tone", (50, 14)), ("Rendering speed", (16, 106))):
        dark = [p for p in dialog.region(shot, dialog.panel(*point), (20, 15)) if max(p) < 60]
        check(len(dark) > 10, f"the label {name} shows {len(dark)} text pixels where it begins")
    dialog.click(dialog.panel(TONE_MARK[0][0] + 5, TONE_MARK[0][1] + 5))
    dialog.press(OK_BUTTON, "the English dialog after OK")
    values = file_values(session)
    check([values.get(k) for k in KEYS] == ["0", "31", "0", "100", "30", "22", "25"],
          f"OK wrote {values}")


@case("dialog.ok_writes_defaults")
def ok_writes_defaults(session):
    dialog = open_dialog(session)
    dialog.press(OK_BUTTON, "the dialog after OK")
    got = file_bytes(session)
    check(got == expected_file(DEFAULTS), f"OK wrote {got!r}")


@case("dialog.edits_reach_the_file")
def edits_reach_the_file(session):
    dialog = open_dialog(session)
    on, off = read_bmp("mark_on.bmp"), read_bmp("mark_off.bmp")
    # Tone: a mark, then a label with the right button; one mark on at a time.
    dialog.click(dialog.panel(TONE_MARK[0][0] + 5, TONE_MARK[0][1] + 5))
    wait_for("red marked", lambda: mark_shows(dialog, dialog.shot(), TONE_MARK[0], on), 5)
    dialog.click(dialog.panel(TONE_LABEL[2][0] + 4, TONE_LABEL[2][1] + 6), button="3")
    wait_for("blue marked", lambda: mark_shows(dialog, dialog.shot(), TONE_MARK[2], on), 5)
    shot = dialog.shot()
    check(all(mark_shows(dialog, shot, TONE_MARK[i], off) for i in (0, 1)),
          "another tone stays marked beside blue")
    # Wireframe: the mark, its label, the mark again: on.
    for point, picture in ((FRAME_MARK, on), ((FRAME_LABEL[0] + 10, FRAME_LABEL[1]), off),
                           (FRAME_MARK, on)):
        dialog.click(dialog.panel(point[0] + 5, point[1] + 6))
        wait_for("the wireframe mark",
                 lambda p=picture: mark_shows(dialog, dialog.shot(), FRAME_MARK, p), 5)

    def bar_click(name, x_in_bar):
        bx, by = BARS[name]
        label = dialog.panel(*VALUE_LABEL[name])
        dialog.changes(lambda: dialog.click(dialog.panel(bx + x_in_bar, by + BAR_H // 2)), label,
                       (20, 13), f"the {name} label after a click at {x_in_bar}")

    bar_click("grid", BAR_W - 6)  # right arrow: 32
    bar_click("grid", BAR_W - 22)  # trough right of the thumb: 33
    bar_click("grid", 5)  # left arrow: 32
    bar_click("fast", 22)  # trough left of the thumb: 99

    # Drag the first lump's thumb: its label follows while the button is held.
    thumb = thumb_centre(dialog.shot(), dialog, "radius0")
    label = dialog.panel(*VALUE_LABEL["radius0"])
    dialog.move(thumb)
    session.xdotool("mousedown", "1")
    try:
        for step in (12, 24):
            dialog.changes(lambda s=step: dialog.move((thumb[0] + s, thumb[1])), label, (20, 13),
                           f"the lump label {step} pixels into the drag")
    finally:
        session.xdotool("mouseup", "1")
    dialog.press(OK_BUTTON, "the dialog after OK")
    values = file_values(session)
    fixed = {k: values.get(k) for k in KEYS if k != "こぶの大きさ1"}
    want = dict(zip(KEYS, ["2", "32", "1", "99", None, "22", "25"]))
    del want["こぶの大きさ1"]
    check(fixed == want, f"OK wrote {values}")
    check(30 < int(values["こぶの大きさ1"]) <= 50, f"the dragged lump size is {values}")


def thumb_centre(shot, dialog, name):
    """The middle of a bar's thumb: the longest run of one colour between the arrows (the
    trough is dithered, the thumb a solid face)."""
    bx, by = BARS[name]
    y = by + BAR_H // 2
    row = [shot.at(*dialog.panel(bx + x, y)) for x in range(BAR_W)]
    best, start = (0, 0), 18
    for x in range(19, BAR_W - 17):
        if x == BAR_W - 18 or row[x] != row[start]:
            best = max(best, (x - start, start))
            start = x
    check(best[0] >= 6, f"no thumb found on {name}: {row}")
    return dialog.panel(bx + best[1] + best[0] // 2, y)


def unchanged_after(session, close):
    raw = ("[Other]\r\nkeep=me\r\n[Section]\r\n色調= 0\r\nforeign=line\r\n"
           "グリッドサイズ= 12\r\n").encode("cp932")
    dialog = open_dialog(session, raw=raw)
    dialog.click(dialog.panel(TONE_MARK[2][0] + 5, TONE_MARK[2][1] + 5))
    dialog.click(dialog.panel(FRAME_MARK[0] + 5, FRAME_MARK[1] + 5))
    dialog.click(dialog.panel(BARS["grid"][0] + BAR_W - 6, BARS["grid"][1] + 8))
    close(dialog)
    dialog.program.wait_end(DIALOG_END_BOUND, "the dialog after closing")
    check(file_bytes(session) == raw, f"the file changed to {file_bytes(session)!r}")


def close_box(dialog):
    # The caption's close box: the rightmost of the caption buttons.
    w = dialog.window
    dialog.click((w["right"] - 12, w["top"] + 12))


# The last click leaves the focus on the grid-size bar, so the keys arrive at a control.
cases("dialog.leaves_file", {
    "cancel": lambda dialog: dialog.click(dialog.button_centre(CANCEL_BUTTON)),
    "close_box": close_box,
    "escape": lambda dialog: dialog.key("Escape"),
    "alt_f4": lambda dialog: dialog.key("alt+F4"),
    # Alt+Space opens the system menu; C is its Close.
    "system_menu": lambda dialog: (dialog.key("alt+space"), time.sleep(0.5), dialog.key("c")),
}, unchanged_after)


@case("dialog.alt_f4_at_opening")
def alt_f4_at_opening(session):
    dialog = open_dialog(session)
    check(dialog.focused() == "dialog", f"the focus at opening is on {dialog.focused()}")
    dialog.key("alt+F4")
    dialog.program.wait_end(DIALOG_END_BOUND, "the dialog after Alt+F4")
    check(file_bytes(session) is None, f"Alt+F4 wrote {file_bytes(session)!r}")


@case("dialog.ok_keeps_foreign_lines")
def ok_keeps_foreign_lines(session):
    raw = ("[Other]\r\nkeep=me\r\n[Section]\r\n色調= 0\r\nforeign=line\r\n"
           "[Third]\r\nx=y\r\n").encode("cp932")
    dialog = open_dialog(session, raw=raw)
    dialog.press(OK_BUTTON, "the dialog after OK")
    text = file_bytes(session).decode("cp932")
    for line in ("[Other]", "keep=me", "foreign=line", "[Third]", "x=y"):
        check(line in text.splitlines(), f"the line {line!r} is gone: {text!r}")
    values = file_values(session)
    check([values.get(k) for k in KEYS] == ["0", "31", "0", "100", "30", "22", "25"],
          f"OK wrote {values}")


def immutable(path, on):
    subprocess.run(["chattr", "+i" if on else "-i", path], check=True, timeout=10)


def blocked_write(session, blocked):
    """OK where the file cannot be written: one warning, then the dialog goes, file as it was."""
    before = file_bytes(session)
    dialog = open_dialog(session)
    watcher = session.watch("dialog")
    dialog.click(dialog.button_centre(OK_BUTTON))

    def two_windows():
        check(dialog.program.running(), "the program ended without a warning")
        return session.probe("count", "dialog")[0]["count"] == 2

    # The warning carries the dialog's caption: two windows with it while it is shown.
    # (Its pixels are no use here: without a window manager Wine leaves a box owned by a
    # visible window black on the screen, as it does for any program.)
    wait_for("the warning box", two_windows, 10, interval=0.2)
    box = session.find("dialog")  # the topmost of the two
    check(box["class"] == "#32770", f"the window over the dialog is a {box['class']}")
    # The probe shows texts in ASCII, other characters as "_": the file's Windows path.
    texts = [c["title"] for c in session.children(box["hwnd"])]
    name = "app\\____.ini"
    check(any(t.endswith(name) for t in texts), f"the warning does not name the file: {texts}")
    session.xdotool("key", "Return")
    dialog.program.wait_end(DIALOG_END_BOUND, "the dialog after the warning")
    seen = watcher.stop()
    check(seen == {"dialog": 2}, f"windows with the dialog's caption: {seen}")
    check(file_bytes(session) == before, f"the file changed to {file_bytes(session)!r}")
    blocked.close()


class ReadOnlyFile:
    """The read-only attribute: Wine keeps it as a file mode without write bits, and
    refuses the write even to root."""

    def __init__(self, session):
        session.write_settings({"色調": 0})
        os.chmod(session.settings_path, 0o444)

    def close(self):
        pass


class ReadOnlyFolder:
    """A folder where no file can be made. Root ignores a folder's mode bits, so the
    folder is made immutable instead."""

    def __init__(self, session):
        immutable(session.app_dir, True)
        self.path = session.app_dir

    def close(self):
        immutable(self.path, False)


def blocked_case(kind):
    def run(session):
        blocked = kind(session)
        try:
            blocked_write(session, blocked)
        finally:
            blocked.close()

    return run


case("dialog.read_only_file")(blocked_case(ReadOnlyFile))
case("dialog.read_only_folder")(blocked_case(ReadOnlyFolder))


def second_start(session, arguments):
    dialog = open_dialog(session)
    watcher = session.watch("main", "dialog")
    second = session.start_saver(*arguments, name="second")
    second.wait_end(QUICK_END_BOUND, f"{arguments} beside the open dialog")
    seen = watcher.stop()
    check(seen == {"main": 0, "dialog": 1}, f"windows seen: {seen}")
    check(dialog.program.running(), "the dialog ended")
    dialog.press(CANCEL_BUTTON, "the dialog after Cancel")


cases("dialog.beside", {"c": ["/c"], "s": ["/s"]}, second_start)


@case("dialog.saver_reads_the_choice")
def saver_reads_the_choice(session):
    dialog = open_dialog(session)
    dialog.click(dialog.panel(TONE_MARK[0][0] + 5, TONE_MARK[0][1] + 5))
    dialog.press(OK_BUTTON, "the dialog after OK")
    saver = session.start_saver("/s")
    session.wait_saver_window(saver)

    def red():
        return all(c == screen.RED for c in screen.capture(session.env).corners())

    wait_for("the red tone on screen", red, 20, interval=0.2)
    session.xdotool("key", "a")
    saver.wait_end(5, "the saver after a key press")


def face(dialog, button):
    x, y, w, h = button
    return dialog.region(dialog.shot(), dialog.backdrop(x, y), (w, h))


@case("dialog.button_hover")
def button_hover(session):
    dialog = open_dialog(session)
    resting = face(dialog, OK_BUTTON)
    dialog.move(dialog.button_centre(OK_BUTTON))
    wait_for("the highlight on OK", lambda: face(dialog, OK_BUTTON) != resting, 5, interval=0.05)
    # What one look at the face costs here: on a loaded machine a screenshot takes longer
    # than the hover poll's 100 ms, and the bound below must not count that against it.
    looked = time.monotonic()
    face(dialog, OK_BUTTON)
    look = time.monotonic() - looked
    dialog.move(dialog.backdrop(5, 5))
    left = time.monotonic()
    wait_for("the highlight to go", lambda: face(dialog, OK_BUTTON) == resting, 5, interval=0.02)
    took = time.monotonic() - left
    # The poll's own 100 ms and a few looks: a highlight that waited for anything but the
    # poll (the next pointer event, a second) stays longer.
    bound = 0.4 + 3 * look
    check(took < bound, f"the highlight stayed {took:.2f} s after the pointer left "
                        f"(a look takes {look:.2f} s)")
    dialog.press(CANCEL_BUTTON, "the dialog after Cancel")


def dragged_off(session, button):
    dialog = open_dialog(session)
    dialog.move(dialog.button_centre(button))
    session.xdotool("mousedown", "1")
    dialog.move(dialog.backdrop(5, 5))
    time.sleep(0.4)  # the hover poll sees the pointer outside
    session.xdotool("mouseup", "1")
    time.sleep(1.0)  # no Click may arrive: nothing to wait for but time
    check(dialog.program.running(), "a press dragged off the button closed the dialog")
    check(file_bytes(session) is None, "a press dragged off OK wrote the file")
    dialog.press(button, "the dialog after a click")


cases("dialog.button_dragged_off", {"ok": OK_BUTTON, "cancel": CANCEL_BUTTON}, dragged_off)


TAB_ORDER = ["grid", "fast", "radius0", "radius1", "radius2", "cancel", "ok"]


@case("dialog.tab_order")
def tab_order(session):
    """Tab and Shift+Tab in reading order, wrapping; a button shows a focused face while it
    has the focus and its resting face again when the focus moves on."""
    dialog = open_dialog(session)
    resting = {"ok": face(dialog, OK_BUTTON), "cancel": face(dialog, CANCEL_BUTTON)}
    buttons = {"ok": OK_BUTTON, "cancel": CANCEL_BUTTON}

    def faces_show(focus):
        return all((face(dialog, place) != resting[name]) == (name == focus)
                   for name, place in buttons.items())

    steps = [("Tab", name) for name in TAB_ORDER + ["grid"]]
    steps += [("shift+Tab", name) for name in ("ok", "cancel", "radius2")]
    for key, name in steps:
        dialog.key(key)
        dialog.wait_focus(name, key)
        wait_for(f"the buttons' faces with the focus on {name}", lambda n=name: faces_show(n), 5,
                 interval=0.1)
    dialog.press(CANCEL_BUTTON, "the dialog after Cancel")


@case("dialog.keys_on_a_button_do_nothing")
def keys_on_a_button(session):
    dialog = open_dialog(session)
    for name, place in (("ok", OK_BUTTON), ("cancel", CANCEL_BUTTON)):
        dialog.key("shift+Tab")
        dialog.wait_focus(name, "shift+Tab")
        focused_face = face(dialog, place)
        dialog.key("space", "Return", "KP_Enter")
        time.sleep(1.0)  # nothing may happen: nothing to wait for but time
        check(dialog.program.running(), f"Space or Enter on {name} closed the dialog")
        check(dialog.focused() == name, f"the focus moved from {name} to {dialog.focused()}")
        check(face(dialog, place) == focused_face, f"Space or Enter changed the face of {name}")
    check(file_bytes(session) is None, "Space or Enter on a button wrote the file")
    dialog.key("Escape")
    dialog.program.wait_end(DIALOG_END_BOUND, "the dialog after Escape")
    check(file_bytes(session) is None, f"Escape wrote {file_bytes(session)!r}")


@case("dialog.keys_move_bars")
def keys_move_bars(session):
    """A focused bar's keys step it as its arrows and trough do (by 1) and Home and End
    move it to its ends; the value label follows every move, and OK writes the values."""
    dialog = open_dialog(session)
    keys = {"grid": ["Right", "Right", "Left", "Next", "Prior", "Down", "Up", "End", "Home",
                     "Right"],  # 32 33 32 33 32 33 32 40 5 6
            "fast": ["End"], "radius0": ["Home"], "radius1": ["Next"], "radius2": ["Prior"]}
    for name in ("grid", "fast", "radius0", "radius1", "radius2"):
        dialog.key("Tab")
        dialog.wait_focus(name, "Tab")
        for key in keys[name]:
            dialog.changes(lambda k=key: dialog.key(k), dialog.panel(*VALUE_LABEL[name]),
                           (20, 13), f"the {name} label after {key}")
    # Keys that are no bar's own leave the value alone; Enter does not write.
    dialog.key("a", "space", "Return")
    time.sleep(0.5)
    check(file_bytes(session) is None, "a key on a bar wrote the file")
    # A click on a bar's arrow gives it the focus, and its keys with it: 7, then 8.
    bx, by = BARS["grid"]
    label = dialog.panel(*VALUE_LABEL["grid"])
    dialog.changes(lambda: dialog.click(dialog.panel(bx + BAR_W - 6, by + BAR_H // 2)), label,
                   (20, 13), "the grid label after a click on its arrow")
    dialog.wait_focus("grid", "a click on it")
    dialog.changes(lambda: dialog.key("Right"), label, (20, 13), "the grid label after Right")
    dialog.press(OK_BUTTON, "the dialog after OK")
    values = file_values(session)
    check([values.get(k) for k in KEYS] == ["1", "8", "0", "300", "10", "23", "24"],
          f"OK wrote {values}")


@case("dialog.readable_without_the_label_font")
def without_the_label_font(session):
    # An English system without the label font: Wine's stand-in for its name has the
    # Japanese glyphs but no Latin letters or digits. The dialog's own process checks that
    # its texts all have glyphs in the face it chose (only it knows its fonts).
    subprocess.run(["wine", "reg", "delete", r"HKCU\Software\Wine\Fonts\Replacements", "/f"],
                   env=session.env, check=True, timeout=60, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    english = session.locale_env("en_US.UTF-8")
    acp = session.probe("codepage", locale="en_US.UTF-8")[0]["acp"]
    check(acp == 1252, f"the English locale gives code page {acp} (is en_US.UTF-8 generated?)")
    output = session.run_win_tests("DialogFace.*", dict(english, PURUNIMO_EXPECT_FACE="stand-in"))
    print(next((line for line in output.splitlines() if "the dialog's face" in line), ""))
