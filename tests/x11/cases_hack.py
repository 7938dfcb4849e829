# SPDX-License-Identifier: MIT
# The hack on its own: into another client's window (filling it as it is resized, ending
# when it is destroyed), in its own window (keys, the end signals), and the process-level
# answers to bad input, a missing display and a display without GLX.
import os
import signal
import time

from registry import case
from session import BLUE, GREEN, TONES, Failure, check, lit_box, wait_for

START_BOUND = 20.0  # the first frame is on screen
END_BOUND = 1.0  # a signal or a key ends the hack "within a frame"; a second is generous
GONE_BOUND = 5.0  # the hack notices that its window has been destroyed


def average_centre(session, background, rect, label, shots=5):
    """The lit pixels' centroid over several screenshots, so that the lumps' own motion
    about the lattice's centre averages out."""
    xs, ys = [], []
    for n in range(shots):
        picture = session.shot(f"{label}{n}")
        count, centre = lit_box(picture, background, *rect)
        check(count > 200, f"{label}: only {count} lit pixels in {rect}")
        xs.append(centre[0])
        ys.append(centre[1])
        time.sleep(0.15)
    return sum(xs) / shots, sum(ys) / shots


def fills(session, tone, rect, label, centred=True):
    """The window's corners show the tone, and (centred) the picture is centred in it."""
    left, top, width, height = rect

    def painted():
        picture = session.shot(label)
        corners = [picture.at(x, y) for x, y in ((left + 2, top + 2), (left + width - 3, top + 2),
                                                  (left + 2, top + height - 3),
                                                  (left + width - 3, top + height - 3))]
        return all(c == TONES[tone] for c in corners)

    wait_for(f"the tone in every corner of {rect}", painted, START_BOUND, interval=0.2)
    if not centred:
        return
    cx, cy = average_centre(session, TONES[tone], rect, label)
    # The lumps swing up to about a quarter of the height from the centre; a picture left
    # at the old size sits more than that away.
    check(abs(cx - (left + width / 2)) < 0.2 * width + 0.1 * height and
          abs(cy - (top + height / 2)) < 0.3 * height,
          f"{label}: the picture's centre ({cx:.0f}, {cy:.0f}) is not the centre of {rect}")


@case("window_id.fills_follows_resize_and_ends_with_the_window")
def window_id(session):
    host = session.start("xlogo", ["xlogo", "-geometry", "320x240+40+40"])
    top = wait_for("xlogo's window", lambda: session.window_of("xlogo"), START_BOUND)
    child = wait_for("xlogo's child window", lambda: session.child_of(top), START_BOUND)
    hack = session.start("hack", [session.args.hack, "-window-id", hex(child), "-tone", "2"])
    fills(session, 2, (40, 40, 320, 240), "start")
    # Down to a preview's height, at another aspect: the picture follows at once.
    session.run(["xdotool", "windowsize", str(top), "600", "150"])
    fills(session, 2, (40, 40, 600, 150), "wide")
    session.run(["xdotool", "windowsize", str(top), "200", "150"])
    fills(session, 2, (40, 40, 200, 150), "preview")
    check(hack.running(), "the hack ended while its window was still there")
    host.proc.kill()  # destroys both windows
    status = hack.wait_end(GONE_BOUND, "the hack after its window was destroyed")
    check(status == 0, f"the hack ended with status {status}: {hack.output()}")
    check(hack.output() == "", f"the hack printed: {hack.output()!r}")


