# SPDX-License-Identifier: MIT
# A go-between for one client and the compositor: every message and its file descriptors
# pass unchanged, and on request the client is told that an output went away the way a
# compositor tells it when a monitor is unplugged (the output's layer surfaces closed, then
# its global removed). sway 1.7 cannot remove a headless output; this is the part of a
# removal the client sees.
import os
import queue
import select
import socket
import struct
import threading

HEADER = struct.Struct("=II")
WL_DISPLAY = 1
GET_REGISTRY, BIND, GET_LAYER_SURFACE = 1, 0, 0  # requests
OUTPUT_NAME, LAYER_SURFACE_CLOSED, GLOBAL_REMOVE = 4, 1, 1  # events


def words(payload):
    return struct.unpack(f"={len(payload) // 4}I", payload[:len(payload) // 4 * 4])


def string_at(payload, offset):
    """A wire string at offset: its text and the offset after its padding."""
    length, = struct.unpack_from("=I", payload, offset)
    text = payload[offset + 4:offset + 4 + length - 1].decode()
    return text, offset + 4 + (length + 3) // 4 * 4


def message(obj, opcode, *args):
    payload = struct.pack(f"={len(args)}I", *args)
    return HEADER.pack(obj, (HEADER.size + len(payload)) << 16 | opcode) + payload


class Stream:
    """One direction: bytes and descriptors in, whole messages out."""

    def __init__(self, source, sink, on_message):
        self.source, self.sink, self.on_message = source, sink, on_message
        self.data, self.fds = b"", []

    def pump(self):
        data, fds, _, _ = socket.recv_fds(self.source, 65536, 64)
        if not data and not fds:
            return False
        self.data += data
        self.fds += fds
        whole = 0
        while len(self.data) - whole >= HEADER.size:
            obj, word = HEADER.unpack_from(self.data, whole)
            size = word >> 16
            if size < HEADER.size or len(self.data) - whole < size:
                break
            self.on_message(obj, word & 0xFFFF, self.data[whole + HEADER.size:whole + size])
            whole += size
        if whole:
            # Descriptors go with the first whole messages after them: libwayland takes
            # them in order, whatever message of a batch they came with.
            socket.send_fds(self.sink, [self.data[:whole]], self.fds)
            for fd in self.fds:
                os.close(fd)
            self.data, self.fds = self.data[whole:], []
        return True


class WaylandProxy:
    def __init__(self, session, name="wayland-proxy"):
        self.path = os.path.join(session.runtime, name)
        self.upstream_path = os.path.join(session.runtime, session.env["WAYLAND_DISPLAY"])
        self.env = dict(session.env, WAYLAND_DISPLAY=name)
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(self.path)
        self.listener.listen(1)
        self.wake_read, self.wake_write = os.pipe()
        self.requests = queue.Queue()
        self.registries, self.bound = set(), {}  # bound: object -> (interface, global name)
        self.output_names, self.layer_outputs = {}, {}  # object -> name; surface -> output
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()
        session.cleanups.append(self.stop)

    def unplug(self, output_name, global_too=True, bound=5.0):
        """Tells the client that the output is gone (or, global_too false, only that its
        layer surfaces are closed); returns once that is sent, whether the client had bound
        the output."""
        done = queue.Queue()
        self.requests.put((output_name, global_too, done))
        os.write(self.wake_write, b"x")
        return done.get(timeout=bound)

    def stop(self):
        os.write(self.wake_write, b"q")
        self.thread.join(timeout=5)
        self.listener.close()
        os.close(self.wake_read)
        os.close(self.wake_write)

    def from_client(self, obj, opcode, payload):
        args = words(payload)
        if obj == WL_DISPLAY and opcode == GET_REGISTRY:
            self.registries.add(args[0])
        elif obj in self.registries and opcode == BIND:
            interface, offset = string_at(payload, 4)
            self.bound[struct.unpack_from("=I", payload, offset + 4)[0]] = (interface, args[0])
        elif self.bound.get(obj, ("",))[0] == "zwlr_layer_shell_v1" and opcode == GET_LAYER_SURFACE:
            self.layer_outputs[args[0]] = args[2]

    def from_compositor(self, obj, opcode, payload):
        if self.bound.get(obj, ("",))[0] == "wl_output" and opcode == OUTPUT_NAME:
            self.output_names[obj] = string_at(payload, 0)[0]

    def removal(self, output_name, global_too):
        outputs = [o for o, n in self.output_names.items() if n == output_name]
        events = b""
        for surface, output in self.layer_outputs.items():
            if output in outputs:
                events += message(surface, LAYER_SURFACE_CLOSED)
        for output in outputs if global_too else []:
            for registry in self.registries:
                events += message(registry, GLOBAL_REMOVE, self.bound[output][1])
        return events, bool(outputs)

    def serve(self):
        ready, _, _ = select.select([self.listener, self.wake_read], [], [])
        if self.listener not in ready:
            return
        client, _ = self.listener.accept()
        compositor = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        compositor.connect(self.upstream_path)
        up = Stream(client, compositor, self.from_client)
        down = Stream(compositor, client, self.from_compositor)
        try:
            while True:
                ready, _, _ = select.select([client, compositor, self.wake_read], [], [])
                if client in ready and not up.pump():
                    return
                if compositor in ready and not down.pump():
                    return
                if self.wake_read in ready:
                    if os.read(self.wake_read, 1) == b"q":
                        return
                    name, global_too, done = self.requests.get()
                    # Between two whole messages of the compositor's: the client reads the
                    # removal as one more batch of events.
                    events, known = self.removal(name, global_too)
                    client.sendall(events)
                    done.put(known)
        except OSError:
            return
        finally:
            client.close()
            compositor.close()
