# SPDX-License-Identifier: MIT
# One wayland test run: a private headless sway (as an unprivileged user when run as root,
# which sway refuses), its outputs set by the case, the programs the case starts (each with
# its log, killed if still running at the end), screenshots with grim, keys with wtype and
# a pointer of our own. Everything it starts, it stops, by pid.
import json
import os
import pwd
import shutil
import subprocess
import tempfile

from harness import Failure, check, uninterrupted, wait_for  # noqa: F401
from x_server import die_with_parent, stop_server
from session import TONES, Program  # noqa: F401  (the x11 tests' program with its log)
BACKGROUND = (32, 32, 32)  # sway's, where nothing covers an output
READY_BOUND = 10.0

# name, mode, logical position, scale: a 16:9 output at scale 1 and a 4:3 one at scale 2.
OUTPUTS = [("HEADLESS-1", 1280, 720, 0, 0, 1), ("HEADLESS-2", 1024, 768, 1280, 0, 2)]


class Picture:
    """A grim screenshot (PPM): the output's real pixels."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        magic, size, depth, self.data = data.split(b"\n", 3)
        check(magic == b"P6" and depth == b"255", f"{path}: not an 8-bit PPM")
        self.width, self.height = map(int, size.split())

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def corners(self):
        w, h = self.width, self.height
        return [self.at(x, y) for x, y in ((1, 1), (w - 2, 1), (1, h - 2), (w - 2, h - 2))]

    def lit(self, background, step=2):
        """Pixels that are not the background (every step-th row and column): their count,
        bounding box (left, top, right, bottom) and centre."""
        xs, ys = [], []
        for y in range(0, self.height, step):
            row = self.data[y * self.width * 3:(y + 1) * self.width * 3]
            for x in range(0, self.width, step):
                if tuple(row[x * 3:x * 3 + 3]) != background:
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return 0, None, None
        return (len(xs), (min(xs), min(ys), max(xs) + 1, max(ys) + 1),
                (sum(xs) / len(xs), sum(ys) / len(ys)))


class Pointer:
    """The tests' virtual pointer, alive until the session ends."""

    def __init__(self, session):
        self.layout = session.layout_size()
        self.proc = subprocess.Popen([session.args.pointer], env=session.env,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True,
                                     preexec_fn=die_with_parent)
        session.cleanups.append(self.stop)
        check(self.proc.stdout.readline().strip() == "ready", "the virtual pointer did not start")

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        check(self.proc.stdout.readline().strip() == "ok", f"the virtual pointer: {line}")

    def move(self, x, y):
        """To (x, y) of the output layout, in logical units."""
        self.send(f"move {x} {y} {self.layout[0]} {self.layout[1]}")

    def click(self):
        self.send("click")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()


