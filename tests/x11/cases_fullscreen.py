# SPDX-License-Identifier: MIT
# --fullscreen on two monitors: a nested Xephyr with Xinerama on the private Xvfb gives two
# heads side by side (800 x 600 at 0,0 and 640 x 480 at 800,0). One window covers both,
# each head shows the whole picture centred in its own viewport, moving the pointer does
# not end it, the pointer is hidden over it, and any key or mouse button ends it, with
# status 0. The same mode started by an idle daemon other than the X screen saver's, and
# showing the tone of the user's settings file.
import ctypes
import os
import shutil
import time

from cases_daemon import processes_of
from cases_hack import END_BOUND, START_BOUND, average_centre
from registry import case, cases
from session import TONES, Failure, check, lit_box, wait_for
from x_server import start_x_server

HEADS = [(0, 0, 800, 600), (800, 0, 640, 480)]
# xautolock looks at its messages about once a second.
LOCKER_START_BOUND = 3.0


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort),
                ("yhot", ctypes.c_ushort), ("cursor_serial", ctypes.c_ulong),
                ("pixels", ctypes.POINTER(ctypes.c_ulong))]


def visible_cursor_pixels(display):
    """Pixels with any opacity in the pointer's current image (XFixes), or None."""
    xlib, xfixes = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXfixes.so.3")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        return None
    try:
        image = xfixes.XFixesGetCursorImage(connection)
        if not image:
            return None
        size = image.contents.width * image.contents.height
        shown = sum(1 for i in range(size) if image.contents.pixels[i] >> 24)
        xlib.XFree(image)
        return shown
    finally:
        xlib.XCloseDisplay(connection)


def start_nested(session):
    """Xephyr on the session's Xvfb; from here on the session's programs use its display."""
    xephyr, display = start_x_server(
        ["Xephyr", "+xinerama", "-screen", "800x600", "-origin", "800,0", "-screen", "640x480",
         "-ac", "-noreset"], env=session.env)
    session.displays.insert(0, xephyr)  # stopped before the Xvfb it draws on
    check(display, "Xephyr did not start")
    session.env["DISPLAY"] = display


def covers_both_heads(session, tone):
    def painted():
        picture = session.shot("heads")
        return all(picture.at(left + dx, top + dy) == TONES[tone]
                   for left, top, width, height in HEADS
                   for dx, dy in ((2, 2), (width - 3, 2), (2, height - 3), (width - 3, height - 3)))

    wait_for("the tone in every corner of both heads", painted, START_BOUND, interval=0.2)
    for n, (left, top, width, height) in enumerate(HEADS):
        cx, cy = average_centre(session, TONES[tone], (left, top, width, height), f"head{n}")
        check(abs(cx - (left + width / 2)) < 0.2 * width + 0.1 * height and
              abs(cy - (top + height / 2)) < 0.3 * height,
              f"head {n}: the picture's centre ({cx:.0f}, {cy:.0f}) is not the head's centre")


def fullscreen(session, ending):
    start_nested(session)
    display = session.env["DISPLAY"]
    session.run(["xdotool", "mousemove", "200", "200"])
    before = visible_cursor_pixels(display)
    check(before, f"the root window's pointer shows {before} pixels")
    hack = session.start("hack", [session.args.hack, "--fullscreen", "--tone", "2"])
    covers_both_heads(session, 2)
    session.run(["xdotool", "mousemove", "1000", "300"])
    time.sleep(0.5)
    check(hack.running(), "moving the pointer ended it")
    shown = visible_cursor_pixels(display)
    check(shown == 0, f"the pointer shows {shown} pixels over the full-screen window")
    session.run(["xdotool", *ending])
    status = hack.wait_end(END_BOUND, f"the hack after {ending}")
    check(status == 0 and hack.output() == "", f"{ending}: status {status}: {hack.output()!r}")


ENDINGS = {"a_key": ["key", "a"], "a_mouse_button": ["click", "3"]}

cases("fullscreen.two_heads_each_show_the_picture_until", ENDINGS, fullscreen)


def descends_from(pid, ancestor):
    """Whether ancestor started pid, itself or through a shell."""
    while pid and pid != 1:
        try:
            with open(f"/proc/{pid}/stat") as f:
                pid = int(f.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            return False
        if pid == ancestor:
            return True
    return False


@case("fullscreen.started_by_an_idle_daemon_ended_by_a_key")
def idle_daemon(session):
    # xautolock, as docs/linux-x11.md sets it up; -locknow stands in for ten idle minutes.
    hack = os.path.realpath(session.args.hack)
    daemon = session.start("xautolock", ["xautolock", "-time", "10", "-locker",
                                         f"{hack} --fullscreen --tone 0"])
    # Other cases may run the same program beside this one: only what xautolock started counts.
    started = lambda: [pid for pid in processes_of(hack) if descends_from(pid, daemon.proc.pid)]
    # -locknow finds nothing until xautolock has announced itself on the display, and under
    # load xautolock sometimes takes one and never starts its locker: ask again until the
    # hack runs. While its locker runs, xautolock starts no other.
    def lock_now():
        if session.run(["xautolock", "-locknow"]).returncode != 0:
            return None
        try:
            return wait_for("the hack started by xautolock", started, LOCKER_START_BOUND)
        except Failure:
            return None

    wait_for("the hack started by xautolock after -locknow", lock_now, START_BOUND,
             interval=0.2)

    # Frames drawn, not only the window's background: a key before the first frame waits
    # until the hack is loaded, as the Windows saver's does.
    def full_screen():
        picture = session.shot("locked")
        count, _ = lit_box(picture, TONES[0], 256, 192, 512, 384)
        return all(c == TONES[0] for c in picture.corners()) and count > 2000

    wait_for("the lit surface on a red ground over the whole screen", full_screen, START_BOUND,
             interval=0.2)
    session.run(["xdotool", "key", "space"])
    wait_for("the hack's end", lambda: not started(), END_BOUND, interval=0.02)
    check(daemon.running(), "xautolock ended with the hack")


@case("fullscreen.shows_the_tone_of_the_user_s_settings_file")
def user_settings(session):
    # The Windows file (blue tone) where the XDG rules put it; an option still overrides it.
    folder = os.path.join(session.env["XDG_CONFIG_HOME"], "purunimo")
    os.makedirs(folder)
    shutil.copy(os.path.join(os.path.dirname(session.args.golden), "grid12_tone2_sizes35_20_15.ini"),
                os.path.join(folder, "ぷるにも.ini"))
    for arguments, tone in (([], 2), (["--tone", "0"], 0)):
        hack = session.start(f"hack-tone{tone}", [session.args.hack, "--fullscreen", *arguments])

        def full_screen():
            picture = session.shot(f"tone{tone}")
            count, _ = lit_box(picture, TONES[tone], 256, 192, 512, 384)
            return all(c == TONES[tone] for c in picture.corners()) and count > 2000

        wait_for(f"the lit surface on the tone {tone} over the whole screen", full_screen,
                 START_BOUND, interval=0.2)
        session.run(["xdotool", "key", "space"])
        status = hack.wait_end(END_BOUND, "the hack after a key")
        check(status == 0, f"--fullscreen {arguments}: status {status}: {hack.output()!r}")
