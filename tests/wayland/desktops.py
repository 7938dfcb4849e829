# SPDX-License-Identifier: MIT
# A wayland test run on another compositor Debian ships, on two outputs: phoc, cage and
# weston on their X11 backends and mutter nested, each on a private Xvfb whose keys
# xdotool sends; kwin on its virtual backend at scale 1.5, with a key from its fake input.
# Each runs as the user nobody with its own runtime folder (kwin and mutter with a session
# bus of their own, which root may use too); screenshots of each output from grim, the X
# screen or KDE's screenshot call. Everything it starts, it stops, by pid.
import os
import re
import shutil
import struct

import screen  # the e2e tests' xwd layout
from compositor import READY_BOUND, Picture, Run, check, wait_for, wayland_socket
from session import Session

def rgb_of_xwd(data):
    """An xwd screenshot of 24-bit depth in 32-bit pixels as width, height and RGB rows."""
    header = struct.unpack(">25I", data[:100])
    header_size, _, _, depth, width, height = header[:6]
    byte_order, bits, stride = header[7], header[11], header[12]
    check(depth == 24 and bits == 32, f"xwd: depth {depth}, {bits} bits per pixel")
    start = header_size + 12 * header[19]
    pixels = data[start:start + stride * height]
    channels = [screen._byte_index(mask, byte_order, 4) for mask in header[14:17]]
    rgb = bytearray(width * height * 3)
    for y in range(height):
        row = pixels[y * stride:y * stride + width * 4]
        for i, channel in enumerate(channels):
            rgb[y * width * 3 + i:(y + 1) * width * 3:3] = row[channel::4]
    return width, height, rgb


def cut(width, rgb, x, y, w, h):
    """The rectangle of an RGB screenshot `width` pixels wide."""
    rows = (rgb[((y + row) * width + x) * 3:((y + row) * width + x + w) * 3] for row in range(h))
    return Picture.of(w, h, b"".join(rows))


class Desktop(Run):
    OUTPUTS = []  # (name, x, y, width, height): each output's place in the screenshots
    SCREEN = None  # the private Xvfb's size, where the compositor is nested on one
    LAYER_SHELL = False  # else the saver says that it opens fullscreen windows

    def start_servers(self):
        if self.SCREEN:
            self.displays = []
            display = Session.start_display(self, size=self.SCREEN)
            # Stopped after the compositor, which is its client.
            self.servers.insert(0, (self.displays.pop(), open(os.devnull, "wb")))
            self.x_env = dict(os.environ, DISPLAY=display)
            if os.getuid() == 0:
                allowed = self.run(["xhost", "+si:localuser:nobody"], env=self.x_env)
                check(allowed.returncode == 0, f"xhost: {allowed.stderr!r}")
        wayland = self.start_compositor()
        self.env = self.client_env(wayland, **getattr(self, "bus_env", {}))

    def names(self):
        return [o[0] for o in self.OUTPUTS]

    def x_shots_of(self, names):
        """Each output's part of the private X screen."""
        self.shots += 1
        data = self.run(["xwd", "-root", "-silent"], env=self.x_env).stdout
        width, _, rgb = rgb_of_xwd(data)
        return self.outputs_of(width, rgb, names)

    def outputs_of(self, width, rgb, names):
        """The named outputs' parts of one screenshot, kept in the case's folder."""
        pictures = []
        for name, x, y, w, h in self.OUTPUTS:
            if name in names:
                pictures.append(cut(width, rgb, x, y, w, h))
                pictures[-1].save(os.path.join(self.dir, f"shot{self.shots:02d}-{name}.ppm"))
        return pictures

    def key(self):
        """A key pressed over the first output's window of the X screen."""
        _, x, y, *_ = self.OUTPUTS[0]
        result = self.run(["xdotool", "mousemove", str(x + 100), str(y + 100), "key", "q"],
                          env=self.x_env)
        check(result.returncode == 0, f"xdotool: {result.stderr!r}")


class Phoc(Desktop):
    # 16:9 at scale 1 and 4:3 at scale 2; grim takes each output's real pixels.
    OUTPUTS = [("X11-1", 0, 0, 1280, 720), ("X11-2", 0, 0, 1024, 768)]
    SCREEN = "1280x768"
    LAYER_SHELL = True

    def start_compositor(self):
        config = self.config("phoc.ini", "[core]\nxwayland=false\n"
                             "[output:X11-1]\nmode=1280x720\nx=0\ny=0\nscale=1\n"
                             "[output:X11-2]\nmode=1024x768\nx=1280\ny=0\nscale=2\n")
        phoc = self.serve("phoc", ["phoc", "-C", config], DISPLAY=self.x_env["DISPLAY"],
                          WLR_BACKENDS="x11", WLR_RENDERER="pixman", WLR_X11_OUTPUTS="2")
        return self.wait_for_socket(phoc, "phoc's Wayland socket", wayland_socket)


# Run as root, cage's own Xwayland would take an X display number of the machine's: in a
# mount and network namespace of its own it finds only the private Xvfb's socket.
CAGE_X_SOCKETS = """set -e
socket=/tmp/.X11-unix/X${DISPLAY#:}
touch "$XDG_RUNTIME_DIR/x11-socket"
mount --bind "$socket" "$XDG_RUNTIME_DIR/x11-socket"
mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
touch "$socket"
mount --bind "$XDG_RUNTIME_DIR/x11-socket" "$socket"
exec "$@"
"""


