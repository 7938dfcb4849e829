# SPDX-License-Identifier: MIT
# An output added while the saver runs gets its own surface, with the picture in its own
# proportions; one removed (or only its surface closed) loses its surface while the others
# go on; an output whose scale changes is drawn at its new real pixels; the key still ends
# it.
import time

from cases_saver import END_BOUND, one_pixel_lines, pictures_on_every_output
from compositor import BACKGROUND, TONES, check, wait_for
from proxy import WaylandProxy
from registry import case, cases


@case("outputs.one_added_while_it_runs_gets_its_surface")
def added(session):
    saver = session.saver("--tone", "0")
    pictures_on_every_output(session, 0)
    session.swaymsg("create_output")
    # sway 1.7 moves outputs after a scale change: each gets its place again.
    session.swaymsg("output", "HEADLESS-3", "mode", "800x600", "pos", "1792", "0", "scale", "1")
    picture, = pictures_on_every_output(session, 0, ["HEADLESS-3"])
    check((picture.width, picture.height) == (800, 600),
          f"HEADLESS-3: a screenshot of {picture.width}x{picture.height}")
    check(saver.running(), f"it ended: {saver.output()!r}")
    session.key()
    status = saver.wait_end(END_BOUND, "the saver after a key")
    check(status == 0 and saver.output() == "", f"status {status}: {saver.output()!r}")


# Removed under a layer surface (closed, then the global removed), under a fullscreen
# window where the compositor has no layer shell (the global removed), or only the layer
# surface closed by the compositor, the output staying: its surface is not made again.
LAYER_SHELL_HIDDEN = {"PURUNIMO_WAYLAND_HIDE": "zwlr_layer_shell_v1"}
REMOVALS = {"under_its_layer_surface": ({}, True),
            "under_its_fullscreen_window": (LAYER_SHELL_HIDDEN, True),
            "or_only_its_layer_surface_closed": ({}, False)}


def removed(session, row):
    hidden, global_too = row
    proxy = WaylandProxy(session)
    saver = session.saver("--tone", "0", env=dict(proxy.env, **hidden))
    pictures_on_every_output(session, 0)
    check(proxy.unplug("HEADLESS-2", global_too), "the saver bound no output called HEADLESS-2")

    def bare():
        picture, = session.shots_of(["HEADLESS-2"])
        return all(picture.at(x, y) == BACKGROUND for x in (0, picture.width // 2, picture.width - 1)
                   for y in (0, picture.height // 2, picture.height - 1))

    wait_for("HEADLESS-2 without the saver's surface", bare, 5.0, interval=0.2)
    # The other output keeps the picture, still moving.
    before, = pictures_on_every_output(session, 0, ["HEADLESS-1"])
    time.sleep(0.3)
    after, = pictures_on_every_output(session, 0, ["HEADLESS-1"])
    check(before.data != after.data, "HEADLESS-1's picture stood still")
    check(saver.running(), f"it ended: {saver.output()!r}")
    session.key()
    status = saver.wait_end(END_BOUND, "the saver after a key")
    lines = saver.output().splitlines()
    check(status == 0 and len(lines) == len(hidden), f"status {status}: {saver.output()!r}")


cases("outputs.one_removed_while_it_runs_loses_its_surface", REMOVALS, removed)


def figures_ink(picture):
    """The --fps figures' white pixels in the bottom left corner."""
    return sum(1 for y in range(picture.height - 160, picture.height)
               for x in range(0, 700) if picture.at(x, y) == (255, 255, 255))


@case("outputs.a_new_scale_gives_an_output_new_real_pixels")
def new_scale(session):
    saver = session.saver("--wireframe", "--fps", "--tone", "2")
    first, _ = pictures_on_every_output(session, 2)
    before = figures_ink(first)
    check(before > 100, f"the figures show {before} pixels")
    session.swaymsg("output", "HEADLESS-1", "scale", "2", "pos", "0", "0")
    # The figures' glyph pixels follow the buffer scale: four times the ink once the saver
    # has taken the new scale.
    def rescaled():
        picture, = session.shots_of(["HEADLESS-1"])
        return picture if figures_ink(picture) > 3 * before else None

    picture = wait_for("the figures at the new scale", rescaled, 5.0, interval=0.2)
    check((picture.width, picture.height) == (1280, 720),
          f"a screenshot of {picture.width}x{picture.height}")
    single = one_pixel_lines(picture, TONES[2])
    check(single > 50, f"{single} lines one pixel wide at scale 2")
    check(saver.running(), f"it ended: {saver.output()!r}")
    session.key()
    check(saver.wait_end(END_BOUND, "the saver after a key") == 0, saver.output())
