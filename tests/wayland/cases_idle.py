# SPDX-License-Identifier: MIT
# Started by the idle manager with the lines of docs/wayland.md (swayidle without -w), ended
# by its resume: pointer motion, which the saver itself lets pass, makes swayidle kill it.
# Its own idle mode, where there is no idle monitor.
import os

from cases_saver import END_BOUND, START_BOUND, pictures_on_every_output
from compositor import Pointer, check, wait_for
from registry import case, cases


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


# sway offers no ext-idle-notify (swayidle is its idle manager): the idle mode needs GNOME's
# monitor there, and without it says so in one line and ends with 1.
NO_MONITOR = {"no_session_bus": False, "a_session_bus_without_gnomes_monitor": True}


def no_monitor(session, with_bus):
    bus = session.start_bus() if with_bus else \
        {"DBUS_SESSION_BUS_ADDRESS": f"unix:path={session.runtime}/no-bus"}
    saver = session.saver("--idle", "1", env=dict(session.env, **bus))
    status = saver.wait_end(END_BOUND, "the idle mode without a monitor")
    reason = ("the session bus has no org.gnome.Mutter.IdleMonitor" if with_bus
              else "there is no session bus")
    check(status == 1 and saver.output() == "purunimo-wayland: no idle monitor: the compositor "
          f"offers no ext_idle_notifier_v1 and {reason}\n", f"status {status}: {saver.output()!r}")


cases("idle.the_idle_mode_says_there_is_no_idle_monitor_with", NO_MONITOR, no_monitor)
