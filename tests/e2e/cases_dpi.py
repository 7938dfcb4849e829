# SPDX-License-Identifier: MIT
# DPI cases: which awareness each mode asks the system for (Wine's relay trace of the
# program's own calls), the saver and preview covering physical pixels at 150 %, and the
# dialog laid out at 120, 144 and 192 dpi.
import os
import re
import struct
import subprocess

import screen
from cases_preview import preview_child
from cases_saver import surface_shot
from harness import (INPUT_END_BOUND, QUICK_END_BOUND, SCREEN_H, SCREEN_W, START_BOUND, Program,
                     Session, check, wait_for)
from registry import CASES, case, cases

# The calls that choose an awareness, the window creation they must come before, and the
# single-instance test that every start makes first (so an empty list still shows a trace).
AWARENESS = ["SetProcessDpiAwarenessContext", "SetProcessDpiAwareness", "SetProcessDPIAware"]
TRACED = ["user32.SetProcessDpiAwarenessContext", "shcore.SetProcessDpiAwareness",
          "user32.SetProcessDPIAware", "user32.CreateWindowExW", "user32.FindWindowW"]
CALL = re.compile(r"Call ([\w.]+)\(([0-9a-f]*)[^)]*\) ret=([0-9a-f]+)")
LOADED = re.compile(r'Loaded L".*purunimo\.scr" at ([0-9a-f]+)', re.IGNORECASE)

PER_MONITOR_V2, GDI_SCALED = "fffffffffffffffc", "fffffffffffffffb"


def image_size(path):
    """SizeOfImage from the PE optional header, the same place in PE32 and PE32+."""
    with open(path, "rb") as f:
        data = f.read(4096)
    optional = struct.unpack_from("<I", data, 0x3C)[0] + 24
    return struct.unpack_from("<I", data, optional + 56)[0]


def own_calls(session, log_path):
    """The traced calls made by the program's own code (Wine's DLLs make some of these
    too), by the return address inside the program's image, in order, as (name, argument)."""
    with open(log_path, "rb") as f:
        text = f.read().decode("ascii", "replace")
    loaded = LOADED.search(text)
    check(loaded, "the trace does not say where the program was loaded")
    base = int(loaded.group(1), 16)
    end = base + image_size(session.scr)
    calls = []
    for name, argument, ret in CALL.findall(text):
        if name in TRACED and base <= int(ret, 16) < end:
            # 32-bit handles are printed in 8 digits: widen them as the 64-bit ones are.
            if len(argument) == 8 and argument.startswith("ffff"):
                argument = "ffffffff" + argument
            calls.append((name.split(".")[1], argument))
    return calls


def traced_env(session):
    session_env = dict(session.env, WINEDEBUG="+relay,+loaddll")
    subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\Debug", "/v", "RelayInclude",
                    "/d", ";".join(TRACED), "/f"], env=session.env, check=True, timeout=60,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return session_env


def run_saver_mode(session, env):
    saver = Program(session, "traced", [session.scr, "/s"], env=env)
    session.wait_saver_window(saver)
    session.xdotool("key", "a")
    saver.wait_end(INPUT_END_BOUND * 5, "the traced saver after a key press")  # tracing is slow
    return saver


def run_dialog_mode(session, env):
    dialog = Program(session, "traced", [session.scr, "/c"], env=env)

    def shown():
        check(dialog.running(), f"the dialog ended at once ({dialog.how_it_ended()})")
        return session.find("dialog")

    window = wait_for("the settings dialog", shown, 45, interval=0.1)
    session.probe("close", str(window["hwnd"]))
    dialog.wait_end(QUICK_END_BOUND, "the traced dialog after a close request")
    return dialog


def run_preview_mode(session, env):
    host, hwnd = session.start_host(152, 112)
    preview = Program(session, "traced", [session.scr, "/p", str(hwnd)], env=env)
    preview_child(session, hwnd, preview)
    host.send("exit")
    host.wait_end(10)
    preview.wait_end(QUICK_END_BOUND, "the traced preview after its host ended")
    return preview


def run_refused(session, env):
    refused = Program(session, "traced", [session.scr, "/a", "1234"], env=env)
    refused.wait_end(QUICK_END_BOUND, "a start with /a")
    return refused


PER_MONITOR = [("SetProcessDpiAwarenessContext", PER_MONITOR_V2),
               # Wine 8 knows no version 2; its answer to version 1 is that the process is
               # aware already, so the chain stops there, before SetProcessDPIAware.
               ("SetProcessDpiAwareness", "00000002")]


def awareness_row(session, row):
    run, expected = row
    program = run(session, traced_env(session))
    program.log.flush()
    calls = own_calls(session, program.log.name)
    check(("FindWindowW", "00000000") in calls,
          f"the trace shows not even the single-instance test: {calls}")
    awareness = [c for c in calls if c[0] in AWARENESS]
    check(awareness == expected, f"the awareness calls are {awareness}, expected {expected}")
    first_window = next((i for i, c in enumerate(calls) if c[0] == "CreateWindowExW"), len(calls))
    check(all(i < first_window for i, c in enumerate(calls) if c in awareness),
          f"an awareness call came after the first window: {calls}")