class Sway:
    def __init__(self, args, case):
        self.args = args
        self.dir = os.path.join(args.work, case)
        self.programs = []
        self.cleanups = []
        self.sway = None
        self.shots = 0

    def __enter__(self):
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir)
        try:
            self.start_sway()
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
            if self.sway:
                stop_server(self.sway)
                self.sway_log.close()
            if getattr(self, "runtime", None):
                shutil.rmtree(self.runtime, ignore_errors=True)
        return False

    def start_sway(self):
        self.runtime = tempfile.mkdtemp(prefix="purunimo-wayland-")
        home = os.path.join(self.runtime, "home")
        os.makedirs(home)
        config = os.path.join(self.dir, "sway.conf")
        with open(config, "w") as f:
            f.write("xwayland disable\noutput * bg #202020 solid_color\n")
            for name, width, height, x, y, scale in OUTPUTS:
                f.write(f"output {name} mode {width}x{height} pos {x} {y} scale {scale}\n")
        os.chmod(self.dir, 0o755)
        os.chmod(config, 0o644)
        env = {"PATH": "/usr/bin:/bin", "HOME": home, "XDG_RUNTIME_DIR": self.runtime,
               "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman",
               "WLR_HEADLESS_OUTPUTS": str(len(OUTPUTS))}
        argv = ["sway", "-c", config]
        if os.getuid() == 0:
            nobody = pwd.getpwnam("nobody")
            for path in (self.runtime, home):
                os.chown(path, nobody.pw_uid, nobody.pw_gid)
            # setpriv execs sway: the pid is sway's, and SIGTERM stops it at once.
            argv = ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}",
                    "--clear-groups", *argv]
        os.chmod(self.runtime, 0o700)
        self.sway_log = open(os.path.join(self.dir, "sway.log"), "wb")
        self.sway = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL,
                                     stdout=self.sway_log, stderr=self.sway_log,
                                     preexec_fn=die_with_parent)

        def sockets():
            names = os.listdir(self.runtime)
            ipc = [n for n in names if n.startswith("sway-ipc.") and n.endswith(".sock")]
            wayland = [n for n in names if n.startswith("wayland-") and "." not in n]
            return (wayland[0], ipc[0]) if ipc and wayland else None

        def started():
            return ("", "") if self.sway.poll() is not None else sockets()

        wayland, ipc = wait_for("sway's sockets", started, READY_BOUND)
        check(wayland, f"sway ended with status {self.sway.poll()}")
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=wayland,
                        SWAYSOCK=os.path.join(self.runtime, ipc))
        # Mesa's software renderer takes a thread per core by default; tests run side by side.
        self.env.setdefault("LP_NUM_THREADS", "2")
        self.env.pop("PURUNIMO_WAYLAND_HIDE", None)
        self.env.pop("PURUNIMO_WAYLAND_PRESENT", None)
        wait_for("both outputs at their modes and scales", self.outputs_as_configured,
                 READY_BOUND, interval=0.05)

    def outputs_as_configured(self):
        result = self.run(["swaymsg", "-r", "-t", "get_outputs"])
        if result.returncode != 0:
            return False
        have = {o["name"]: o for o in json.loads(result.stdout) if o.get("active")}
        for name, width, height, x, y, scale in OUTPUTS:
            o = have.get(name)
            if not o or o["current_mode"]["width"] != width or o["scale"] != scale or \
                    (o["rect"]["x"], o["rect"]["y"]) != (x, y):
                return False
        return True

    def layout_size(self):
        width = max(x + w // s for _, w, h, x, y, s in OUTPUTS)
        height = max(y + h // s for _, w, h, x, y, s in OUTPUTS)
        return width, height

    def swaymsg(self, *words):
        result = self.run(["swaymsg", *words])
        check(result.returncode == 0, f"swaymsg {' '.join(words)}: {result.stdout!r}")

    def start(self, name, argv, env=None):
        return Program(self, name, argv, env or self.env)

    def saver(self, *options, env=None):
        return self.start("saver", [self.args.saver, *options], env)

    def run(self, argv, env=None, timeout=30):
        return subprocess.run(argv, env=env or self.env, capture_output=True, timeout=timeout,
                              stdin=subprocess.DEVNULL)

    def key(self):
        """A key from a virtual keyboard; the delay lets the seat's new keyboard reach the
        clients before the key does."""
        result = self.run(["wtype", "-s", "200", "q"])
        check(result.returncode == 0, f"wtype: {result.stderr!r}")

    def shots_of(self, names, cursor=False):
        """A screenshot of each output, taken side by side so that they show one moment."""
        self.shots += 1
        paths = [os.path.join(self.dir, f"shot{self.shots:02d}-{n}.ppm") for n in names]
        grims = [subprocess.Popen(["grim", *(["-c"] if cursor else []), "-t", "ppm", "-o", n, p],
                                  env=self.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE) for n, p in zip(names, paths)]
        for grim, name in zip(grims, names):
            _, error = grim.communicate(timeout=30)
            check(grim.returncode == 0, f"grim -o {name}: {error!r}")
        return [Picture(p) for p in paths]
