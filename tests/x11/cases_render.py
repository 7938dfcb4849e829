# SPDX-License-Identifier: MIT
# The headless renderer: a still for a fixed setting against the checked-in golden image,
# an animation whose frames are the stills at their times, --settings with a Shift-JIS
# settings file giving the same picture as the options, an old output file kept whole
# when the disk is full or a signal stops the renderer, and every other kind of output
# (devices, /dev/stdout, FIFOs, sockets, links, folders) keeping its kind.
import os
import signal
import sys
import time

import png_read
from cases_daemon import Skip
from registry import case, cases
from session import check, wait_for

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


# --- The output file whole or not at all -----------------------------------------------

OLD_PICTURE = b"the old picture"


def tiny_disk(session, kilobytes):
    """A tmpfs of that size in the case's folder (root only: the case is skipped otherwise)."""
    if os.geteuid() != 0:
        raise Skip("mounting a tmpfs needs root")
    folder = os.path.join(session.dir, "disk")
    os.makedirs(folder)
    result = session.run(["mount", "-t", "tmpfs", "-o", f"size={kilobytes}k", "tmpfs", folder])
    if result.returncode != 0:
        raise Skip(f"cannot mount a tmpfs: {result.stderr!r}")
    session.on_exit(lambda: session.run(["umount", "-l", folder]))
    return folder


def old_output(folder):
    out = os.path.join(folder, "out.png")
    with open(out, "wb") as f:
        f.write(OLD_PICTURE)
    return out


def check_untouched(out, what):
    with open(out, "rb") as f:
        check(f.read() == OLD_PICTURE, f"{what}: the old file was changed")
    others = sorted(set(os.listdir(os.path.dirname(out))) - {"out.png", "filler"})
    check(not others, f"{what}: left beside the output: {others}")


@case("render.full_disk_keeps_the_old_file")
def full_disk(session):
    folder = tiny_disk(session, 256)
    out = old_output(folder)
    # All but a few blocks taken, so the picture cannot fit.
    filler = os.path.join(folder, "filler")
    fd = os.open(filler, os.O_WRONLY | os.O_CREAT, 0o644)
    try:
        while os.write(fd, b"\0" * 4096):
            pass
    except OSError:
        pass
    os.close(fd)
    os.truncate(filler, os.path.getsize(filler) - 16384)
    for frames in ("1", "4"):
        result = session.run([session.args.render, "--out", out, "--size", "640x480",
                              "--frames", frames], timeout=120)
        message = result.stderr.decode("utf-8", "replace")
        check(result.returncode == 1, f"{frames} frames on a full disk: status {result.returncode}")
        check(message.count("\n") == 1 and "No space left on device" in message,
              f"{frames} frames on a full disk: the message {message!r}")
        check_untouched(out, f"{frames} frames on a full disk")


def stopped_mid_animation(session, stop):
    folder = os.path.join(session.dir, "out")
    os.makedirs(folder)
    out = old_output(folder)
    render = session.start("render", [session.args.render, "--out", out, "--size", "320x240",
                                      "--frames", "1000"])

    def open_file(fds, fd):
        try:
            return os.readlink(os.path.join(fds, fd))
        except FileNotFoundError:  # closed between the listing and the look
            return ""

    def writing():
        check(render.running(), f"the renderer ended: {render.output()!r}")
        fds = f"/proc/{render.proc.pid}/fd"
        return any(open_file(fds, fd).startswith(folder) for fd in os.listdir(fds))

    wait_for("the renderer writing its file", writing, 30, interval=0.05)
    time.sleep(0.5)  # a few frames into it
    render.proc.send_signal(stop)
    status = render.wait_end(10, "the renderer after the signal")
    check(status == -stop, f"the renderer ended with {status} after signal {stop}")
    check_untouched(out, f"signal {stop} in the middle of an animation")


cases("render.stopped_mid_animation_keeps_the_old_file",
      {"term": signal.SIGTERM, "int": signal.SIGINT, "hup": signal.SIGHUP, "kill": signal.SIGKILL},
      stopped_mid_animation)


@case("render.every_kind_of_output_keeps_its_kind")
def output_kinds(session):
    if os.geteuid() != 0:
        raise Skip("a private mount namespace needs root")
    namespace = ["unshare", "--mount", "--propagation", "private"]
    if session.run([*namespace, "true"]).returncode != 0:
        raise Skip("no private mount namespace here")
    work = os.path.join(session.dir, "outputs")
    os.makedirs(work)
    helper = os.path.join(os.path.dirname(os.path.abspath(__file__)), "render_outputs.py")
    result = session.run([*namespace, sys.executable, helper, session.args.render, work],
                         timeout=120)
    check(result.returncode == 0, (result.stdout + result.stderr).decode("utf-8", "replace"))