@case("window_id.destroyed_at_any_moment_ends_cleanly")
def window_id_destroyed_repeatedly(session):
    # A window destroyed between two frames once made Mesa's software rasteriser corrupt its
    # heap (one run in four aborted): destroy it at many moments, at a high frame rate.
    for run in range(12):
        host = session.start(f"xlogo{run}", ["xlogo", "-geometry", "200x150+10+10"])
        top = wait_for("xlogo's window", lambda: session.window_of("xlogo"), START_BOUND)
        child = wait_for("xlogo's child window", lambda: session.child_of(top), START_BOUND)
        hack = session.start(f"hack{run}", [session.args.hack, "--window-id", hex(child),
                                            "--grid", "5"])
        time.sleep(0.05 + 0.08 * run)
        host.proc.kill()
        host.proc.wait()
        status = hack.wait_end(GONE_BOUND, f"run {run}: the hack after its window was destroyed")
        check(status == 0 and hack.output() == "",
              f"run {run}: status {status}: {hack.output()!r}")


@case("own_window.ends_on_signals")
def own_window_signals(session):
    for number, name in ((signal.SIGTERM, "SIGTERM"), (signal.SIGINT, "SIGINT"),
                         (signal.SIGHUP, "SIGHUP")):
        hack = session.start(f"hack-{name}", [session.args.hack, "--geometry", "320x240",
                                              "--grid", "40"])
        fills(session, 1, (0, 0, 320, 240), name)
        sent = time.monotonic()
        hack.proc.send_signal(number)
        status = hack.wait_end(END_BOUND, f"the hack after {name}")
        check(status == 0, f"{name}: status {status}: {hack.output()}")
        check(hack.output() == "", f"{name}: the hack printed {hack.output()!r}")
        check(time.monotonic() - sent < END_BOUND, f"{name}: too slow")
        wait_for("the window's end", lambda: session.window_of("Purunimo") is None, END_BOUND)


@case("own_window.ends_on_escape_and_q_not_on_other_keys")
def own_window_keys(session):
    for key in ("Escape", "q"):
        hack = session.start(f"hack-{key}", [session.args.hack, "-geometry", "320x240"])
        fills(session, 1, (0, 0, 320, 240), key)
        session.run(["xdotool", "mousemove", "100", "100", "key", "space", "a"])
        time.sleep(0.5)
        check(hack.running(), f"the hack ended on a key other than Escape or q")
        session.run(["xdotool", "mousemove", "100", "100", "key", key])
        status = hack.wait_end(END_BOUND, f"the hack after {key}")
        check(status == 0 and hack.output() == "", f"{key}: status {status}: {hack.output()}")


@case("own_window.ends_on_its_close_box_and_when_destroyed")
def own_window_close(session):
    for how in ("close box", "destroyed"):
        hack = session.start(f"hack-{how.replace(' ', '-')}",
                             [session.args.hack, "--geometry", "320x240"])
        fills(session, 1, (0, 0, 320, 240), how.replace(" ", "-"), centred=False)
        window = session.window_of("Purunimo")
        if how == "close box":
            session.run([session.args.close_request, hex(window)])
        else:
            session.run(["xdotool", "windowclose", str(window)])
        status = hack.wait_end(GONE_BOUND, f"the hack after its window was {how}")
        check(status == 0 and hack.output() == "", f"{how}: status {status}: {hack.output()!r}")
        check(session.window_of("Purunimo") is None, f"{how}: the window is still there")


def run_without_display(session, *arguments):
    env = dict(session.env)
    env.pop("DISPLAY")
    return session.run([session.args.hack, *arguments], env=env)


