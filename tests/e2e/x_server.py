# SPDX-License-Identifier: MIT
# Private X servers (Xvfb, or a Xephyr nested in one) for the tests and the tools: each on a
# display number it picks itself (-displayfd), waited for until it listens, stopped by its
# process, and gone with the program that started it if that program dies.
import ctypes
import os
import signal
import subprocess


def die_with_parent():
    """Runs in a child before exec: if the harness dies unexpectedly, so does the child."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def start_x_server(argv, env=None):
    """Starts the X server argv[0] with the arguments argv[1:]; returns its process and, once
    it listens, its display name ":N" (None when it ended without starting)."""
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        [argv[0], "-displayfd", str(write_fd), "-nolisten", "tcp", *argv[1:]],
        pass_fds=(write_fd,), env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
    os.close(write_fd)
    with os.fdopen(read_fd) as reader:
        number = reader.readline().strip()
    return server, ":" + number if number.isdigit() else None


def stop_server(server):
    """A server started here: asked to end, then killed if it has not within 5 s."""
    server.terminate()
    try:
        server.wait(timeout=5)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()
