# SPDX-License-Identifier: MIT
# The saver on two outputs (16:9 at scale 1, 4:3 at scale 2): each shows the tone to its
# corners and the lit lumps at its real pixels and in its own proportions; pointer motion
# neither ends it nor shows a cursor; a key, a pointer button or a termination signal ends
# it with status 0, and so does each end signal. A pointer the seat gains later is bound;
# wireframe lines are one real pixel wide on the scale-2 output, in buffers of 8 bits a
# channel; --fps shows its figures in the first output's corner and leaves the time stopped
# out of its summary.
import re
import signal
import time

from compositor import OUTPUTS, TONES, Pointer, check, wait_for
from registry import case, cases

START_BOUND = 20.0
END_BOUND = 5.0
NAMES = [o[0] for o in OUTPUTS]


def pictures_on_every_output(session, tone, names=NAMES):
    """Waits until every output shows the tone in its corners and the lumps in its middle."""
    def shown():
        pictures = session.shots_of(names)
        for picture in pictures:
            if any(c != TONES[tone] for c in picture.corners()):
                return None
            count, _, _ = picture.lit(TONES[tone])
            if count < 0.005 * picture.width * picture.height / 4:
                return None
        return pictures

    return wait_for(f"the tone and the lumps on {', '.join(names)}", shown, START_BOUND,
                    interval=0.2)


def in_proportion(pictures, names=NAMES, tone=1):
    """The same frame on each output, scaled to its height (a landscape output sees 45 degrees
    vertically) and centred, with each output's own aspect: a picture squeezed into another
    output's proportions, or drawn into part of it, changes these figures."""
    figures = []
    for name, picture in zip(names, pictures):
        _, (left, top, right, bottom), (cx, cy) = picture.lit(TONES[tone])
        height = (bottom - top) / picture.height
        aspect = (right - left) / (bottom - top)
        check(abs(cx - picture.width / 2) < 0.3 * picture.height and
              abs(cy - picture.height / 2) < 0.2 * picture.height,
              f"{name}: the lumps' centre ({cx:.0f}, {cy:.0f}) is far from the output's middle")
        figures.append((height, aspect))
    (h1, a1), (h2, a2) = figures
    check(abs(h1 / h2 - 1) < 0.15, f"the lumps take {h1:.2f} and {h2:.2f} of the outputs' heights")
    check(abs(a1 / a2 - 1) < 0.15, f"the lumps' width to height: {a1:.2f} and {a2:.2f}")


def end_with_a_key(session, saver, pointer):
    # wtype makes a new keyboard: the seat gains it after the saver's surfaces appeared.
    session.key()


def end_with_a_button(session, saver, pointer):
    pointer.click()


def end_with_a_signal(session, saver, pointer):
    saver.proc.send_signal(signal.SIGTERM)


ENDINGS = {"a_key": end_with_a_key, "a_pointer_button": end_with_a_button,
           "a_termination_signal": end_with_a_signal}


def cursor_pixels(session, x, y, ground):
    """Pixels unlike the ground under and right below the pointer at (x, y) of the first
    output (scale 1: logical and real pixels agree), in a screenshot with the cursor."""
    picture = session.shots_of(NAMES[:1], cursor=True)[0]
    return sum(1 for py in range(y - 2, y + 40) for px in range(x - 2, x + 40)
               if picture.at(px, py) != ground)


def two_outputs(session, ending):
    pointer = Pointer(session)
    pointer.move(100, 600)
    wait_for("the cursor over the bare output",
             lambda: cursor_pixels(session, 100, 600, (32, 32, 32)) > 20, 2.0, interval=0.1)
    saver = session.saver("--speed", "10")
    pictures = pictures_on_every_output(session, 1)
    for name, picture, (_, width, height, *_rest) in zip(NAMES, pictures, OUTPUTS):
        check((picture.width, picture.height) == (width, height),
              f"{name}: a screenshot of {picture.width}x{picture.height}")

    # Motion over the first output's ground: the saver goes on and shows no cursor there.
    # (grim shows sway's software cursor even without -c: this comes before the pictures'
    # figures, which a cursor would change.)
    pointer.move(300, 200)
    pointer.move(120, 620)
    time.sleep(0.3)
    check(saver.running(), f"pointer motion ended it: {saver.output()!r}")
    wait_for("the cursor hidden over the saver",
             lambda: cursor_pixels(session, 120, 620, TONES[1]) == 0, 2.0, interval=0.1)
    in_proportion(pictures)

    ENDINGS[ending](session, saver, pointer)
    status = saver.wait_end(END_BOUND, f"the saver after {ending}")
    check(status == 0 and saver.output() == "", f"{ending}: status {status}: {saver.output()!r}")


cases("saver.two_outputs_show_the_picture_until", {name: name for name in ENDINGS}, two_outputs)


@case("saver.a_pointer_the_seat_gains_later_is_bound_and_its_button_ends_it")
def pointer_later(session):
    # The headless seat has no pointer until the tests make one.
    saver = session.saver("--tone", "0")
    pictures_on_every_output(session, 0)
    pointer = Pointer(session)
    pointer.move(100, 100)
    # The saver hides the cursor once it has bound the new pointer and seen it enter.
    wait_for("the cursor hidden over the saver",
             lambda: cursor_pixels(session, 100, 100, TONES[0]) == 0, 2.0, interval=0.1)
    check(saver.running(), f"the new pointer ended it: {saver.output()!r}")
    pointer.click()
    status = saver.wait_end(END_BOUND, "the saver after a button")
    check(status == 0 and saver.output() == "", f"status {status}: {saver.output()!r}")