@case("options.bad_input_ends_before_any_window")
def bad_options(session):
    # Over the settings store's bound by a byte, which it would read as empty (sparse).
    large = os.path.join(session.dir, "large.ini")
    with open(large, "wb") as f:
        f.truncate((256 << 20) + 1)
    # No display at all: a window that were opened first would give status 1 instead.
    cases = [
        (["--grid", "41"], 'purunimo: --grid takes a whole number from 5 to 40, not "41"', True),
        (["-tone", "blue"], "purunimo: -tone takes 0 (red), 1 (green) or 2 (blue), not \"blue\"",
         True),
        (["--speed"], "purunimo: --speed needs a whole number from 10 to 300; none given", True),
        (["--window-id", "0x"], 'purunimo: --window-id takes a window id, hex (0x...) or '
                                'decimal, not "0x"', True),
        (["--shiny"], 'purunimo: unknown option "--shiny"', True),
        (["--settings", "/nonexistent/purunimo.ini"],
         'purunimo: cannot read the settings file "/nonexistent/purunimo.ini": No such file or '
         'directory', False),
        (["--settings", large],
         f'purunimo: cannot read the settings file "{large}": it is over 256 MiB', False),
    ]
    for arguments, first_line, usage in cases:
        result = run_without_display(session, *arguments)
        lines = result.stderr.decode().splitlines()
        check(result.returncode == 2, f"{arguments}: status {result.returncode}, {lines}")
        check(lines and lines[0] == first_line, f"{arguments}: said {lines[:1]}")
        check((len(lines) > 1 and lines[1] == "usage: purunimo [options]") == usage,
              f"{arguments}: usage {'missing' if usage else 'shown'}: {lines[1:2]}")
        check(result.stdout == b"", f"{arguments}: wrote to stdout")
    result = run_without_display(session, "--help")
    check(result.returncode == 0 and result.stdout.startswith(b"usage: purunimo [options]"),
          "--help")
    # The user's own settings file there but not read: named, and the defaults go on.
    folder = os.path.join(session.env["XDG_CONFIG_HOME"], "purunimo", "ぷるにも.ini")
    os.makedirs(folder)
    result = run_without_display(session, "--version")
    said = result.stderr.decode()
    check(result.returncode == 0 and result.stdout.startswith(b"purunimo ") and
          said == f'purunimo: cannot read the settings file "{folder}": it is a folder; the '
                  'defaults are used instead\n', f"a folder as the user's file: {said!r}")


@case("options.no_display_no_window_no_glx")
def environment_failures(session):
    result = run_without_display(session, "--root")
    check(result.returncode == 1 and b"cannot open the display" in result.stderr,
          f"without a display: {result.returncode} {result.stderr!r}")
    result = session.run([session.args.hack, "--window-id", "0x7ffffff"])
    check(result.returncode == 1 and result.stderr.decode().strip() ==
          "purunimo: there is no window 0x7ffffff on the display",
          f"an unknown window: {result.returncode} {result.stderr!r}")
    bare = dict(session.env, DISPLAY=session.start_display("-extension", "GLX"))
    for arguments in (["--root"], []):
        result = session.run([session.args.hack, *arguments], env=bare, timeout=20)
        text = result.stderr.decode()
        check(result.returncode == 1 and text.startswith("purunimo: no GLX visual"),
              f"{arguments or 'own window'} without GLX: {result.returncode} {text!r}")


@case("own_window.fps_shows_the_figures_in_a_corner")
def own_window_fps(session):
    def corner(picture):
        # The bottom left corner of a 320 x 240 window at the screen's top left.
        return [picture.at(x, y) for y in range(240 - 40, 240 - 8) for x in range(8, 120)]

    for fps in (False, True):
        hack = session.start(f"hack-fps-{fps}", [session.args.hack, "--geometry", "320x240",
                                                 *(["--fps"] if fps else [])])
        fills(session, 1, (0, 0, 320, 240), f"fps-{fps}", centred=False)
        pixels = corner(session.shot(f"corner-{fps}"))
        white = sum(p == (255, 255, 255) for p in pixels)
        dark = sum(p[1] < 128 for p in pixels)  # the panel under the text darkens the green
        check((white > 50 and dark > 500) == fps,
              f"--fps {'on' if fps else 'off'}: {white} white and {dark} dark pixels in the corner")
        hack.proc.send_signal(signal.SIGTERM)
        check(hack.wait_end(END_BOUND) == 0, "the hack did not end with status 0")
        summary = hack.output()
        check(("frames per second" in summary) == fps, f"its output: {summary!r}")


