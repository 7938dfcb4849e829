# SPDX-License-Identifier: MIT
# The hack's pace and its own window's manners: frames at the rate the delay gives (counted
# over a few seconds against a generous band, never timed to the millisecond), sleeping
# between them, nothing drawn while its window cannot be seen, the daemon's generic
# options that place it and name its display, and the usual window properties.
import os
import re
import signal
import subprocess
import time

from cases_hack import END_BOUND, fills
from registry import cases
from session import Failure, check, wait_for

RUN_SECONDS = 3.0
TICKS = os.sysconf("SC_CLK_TCK")


def processor_seconds(pid):
    """User and system time of the process (all its threads, Mesa's among them)."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def cores_over(pid, seconds):
    before, start = processor_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (processor_seconds(pid) - before) / (time.monotonic() - start)


def summary_rate(hack):
    """The frames per second of the --fps summary that the hack prints at its end."""
    hack.proc.send_signal(signal.SIGTERM)
    check(hack.wait_end(END_BOUND) == 0, f"status: {hack.output()!r}")
    match = re.search(r"(\d+) frames in ([\d.]+) s: ([\d.]+) frames per second, \d+ triangles "
                      r"in the last frame\n", hack.output())
    check(match, f"no whole summary line: {hack.output()!r}")
    return float(match.group(3))


def start_hack(session, name, *arguments):
    hack = session.start(name, [session.args.hack, "--geometry", "320x240", "--fps", *arguments])
    fills(session, 1, (0, 0, 320, 240), name, centred=False)
    return hack


# (arguments, lowest and highest frames per second, most cores while it runs). A delay of
# 0.1 s can give at most 10 frames a second however fast the machine; the default, at most
# a 60 Hz display's 60. The lower ends only say that it does draw on a loaded machine, and
# the processor bound that it sleeps (a spinning wait alone takes one core).
PACES = {
    "a_tenth_of_a_second": (["--delay", "100000"], 5.0, 10.5, 0.5),
    "default_at_most_60": ([], 15.0, 61.0, None),
    "zero_as_fast_as_it_can": (["--delay", "0", "--grid", "10"], 70.0, None, None),
}


def pace(session, row):
    arguments, lowest, highest, most_cores = row
    hack = start_hack(session, "hack", *arguments)
    cores = cores_over(hack.proc.pid, RUN_SECONDS)
    rate = summary_rate(hack)
    check(rate >= lowest and (highest is None or rate <= highest),
          f"{arguments}: {rate:.1f} frames per second, not within {lowest} to {highest}")
    check(most_cores is None or cores < most_cores,
          f"{arguments}: {cores:.2f} cores at {rate:.1f} frames per second")


cases("pace", PACES, pace)


def unmap(session, window):
    session.run(["xdotool", "windowunmap", str(window)])
    return lambda: session.run(["xdotool", "windowmap", str(window)])


def cover(session, window):
    cover = session.start("cover", ["xlogo", "-geometry", "400x300+0+0"])
    wait_for("the covering window", lambda: session.window_of("xlogo"), 20.0)
    return lambda: cover.stop()


HIDINGS = {"unmapped": unmap, "covered_by_another_window": cover}


def hidden(session, hide):
    hack = start_hack(session, "hack", "--delay", "10000")
    window = session.window_of("Purunimo")
    seen = cores_over(hack.proc.pid, 2.0)
    show = hide(session, window)
    time.sleep(0.3)
    unseen = cores_over(hack.proc.pid, 2.0)
    show()
    again = cores_over(hack.proc.pid, 2.0)
    # Drawing takes a good part of a core at up to 100 frames a second; a window nobody
    # sees takes next to nothing, and once seen again the frames come back.
    check(unseen < 0.2 * seen and again > 0.3 * seen,
          f"cores seen {seen:.3f}, hidden {unseen:.3f}, seen again {again:.3f}")
    summary_rate(hack)


cases("own_window.draws_nothing_while", HIDINGS, hidden)


def xprop(session, window, *names):
    return session.run(["xprop", "-id", hex(window), *names]).stdout.decode()


def placed(session, row):
    geometry, expected_left_top = row
    env = dict(session.env)
    display = env.pop("DISPLAY")
    hack = session.start("hack", [session.args.hack, "-display", display, "-geometry", geometry],
                         env=env)
    window = wait_for("its window", lambda: session.window_of("Purunimo"), 20.0)
    info = session.run(["xwininfo", "-id", hex(window)]).stdout.decode()
    numbers = {key: int(value) for key, value in
               re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
    check((numbers["Absolute upper-left X"], numbers["Absolute upper-left Y"], numbers["Width"],
           numbers["Height"]) == (*expected_left_top, 200, 100), f"{geometry}: {info}")
    expected = [f"_NET_WM_PID(CARDINAL) = {hack.proc.pid}",
                f'WM_CLIENT_MACHINE(STRING) = "{os.uname().nodename}"',
                'WM_CLASS(STRING) = "purunimo", "Purunimo"', 'WM_NAME(STRING) = "Purunimo"',
                "user specified location: " if "+" in geometry or "-" in geometry[1:] else
                "program specified size: 200 by 100"]
    # The window is found by its name, which may reach the server a moment before the rest.
    properties = lambda: xprop(session, window, "_NET_WM_PID", "WM_CLIENT_MACHINE", "WM_CLASS",
                               "WM_NAME", "WM_NORMAL_HINTS")
    try:
        wait_for("the window's properties", lambda: all(e in properties() for e in expected), 5.0)
    except Failure:
        missing = [e for e in expected if e not in properties()]
        raise Failure(f"{geometry}: no {missing} in {properties()}") from None
    hack.proc.send_signal(signal.SIGTERM)
    check(hack.wait_end(END_BOUND) == 0, "status")


# On the 1024 x 768 test screen, -geometry with its place from the left top or (a minus)
# from the right bottom, or with none.
PLACES = {
    "size_only": ("200x100", (0, 0)),
    "from_the_left_top": ("200x100+30+40", (30, 40)),
    "from_the_right_bottom": ("200x100-0-8", (824, 660)),
}

cases("own_window.geometry_display_and_properties", PLACES, placed)
