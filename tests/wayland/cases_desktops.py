# SPDX-License-Identifier: MIT
# On each other desktop's compositor, started once for its case: both outputs show the tone
# to their corners and the lumps in their own middles, in their own proportions (the kiosk's
# one window over both outputs included), and a key ends it with status 0. On kwin at scale
# 1.5 the buffers have the outputs' real pixels, not those of the whole scale above. The
# idle mode, on mutter through GNOME's idle monitor and on kwin through ext-idle-notify:
# shown once the seat is idle (on mutter only once GNOME's session manager no longer
# inhibits idleness), hidden at a key, shown again, ended by a signal with 0.
import re
import signal
import time

from cases_saver import END_BOUND, in_proportion, pictures_on_every_output
from compositor import TONES, SteeredTool, check, wait_for
from desktops import DESKTOPS
from registry import cases

FALLBACK = ("purunimo-wayland: no layer shell here: a fullscreen xdg-shell window on each "
            "output instead")
CREATE_BUFFER = re.compile(r"create_buffer\(new id wl_buffer@\d+, \d+, (\d+), (\d+),")
IDLE_SECONDS = 2


def said(session, saver):
    """Its lines, less the protocol's where WAYLAND_DEBUG shows them."""
    lines = [line for line in saver.output().splitlines() if not line.startswith("[")]
    expected = [] if session.LAYER_SHELL else [FALLBACK]
    return lines == expected, lines


def real_pixels(session, saver):
    # Drawn first at the whole scale, or at 1 until the compositor tells the fractional one:
    # from then on, and at the end, every output's buffers are its real 1920x1080.
    sizes = [(int(w), int(h)) for w, h in CREATE_BUFFER.findall(saver.output())]
    check(session.REAL in sizes[-len(session.OUTPUTS):] and
          max(w * h for w, h in sizes) == session.REAL[0] * session.REAL[1],
          f"buffers of {sizes}")


def idle_mode(session, inhibitable):
    names = session.names()

    def hidden():
        first, = session.shots_of(names[:1])
        return first.corners()[0] != TONES[2]

    if inhibitable:
        # A video asked GNOME's session manager for no idleness: the saver waits for its end.
        manager = SteeredTool(session, "the session manager", [session.args.session_manager])
        manager.send("inhibit")
    saver = session.saver("--idle", str(IDLE_SECONDS), "--tone", "2")
    if inhibitable:
        deadline = time.monotonic() + IDLE_SECONDS + 2.0
        while time.monotonic() < deadline:
            check(hidden(), "the saver shown while idleness was inhibited")
            time.sleep(0.2)
        manager.send("uninhibit")
    pictures_on_every_output(session, 2, names)
    session.key()

    wait_for("the saver hidden after the key", hidden, IDLE_SECONDS + 3.0, interval=0.1)
    check(saver.running(), f"the idle mode ended at the key: {saver.output()!r}")
    pictures_on_every_output(session, 2, names)
    saver.proc.send_signal(signal.SIGTERM)
    status = saver.wait_end(END_BOUND, "the idle mode after SIGTERM")
    right, lines = said(session, saver)
    check(status == 0 and right, f"status {status}: {lines}")


def on_desktop(session, name):
    debug = {"WAYLAND_DEBUG": "client"} if hasattr(session, "REAL") else {}
    saver = session.saver("--speed", "10", env=dict(session.env, **debug))
    pictures = pictures_on_every_output(session, 1, session.names())
    in_proportion(pictures, session.names())
    session.key()
    status = saver.wait_end(END_BOUND, "the saver after a key")
    right, lines = said(session, saver)
    check(status == 0 and right, f"status {status}: {lines}")
    if debug:
        real_pixels(session, saver)
    if name in ("mutter", "kwin"):
        idle_mode(session, inhibitable=name == "mutter")


cases("desktops.on", {name: name for name in DESKTOPS}, on_desktop)
