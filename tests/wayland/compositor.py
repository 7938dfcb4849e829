# SPDX-License-Identifier: MIT
# One wayland test run: a private headless sway (as an unprivileged user when run as root,
# which sway refuses), its outputs set by the case, the programs the case starts (each with
# its log, killed if still running at the end), screenshots with grim, keys with wtype and
# a pointer of our own. Everything it starts, it stops, by pid. The other desktops' runs
# (desktops.py) share its frame.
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
    """An output's real pixels: a grim screenshot (PPM), or rows of 8-bit red, green and
    blue cut from another screenshot."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        magic, size, depth, self.data = data.split(b"\n", 3)
        check(magic == b"P6" and depth == b"255", f"{path}: not an 8-bit PPM")
        self.width, self.height = map(int, size.split())

    @classmethod
    def of(cls, width, height, data):
        picture = cls.__new__(cls)
        picture.width, picture.height, picture.data = width, height, bytes(data)
        return picture

    def save(self, path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height) + self.data)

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


# A session bus of the run's own, for a compositor that needs one, which the tests (as
# root) may use too.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={path}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
"""


class SteeredTool:
    """One of the tests' tools, steered by lines: "ready" once it has started, "ok" after
    each line; alive until the session ends."""

    def __init__(self, session, what, argv):
        self.what = what
        self.proc = subprocess.Popen(argv, env=session.env, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                     preexec_fn=die_with_parent)
        session.cleanups.append(self.stop)
        check(self.proc.stdout.readline().strip() == "ready", f"{what} did not start")

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        check(self.proc.stdout.readline().strip() == "ok", f"{self.what}: {line}")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()


class Pointer(SteeredTool):
    """The tests' virtual pointer."""

    def __init__(self, session):
        self.layout = session.layout_size()
        super().__init__(session, "the virtual pointer", [session.args.pointer])

    def move(self, x, y):
        """To (x, y) of the output layout, in logical units."""
        self.send(f"move {x} {y} {self.layout[0]} {self.layout[1]}")

    def click(self):
        self.send("click")


class Run:
    """What every wayland test run has: its folder (logs, screenshots), a runtime folder of
    its own, the servers it starts (as the user nobody when run as root: sway refuses root,
    and the others are run as a user would), the programs the case starts and its
    clean-ups, stopped in turn at the end."""

    def __init__(self, args, case):
        self.args = args
        self.dir = os.path.join(args.work, case)
        self.programs = []
        self.cleanups = []
        self.servers = []  # (Popen, log file)
        self.runtime = None
        self.shots = 0

    def __enter__(self):
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir)
        os.chmod(self.dir, 0o755)
        try:
            self.runtime = tempfile.mkdtemp(prefix="purunimo-wayland-")
            self.home = os.path.join(self.runtime, "home")
            os.makedirs(self.home)
            if os.getuid() == 0:
                nobody = pwd.getpwnam("nobody")
                for path in (self.runtime, self.home):
                    os.chown(path, nobody.pw_uid, nobody.pw_gid)
            os.chmod(self.runtime, 0o700)
            self.start_servers()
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
            for server, log in reversed(self.servers):
                stop_server(server)
                log.close()
            if self.runtime:
                shutil.rmtree(self.runtime, ignore_errors=True)
        return False

    def unprivileged(self, argv):
        """argv run as the user nobody when the tests run as root; setpriv execs it, so the
        pid is the server's own and SIGTERM reaches it."""
        if os.getuid() != 0:
            return argv
        nobody = pwd.getpwnam("nobody")
        return ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}",
                "--clear-groups", *argv]

    def serve(self, name, argv, wrap=(), **env):
        """A server of the run in an empty environment of its own, with its log; `wrap` runs
        before the user changes (as root)."""
        environment = {"PATH": "/usr/bin:/bin", "HOME": self.home,
                       "XDG_RUNTIME_DIR": self.runtime, **env}
        log = open(os.path.join(self.dir, f"{name}.log"), "wb")
        server = subprocess.Popen([*wrap, *self.unprivileged(argv)], env=environment,
                                  stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                  preexec_fn=die_with_parent)
        self.servers.append((server, log))
        return server

    def wait_for_socket(self, server, what, matches):
        """The name of the first file of the runtime folder that matches, once the server
        has made it; fails if the server ends first."""
        def made():
            if server.poll() is not None:
                return ("",)
            names = [n for n in os.listdir(self.runtime) if matches(n)]
            return (names[0],) if names else None

        name, = wait_for(what, made, READY_BOUND)
        check(name, f"{what}: the server ended with status {server.poll()}")
        return name

    def config(self, name, text):
        """A configuration file in the case's folder, which the servers' user may read."""
        path = os.path.join(self.dir, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o644)
        return path

    def start_bus(self):
        path = os.path.join(self.runtime, "bus")
        config = self.config("bus.conf", BUS_CONFIG.format(path=path))
        bus = self.serve("bus", ["dbus-daemon", "--config-file", config, "--nofork"])
        self.wait_for_socket(bus, "the session bus", lambda n: n == "bus")
        self.bus_env = {"DBUS_SESSION_BUS_ADDRESS": f"unix:path={path}"}
        return self.bus_env

    def client_env(self, wayland, **more):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=wayland, **more)
        # Mesa's software renderer takes a thread per core by default; tests run side by side.
        env.setdefault("LP_NUM_THREADS", "2")
        env.pop("PURUNIMO_WAYLAND_HIDE", None)
        env.pop("PURUNIMO_WAYLAND_PRESENT", None)
        return env

    def start(self, name, argv, env=None):
        return Program(self, name, argv, env or self.env)

    def saver(self, *options, env=None):
        return self.start("saver", [self.args.saver, *options], env)

    def run(self, argv, env=None, timeout=30):
        return subprocess.run(argv, env=env or self.env, capture_output=True, timeout=timeout,
                              stdin=subprocess.DEVNULL)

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


def wayland_socket(name):
    return name.startswith("wayland-") and "." not in name


class Sway(Run):
    def start_servers(self):
        outputs = "".join(f"output {name} mode {width}x{height} pos {x} {y} scale {scale}\n"
                          for name, width, height, x, y, scale in OUTPUTS)
        config = self.config("sway.conf",
                             "xwayland disable\noutput * bg #202020 solid_color\n" + outputs)
        sway = self.serve("sway", ["sway", "-c", config], WLR_BACKENDS="headless",
                          WLR_RENDERER="pixman", WLR_HEADLESS_OUTPUTS=str(len(OUTPUTS)))
        ipc = self.wait_for_socket(sway, "sway's IPC socket",
                                   lambda n: n.startswith("sway-ipc.") and n.endswith(".sock"))
        wayland = self.wait_for_socket(sway, "sway's Wayland socket", wayland_socket)
        self.env = self.client_env(wayland, SWAYSOCK=os.path.join(self.runtime, ipc))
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

    def key(self):
        """A key from a virtual keyboard; the delay lets the seat's new keyboard reach the
        clients before the key does."""
        result = self.run(["wtype", "-s", "200", "q"])
        check(result.returncode == 0, f"wtype: {result.stderr!r}")