def one_pixel_lines(picture, ground):
    """Lit runs exactly one pixel wide across every fourth of the middle rows."""
    single = 0
    for y in range(picture.height // 4, 3 * picture.height // 4, 4):
        run = 0
        for x in range(picture.width):
            if picture.at(x, y) != ground:
                run += 1
                continue
            single += run == 1
            run = 0
    return single


@case("saver.wireframe_lines_are_one_real_pixel_wide_at_scale_2")
def real_pixels(session):
    # Drawn at the surface's logical size and enlarged by the compositor, no line would be
    # narrower than two pixels on the scale-2 output.
    saver = session.saver("--wireframe", "--tone", "2")
    pictures = pictures_on_every_output(session, 2)
    for name, picture in zip(NAMES, pictures):
        single = one_pixel_lines(picture, TONES[2])
        check(single > 50, f"{name}: {single} lines one pixel wide across the middle rows")
    session.key()
    check(saver.wait_end(END_BOUND, "the saver after a key") == 0, saver.output())


@case("saver.egl_window_surfaces_as_a_hardware_driver_has_them_show_the_same")
def window_surfaces(session):
    # A hardware driver's pictures go through EGL window surfaces; the software rasteriser
    # here takes that way when told to.
    saver = session.saver("--wireframe", "--tone", "2",
                          env=dict(session.env, PURUNIMO_WAYLAND_PRESENT="window"))
    pictures = pictures_on_every_output(session, 2)
    for name, picture, (_, width, height, *_rest) in zip(NAMES, pictures, OUTPUTS):
        check((picture.width, picture.height) == (width, height),
              f"{name}: a screenshot of {picture.width}x{picture.height}")
        single = one_pixel_lines(picture, TONES[2])
        check(single > 50, f"{name}: {single} lines one pixel wide across the middle rows")
    session.key()
    check(saver.wait_end(END_BOUND, "the saver after a key") == 0, saver.output())


# wl_shm's code for 8-bit red, green and blue in 32 bits, the top byte unused.
XRGB8888 = 1
CREATE_BUFFER = re.compile(r"create_buffer\(new id wl_buffer@\d+, \d+, (\d+), (\d+), \d+, (\d+)\)")


def eight_bit_buffers(session, present):
    # The pictures go to the compositor in shared-memory buffers at each output's real
    # pixels; one of 10 bits a channel would be converted back by the compositor.
    saver = session.saver("--tone", "1", env=dict(session.env, WAYLAND_DEBUG="client", **present))
    pictures_on_every_output(session, 1)
    session.key()
    status = saver.wait_end(END_BOUND, "the saver after a key")
    buffers = CREATE_BUFFER.findall(saver.output())
    sizes = {(int(w), int(h)) for w, h, _ in buffers}
    formats = {int(f) for *_, f in buffers}
    check(status == 0 and sizes == {(w, h) for _, w, h, *_rest in OUTPUTS} and
          formats == {XRGB8888}, f"status {status}, buffers {sorted(set(buffers))}")


cases("saver.every_output_gets_opaque_buffers_of_8_bits_a_channel",
      {"from_its_framebuffers": {}, "from_egl_window_surfaces": {"PURUNIMO_WAYLAND_PRESENT": "window"}},
      eight_bit_buffers)


@case("saver.fps_shows_its_figures_in_the_first_outputs_corner")
def fps(session):
    saver = session.saver("--fps", "--tone", "2")
    pictures_on_every_output(session, 2)

    def figures():
        first, = session.shots_of(NAMES[:1])
        # Two pixels per glyph pixel at scale 1: white ink on a darkened panel of the tone.
        box = [first.at(x, y) for y in range(first.height - 60, first.height - 4)
               for x in range(4, 260)]
        ink = sum(1 for p in box if p == (255, 255, 255))
        panel = sum(1 for p in box if p[2] < 200 and p[0] == p[1] == 0)
        return (ink, panel) if ink > 100 and panel > 1000 else None

    wait_for("the figures in the first output's bottom left corner", figures, 5.0, interval=0.2)
    session.key()
    status = saver.wait_end(END_BOUND, "the saver after a key")
    lines = saver.output().splitlines()
    check(status == 0 and len(lines) == 1 and " frames per second, " in lines[0],
          f"status {status}: {saver.output()!r}")


@case("saver.ends_on_each_end_signal")
def end_signals(session):
    # The idle manager's resume command sends SIGTERM; a terminal sends SIGINT or SIGHUP.
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        name = signal.Signals(number).name
        saver = session.saver("--tone", "0")
        pictures_on_every_output(session, 0)
        saver.proc.send_signal(number)
        status = saver.wait_end(END_BOUND, f"the saver after {name}")
        check(status == 0 and saver.output() == "", f"{name}: status {status}: {saver.output()!r}")


@case("saver.fps_leaves_out_the_time_stopped")
def fps_stopped(session):
    # Timed from the start, so that a slow first picture on a loaded machine counts on both
    # sides of the comparison.
    started = time.monotonic()
    saver = session.saver("--fps", "--tone", "2")
    pictures_on_every_output(session, 2)
    saver.proc.send_signal(signal.SIGSTOP)
    time.sleep(4)
    saver.proc.send_signal(signal.SIGCONT)
    time.sleep(0.5)
    saver.proc.send_signal(signal.SIGTERM)
    check(saver.wait_end(END_BOUND, "the saver after SIGTERM") == 0, saver.output())
    ran = time.monotonic() - started
    words = saver.output().split()
    counted = float(words[words.index("in") + 1])
    # Its start counts, the four stopped seconds do not.
    check(counted < ran - 3, f"{counted} s counted of {ran:.1f} s with 4 s stopped: {words}")
