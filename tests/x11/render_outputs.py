#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The renderer's output given every kind of name, run by the render case inside a private
mount namespace (unshare --mount, as root): /dev there is a tmpfs of its own with only the
devices made here, so that the machine's own are never touched whatever the renderer does.
  render_outputs.py RENDERER WORK
Exits 0 when every kind of output kept its kind and got the picture; else says which not."""
import os
import socket
import stat
import subprocess
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Failure, check  # noqa: E402

ARGS = ["--size", "64x48", "--time", "700"]


def main(render, work):
    def run(out, **popen):
        popen.setdefault("stdout", subprocess.DEVNULL)
        result = subprocess.run([render, "--out", out, *ARGS], stderr=subprocess.PIPE,
                                timeout=60, **popen)
        return result.returncode, result.stderr.decode(), result.stdout

    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,mode=755", "tmpfs", "/dev"],
                   check=True)
    # Without /dev/null no closed descriptor can be held: one line, status 1, nothing drawn.
    status, said, _ = run(os.path.join(work, "none.png"), stdout=subprocess.PIPE,
                          preexec_fn=lambda: os.close(0))
    check(status == 1 and said == "purunimo-render: cannot open /dev/null for the closed "
          "descriptor 0: No such file or directory\n", f"without /dev/null: {status} {said!r}")
    for name, minor in (("null", 3), ("full", 7), ("urandom", 9)):
        os.mknod(f"/dev/{name}", 0o666 | stat.S_IFCHR, os.makedev(1, minor))
    os.symlink("/proc/self/fd/1", "/dev/stdout")

    picture_file = os.path.join(work, "picture.png")
    check(run(picture_file)[0] == 0, "a new file")
    with open(picture_file, "rb") as f:
        picture = f.read()

    def devices_kept():
        for name, minor in (("null", 3), ("full", 7)):
            st = os.lstat(f"/dev/{name}")
            check(stat.S_ISCHR(st.st_mode) and st.st_rdev == os.makedev(1, minor),
                  f"/dev/{name} is no longer the device: mode {st.st_mode:o}")
        check(os.readlink("/dev/stdout") == "/proc/self/fd/1", "/dev/stdout is no longer the link")
        check(sorted(os.listdir("/dev")) == ["full", "null", "stdout", "urandom"],
              f"/dev holds {sorted(os.listdir('/dev'))}")

    # Devices: written into, in place.
    check(run("/dev/null") == (0, "", None), "into /dev/null")
    check(run("/dev/full") == (1, "purunimo-render: cannot write /dev/full: No space left on "
                                  "device\n", None), "into /dev/full")
    devices_kept()

    # /dev/stdout: the descriptor itself, a pipe, a file the shell opened, or closed.
    status, said, out = run("/dev/stdout", stdout=subprocess.PIPE)
    check((status, said, out) == (0, "", picture), f"into a pipe: {status} {said!r}")
    shell_file = os.path.join(work, "shell.png")
    with open(shell_file, "wb") as f:
        f.write(b"before ")
        f.flush()
        inode = os.fstat(f.fileno()).st_ino
        status, said, _ = run("/dev/stdout", stdout=f)
    with open(shell_file, "rb") as f:
        check(status == 0 and f.read() == b"before " + picture and os.stat(shell_file).st_ino == inode,
              "into a file the shell opened: not written after what it held")
    status, said, _ = run("/dev/stdout", preexec_fn=lambda: os.close(1))
    check((status, said) == (1, "purunimo-render: cannot write /dev/stdout: Bad file "
                                "descriptor\n"), f"into a closed output: {status} {said!r}")
    devices_kept()

    # A FIFO and a listening socket: their reader gets the picture, they stay what they are.
    fifo = os.path.join(work, "fifo")
    os.mkfifo(fifo)
    listening = os.path.join(work, "socket")
    server = socket.socket(socket.AF_UNIX)
    server.bind(listening)
    server.listen(1)
    server.settimeout(30)

    def read_fifo():
        with open(fifo, "rb") as f:
            return f.read()

    def read_socket():
        connection, _ = server.accept()
        with connection:
            return b"".join(iter(lambda: connection.recv(65536), b""))

    for name, read, same_kind in ((fifo, read_fifo, stat.S_ISFIFO),
                                  (listening, read_socket, stat.S_ISSOCK)):
        received = []
        # A daemon thread: a reader left waiting does not keep this process.
        reader = threading.Thread(target=lambda: received.append(read()), daemon=True)
        reader.start()
        check(run(name)[:2] == (0, ""), f"into {name}")
        reader.join(30)
        check(received == [picture] and same_kind(os.lstat(name).st_mode),
              f"{name}: its reader did not get the picture, or it is no longer what it was")

    # Links: the file each leads to replaced beside it (its mode kept), the link kept.
    target = os.path.join(work, "target.png")
    with open(target, "wb") as f:
        f.write(b"old")
    os.chmod(target, 0o600)
    os.symlink("target.png", os.path.join(work, "link.png"))
    os.symlink("created.png", os.path.join(work, "dangling.png"))
    for link, led_to in (("link.png", "target.png"), ("dangling.png", "created.png")):
        check(run(os.path.join(work, link))[:2] == (0, ""), f"through {link}")
        check(os.readlink(os.path.join(work, link)) == led_to, f"{link} no longer leads there")
        with open(os.path.join(work, led_to), "rb") as f:
            check(f.read() == picture, f"{led_to} does not hold the picture")
    check(stat.S_IMODE(os.stat(target).st_mode) == 0o600, "the replaced file's mode changed")

    # A folder: refused, and left as it was.
    folder = os.path.join(work, "folder")
    os.mkdir(folder)
    check(run(folder) == (1, f"purunimo-render: cannot write {folder}: it is a folder\n", None),
          "into a folder")
    check(os.listdir(folder) == [], "the folder was written into")
    check(sorted(os.listdir(work)) == sorted(
        ["picture.png", "shell.png", "fifo", "socket", "target.png", "link.png", "dangling.png",
         "created.png", "folder"]), f"beside the outputs: {sorted(os.listdir(work))}")


if __name__ == "__main__":
    try:
        main(*sys.argv[1:])
    except Failure as failure:
        print(f"FAILED: {failure}")
        sys.exit(1)