class Cage(Desktop):
    # Its X11 backend's outputs, side by side; the kiosk's window spans both.
    OUTPUTS = [("X11-1", 0, 0, 1024, 768), ("X11-2", 0, 0, 1024, 768)]
    SCREEN = "1024x768"

    def start_compositor(self):
        wrap = ["unshare", "-m", "-n", "sh", "-c", CAGE_X_SOCKETS, "sh"] \
            if os.getuid() == 0 else []
        # The kiosk runs one program and ends with it.
        cage = self.serve("cage", ["cage", "-d", "--", "sleep", "1000"], wrap=wrap,
                          DISPLAY=self.x_env["DISPLAY"], WLR_BACKENDS="x11",
                          WLR_RENDERER="pixman", WLR_X11_OUTPUTS="2")
        return self.wait_for_socket(cage, "cage's Wayland socket", wayland_socket)


class Weston(Desktop):
    # 16:9 at scale 1 beside 4:3 at scale 2; its windows are moved apart on the X screen.
    OUTPUTS = [("X1", 0, 0, 1280, 720), ("X2", 1280, 0, 1024, 768)]
    SCREEN = "2304x768"

    def start_compositor(self):
        config = self.config("weston.ini", "[core]\nxwayland=false\n"
                             "[shell]\nbackground-color=0xff202020\n"
                             "[output]\nname=X1\nmode=1280x720\n"
                             "[output]\nname=X2\nmode=512x384\nscale=2\n")
        weston = self.serve("weston", ["weston", f"--config={config}", "--backend=x11-backend.so",
                                       "--use-pixman", "--output-count=2", "--socket=wayland-1"],
                            DISPLAY=self.x_env["DISPLAY"])
        wayland = self.wait_for_socket(weston, "weston's Wayland socket", wayland_socket)
        window = wait_for("weston's second output window", lambda: self.x_window("X2"), 5.0)
        self.run(["xdotool", "windowmove", window, "1280", "0"], env=self.x_env)
        return wayland

    def x_window(self, output):
        tree = self.run(["xwininfo", "-root", "-tree"], env=self.x_env).stdout.decode()
        found = re.search(rf'^\s*(0x[0-9a-f]+) "Weston Compositor - {output}"', tree, re.M)
        return found and found.group(1)

    def shots_of(self, names):
        return self.x_shots_of(names)


class Mutter(Desktop):
    # Two virtual monitors side by side in its one nested window.
    OUTPUTS = [("Meta-0", 0, 0, 1024, 768), ("Meta-1", 1024, 0, 1024, 768)]
    SCREEN = "2048x768"

    def start_compositor(self):
        bus = self.start_bus()
        # --no-x11, or it takes X displays of the machine's for its own Xwayland.
        mutter = self.serve("mutter", ["mutter", "--nested", "--wayland", "--no-x11",
                                       "--wayland-display", "wayland-1"],
                            DISPLAY=self.x_env["DISPLAY"], MUTTER_DEBUG_NUM_DUMMY_MONITORS="2",
                            MUTTER_DEBUG_DUMMY_MODE_SPECS="1024x768", **bus)
        return self.wait_for_socket(mutter, "mutter's Wayland socket", wayland_socket)

    def shots_of(self, names):
        return self.x_shots_of(names)


class Kwin(Desktop):
    # Two outputs of 1920x1080 at scale 1.5: 1280x720 each in its screenshots' units.
    OUTPUTS = [("Virtual-0", 0, 0, 1280, 720), ("Virtual-1", 1280, 0, 1280, 720)]
    REAL = (1920, 1080)
    LAYER_SHELL = True

    def start_compositor(self):
        bus = self.start_bus()
        # The installed binary carries a file capability that this machine refuses; a copy
        # does not.
        kwin, self.fake_key = (os.path.join(self.runtime, os.path.basename(p))
                               for p in ("/usr/bin/kwin_wayland", self.args.fake_key))
        # The key tool runs as the compositor's user, who may not reach the build tree.
        for source, copy in (("/usr/bin/kwin_wayland", kwin), (self.args.fake_key, self.fake_key)):
            shutil.copy(source, copy)
            if os.getuid() == 0:
                shutil.chown(copy, "nobody")
        kwin = self.serve("kwin", [kwin, "--virtual", "--output-count", "2", "--width", "1280",
                                   "--height", "720", "--scale", "1.5", "--socket", "wayland-1",
                                   "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities"],
                          KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1",
                          KWIN_WAYLAND_NO_PERMISSION_CHECKS="1", **bus)
        wayland = self.wait_for_socket(kwin, "kwin's Wayland socket", wayland_socket)
        env = dict(os.environ, **bus)
        # Its screenshots are offered a while after its socket.
        ask = ["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Screenshot",
               "org.freedesktop.DBus.Introspectable.Introspect"]
        wait_for("kwin's screenshots on its session bus",
                 lambda: b"screenshotFullscreen" in self.run(ask, env=env).stdout, READY_BOUND)
        return wayland

    def shots_of(self, names):
        self.shots += 1
        result = self.run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin",
                           "/Screenshot", "org.kde.kwin.Screenshot.screenshotFullscreen"])
        found = re.search(rb'string "([^"]+)"', result.stdout)
        check(found, f"kwin's screenshot: {result.stdout!r} {result.stderr!r}")
        path = found.group(1).decode()
        converted = self.run(["pngtopnm", path])
        os.unlink(path)
        check(converted.returncode == 0, f"pngtopnm {path}: {converted.stderr!r}")
        _, size, _, rgb = converted.stdout.split(b"\n", 3)
        return self.outputs_of(int(size.split()[0]), rgb, names)

    def key(self):
        """Through its fake input, offered to a client of the compositor's own user."""
        result = self.run(self.unprivileged([self.fake_key]))
        check(result.returncode == 0, f"the fake key: {result.stderr!r}")


DESKTOPS = {"phoc": Phoc, "cage": Cage, "weston": Weston, "mutter": Mutter, "kwin": Kwin}
