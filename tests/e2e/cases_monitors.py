# SPDX-License-Identifier: MIT
# Several real monitors: a nested Xephyr with one Xinerama head per monitor, which Wine
# shows as monitors once its XRandR use is off. The saver covers them all and each shows the
# whole picture in its own proportions, a portrait one included.
import os
import re
import time

import screen
from cases_saver import MIN_SURFACE_PIXELS, end_saver, run_saver
from harness import Session, check, wait_for
from registry import CASES, cases

# Samples of a portrait monitor's outer columns: with the landscape angle the lumps ran
# over them in 17 of 40 samples, so a dozen clean ones do not come by chance.
EDGE_SAMPLES = 12
EDGE_INTERVAL = 0.25
# Pixels of rounding either way when a point of one monitor is looked up in another.
ROUNDING = 2


class MonitorsSession(Session):
    """A session whose display is a Xephyr nested in the Xvfb, one head per monitor.
    heads: (Xephyr's -screen size, its -origin in X coordinates) for each head, the
    primary first."""

    def __init__(self, args, case, heads):
        super().__init__(args, case)
        self.heads = heads

    def _clone_prefix(self):
        super()._clone_prefix()
        # Set before Wine's first program reads its X11 settings, so no server restart.
        path = os.path.join(self.prefix, "user.reg")
        with open(path, encoding="latin-1") as f:
            text = f.read()
        section = re.search(r"^\[Software\\\\Wine\\\\X11 Driver\][^\n]*\n(#time=[^\n]*\n)?",
                            text, re.MULTILINE)
        check(section, "the prefix has no X11 driver settings")
        text = text[:section.end()] + '"UseXRandR"="N"\n' + text[section.end():]
        with open(path, "w", encoding="latin-1") as f:
            f.write(text)

    def _start_display(self):
        super()._start_display()
        argv = ["Xephyr", "+xinerama", "-ac"]
        for size, (x, y) in self.heads:
            argv += ["-origin", f"{x},{y}", "-screen", size]
        self.display = self._start_x_server(argv, env=dict(os.environ, DISPLAY=self.display))


def lit_box(shot, rect, background):
    """Bounding box (left, top, right, bottom; exclusive) and count of the pixels in rect
    that are not the background."""
    left, top, right, bottom = rect
    box, count = None, 0
    for y in range(top, bottom):
        row = shot.pixels[y * shot.width + left:y * shot.width + right]
        xs = [left + i for i, p in enumerate(row) if p != background]
        if xs:
            count += len(xs)
            box = ((min(box[0], xs[0]), box[1], max(box[2], xs[-1] + 1), y + 1) if box
                   else (xs[0], y, xs[-1] + 1, y + 1))
    return box, count


def edge_pixels(shot, rect, background):
    """Lit pixels on the two outermost rows and columns of rect."""
    left, top, right, bottom = rect
    at = shot.at
    columns = [(x, y) for x in (left, left + 1, right - 2, right - 1) for y in range(top, bottom)]
    rows = [(x, y) for y in (top, top + 1, bottom - 2, bottom - 1) for x in range(left, right)]
    return [p for p in columns + rows if at(*p) != background]


def view(area):
    """The centre of a monitor and its narrower side, which sees 45 degrees."""
    left, top, right, bottom = area
    return (left + right) / 2, (top + bottom) / 2, min(right - left, bottom - top)


def reach(area):
    """How far a monitor sees across and up from its centre, in units of its narrower side."""
    left, top, right, bottom = area
    return (right - left) / 2 / view(area)[2], (bottom - top) / 2 / view(area)[2]


def goes_on_elsewhere(shot, areas, index, point, background):
    """Whether another monitor, whose view reaches further on that side, shows the picture
    lit at this lit edge pixel of monitor `index`: the lumps then really reach past this
    monitor's edge (a portrait monitor sees less across than a landscape one), and the
    frame is whole. A point at the other monitor's own edge proves nothing."""
    cx, cy, scale = view(areas[index])
    u, v = (point[0] + 0.5 - cx) / scale, (point[1] + 0.5 - cy) / scale
    inner = 2 + ROUNDING
    for n, area in enumerate(areas):
        if n == index:
            continue
        ocx, ocy, oscale = view(area)
        x, y = round(ocx + u * oscale - 0.5), round(ocy + v * oscale - 0.5)
        if not (area[0] + inner <= x < area[2] - inner and area[1] + inner <= y < area[3] - inner):
            continue
        if any(shot.at(x + dx, y + dy) != background
               for dx in range(-ROUNDING, ROUNDING + 1) for dy in range(-ROUNDING, ROUNDING + 1)):
            return True
    return False


