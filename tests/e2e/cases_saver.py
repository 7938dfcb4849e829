# SPDX-License-Identifier: MIT
# Saver cases: what ends it (every key and button, never mouse movement) and what its
# frames look like on screen (tone background, shaded surface, wireframe, empty lattice).
import os
import subprocess
import time

import screen
from harness import (INPUT_END_BOUND, QUICK_END_BOUND, SCREEN_H, SCREEN_W, Failure, check,
                     wait_for)
from registry import case, cases

# The lumps cover tens of thousands of pixels at 1024 by 768; a few thousand proves a surface.
MIN_SURFACE_PIXELS = 3000


def run_saver(session, settings=None):
    if settings is not None:
        session.write_settings(settings)
    saver = session.start_saver("/s")
    session.wait_saver_window(saver)
    return saver


def end_saver(session, saver):
    session.xdotool("key", "a")
    saver.wait_end(INPUT_END_BOUND, "the saver after a key press")


def ending_input(session, action):
    session.set_flags(running=0, active=0)
    saver = run_saver(session)
    session.xdotool(*action)
    took = saver.wait_end(INPUT_END_BOUND, f"the saver after xdotool {' '.join(action)}")
    print(f"the saver ended {took:.3f} s after xdotool {' '.join(action)}")
    # The orderly end, whichever handler saw the input; the saver only reads its settings.
    flags = session.flags()
    check(flags == {"running": 0, "active": 1}, f"after the saver the flags are {flags}")
    check(session.read_settings() is None, "the saver created a settings file")


cases("exit", {
    "key": ["key", "a"],
    "escape": ["key", "Escape"],
    "alt": ["key", "alt"],
    "f10": ["key", "F10"],
    "shift": ["key", "shift"],
    "ctrl": ["key", "ctrl"],
    "button1": ["click", "1"],
    "button2": ["click", "2"],
    "button3": ["click", "3"],
}, ending_input)


@case("exit.not_on_mouse_movement")
def mouse_movement_keeps_running(session):
    saver = run_saver(session)
    for position in (["10", "10"], ["1000", "700"], ["512", "384"]):
        session.xdotool("mousemove", *position)
    session.xdotool("mousemove_relative", "--", "-40", "25")
    # Staying alive cannot be awaited; give the saver a moment in which it must not end.
    time.sleep(1.0)
    check(saver.running(), "the saver ended on mouse movement")
    check(session.find("main") is not None, "the saver window went on mouse movement")
    end_saver(session, saver)


def hostile_settings(session, settings):
    # A hand-edited file may hold anything; the saver still runs, draws and ends in order.
    if isinstance(settings, bytes):
        session.write_settings(raw=settings)
    else:
        session.write_settings(settings)
    saver = run_saver(session)
    time.sleep(1.0)  # frames follow one another at once: a second is many of them
    check(saver.running(), "the saver ended by itself")
    end_saver(session, saver)


cases("settings", {
    "grid_above_capacity": {"グリッドサイズ": 60},
    "grid_negative": {"グリッドサイズ": -3},
    "grid_out_of_range_number": {"グリッドサイズ": 40000},
    "lumps_zero_and_negative": {"こぶの大きさ1": 0, "こぶの大きさ2": -20, "こぶの大きさ3": 1000},
    "speed_negative": {"レンダリング速度": -300},
    "binary_junk": bytes(range(256)) * 4,
}, hostile_settings)


def x_focus(session):
    return subprocess.run(["xdotool", "getwindowfocus"], env=session.env, capture_output=True,
                          timeout=30).stdout.strip()


@case("exit.key_after_the_focus_returns")
def key_after_focus_returns(session):
    # Another window takes the focus (and the saver's activation) and gives it back; the
    # saver runs on throughout and still ends on a key.
    session.set_flags(running=0, active=0)
    saver = run_saver(session)
    found = subprocess.run(["xdotool", "search", "--name", "^Purunimo_Main$"], env=session.env,
                           capture_output=True, timeout=30).stdout.split()
    check(len(found) == 1, f"xdotool finds {len(found)} saver windows")
    saver_x_window = found[0]
    wait_for("the saver to have the focus", lambda: x_focus(session) == saver_x_window, 10)
    session.start_host(300, 200)
    wait_for("the host to take the focus", lambda: x_focus(session) != saver_x_window, 10)
    check(saver.running(), "the saver ended when another window took the focus")
    session.probe("activate", str(session.find("main")["hwnd"]))
    session.xdotool("windowfocus", "--sync", saver_x_window.decode())
    session.xdotool("key", "a")
    saver.wait_end(INPUT_END_BOUND, "the saver after a key press with the focus back")
    flags = session.flags()
    check(flags == {"running": 0, "active": 1}, f"after the saver the flags are {flags}")


