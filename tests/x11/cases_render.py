# The headless renderer: a still for a fixed setting against the checked-in golden image,
# an animation whose frames are the stills at their times, and --settings with a Shift-JIS
# settings file giving the same picture as the options.
import os

import png_read
from registry import case
from session import check

GOLDEN_ARGS = ["--size", "320x240", "--time", "1300", "--tone", "0"]
# Measured: llvmpipe gives the same bytes with 128- and 256-bit vectors and any thread count;
# Mesa's other software rasteriser (softpipe) differs in 7 of 76,800 pixels, by up to 11 of
# 255, on triangle edges. A change in the frame's numbers moves whole outlines and shading.
MOST_DIFFERENT_PIXELS = 160  # 0.2 %
LARGEST_DIFFERENCE = 32


def render(session, name, *arguments):
    out = os.path.join(session.dir, name)
    result = session.run([session.args.render, "--out", out, *arguments], timeout=120)
    check(result.returncode == 0, f"render {arguments}: {result.returncode} {result.stderr!r}")
    return out


@case("render.still_equals_the_golden_image")
def golden(session):
    still = render(session, "still.png", *GOLDEN_ARGS)
    [picture], _ = png_read.read_frames(still)
    [expected], _ = png_read.read_frames(session.args.golden)
    count, largest = png_read.difference(picture, expected)
    check(count <= MOST_DIFFERENT_PIXELS and largest <= LARGEST_DIFFERENCE,
          f"{count} pixels differ from {session.args.golden}, by up to {largest}")


@case("render.animation_frames_are_the_stills_at_their_times")
def animation(session):
    common = ["--size", "96x72", "--grid", "16", "--speed", "250", "--tone", "2"]
    animated = render(session, "anim.png", *common, "--time", "500", "--frames", "3",
                      "--frame-rate", "20")
    frames, delays = png_read.read_frames(animated)
    check(len(frames) == 3 and delays == [0.05] * 3, f"{len(frames)} frames, delays {delays}")
    for n, frame in enumerate(frames):
        [still], _ = png_read.read_frames(render(session, f"still{n}.png", *common, "--time",
                                                 str(500 + 250 * n)))
        check(png_read.difference(frame, still) == (0, 0), f"frame {n} is not its still")


@case("render.settings_file_gives_the_pictures_of_its_values")
def settings_file(session):
    ini = os.path.join(os.path.dirname(session.args.golden), "grid12_tone2_sizes35_20_15.ini")
    by_file = render(session, "file.png", "--size", "160x120", "-settings", ini)
    by_options = render(session, "options.png", "--size", "160x120", "--grid", "12", "--tone",
                        "2", "--size1", "35", "--size2", "20", "--size3", "15")
    overridden = render(session, "overridden.png", "--size", "160x120", "--settings", ini,
                        "--tone", "0")
    [a], _ = png_read.read_frames(by_file)
    [b], _ = png_read.read_frames(by_options)
    [c], _ = png_read.read_frames(overridden)
    check(png_read.difference(a, b) == (0, 0), "the settings file's picture differs")
    check(c.at(0, 0) == (255, 0, 0), "an option after --settings does not override it")