def monitors_row(session, expected):
    found = [(m["left"], m["top"], m["right"], m["bottom"]) for m in session.probe("monitors")]
    check(found == expected, f"Wine shows the monitors {found}, expected {expected}")
    vleft, vtop = min(m[0] for m in expected), min(m[1] for m in expected)
    virtual = (vleft, vtop, max(m[2] for m in expected), max(m[3] for m in expected))
    saver = run_saver(session)
    window = session.find("main")
    rect = (window["left"], window["top"], window["right"], window["bottom"])
    check(rect == virtual, f"the saver window covers {rect}, not every monitor {virtual}")
    # Each monitor in the screenshot of the nested server, whose root starts at the
    # virtual screen's top-left corner.
    areas = [(m[0] - vleft, m[1] - vtop, m[2] - vleft, m[3] - vtop) for m in expected]
    background = screen.GREEN
    boxes = []

    def every_monitor_framed():
        shot = screen.capture(session.env)
        boxes[:] = []
        for area in areas:
            left, top, right, bottom = area
            corners = [shot.at(x, y) for x in (left + 2, right - 3) for y in (top + 2, bottom - 3)]
            box, count = lit_box(shot, area, background)
            if any(c != background for c in corners) or count < MIN_SURFACE_PIXELS:
                return None
            boxes.append(box)
        return shot

    shot = wait_for("every monitor to show the background and the lumps", every_monitor_framed,
                    30, 0.2)
    shot.save_ppm(os.path.join(session.dir, "monitors.ppm"))
    # One frame drawn into every monitor: the same picture, scaled by the monitor's
    # narrower side (the side that sees 45 degrees) and never stretched; compared where
    # both monitors see it, since the lumps may reach past a portrait monitor's sides.
    scales = [view(a)[2] for a in areas]
    reference = None
    for area, box in zip(areas, boxes):
        cx, cy, scale = view(area)
        shape = tuple(v / scale for v in (box[0] - cx, box[1] - cy, box[2] - cx, box[3] - cy))
        if reference is None:
            reference, reference_reach = shape, reach(area)
            continue
        x, y = (min(a, b) for a, b in zip(reach(area), reference_reach))

        def seen(s):
            return max(s[0], -x), max(s[1], -y), min(s[2], x), min(s[3], y)

        # A pixel of rounding at either end of each edge, in the smaller monitor's units.
        slack = 3 / min(scales)
        check(all(abs(a - b) <= slack for a, b in zip(seen(shape), seen(reference))),
              f"the lumps at {box} in the monitor at {area} are not the primary's picture "
              f"{boxes[0]} at its own scale: {shape} against {reference}")
    # The whole picture on every monitor, frame after frame: its outermost pixels stay
    # background, but where the lumps really reach past a monitor's edge (another monitor
    # shows them going on there, in the same frame).
    for sample in range(EDGE_SAMPLES):
        shot = screen.capture(session.env)
        for index, area in enumerate(areas):
            lit = [p for p in edge_pixels(shot, area, background)
                   if not goes_on_elsewhere(shot, areas, index, p, background)]
            if lit:
                shot.save_ppm(os.path.join(session.dir, "cut-off.ppm"))
            check(not lit, f"sample {sample}: the lumps reach the edge of the monitor at "
                  f"{area} where no other monitor shows them going on ({len(lit)} pixels, "
                  f"the first at {lit[0] if lit else None})")
        time.sleep(EDGE_INTERVAL)
    end_saver(session, saver)


# Heads as Xephyr takes them (the first is the primary) and the monitors Wine then shows.
LAYOUTS = {
    "side_by_side": ([("800x600", (0, 0)), ("640x480", (800, 0))],
                     [(0, 0, 800, 600), (800, 0, 1440, 480)]),
    "portrait_beside": ([("800x600", (0, 0)), ("480x640", (800, 0))],
                        [(0, 0, 800, 600), (800, 0, 1280, 640)]),
    "left_of_the_primary": ([("800x600", (640, 0)), ("640x480", (0, 0))],
                            [(0, 0, 800, 600), (-640, 0, 0, 480)]),
}

cases("monitors", {name: expected for name, (_, expected) in LAYOUTS.items()}, monitors_row)
for name, (heads, _) in LAYOUTS.items():
    CASES[f"monitors.{name}"].session = (
        lambda args, case, heads=heads: MonitorsSession(args, case, heads))