@case("exit.close_request_from_outside")
def close_request(session):
    # Not an input the saver handles, but the process must still end, without a crash.
    saver = run_saver(session)
    session.probe("close", str(session.find("main")["hwnd"]))
    saver.wait_end(QUICK_END_BOUND, "the saver after a close request")


def surface_shot(session, background):
    """Waits for a frame: the corners in the background colour and a surface drawn."""
    shots = []

    def framed():
        shot = screen.capture(session.env)
        shots[:] = [shot]
        return (all(c == background for c in shot.corners())
                and len(shot.lit(background)) >= MIN_SURFACE_PIXELS)

    try:
        wait_for(f"a frame with the background {background} and a surface", framed, 30, 0.2)
    finally:
        if shots:
            session.shots += 1
            shots[0].save_ppm(os.path.join(session.dir, f"shot-{session.shots}.ppm"))
    return shots[0]


def tone_row(session, row):
    tone, background = row
    saver = run_saver(session, {"色調": tone})
    shot = surface_shot(session, background)
    surface = [shot.at(x, y) for x, y in shot.lit(background)]
    if tone in (0, 1, 2):
        # Shading by distance from the centre: the two other channels are equal and the
        # tone's channel leads them.
        tinted = [p for p in surface
                  if p[(tone + 1) % 3] == p[(tone + 2) % 3] and p[tone] >= p[(tone + 1) % 3]]
    else:
        tinted = [p for p in surface if p == screen.WHITE]  # no colour is set at all
    check(len(tinted) >= 0.98 * len(surface),
          f"only {len(tinted)} of {len(surface)} surface pixels have the tone's colouring")
    # The lattice cube sits straight ahead of the eye: the surface is around the centre.
    lit = shot.lit(background)
    cx, cy = sum(x for x, _ in lit) / len(lit), sum(y for _, y in lit) / len(lit)
    check(abs(cx - SCREEN_W / 2) < SCREEN_W / 5 and abs(cy - SCREEN_H / 2) < SCREEN_H / 4,
          f"the surface is centred at ({cx:.0f}, {cy:.0f}), far from the screen's centre")
    end_saver(session, saver)


cases("screen", {
    "tone_red": (0, screen.RED),
    "tone_green": (1, screen.GREEN),
    "tone_blue": (2, screen.BLUE),
    "tone_outside_range_black": (5, screen.BLACK),
}, tone_row)


@case("screen.surface_moves")
def surface_moves(session):
    saver = run_saver(session)
    first = set(surface_shot(session, screen.GREEN).lit(screen.GREEN))
    wait_for("the surface to move", lambda: set(surface_shot(session, screen.GREEN)
                                                  .lit(screen.GREEN)) != first, 10, 0.3)
    end_saver(session, saver)


def interior_share(shot, background):
    """Lit pixels, and the share of them whose four neighbours are lit too: nearly all on
    a filled surface, few on lines with the background showing between them."""
    w = shot.width
    lit = {y * w + x for x, y in shot.lit(background)}
    inner = sum(1 for i in lit if {i - 1, i + 1, i - w, i + w} <= lit)
    return len(lit), inner / len(lit)


@case("screen.wireframe")
def wireframe(session):
    results = {}
    for mode in (0, 1):
        saver = run_saver(session, {"ワイヤーフレーム表示": mode})
        results[mode] = interior_share(surface_shot(session, screen.GREEN), screen.GREEN)
        end_saver(session, saver)
    (filled, filled_inner), (lines, lines_inner) = results[0], results[1]
    print(f"filled: {filled} pixels, {filled_inner:.0%} inside; "
          f"wireframe: {lines} pixels, {lines_inner:.0%} inside")
    check(filled_inner > 0.9, f"only {filled_inner:.0%} of the filled surface is solid")
    # The shape changes from frame to frame, so the counts compare only loosely.
    check(lines < 0.8 * filled, f"wireframe lights {lines} pixels, filled {filled}")
    check(lines_inner < 0.5, f"{lines_inner:.0%} of the wireframe's pixels are solid: "
          "no background between the lines")


def background_only(session, saver, name):
    """For a second and a half (several frames), every pixel the blue background; then the
    saver still runs and ends on a key."""
    deadline = time.monotonic() + 1.5
    while time.monotonic() < deadline:
        shot = screen.capture(session.env)
        lit = shot.lit(screen.BLUE)
        if lit:
            shot.save_ppm(os.path.join(session.dir, f"shot-{name}.ppm"))
            raise Failure(f"{len(lit)} pixels differ from the blue background, "
                          f"the first at {lit[0]}: {shot.at(*lit[0])}")
    check(saver.running(), "the saver ended by itself")
    end_saver(session, saver)


@case("screen.grid_zero_background_only")
def grid_zero(session):
    background_only(session, run_saver(session, {"色調": 2, "グリッドサイズ": 0}), "grid0")