cases("dpi.awareness", {
    "saver": (run_saver_mode, PER_MONITOR),
    "preview": (run_preview_mode, PER_MONITOR),
    "dialog": (run_dialog_mode, [("SetProcessDpiAwarenessContext", GDI_SCALED)]),
    "refused_start": (run_refused, []),
}, awareness_row)


def set_dpi(session, dpi):
    """Programs started from now on see dpi dots per inch (Wine does not virtualise it)."""
    subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                    "/t", "REG_DWORD", "/d", str(dpi), "/f"], env=session.env, check=True,
                   timeout=60, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = session.probe("dpi")[0]["logpixels"]
    check(seen == dpi, f"the prefix's programs get {seen} dots per inch, not {dpi}")


def scaled_150(session):
    set_dpi(session, 144)


@case("dpi.saver_covers_physical_pixels_at_150_percent")
def saver_at_150(session):
    scaled_150(session)
    saver = session.start_saver("/s")
    window = session.wait_saver_window(saver)
    rect = (window["left"], window["top"], window["right"], window["bottom"])
    check(rect == (0, 0, SCREEN_W, SCREEN_H), f"the saver window covers {rect}")
    client = (window["client_w"], window["client_h"])
    check(client == (SCREEN_W, SCREEN_H), f"its client area is {client}")
    # The GL picture fills the real screen: its background in all four corners.
    surface_shot(session, screen.GREEN)
    session.xdotool("key", "a")
    saver.wait_end(INPUT_END_BOUND, "the saver after a key press")


@case("dpi.preview_fills_its_box_at_150_percent")
def preview_at_150(session):
    scaled_150(session)
    host, hwnd = session.start_host(228, 168)  # the usual box at 150 %
    preview = session.start_saver("/p", str(hwnd))
    preview_child(session, hwnd, preview)

    def size():
        found = [w for w in session.children(hwnd) if w["title"] == "Preview_Window"]
        return [(w["right"] - w["left"], w["bottom"] - w["top"]) for w in found]

    # The host may still be settling its size when the preview first reads it.
    wait_for("the preview to cover its 228 by 168 box", lambda: size() == [(228, 168)], 3,
             interval=0.1)
    host.send("exit")
    host.wait_end(10)
    preview.wait_end(QUICK_END_BOUND, "the preview after its host ended")


def twips_to_pixels(twips, dpi):
    """The dialog's rule: twips x dpi / 1440 to the nearest pixel, ties to the even one."""
    whole, rest = divmod(twips * dpi, 1440)
    return whole + (1 if 2 * rest > 1440 or (2 * rest == 1440 and whole % 2) else 0)


class LargeScreenSession(Session):
    """A screen as large as the densities' own: the dialog at 192 dpi is 770 pixels high."""

    screen_size = (2560, 1600)


def dialog_at(session, dpi):
    set_dpi(session, dpi)
    # In the process, in Japanese and in English: every control inside, no label over a bar
    # or button, the captions, the pictures (the labels are windowless; only the dialog
    # itself can measure them).
    session.run_win_tests("*DialogDensity.*", dict(session.env, PURUNIMO_EXPECT_DPI=str(dpi)))
    # The real program: its client area is the scaled backdrop and holds every child.
    dialog = session.start_saver("/c", name="dialog")

    def shown():
        check(dialog.running(), f"the dialog ended at once ({dialog.how_it_ended()})")
        window = session.find("dialog")
        return window if window and window["visible"] else None

    window = wait_for("the settings dialog", shown, START_BOUND, interval=0.1)
    client = (window["client_w"], window["client_h"])
    expected = (twips_to_pixels(4875, dpi), twips_to_pixels(5775, dpi))
    check(client == expected, f"the client area is {client}, expected {expected} at {dpi} dpi")
    left, top = window["client_left"], window["client_top"]
    children = session.children(window["hwnd"])
    check(len(children) >= 9, f"only {len(children)} child windows")
    for child in children:
        inside = (child["left"] >= left and child["top"] >= top
                  and child["right"] <= left + client[0] and child["bottom"] <= top + client[1])
        check(inside, f"a {child['class']} at {child['left']},{child['top']} to "
              f"{child['right']},{child['bottom']} lies outside the client area at {left},{top} "
              f"{client[0]}x{client[1]}")
    session.probe("close", str(window["hwnd"]))
    dialog.wait_end(QUICK_END_BOUND, "the dialog after a close request")


cases("dpi.dialog", {f"at_{dpi}": dpi for dpi in (120, 144, 192)}, dialog_at)
for dpi in (120, 144, 192):
    CASES[f"dpi.dialog.at_{dpi}"].session = LargeScreenSession