@case("own_window.fps_leaves_out_the_time_stopped")
def fps_stopped(session):
    # Timed from the start, so that a slow first picture on a loaded machine counts on both
    # sides of the comparison.
    started = time.monotonic()
    hack = session.start("hack", [session.args.hack, "--geometry", "160x120", "--fps"])
    fills(session, 1, (0, 0, 160, 120), "fps", centred=False)
    hack.proc.send_signal(signal.SIGSTOP)
    time.sleep(4)
    hack.proc.send_signal(signal.SIGCONT)
    time.sleep(0.5)
    hack.proc.send_signal(signal.SIGTERM)
    check(hack.wait_end(GONE_BOUND) == 0, "the hack did not end with status 0")
    ran = time.monotonic() - started
    words = hack.output().split()
    counted = float(words[words.index("in") + 1])
    # Its start counts, the four stopped seconds do not.
    check(counted < ran - 3, f"{counted} s counted of {ran:.1f} s with 4 s stopped: {words}")


class XClient:
    """A connection of the test's own (Xlib through ctypes) that holds an InputOnly window
    and a pixmap for as long as it stays open."""

    def __init__(self, display):
        import ctypes
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XCreateWindow.restype = ctypes.c_ulong
        self.x.XCreatePixmap.restype = ctypes.c_ulong
        self.display = ctypes.c_void_p(self.x.XOpenDisplay(display.encode()))
        check(self.display.value, "the test's own connection to the display")
        root = ctypes.c_ulong(self.x.XDefaultRootWindow(self.display))
        InputOnly, CopyFromParent = 2, 0
        self.input_only = self.x.XCreateWindow(self.display, root, 0, 0, 100, 100, 0,
                                               CopyFromParent, InputOnly, None, ctypes.c_ulong(0),
                                               None)
        self.x.XMapWindow(self.display, ctypes.c_ulong(self.input_only))
        self.pixmap = self.x.XCreatePixmap(self.display, root, 64, 64, 24)
        self.x.XSync(self.display, 0)

    def close(self):
        self.x.XCloseDisplay(self.display)


@case("window_id.not_drawable_ends_with_one_line")
def not_drawable(session):
    client = XClient(session.env["DISPLAY"])
    try:
        for name, window, line in (
                ("InputOnly", client.input_only,
                 f"purunimo: the window {hex(client.input_only)} is InputOnly: nothing can be "
                 "drawn into it"),
                ("pixmap", client.pixmap, f"purunimo: {hex(client.pixmap)} is a pixmap, not a window")):
            result = session.run([session.args.hack, "--window-id", hex(window)], timeout=20)
            text = result.stderr.decode()
            check(result.returncode == 1 and text == line + "\n",
                  f"{name}: status {result.returncode}, said {text[:400]!r}")
    finally:
        client.close()


@case("options.stopped_while_reading_the_settings_file")
def stopped_while_reading(session):
    """The end signals are caught before anything slow: here a settings file of 200 MB."""
    ini = os.path.join(session.dir, "large.ini")
    with open(ini, "wb") as f:
        f.write(b"[Section]\r\n")
        line = b";" + b"x" * 1022 + b"\n"
        f.write(line * (200 << 10))
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        hack = session.start(f"hack-{number}", [session.args.hack, "--settings", ini])

        def reading():
            check(hack.running(), f"the hack ended before it was stopped: {hack.output()!r}")
            fds = f"/proc/{hack.proc.pid}/fd"
            try:
                return any(os.readlink(os.path.join(fds, fd)) == ini for fd in os.listdir(fds))
            except FileNotFoundError:
                return False

        wait_for("the hack reading its settings file", reading, 20, interval=0.002)
        hack.proc.send_signal(number)
        status = hack.wait_end(20, f"the hack after signal {number}")
        check(status == 0 and hack.output() == "",
              f"signal {number} while reading: status {status}, {hack.output()!r}")
