# Saver cases: what ends it (every key and button, never mouse movement) and what its
# frames look like on screen (tone background, shaded surface, wireframe, empty lattice).
import os
import time

import screen
from harness import INPUT_END_BOUND, Failure, check, wait_for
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
    saver = run_saver(session)
    session.xdotool(*action)
    took = saver.wait_end(INPUT_END_BOUND, f"the saver after xdotool {' '.join(action)}")
    print(f"the saver ended {took:.3f} s after xdotool {' '.join(action)}")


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
    end_saver(session, saver)


cases("screen", {
    "tone_red": (0, screen.RED),
    "tone_green": (1, screen.GREEN),
    "tone_blue": (2, screen.BLUE),
    "tone_outside_range_black": (5, screen.BLACK),
}, tone_row)


def fill_share(shot, background):
    """Lit pixels, and their share of the box around them."""
    lit = shot.lit(background)
    xs, ys = [x for x, _ in lit], [y for _, y in lit]
    box = (max(xs) - min(xs) + 1) * (max(ys) - min(ys) + 1)
    return len(lit), len(lit) / box


@case("screen.wireframe")
def wireframe(session):
    results = {}
    for mode in (0, 1):
        saver = run_saver(session, {"ワイヤーフレーム表示": mode})
        results[mode] = fill_share(surface_shot(session, screen.GREEN), screen.GREEN)
        end_saver(session, saver)
    (filled, filled_share), (lines, lines_share) = results[0], results[1]
    print(f"filled: {filled} pixels, {filled_share:.0%} of their box; "
          f"wireframe: {lines} pixels, {lines_share:.0%}")
    check(lines < filled / 2, f"wireframe lights {lines} pixels, filled {filled}")
    check(lines_share < 0.5 and lines_share < filled_share / 1.5,
          f"the lines cover {lines_share:.0%} of their box (filled {filled_share:.0%}): "
          "no background between them")


@case("screen.grid_zero_background_only")
def grid_zero(session):
    saver = run_saver(session, {"色調": 2, "グリッドサイズ": 0})
    deadline = time.monotonic() + 1.5
    while time.monotonic() < deadline:  # several frames, each only the background
        shot = screen.capture(session.env)
        lit = shot.lit(screen.BLUE)
        if lit:
            shot.save_ppm(os.path.join(session.dir, "shot-grid0.ppm"))
            raise Failure(f"{len(lit)} pixels differ from the blue background, "
                          f"the first at {lit[0]}: {shot.at(*lit[0])}")
    check(saver.running(), "the saver ended by itself")
    end_saver(session, saver)
