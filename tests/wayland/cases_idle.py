# SPDX-License-Identifier: MIT
# Started by the idle manager with the lines of docs/wayland.md (swayidle without -w), ended
# by its resume: pointer motion, which the saver itself lets pass, makes swayidle kill it.
import os

from cases_saver import START_BOUND, pictures_on_every_output
from compositor import Pointer, check, wait_for
from registry import case


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


@case("idle.swayidle_starts_it_and_its_resume_ends_it")
def swayidle(session):
    pointer = Pointer(session)  # before the idle time runs: its arrival is activity
    pid_file = os.path.join(session.dir, "purunimo.pid")
    daemon = session.start("swayidle", [
        "swayidle", "timeout", "1", f"{session.args.saver} --tone 0 & echo $! >{pid_file}",
        "resume", f"kill $(cat {pid_file})"])
    pid = wait_for("the saver started by swayidle", lambda: os.path.exists(pid_file) and
                   open(pid_file).read().strip(), START_BOUND)
    pictures_on_every_output(session, 0)
    check(alive(int(pid)), "the saver ended before the resume")
    pointer.move(400, 300)
    wait_for("the saver's end after the resume", lambda: not alive(int(pid)), 5.0)
    check(daemon.running(), f"swayidle ended with the saver: {daemon.output()!r}")
