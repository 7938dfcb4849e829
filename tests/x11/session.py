# SPDX-License-Identifier: MIT
# One x11 test run: private Xvfb displays (started with -displayfd, stopped by pid), the
# programs the case starts (each with its log, killed if still running at the end), and
# screenshots; the checks, waits and xwd decoder are the e2e tests'. Everything it starts,
# it stops.
import os
import shutil
import subprocess
import time

import screen  # the xwd decoder of the e2e tests (run.py puts their folder on the path)
from harness import Failure, check, uninterrupted, wait_for  # noqa: F401
from x_server import die_with_parent, start_x_server, stop_server

RED, GREEN, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)
TONES = {0: RED, 1: GREEN, 2: BLUE}


class Program:
    def __init__(self, session, name, argv, env):
        self.name = name
        self.log_path = os.path.join(session.dir, f"{name}.log")
        self.log = open(self.log_path, "wb")
        self.proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=self.log,
                                     stderr=self.log, preexec_fn=die_with_parent)
        session.programs.append(self)

    def running(self):
        return self.proc.poll() is None

    def output(self):
        self.log.flush()
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def wait_end(self, bound, what=None):
        """Fails unless the program ends within bound seconds; returns its exit status."""
        try:
            return self.proc.wait(timeout=bound)
        except subprocess.TimeoutExpired:
            raise Failure(f"{what or self.name} still running after {bound:.1f} s") from None

    def stop(self):
        if self.running():
            self.proc.kill()
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
        self.log.close()


class Session:
    def __init__(self, args, case):
        self.args = args
        self.dir = os.path.join(args.work, case)
        self.programs = []
        self.displays = []  # Popen of each Xvfb
        self.shots = 0
        self.cleanups = []  # run at the end, after the programs have stopped

    def __enter__(self):
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir)
        self.env = dict(os.environ)
        # Mesa's software renderer takes a thread per core by default; tests run side by side.
        self.env.setdefault("LP_NUM_THREADS", "2")
        self.env.pop("XSCREENSAVER_WINDOW", None)
        # The hack reads the user's settings file there: the case's own place, empty unless
        # the case puts one in.
        self.env["XDG_CONFIG_HOME"] = os.path.join(self.dir, "config")
        try:
            self.env["DISPLAY"] = self.start_display()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        with uninterrupted():
            for program in reversed(self.programs):
                program.stop()
            for cleanup in reversed(self.cleanups):
                cleanup()
            for xvfb in self.displays:
                stop_server(xvfb)
        return False

    def start_display(self, *extra, size="1024x768"):
        """A private Xvfb; returns its display name."""
        xvfb, display = start_x_server(["Xvfb", "-screen", "0", f"{size}x24", "-noreset", *extra])
        self.displays.append(xvfb)
        check(display, "Xvfb did not start")
        return display

    def on_exit(self, cleanup):
        self.cleanups.append(cleanup)

    def start(self, name, argv, env=None):
        return Program(self, name, argv, env or self.env)

    def run(self, argv, env=None, timeout=30):
        return subprocess.run(argv, env=env or self.env, capture_output=True, timeout=timeout,
                              stdin=subprocess.DEVNULL)

    def shot(self, label):
        """The screen now; kept in the case's folder to be looked at."""
        picture = screen.capture(self.env)
        self.shots += 1
        picture.save_ppm(os.path.join(self.dir, f"shot{self.shots:02d}-{label}.ppm"))
        return picture

    def window_of(self, name):
        """The id of the top-level window with this name, or None."""
        result = self.run(["xwininfo", "-name", name])
        for line in result.stdout.decode().splitlines():
            if "Window id:" in line:
                return int(line.split()[3], 16)
        return None

    def child_of(self, window):
        result = self.run(["xwininfo", "-id", hex(window), "-children"])
        for line in result.stdout.decode().splitlines():
            words = line.split()
            if words and words[0].startswith("0x") and "child" not in line:
                return int(words[0], 16)
        return None


def lit_box(picture, background, left, top, width, height):
    """Pixels inside the rectangle that are not the background: count and their centroid."""
    count = sx = sy = 0
    for y in range(top, top + height):
        row = y * picture.width
        for x in range(left, left + width):
            if picture.pixels[row + x] != background:
                count += 1
                sx += x
                sy += y
    return count, (sx / count, sy / count) if count else None
